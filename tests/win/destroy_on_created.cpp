// A test program on the clicker's run time and window description whose created event
// destroys the window it was raised for. The load must still come back, the message loop
// return at once (no window is left) and the process end with exit code 0.
#include <windows.h>

#include <cstdint>

#include "app/clicker.h"
#include "kit/kit.h"
#include "runtime/runtime.h"

extern const unsigned char kWindowData[];
extern const unsigned int kWindowDataSize;

namespace {

void DestroyOwnWindow(const uint32_t*, size_t) {
    const rt::ArgRecord unit{(static_cast<uint64_t>(clicker::kWindowUnit) << 32) | clicker::kMainWindow,
                             clicker::kKindWindow};
    const auto handle = static_cast<uint32_t>(
        rt::CallCoreCommand(rt::CoreCommand::GetUnitWindowHandle, 1, &unit).value);
    DestroyWindow(reinterpret_cast<HWND>(static_cast<uintptr_t>(handle)));
}

void Ignore(const uint32_t*, size_t) {}

// The description binds the window's created event to handler 0; the others stay unused.
const rt::EventHandler kHandlers[] = {DestroyOwnWindow, Ignore, Ignore, Ignore, Ignore};
// Unit kinds name their library by its place here: the run time first, then the kit.
const rt::SupportLibrary* const kLibraries[] = {&rt::CoreLibrary(), &kit::Library()};
constexpr char kNoTexts[] = "";

}  // namespace

int ProgramMain() {
    static const rt::ProgramHeader header{
        3, 0, 0x0001002A, kHandlers, sizeof kHandlers / sizeof kHandlers[0], kNoTexts, 1,
        kWindowData, kWindowDataSize, kLibraries, sizeof kLibraries / sizeof kLibraries[0],
        nullptr, 0};
    rt::RuntimeService(rt::kServiceStart, &header);
    rt::LoadStartupWindow(clicker::kMainWindow);
    rt::RunMessageLoop();
    return 0;
}
