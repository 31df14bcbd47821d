// WindowEx, the frame: for now only its own hidden window; the frame's drawing and mouse
// handling come later.
#include "kit/surface.h"
#include "kit/units.h"
#include "kit/win_util.h"

namespace kit {

namespace {

class Frame final : public rt::Unit {
public:
    explicit Frame(UniqueWindow window) : window_(std::move(window)) {}
    HWND Window() const override { return window_.get(); }
    bool GetProperty(int32_t, rt::PropertyAnswer&) override { return false; }
    bool SetProperty(int32_t, rt::PropertyValue) override { return false; }

private:
    UniqueWindow window_;
};

}  // namespace

std::unique_ptr<rt::Unit> CreateFrame(const rt::UnitCreateParams& params) {
    if (params.host == nullptr || !IsWindow(params.host)) return nullptr;
    const POINT offset = Surface::ClientOffset(params.host);
    UniqueWindow window(CreateWindowExA(0, "Static", "", WS_CHILD, params.left - offset.x,
                                        params.top - offset.y, params.width, params.height,
                                        params.host, nullptr, GetModuleHandleA(nullptr), nullptr));
    if (window.get() == nullptr) return nullptr;
    return std::make_unique<Frame>(std::move(window));
}

}  // namespace kit
