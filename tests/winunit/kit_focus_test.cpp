// The kit's focus on a host window of the test's own: an edit box that holds the focus and
// is then hidden by a write of its shown property gives the focus up. Its caret goes and
// typed characters no longer reach it, also once it shows again, until it is clicked.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "check.h"
#include "kit/kit.h"
#include "runtime/library.h"

namespace {

constexpr uint16_t kEditboxType = 0x0E;
// The edit box's own properties: the content and whether it is shown.
constexpr int32_t kContent = 0;
constexpr int32_t kShown = 13;
constexpr RECT kBox{20, 20, 140, 44};

void Pump() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// Paints what is due, after which the kit has placed or dropped the caret.
void Paint(HWND host) {
    UpdateWindow(host);
    Pump();
}

bool CaretShown(HWND host) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    return GetGUIThreadInfo(GetCurrentThreadId(), &info) && info.hwndCaret == host;
}

void Click(HWND host) {
    const LPARAM at = MAKELPARAM((kBox.left + kBox.right) / 2, (kBox.top + kBox.bottom) / 2);
    SendMessageA(host, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageA(host, WM_LBUTTONUP, 0, at);
    Paint(host);
}

void Type(HWND host, char c) {
    SendMessageA(host, WM_CHAR, static_cast<WPARAM>(static_cast<unsigned char>(c)), 1);
    Paint(host);
}

std::string Content(rt::Unit& box) {
    rt::PropertyAnswer answer;
    if (!box.GetProperty(kContent, answer) || answer.type != rt::PropertyType::Text) return "?";
    return answer.text != nullptr ? answer.text : "";
}

// Content(box) == expected, saying what the box held when not.
#define CHECK_CONTENT(box, expected)                                                   \
    do {                                                                               \
        const std::string held_ = Content(box);                                        \
        if (held_ != (expected)) {                                                     \
            std::printf("%s:%d: check failed: the box holds \"%s\", not \"%s\"\n",       \
                        __FILE__, __LINE__, held_.c_str(), expected);                  \
            ++g_failures;                                                              \
        }                                                                              \
    } while (0)

void SetShown(rt::Unit& box, HWND host, bool shown) {
    box.SetProperty(kShown, {shown ? 1u : 0u, 0});
    Paint(host);
}

LRESULT CALLBACK HostProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

}  // namespace

int main() {
    const rt::SupportLibrary& kit = kit::Library();
    const rt::RuntimeHooks hooks{};
    kit.notify(rt::kNotifyStart, &hooks);

    WNDCLASSA wc{};
    wc.lpfnWndProc = HostProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "KitFocusTestHost";
    RegisterClassA(&wc);
    HWND host = CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP | WS_VISIBLE, 100, 100, 160, 64,
                                nullptr, nullptr, wc.hInstance, nullptr);
    CHECK(host != nullptr);
    if (host == nullptr) return Finish("kit_focus");
    SetForegroundWindow(host);
    SetFocus(host);

    rt::UnitCreateParams params;
    params.host = host;
    params.window = 1;
    params.unit = 2;
    params.left = kBox.left;
    params.top = kBox.top;
    params.width = kBox.right - kBox.left;
    params.height = kBox.bottom - kBox.top;
    std::unique_ptr<rt::Unit> box = kit.createUnit(kEditboxType, params);
    CHECK(box != nullptr);
    if (box == nullptr) return Finish("kit_focus");
    Paint(host);
    CHECK(GetFocus() == host);
    CHECK(!CaretShown(host));

    // Clicked, the box shows its caret and takes what is typed.
    Click(host);
    CHECK(CaretShown(host));
    Type(host, '7');
    CHECK_CONTENT(*box, "7");

    // Hidden while it holds the focus: no caret, and neither a character nor Backspace
    // reaches it.
    SetShown(*box, host, false);
    CHECK(!CaretShown(host));
    Type(host, '8');
    CHECK_CONTENT(*box, "7");
    Type(host, '\b');
    CHECK_CONTENT(*box, "7");

    // Shown again it has not got the focus back: a click gives it.
    SetShown(*box, host, true);
    CHECK(!CaretShown(host));
    Type(host, '8');
    CHECK_CONTENT(*box, "7");
    Click(host);
    CHECK(CaretShown(host));
    Type(host, '9');
    CHECK_CONTENT(*box, "79");

    box.reset();
    DestroyWindow(host);
    kit.notify(rt::kNotifyEnd, nullptr);
    return Finish("kit_focus");
}
