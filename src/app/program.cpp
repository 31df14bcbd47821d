// The start routine and the program's declarations to the run time.
#include "app/clicker.h"
#include "core/handler_refs.h"
#include "hotkey/hotkey.h"
#include "kit/kit.h"
#include "runtime/runtime.h"

// The packed window description, generated at build time.
extern const unsigned char kWindowData[];
extern const unsigned int kWindowDataSize;

namespace clicker {
namespace {

void ProgramStartHook() {}
void ProgramCleanupHook() {}

// Handler references in the window description index this table.
const rt::EventHandler kHandlers[] = {
    [](const uint32_t*, size_t) { OnWindowCreated(); },
    [](const uint32_t*, size_t) { OnTimerTick(); },
    [](const uint32_t*, size_t) { OnStartClicked(); },
    [](const uint32_t*, size_t) { OnStopClicked(); },
    [](const uint32_t* args, size_t count) {
        OnStatusLabelFeedback(count > 0 ? args[0] : 0, count > 1 ? args[1] : 0);
    },
};
static_assert(core::HandlerRef("OnWindowCreated") == 0 && core::HandlerRef("OnTimerTick") == 1 &&
              core::HandlerRef("OnStartClicked") == 2 && core::HandlerRef("OnStopClicked") == 3 &&
              core::HandlerRef("OnStatusLabelFeedback") == 4 &&
              core::kHandlerNames.size() == sizeof kHandlers / sizeof kHandlers[0],
              "the table follows the packer's handler order");

const rt::SupportLibrary* const kLibraries[] = {&rt::CoreLibrary(), &kit::Library(),
                                                &hotkey::Library()};
const rt::DllFunction kFunctions[] = {{kTexts.user32, kTexts.mouseEvent}};

const rt::ProgramHeader& Header() {
    static const rt::ProgramHeader header{
        3, 0, 0x0001002A, kHandlers, sizeof kHandlers / sizeof kHandlers[0],
        reinterpret_cast<const char*>(&kTexts), sizeof kTexts,
        kWindowData, kWindowDataSize,
        kLibraries, sizeof kLibraries / sizeof kLibraries[0],
        kFunctions, sizeof kFunctions / sizeof kFunctions[0]};
    return header;
}

}  // namespace
}  // namespace clicker

int ProgramMain() {
    using namespace clicker;
    rt::RuntimeService(rt::kServiceStart, &Header());
    // Whatever the libraries did to the floating-point state during start-up is undone here.
    ResetProcessorState();
    ProgramStartHook();
    rt::RuntimeService(rt::kServiceCleanup, reinterpret_cast<const void*>(&ProgramCleanupHook));
    rt::LoadStartupWindow(kMainWindow);
    rt::RunMessageLoop();
    return 0;
}
