// What the end-to-end scenarios share: what the program promises, how long to wait
// for it, the program under test, input as a person gives it, the driver's own click
// target, the report, and pixels of the window.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "screenshot.h"

namespace driver {

// ---- What the program promises ----------------------------------------------

constexpr int kWindowWidth = 177;
constexpr int kWindowHeight = 156;

// A unit's place in outer-window coordinates: the program draws its units on the
// main window itself, so this is all there is to aim at.
struct UnitPlace {
  int left, top, width, height;
};
constexpr UnitPlace kEditBox{56, 32, 56, 24};
constexpr UnitPlace kStartButton{16, 120, 56, 24};
constexpr UnitPlace kStopButton{104, 120, 56, 24};

// Places on the frame, in window pixels: the caption band is rows 0 to 29 and the
// caption buttons stand at its right end, 28, 28 and 39 pixels wide, 20 high.
constexpr int kStripWidth = 95;
constexpr int kMinimiseX = 0, kMaximiseX = 28, kCloseX = 56;  // within the strip
constexpr UnitPlace kFreeArea{12, 64, 20, 20};  // below the band, beside every unit

constexpr wchar_t kRefusalCaption[] = L"信息：";
constexpr wchar_t kRefusalText[] = L"请输入延时";

// ---- Timing -------------------------------------------------------------------

// Bounds on waits for something that must come; a test that passes waits only as long
// as the thing takes. They allow for Wine's first start of a program in a fresh prefix,
// and for 32-bit Wine under an emulator, which starts a program about four times slower.
constexpr DWORD kStartTimeoutMs = 60000;
constexpr DWORD kExitTimeoutMs = 30000;
constexpr DWORD kBoxTimeoutMs = 15000;
constexpr DWORD kPaintTimeoutMs = 15000;
constexpr DWORD kActTimeoutMs = 15000;  // a window move, a state change, the foreground
// Time for a posted message or an injected input to be handled by the program; what it
// then has to paint is waited for (Settle).
constexpr DWORD kSettleMs = 400;

// Delay typed into the program and the click counts it must give over kRateWindowMs:
// 20 in theory; a tick may be lost at either end and Wine's timers jitter.
constexpr char kDelay[] = "100";
constexpr DWORD kRateWindowMs = 2000;
constexpr int kMinClicks = 15;
constexpr int kMaxClicks = 22;
// A shorter look that only asks "is it clicking at all".
constexpr DWORD kAliveWindowMs = 1000;
constexpr int kAliveClicks = 5;
// After a stop, one WM_TIMER may already be queued: one click may still come.
constexpr DWORD kAfterStopWindowMs = 1000;
constexpr int kAfterStopClicks = 1;

// ---- Text ---------------------------------------------------------------------

std::string Utf8(const std::wstring& text);
// Line breaks made visible, for texts quoted in a report line.
std::string Quoted(const std::wstring& text);
__attribute__((format(printf, 1, 2))) std::string Format(const char* format, ...);
std::wstring WindowText(HWND window);
std::string Describe(const RECT& rect);

// ---- Report -------------------------------------------------------------------

class Report {
 public:
  explicit Report(const char* test) : test_(test) {}

  // One line per check; answers `ok` so that a test can stop where going on
  // would only produce noise.
  bool Check(bool ok, const std::string& what);
  void Note(const std::string& what);
  int Finish() const;

 private:
  const char* test_;
  int checks_ = 0;
  int failures_ = 0;
};

// ---- Waiting ------------------------------------------------------------------

// Runs the driver's own message loop (its target window must go on counting)
// until `done` holds or the time is up; answers whether `done` held.
template <class Done>
bool PumpUntil(Done done, DWORD timeout_ms) {
  const ULONGLONG end = GetTickCount64() + timeout_ms;
  for (;;) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    if (done()) return true;
    const ULONGLONG now = GetTickCount64();
    if (now >= end) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE,
                              static_cast<DWORD>(std::min<ULONGLONG>(end - now, 10)), QS_ALLINPUT);
  }
}

void PumpFor(DWORD ms);

// Waits until `window` (of any process) has painted all it was asked to: no part of it
// waits for a paint, and its thread has come back to its message loop since, which is
// where a sent message is answered, so a paint under way has ended too.
bool WaitForPaint(HWND window, DWORD timeout_ms = kPaintTimeoutMs);

// Time for input sent to the program to be taken in, then for its window to show it.
void Settle(HWND main);

// ---- The program under test ---------------------------------------------------

// CTest hands over Unix paths; Wine can start a program only by its DOS path.
std::wstring DosPath(const std::wstring& path);

// A started program; it does not outlive the test, however the test ends. The
// job kills it even when the driver itself is killed (a CTest timeout): a left-over
// instance would hold F5 and F6 and spoil the tests that follow.
class Program {
 public:
  Program() = default;
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;
  ~Program();

