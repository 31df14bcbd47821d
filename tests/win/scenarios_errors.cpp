// Scenarios of what the program refuses and of its run-time errors: the refusal box for
// a missing delay and its modality, F5 held down, a damaged window description, a
// window taken away under the program, and a program whose window goes at once.

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "driver_support.h"
#include "scenarios.h"

namespace driver {

namespace {

constexpr wchar_t kErrorCaption[] = L"错误";
constexpr wchar_t kDamagedText[] = L"运行时出错!\r\n\r\n错误信息：载入窗口模板数据段出错!\r\n";

// While the program clicks at kDelay, empties the delay and presses F5, which opens the
// refusal box over the clicking program; answers the box, null when none came. The ticks
// that land on the edit box meanwhile only give it the focus again. The click goes right
// of the text, so that the caret ends up last.
HWND RefuseWhileClicking(const Program& program, HWND main, ClickTarget& target) {
  ClickAt(UnitPoint(main, kEditBox, kEditBox.width / 4));
  for (size_t i = 0; i <= std::strlen(kDelay); ++i) PressKey(VK_BACK);  // one spare
  PumpFor(kSettleMs);
  target.TakeForeground();
  PressKey(VK_F5);
  return WaitForDialog(program, kBoxTimeoutMs);
}

// Checks that `box` is the program's run-time error box with `text`, once it has painted.
void CheckErrorBox(Report& report, HWND box, const wchar_t* text, const std::wstring& screenshot) {
  PumpFor(kSettleMs);
  report.Check(WindowText(box) == kErrorCaption, "caption " + Quoted(WindowText(box)));
  report.Check(MessageBoxText(box) == text,
               "text " + Quoted(MessageBoxText(box)) + ", expected " + Quoted(text));
  report.Check(GetWindow(box, GW_OWNER) == nullptr, "the box has no owner");
  CheckScreenshot(report, box, screenshot);
}

// After a run-time error the program ends with -1 once its box is closed.
void CheckEndAfterErrorBox(Report& report, const Program& program, HWND box) {
  report.Check(DismissBox(box), "OK closes the box");
  DWORD code = 0;
  const bool exited = program.WaitExit(kExitTimeoutMs, &code);
  report.Check(exited && code == 0xFFFFFFFF,
               exited ? Format("exit code -1 (got %08lX)", code)
                      : std::string("the program ends after the box (still running)"));
}

}  // namespace

// An empty delay and the delay "0" are refused with a box; behind an open box the
// timer goes on clicking and F6 still stops it.
int TestRefusal(const std::wstring& path, const std::wstring& screenshot) {
  Report report("refusal");
  Program program;
  ClickTarget target;
  HWND main = StartBesideTarget(report, program, path, target);
  if (!main) return report.Finish();

  ClickAt(UnitPoint(main, kStartButton));
  HWND box = WaitForDialog(program, kBoxTimeoutMs);
  if (CheckRefusalBox(report, box, "start with an empty delay")) {
    CheckScreenshot(report, box, screenshot);
  }
  if (!box || !report.Check(DismissBox(box), "OK closes the box")) return report.Finish();
  report.Check(program.Running() && IsWindowVisible(main), "the program goes on after the box");

  TypeDelay(main, "0");
  ClickAt(UnitPoint(main, kStartButton));
  box = WaitForDialog(program, kBoxTimeoutMs);
  CheckRefusalBox(report, box, "start with delay \"0\"");
  if (!box || !report.Check(DismissBox(box), "OK closes the box")) return report.Finish();

  // "0" becomes "100": Backspace, then the digits.
  ClickAt(UnitPoint(main, kEditBox, kEditBox.width / 4));
  PressKey(VK_BACK);
  TypeDigits(kDelay);
  target.TakeForeground();
  PressKey(VK_F5);
  if (!CheckAlive(report, target.CountClicks(kAliveWindowMs), "F5 with delay 100")) {
    return report.Finish();
  }

  box = RefuseWhileClicking(program, main, target);
  if (!CheckRefusalBox(report, box, "F5 with an emptied delay while clicking")) {
    return report.Finish();
  }
  target.MovePointerHere();
  CheckAlive(report, target.CountClicks(kAliveWindowMs), "clicking goes on behind the box");
  PressKey(VK_F6);
  CheckStopped(report, target.CountClicks(kAfterStopWindowMs), "F6 behind the box stops");
  report.Check(IsWindow(box) && IsWindowVisible(box), "the box stays open after F6");
  report.Check(DismissBox(box), "OK closes the box");
  report.Check(target.CountClicks(kAfterStopWindowMs) == 0, "no clicks after the box is closed");

  CloseProgram(report, program, main, "main window");
  return report.Finish();
}

// The refusal box is task-modal and has no owner: while it is open, presses on 开始 and
// 停止 do nothing (the main window takes no input), and F6 still stops clicking.
int TestRefusalModal(const std::wstring& path, const std::wstring& screenshot) {
  Report report("refusal-modal");
  Program program;
  ClickTarget target;
  HWND main = StartBesideTarget(report, program, path, target);
  if (!main) return report.Finish();
  TypeDelay(main, kDelay);
  target.TakeForeground();
  PressKey(VK_F5);
  if (!CheckAlive(report, target.CountClicks(kAliveWindowMs), "F5 starts clicking")) {
    return report.Finish();
  }

  HWND box = RefuseWhileClicking(program, main, target);
  if (!CheckRefusalBox(report, box, "F5 with an emptied delay while clicking")) {
    return report.Finish();
  }
  report.Check(GetWindow(box, GW_OWNER) == nullptr, "the box has no owner");
  report.Check(!IsWindowEnabled(main), "the main window takes no input while the box is open");

  // Had 停止 taken the press, clicking would end.
  ClickAt(UnitPoint(main, kStopButton));
  target.MovePointerHere();
  CheckAlive(report, target.CountClicks(kAliveWindowMs), "a press on the stop button does nothing");
  // Had 开始 taken the press, the empty delay would open a second box.
  ClickAt(UnitPoint(main, kStartButton));
  target.MovePointerHere();
  PumpFor(kSettleMs);
  const size_t boxes = VisibleDialogs(program.Id()).size();
  report.Check(boxes == 1, Format("a press on the start button does nothing: %u box(es) open",
                                  static_cast<unsigned>(boxes)));
  CheckScreenshot(report, main, screenshot);

  PressKey(VK_F6);
  CheckStopped(report, target.CountClicks(kAfterStopWindowMs), "F6 behind the box stops");
  report.Check(IsWindow(box) && IsWindowVisible(box), "the box stays open after F6");
  report.Check(DismissBox(box), "OK closes the box");
  report.Check(IsWindowEnabled(main), "the main window takes input again");
  CloseProgram(report, program, main, "main window");
  return report.Finish();
}

// A run-time error while the window is up, in the program as shipped: the timer unit's own
// window is taken away from outside, so the next start's period write finds it gone. The
// error box shows, events are held while it is open, and the process then ends with -1,
// with no crash on the way out.
int TestRuntimeError(const std::wstring& path, const std::wstring& screenshot) {
  Report report("runtime-error");
  constexpr wchar_t kTimerClass[] = L"RtTimerUnit";
  constexpr wchar_t kGoneText[] = L"运行时出错!\r\n\r\n错误信息：指定窗口尚未载入\r\n";
  Program program;
  ClickTarget target;
  HWND main = StartBesideTarget(report, program, path, target);
  if (!main) return report.Finish();
  TypeDelay(main, kDelay);

  HWND timer = FindWindowExW(main, nullptr, kTimerClass, nullptr);
  if (!report.Check(timer != nullptr, "the timer unit's own window is a child of the main window")) {
    return report.Finish();
  }
  PostMessageW(timer, WM_CLOSE, 0, 0);
  report.Check(PumpUntil([timer] { return !IsWindow(timer); }, kBoxTimeoutMs),
               "WM_CLOSE takes the timer's window away");

  target.TakeForeground();
  PressKey(VK_F5);
  HWND box = WaitForDialog(program, kBoxTimeoutMs);
  if (!report.Check(box != nullptr, "F5 ends in an error box")) return report.Finish();
  CheckErrorBox(report, box, kGoneText, screenshot);

  // Each of these would run a request that meets the missing window again, and show a
  // second box, were events not held.
  PressKey(VK_F5);
  PressKey(VK_F6);
  ClickAt(UnitPoint(main, kStartButton));
  ClickAt(UnitPoint(main, kStopButton));
  target.MovePointerHere();
  PumpFor(kSettleMs);
  const size_t boxes = VisibleDialogs(program.Id()).size();
  report.Check(boxes == 1, Format("events are held behind the box: %u box(es) open",
                                  static_cast<unsigned>(boxes)));

  CheckEndAfterErrorBox(report, program, box);
  return report.Finish();
}

// F5 held with an empty delay: each repeat opens one more refusal box inside the last
// one's loop, up to a bound that keeps the nesting far from the end of the stack.
int TestHeldF5(const std::wstring& path, const std::wstring&) {
  Report report("held-f5");
  Program program;
  ClickTarget target;
  HWND main = StartBesideTarget(report, program, path, target);
  if (!main) return report.Finish();
  constexpr size_t kBound = 16;
  constexpr int kPresses = 40;
  target.TakeForeground();
  for (int i = 0; i < kPresses; ++i) {
    PressKey(VK_F5);
    PumpFor(60);
  }
  // The boxes come as fast as the program takes the presses in; then time for one too many.
  PumpUntil([&] { return VisibleDialogs(program.Id()).size() >= kBound; }, kBoxTimeoutMs);
  PumpFor(kSettleMs);
  std::vector<HWND> boxes = VisibleDialogs(program.Id());
  report.Check(boxes.size() == kBound, "open boxes after " + std::to_string(kPresses) +
                                           " presses: " + std::to_string(boxes.size()) +
                                           " (want " + std::to_string(kBound) + ")");
  // Closing them all ends every nested request; an outer box goes only once the boxes
  // above it are gone, hence the rounds.
  for (int round = 0; round < 64 && !(boxes = VisibleDialogs(program.Id())).empty(); ++round) {
    for (HWND box : boxes) DismissBox(box);
    PumpFor(200);
  }
  report.Check(VisibleDialogs(program.Id()).empty(), "every box closes");
  report.Check(program.Running(), "the program goes on");
  CloseProgram(report, program, main, "main window");
  return report.Finish();
}

// A program whose window description is damaged: the run-time error box, then -1.
int TestDamaged(const std::wstring& path, const std::wstring& screenshot) {
  Report report("damaged");
  Program program;
  if (!report.Check(program.Start(path), "the program starts: " + Utf8(path)))
    return report.Finish();
  HWND box = WaitForDialog(program, kStartTimeoutMs);
  if (!report.Check(box != nullptr, "an error box appears")) return report.Finish();
  CheckErrorBox(report, box, kDamagedText, screenshot);
  const size_t windows = VisibleWindows(program.Id()).size();
  report.Check(windows == 1, Format("the box is the only visible window (got %u)",
                                    static_cast<unsigned>(windows)));
  CheckEndAfterErrorBox(report, program, box);
  return report.Finish();
}

// A program whose created event destroys its window: no window shows, no error box, and
// the process ends at once with exit code 0.
int TestDestroyOnCreated(const std::wstring& path, const std::wstring&) {
  Report report("destroy-on-created");
  Program program;
  if (!report.Check(program.Start(path), "the program starts: " + Utf8(path)))
    return report.Finish();
  size_t shown = 0;
  const bool ended = PumpUntil(
      [&] {
        shown = std::max(shown, VisibleWindows(program.Id()).size());
        return !program.Running();
      },
      kStartTimeoutMs);
  DWORD code = 1;
  report.Check(ended && program.WaitExit(0, &code) && code == 0,
               ended ? Format("it ends with exit code 0 (got %ld)", static_cast<long>(code))
                     : std::string("it ends by itself (still running)"));
  report.Check(shown == 0, Format("no window or box shows on the way (saw %u)",
                                  static_cast<unsigned>(shown)));
  return report.Finish();
}

}  // namespace driver
