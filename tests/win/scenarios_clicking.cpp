// Scenarios of clicking: the window as it first shows, clicking at the typed delay
// started and stopped by the hotkeys and by the buttons, a second instance, and closing
// while it clicks. The clicks are counted on the driver's own target window.

#include <windows.h>

#include <cstdlib>

#include "driver_support.h"
#include "scenarios.h"

namespace driver {

// The main window's place, size, title and count, and a clean exit on WM_CLOSE.
int TestGeometry(const std::wstring& path, const std::wstring& screenshot) {
  Report report("geometry");
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  report.Note(Format("screen %dx%d, work area %s", GetSystemMetrics(SM_CXSCREEN),
                     GetSystemMetrics(SM_CYSCREEN), Describe(work).c_str()));

  Program program;
  HWND main = StartProgram(report, program, path);
  if (!main) return report.Finish();
  // Anything else the program were to show would be up by now.
  PumpFor(1000);

  const size_t windows = VisibleWindows(program.Id()).size();
  report.Check(windows == 1, Format("one visible window (got %u)", static_cast<unsigned>(windows)));
  report.Check(GetWindowTextLengthW(main) == 0, "empty title " + Quoted(WindowText(main)));
  report.Check(
      GetWindow(main, GW_OWNER) == nullptr && GetAncestor(main, GA_PARENT) == GetDesktopWindow(),
      "top-level, no owner");
  report.Check((GetWindowLongW(main, GWL_EXSTYLE) & WS_EX_TOPMOST) == 0, "not topmost");
  report.Check(GetForegroundWindow() == main, "shown active");
  const RECT actual = WindowRectOf(main);
  const RECT expected = ExpectedMainRect();
  report.Check(EqualRect(&actual, &expected) != 0,
               "outer rectangle " + Describe(actual) + ", expected " + Describe(expected));
  CheckScreenshot(report, main, screenshot);

  CloseProgram(report, program, main, "main window");
  return report.Finish();
}

// F5 starts clicking at the typed delay while another program is in front; F6 stops it.
int TestF5Rate(const std::wstring& path, const std::wstring& screenshot) {
  Report report("f5-rate");
  Program program;
  ClickTarget target;
  HWND main = StartBesideTarget(report, program, path, target);
  if (!main) return report.Finish();
  TypeDelay(main, kDelay);
  report.Check(target.TakeForeground(), "the driver's window is in front");

  PressKey(VK_F5);
  CheckRate(report, target, "after F5");
  // The status label's "on" text can only be seen, not read.
  CheckScreenshot(report, main, screenshot, "while clicking");
  PressKey(VK_F6);
  CheckStopped(report, target.CountClicks(kAfterStopWindowMs), "F6 stops");
  report.Check(VisibleDialogs(program.Id()).empty(), "no message box on the way");

  CloseProgram(report, program, main, "main window");
  return report.Finish();
}

// The buttons 开始 and 停止 do what F5 and F6 do.
int TestButtons(const std::wstring& path, const std::wstring&) {
  Report report("buttons");
  Program program;
  ClickTarget target;
  HWND main = StartBesideTarget(report, program, path, target);
  if (!main) return report.Finish();
  TypeDelay(main, kDelay);

  // The first tick comes one period after the press: time enough to get the
  // pointer onto the target.
  ClickAt(UnitPoint(main, kStartButton));
  target.MovePointerHere();
  CheckRate(report, target, "after the start button");

  ClickAt(UnitPoint(main, kStopButton));
  target.MovePointerHere();
  PumpFor(kSettleMs);
  CheckStopped(report, target.CountClicks(kAfterStopWindowMs), "the stop button stops");
  report.Check(VisibleDialogs(program.Id()).empty(), "no message box on the way");

  CloseProgram(report, program, main, "main window");
  return report.Finish();
}

// The timer's clicks land wherever the pointer is, the program's own buttons included:
// resting on 开始 every tick is a start that leaves clicking on; resting on 停止 the
// first tick stops it.
int TestOwnButtons(const std::wstring& path, const std::wstring&) {
  Report report("own-buttons");
  Program program;
  ClickTarget target;
  HWND main = StartBesideTarget(report, program, path, target);
  if (!main) return report.Finish();
  TypeDelay(main, kDelay);

  ClickAt(UnitPoint(main, kStartButton));  // the pointer stays on 开始
  PumpFor(kAliveWindowMs);
  target.MovePointerHere();
  CheckAlive(report, target.CountClicks(kAliveWindowMs), "ticks on the start button keep it running");

  MovePointer(UnitPoint(main, kStopButton));
  PumpFor(kSettleMs);
  target.MovePointerHere();
  PumpFor(kSettleMs);
  CheckStopped(report, target.CountClicks(kAfterStopWindowMs), "a tick on the stop button stops");
  CloseProgram(report, program, main, "main window");
  return report.Finish();
}

// A second instance gets no hotkeys: F5 and F6 stay with the first; the second
// still clicks through its buttons.
int TestSecondInstance(const std::wstring& path, const std::wstring&) {
  Report report("second-instance");
  Program first;
  HWND first_main = StartProgram(report, first, path);
  if (!first_main) return report.Finish();
  TypeDelay(first_main, kDelay);

  // Same place, started later: the second window lies over the first.
  Program second;
  HWND second_main = StartProgram(report, second, path);
  ClickTarget target;
  if (!second_main || !report.Check(target.Exists(), "the driver's target window exists")) {
    return report.Finish();
  }

  target.TakeForeground();
  PressKey(VK_F5);
  CheckRate(report, target, "F5 starts the first instance");
  // Its delay is empty: had F5 reached it, it would show its refusal box.
  report.Check(VisibleDialogs(second.Id()).empty(), "F5 does not reach the second instance");
  PressKey(VK_F6);
  CheckStopped(report, target.CountClicks(kAfterStopWindowMs), "F6 stops the first instance");

  TypeDelay(second_main, kDelay);
  ClickAt(UnitPoint(second_main, kStartButton));
  target.TakeForeground();
  CheckRate(report, target, "the second instance's start button");
  PressKey(VK_F6);
  PumpFor(kSettleMs);
  CheckAlive(report, target.CountClicks(kAliveWindowMs), "F6 does not stop the second instance");
  ClickAt(UnitPoint(second_main, kStopButton));
  target.MovePointerHere();
  PumpFor(kSettleMs);
  CheckStopped(report, target.CountClicks(kAfterStopWindowMs), "its stop button stops it");

  CloseProgram(report, second, second_main, "second instance");
  CloseProgram(report, first, first_main, "first instance");
  return report.Finish();
}

// Closing the window while the timer runs ends the program cleanly.
int TestCloseWhileClicking(const std::wstring& path, const std::wstring&) {
  Report report("close-while-clicking");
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
  // Once the process is gone nothing can click any more: the exit itself is the test.
  CloseProgram(report, program, main, "while clicking");
  return report.Finish();
}

}  // namespace driver