  bool Start(const std::wstring& path, const std::wstring& arguments = {});
  DWORD Id() const { return info_.dwProcessId; }
  HANDLE Handle() const { return info_.hProcess; }
  bool Running() const;
  // Answers false when the program is still running after `timeout_ms`.
  bool WaitExit(DWORD timeout_ms, DWORD* code) const;

 private:
  HANDLE job_ = nullptr;
  PROCESS_INFORMATION info_{};
};

std::vector<HWND> VisibleWindows(DWORD process);
std::vector<HWND> VisibleDialogs(DWORD process);
// The program's main window: its visible top-level window that is not a message box.
HWND WaitForMainWindow(const Program& program);
HWND WaitForDialog(const Program& program, DWORD timeout_ms);
// The text of a message box: the static control with id 0xFFFF, in Windows and in Wine.
std::wstring MessageBoxText(HWND box);
// Sends the box the command that its OK button (or Enter) would send.
bool DismissBox(HWND box);

// ---- Places on the screen -----------------------------------------------------

RECT ExpectedMainRect();
RECT WindowRectOf(HWND main);
POINT WindowPoint(HWND main, int x, int y);
POINT UnitPoint(HWND main, const UnitPlace& unit, int dx_from_centre = 0);
// Centre of a caption button whose left edge is `x_in_strip`, `button_width` wide.
POINT CaptionButtonPoint(HWND main, int x_in_strip, int button_width);

// ---- Input --------------------------------------------------------------------

void SendMouse(DWORD flags, LONG dx = 0, LONG dy = 0);
void MovePointer(POINT to);
void ClickAt(POINT at);
void PressKey(WORD key);
// Digits only: their virtual-key codes are their characters.
void TypeDigits(const char* digits);

// ---- The driver's click target ------------------------------------------------

// A plain window of the driver's own, away from the program's window, that counts
// the left-button presses and releases landing on it.
class ClickTarget {
 public:
  ClickTarget();
  ClickTarget(const ClickTarget&) = delete;
  ClickTarget& operator=(const ClickTarget&) = delete;
  ~ClickTarget();

  bool Exists() const { return window_ != nullptr; }

  // Puts the driver in front with the pointer on the target, so that a hotkey
  // press is clearly one that reaches a program in the background.
  bool TakeForeground();
  void MovePointerHere() const;

  // Releases so far, and the message time of the last one: the moment its click was
  // sent, whenever the driver got round to it.
  int Releases() const { return releases_; }
  DWORD LastReleaseTime() const { return last_release_; }

  // Clicks (releases) that land on the target during the next `ms` milliseconds.
  int CountClicks(DWORD ms) { return Count(ms).releases; }

  struct Buttons {
    int presses, releases;
  };
  Buttons Count(DWORD ms);

 private:
  POINT Centre() const;
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

  HWND window_ = nullptr;
  int presses_ = 0;
  int releases_ = 0;
  DWORD last_release_ = 0;
};

// ---- Steps shared by the tests ------------------------------------------------

HWND StartProgram(Report& report, Program& program, const std::wstring& path);
// Starts the program and checks that the driver's click target exists; null on failure.
HWND StartBesideTarget(Report& report, Program& program, const std::wstring& path,
                       const ClickTarget& target);
void TypeDelay(HWND main, const char* digits);
bool CloseProgram(Report& report, const Program& program, HWND main, const char* what);
// Each click is a press and a release; the window may cut one pair in two.
bool CheckRate(Report& report, ClickTarget& target, const char* what);
bool CheckAlive(Report& report, int clicks, const char* what);
bool CheckStopped(Report& report, int clicks, const char* what);
// Checks that `box` is the program's refusal box.
bool CheckRefusalBox(Report& report, HWND box, const char* when);
// Saves what `window` shows to `file`, for a person to look at; `when` goes in the report.
bool CheckScreenshot(Report& report, HWND window, const std::wstring& file,
                     const char* when = nullptr);

// ---- Pixels -------------------------------------------------------------------

// The tests compare the window's pixels with themselves in another state, or with pixels
// a few pixels away, never with fixed colours: the background beneath the units may be
// anything.

ScreenPixels CaptureWindow(HWND main);
int Luma(uint32_t rgb);
double MeanLuma(const ScreenPixels& shot, int x, int y, int w, int h);
// Pixels of `place` that differ between two captures of the window.
int DifferingPixels(const ScreenPixels& a, const ScreenPixels& b, const UnitPlace& place);

// Text pixels: dark ones, as black text on a light face or halo gives.
constexpr int kDarkLuma = 90;

struct DarkPixels {
  int count = 0;
  double cx = 0, cy = 0;  // centroid
  int left = INT32_MAX, top = INT32_MAX, right = -1, bottom = -1;  // bounds, inclusive
};

DarkPixels FindDark(const ScreenPixels& shot, const UnitPlace& place);

// The frame's picture file (CLICKER_FRAME_PICTURE) decoded by the system, apart from the
// program's own code, at (margin, margin) of an area that much wider and higher: with a
// margin of 1, as the window shows it at its normal size. Empty when it cannot be read.
ScreenPixels FramePicture(int margin);

}  // namespace driver
