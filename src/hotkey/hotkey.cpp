/*
 * Registers system-wide hotkeys. The single command subclasses the given window on its first call,
 * registers the key under an id from a shared counter, and answers that id. HotkeyProc then sends
 * each owned WM_HOTKEY to the feedback target, and every message goes on to the previous
 * procedure. Notify keeps the fatal-error road from the start notice until the end notice.
 */
#include "hotkey/hotkey.h"

#include "core/hotkey_rules.h"

namespace hotkey {
namespace {

// One set for the whole process: the library answers to one feedback target and
// subclasses one window.
HWND g_feedbackTarget = nullptr;
WNDPROC g_previousProc = nullptr;
core::HotkeyIds g_ids;
rt::FatalErrorRoad g_fatalError = nullptr;

LRESULT CALLBACK HotkeyProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return rt::AtSystemBoundary(g_fatalError, [&] {
        // WM_HOTKEY ids not handed out by g_ids pass through without feedback.
        if (msg == WM_HOTKEY && g_ids.Owns(static_cast<uint32_t>(wParam)))
            SendMessageA(g_feedbackTarget, core::kHotkeyFeedbackMessage, wParam, 0);
        return CallWindowProcA(g_previousProc, hwnd, msg, wParam, lParam);
    });
}

void Notify(int code, const rt::RuntimeHooks* hooks) {
    if (code == rt::kNotifyStart) g_fatalError = hooks != nullptr ? hooks->fatalError : nullptr;
    if (code == rt::kNotifyEnd) g_fatalError = nullptr;
}

HWND HandleOf(const rt::ArgRecord& a) {
    // The value is narrowed to 32 bits and zero-extended, so a handle with its top bit set does
    // not sign-extend.
    return reinterpret_cast<HWND>(static_cast<uintptr_t>(static_cast<uint32_t>(a.value)));
}

void RegisterGlobalHotKey(rt::ArgRecord* result, int32_t, const rt::ArgRecord* args) {
    HWND window = HandleOf(args[0]);
    // Each call replaces the target, so feedback for every key goes to the control named last.
    g_feedbackTarget = HandleOf(args[1]);
    uint32_t flags = core::ModifierFlags(static_cast<uint32_t>(args[2].value));
    auto key = static_cast<UINT>(static_cast<uint32_t>(args[3].value));
    // Subclassing twice would store HotkeyProc as its own previous procedure, and it would then
    // call itself without end.
    if (!g_previousProc) {
        g_previousProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(HotkeyProc)));
    }
    uint32_t id = g_ids.Next();  // handed out before asking: a refused key uses its id up
    // On refusal, result is not written.
    if (RegisterHotKey(window, static_cast<int>(id), flags, key)) result->value = id;
}

const rt::Command kCommands[] = {RegisterGlobalHotKey};

const rt::SupportLibrary kLibrary{"hotkey", 3, 0, Notify, nullptr, kCommands, 1};

}  // namespace

const rt::SupportLibrary& Library() { return kLibrary; }

}  // namespace hotkey
