// The clicker's own declarations: its window, units and constant texts, and the handlers
// that its window description binds.
#pragma once

#include <cstdint>

namespace clicker {

inline constexpr uint32_t kMainWindow = 0x52010001;
inline constexpr uint32_t kWindowUnit = 0x06010000;
inline constexpr uint32_t kTimerUnit = 0x16010013;      // 时钟1
inline constexpr uint32_t kDelayEditUnit = 0x16010009;  // 编辑框EX1
inline constexpr uint32_t kStatusLabelUnit = 0x16010008;  // 标签状态
inline constexpr uint32_t kKindWindow = 0x00010001;
inline constexpr uint32_t kKindLabelEx = 0x00020003;
inline constexpr int32_t kFirstOwnProperty = 8;
inline constexpr int32_t kWholeValue = -1;  // the member argument: not a font member
inline constexpr uint32_t kStartHotkeyId = 33001;
inline constexpr uint32_t kStopHotkeyId = 33002;
inline constexpr uint32_t kVkF5 = 116;
inline constexpr uint32_t kVkF6 = 117;
inline constexpr int kHotkeyLibrary = 2;  // place in the library list, counted from 0
inline constexpr int kRegisterGlobalHotKey = 0;
inline constexpr uint32_t kMouseLeftDown = 2;
inline constexpr uint32_t kMouseLeftUp = 4;
inline constexpr uint32_t kMouseEventEntry = 0;

// The fixed texts, one block; the run time never frees an address inside it.
struct ConstantTexts {
    char empty[1];
    char zero[2];
    char statusOn[15];
    char askForDelay[11];
    char statusOff[15];
    char user32[7];
    char mouseEvent[12];
};
extern const ConstantTexts kTexts;

// Clears the string-direction flag and reinitialises the x87 unit: control word 0x037F
// (all exceptions masked, 64-bit significand, round to nearest), an empty register stack.
// The handlers' floating-point work runs in this state.
inline void ResetProcessorState() { asm volatile("cld\n\tfninit" ::: "memory"); }

void OnWindowCreated();
void OnTimerTick();
void OnStartClicked();
void OnStopClicked();
void OnStatusLabelFeedback(uint32_t hotkeyId, uint32_t ignored);

}  // namespace clicker
