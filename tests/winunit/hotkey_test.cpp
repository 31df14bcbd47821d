// The hotkey library against real windows: id hand-out, the one feedback target, the range
// of WM_HOTKEY ids it tells, and every message passed on to the window's own procedure.
#include "check.h"
#include "hotkey/hotkey.h"

#include <vector>

namespace {

std::vector<WPARAM> g_feedback;   // wParams of 0x8075 at the target
std::vector<UINT> g_passedOn;     // messages reaching the subclassed window's own procedure

LRESULT CALLBACK TargetProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == 0x8075) {
        g_feedback.push_back(w);
        return 0;
    }
    return DefWindowProcA(h, m, w, l);
}

LRESULT CALLBACK MainProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_HOTKEY || m == WM_APP) g_passedOn.push_back(m);
    return DefWindowProcA(h, m, w, l);
}

HWND MakeWindow(const char* cls, WNDPROC proc) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = proc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = cls;
    RegisterClassA(&wc);
    return CreateWindowExA(0, cls, "", WS_OVERLAPPEDWINDOW, 0, 0, 50, 50, nullptr, nullptr,
                           wc.hInstance, nullptr);
}

uint32_t Register(HWND window, HWND target, int32_t modifiers, int32_t key) {
    const rt::ArgRecord args[] = {
        rt::IntArg(static_cast<int32_t>(reinterpret_cast<uintptr_t>(window))),
        rt::IntArg(static_cast<int32_t>(reinterpret_cast<uintptr_t>(target))),
        rt::IntArg(modifiers), rt::IntArg(key)};
    rt::ArgRecord result;
    hotkey::Library().commands[0](&result, 4, args);
    return static_cast<uint32_t>(result.value);
}

void Deliver(HWND window, UINT msg, WPARAM w) {
    SendMessageA(window, msg, w, 0);
}

}  // namespace

int main() {
    HWND main = MakeWindow("HotkeyTestMain", MainProc);
    HWND first = MakeWindow("HotkeyTestTarget", TargetProc);
    HWND second = CreateWindowExA(0, "HotkeyTestTarget", "", 0, 0, 0, 1, 1, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    HWND other = MakeWindow("HotkeyTestOther", MainProc);
    CHECK(main && first && second && other);

    CHECK_EQ(Register(main, first, 0, VK_F9), 33001u);
    // The same key again is refused by the system: 0, but its id is used up all the same.
    CHECK_EQ(Register(main, first, 0, VK_F9), 0u);
    // A later registration names another window: only the first window stays subclassed.
    CHECK_EQ(Register(other, second, 4 /* Alt */, VK_F10), 33003u);

    Deliver(main, WM_HOTKEY, 33001);
    Deliver(main, WM_HOTKEY, 33002);  // the failed registration's id is in range too
    Deliver(main, WM_HOTKEY, 33003);  // the last id handed out, whichever window has it
    Deliver(main, WM_HOTKEY, 33000);
    Deliver(main, WM_HOTKEY, 33004);
    Deliver(main, WM_HOTKEY, 0);
    Deliver(main, WM_APP, 33001);
    // Every feedback goes to the most recent target, and out-of-range ids to nobody.
    CHECK(g_feedback == (std::vector<WPARAM>{33001, 33002, 33003}));
    CHECK_EQ(g_passedOn.size(), 7u);

    g_feedback.clear();
    Deliver(other, WM_HOTKEY, 33001);
    CHECK(g_feedback.empty());  // `other` was never subclassed
    return Finish("hotkey_test");
}
