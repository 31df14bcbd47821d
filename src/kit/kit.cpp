#include "kit/kit.h"

#include "kit/kit_state.h"
#include "kit/surface.h"
#include "kit/units.h"

namespace kit {

namespace {

enum UnitType : uint16_t {
    kWindowEx = 0x01,
    kButtonEx = 0x02,
    kLabelEx = 0x03,
    kEditboxEx = 0x0E,
};

void Notify(int code, const rt::RuntimeHooks* hooks) {
    switch (code) {
        case rt::kNotifyStart:
            SetHooks(hooks);
            StartGraphics();
            break;
        case rt::kNotifyEnd:
            // After a run-time error the window may still stand: whatever the kit holds
            // goes before GDI+ does, and nothing paints after.
            Surface::ReleaseAllGraphics();
            StopGraphics();  // releases the look's skins and fonts first
            SetHooks(nullptr);
            break;
        default:
            break;
    }
}

std::unique_ptr<rt::Unit> CreateUnit(uint16_t type, const rt::UnitCreateParams& params) {
    // Painting needs GDI+ even when the run time created units before telling the kit.
    if (!StartGraphics()) return nullptr;
    switch (type) {
        case kWindowEx: return CreateFrame(params);
        case kButtonEx: return CreateButton(params);
        case kLabelEx: return CreateLabel(params);
        case kEditboxEx: return CreateEditbox(params);
        default: return nullptr;
    }
}

}  // namespace

const rt::SupportLibrary& Library() {
    static const rt::SupportLibrary library{
        "skin kit", 2014, 222, &Notify, &CreateUnit, nullptr, 0,
    };
    return library;
}

}  // namespace kit
