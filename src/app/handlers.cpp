#include "app/clicker.h"
#include "core/text_rules.h"
#include "runtime/runtime.h"

namespace clicker {

const ConstantTexts kTexts = {"", "0", "当前状态：开启", "请输入延时", "当前状态：关闭",
                              "user32", "mouse_event"};
static_assert(sizeof(ConstantTexts) == 63, "the constant block is 63 bytes");

namespace {

char* ReadDelayText() {
    uint64_t v = rt::ReadUnitProperty(kMainWindow, kDelayEditUnit, kFirstOwnProperty, kWholeValue);
    return reinterpret_cast<char*>(static_cast<uintptr_t>(static_cast<uint32_t>(v)));
}

void WriteStatus(const char* caption) {
    rt::WriteUnitProperty(kMainWindow, kStatusLabelUnit, kFirstOwnProperty, kWholeValue,
                          static_cast<uint32_t>(reinterpret_cast<uintptr_t>(caption)), 0);
}

void WritePeriod(uint32_t period) {
    rt::WriteUnitProperty(kMainWindow, kTimerUnit, kFirstOwnProperty, kWholeValue, period, 0);
}

uint32_t WindowHandleOf(uint32_t unit, uint32_t kind) {
    rt::ArgRecord ref{(static_cast<uint64_t>(unit) << 32) | kMainWindow, kind};
    return static_cast<uint32_t>(rt::CallCoreCommand(rt::CoreCommand::GetUnitWindowHandle, 1, &ref).value);
}

void RegisterGlobalKey(uint32_t key) {
    uint32_t window = WindowHandleOf(kWindowUnit, kKindWindow);
    uint32_t target = WindowHandleOf(kStatusLabelUnit, kKindLabelEx);
    const rt::ArgRecord args[] = {rt::IntArg(static_cast<int32_t>(window)),
                                  rt::IntArg(static_cast<int32_t>(target)), rt::IntArg(0),
                                  rt::IntArg(static_cast<int32_t>(key))};
    rt::CallLibraryCommand(kHotkeyLibrary, kRegisterGlobalHotKey, 4, args);
}

void ClickButton(uint32_t flags) {
    const uint32_t args[] = {flags, 0, 0, 0, 0};
    if (rt::CallDllCommand(kMouseEventEntry, args, 5).stackDelta != 0) rt::ReportRuntimeError(6);
}

}  // namespace

void OnWindowCreated() {
    RegisterGlobalKey(kVkF5);
    RegisterGlobalKey(kVkF6);
}

void OnTimerTick() {
    ClickButton(kMouseLeftDown);
    ClickButton(kMouseLeftUp);
}

void OnStartClicked() {
    // Each check reads the content afresh and gives its copy back before the next read.
    char* t1 = ReadDelayText();
    bool filled = core::CompareText(t1, kTexts.empty) != 0;
    rt::FreeRuntimeMemory(t1);
    bool accepted = false;
    if (filled) {
        char* t2 = ReadDelayText();
        accepted = core::CompareText(t2, kTexts.zero) != 0;
        rt::FreeRuntimeMemory(t2);
    }
    if (!accepted) {
        const rt::ArgRecord args[] = {rt::TextArg(kTexts.askForDelay), rt::IntArg(0), rt::ArgRecord{}};
        rt::CallCoreCommand(rt::CoreCommand::ShowMessageBox, 3, args);
        return;
    }
    // The caption goes first, so the label never reads "off" while the timer runs.
    WriteStatus(kTexts.statusOn);
    char* t3 = ReadDelayText();
    rt::ArgRecord text = rt::TextArg(t3 ? t3 : kTexts.empty);
    rt::ArgRecord number = rt::CallCoreCommand(rt::CoreCommand::TextToNumber, 1, &text);
    rt::FreeRuntimeMemory(t3);
    double x;
    static_assert(sizeof x == sizeof number.value);
    __builtin_memcpy(&x, &number.value, sizeof x);
    WritePeriod(static_cast<uint32_t>(core::TruncateToInt64(x)));
}

void OnStopClicked() {
    WritePeriod(0);
    WriteStatus(kTexts.statusOff);
}

void OnStatusLabelFeedback(uint32_t hotkeyId, uint32_t) {
    if (hotkeyId == kStartHotkeyId) OnStartClicked();
    if (hotkeyId == kStopHotkeyId) OnStopClicked();
}

}  // namespace clicker
