// End-to-end driver: starts the clicker under Wine and uses it the way a person
// would (mouse, keys, the global hotkeys), then reports what it saw. One subcommand
// per test; each prints one line per check and exits with 0 only when all passed.
//
//   clicker_driver COMMAND PROGRAM [SCREENSHOT.png]
//
// Two more measure instead of test (bench/run.sh uses them); they end in a RESULT line:
//
//   clicker_driver bench-rate PROGRAM PERIOD_MS SECONDS [--minimal]
//   clicker_driver bench-start PROGRAM
//
// --minimal: PROGRAM is bench's minimal_clicker, which takes the period on its
// command line and clicks from the start, instead of the clicker's edit box and F5.
//
// The clicks the program makes are counted on a window of the driver's own that
// lies under the pointer, away from the program's window.

#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "screenshot.h"

namespace {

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

constexpr wchar_t kRefusalCaption[] = L"信息：";
constexpr wchar_t kRefusalText[] = L"请输入延时";
constexpr wchar_t kErrorCaption[] = L"错误";
constexpr wchar_t kDamagedText[] = L"运行时出错!\r\n\r\n错误信息：载入窗口模板数据段出错!\r\n";

// ---- Timing -------------------------------------------------------------------

// Wine is slow the first time a program starts in a fresh prefix.
constexpr DWORD kStartTimeoutMs = 30000;
constexpr DWORD kExitTimeoutMs = 20000;
constexpr DWORD kBoxTimeoutMs = 10000;
// Time for a posted message or an injected input to be handled by the program.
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

// ---- Text helpers -------------------------------------------------------------

std::string Utf8(const std::wstring& text) {
  if (text.empty()) return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size,
                      nullptr, nullptr);
  return out;
}

// Line breaks made visible, for texts quoted in a report line.
std::string Quoted(const std::wstring& text) {
  std::string out = "\"";
  for (char c : Utf8(text)) {
    if (c == '\r')
      out += "\\r";
    else if (c == '\n')
      out += "\\n";
    else
      out += c;
  }
  return out + "\"";
}

__attribute__((format(printf, 1, 2))) std::string Format(const char* format, ...) {
  char buffer[512];
  va_list args;
  va_start(args, format);
  vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  return buffer;
}

std::wstring WindowText(HWND window) {
  wchar_t buffer[1024];
  const int length = GetWindowTextW(window, buffer, static_cast<int>(std::size(buffer)));
  return std::wstring(buffer, static_cast<size_t>(std::max(length, 0)));
}

// ---- Report -------------------------------------------------------------------

class Report {
 public:
  explicit Report(const char* test) : test_(test) {}

  // One line per check; answers `ok` so that a test can stop where going on
  // would only produce noise.
  bool Check(bool ok, const std::string& what) {
    std::printf("%s %s: %s\n", ok ? "ok  " : "FAIL", test_, what.c_str());
    std::fflush(stdout);
    ++checks_;
    if (!ok) ++failures_;
    return ok;
  }

  void Note(const std::string& what) {
    std::printf("     %s: %s\n", test_, what.c_str());
    std::fflush(stdout);
  }

  int Finish() const {
    std::printf("%s %s: %d of %d checks failed\n", failures_ ? "FAIL" : "PASS", test_, failures_,
                checks_);
    return failures_ == 0 && checks_ > 0 ? 0 : 1;
  }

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

void PumpFor(DWORD ms) {
  PumpUntil([] { return false; }, ms);
}

// ---- The program under test ---------------------------------------------------

// CTest hands over Unix paths; Wine can start a program only by its DOS path.
std::wstring DosPath(const std::wstring& path) {
  if (path.empty() || path[0] != L'/') return path;
  using ToDos = WCHAR*(CDECL*)(const char*);
  const FARPROC proc = GetProcAddress(GetModuleHandleW(L"kernel32"), "wine_get_dos_file_name");
  if (!proc) return path;
  WCHAR* dos = reinterpret_cast<ToDos>(reinterpret_cast<void*>(proc))(Utf8(path).c_str());
  if (!dos) return path;
  std::wstring result(dos);
  HeapFree(GetProcessHeap(), 0, dos);
  return result;
}

// A started program; it does not outlive the test, however the test ends. The
// job kills it even when the driver itself is killed (a CTest timeout): a left-over
// instance would hold F5 and F6 and spoil the tests that follow.
class Program {
 public:
  Program() = default;
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;
  ~Program() {
    if (Running()) {
      TerminateProcess(info_.hProcess, 99);
      WaitForSingleObject(info_.hProcess, 5000);
    }
    if (info_.hThread) CloseHandle(info_.hThread);
    if (info_.hProcess) CloseHandle(info_.hProcess);
    if (job_) CloseHandle(job_);
  }

  bool Start(const std::wstring& path, const std::wstring& arguments = {}) {
    job_ = CreateJobObjectW(nullptr, nullptr);
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (!job_ ||
        !SetInformationJobObject(job_, JobObjectExtendedLimitInformation, &limits, sizeof limits)) {
      return false;
    }
    std::wstring command_line = L"\"" + path + L"\"";
    if (!arguments.empty()) command_line += L" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    if (!CreateProcessW(path.c_str(), command_line.data(), nullptr, nullptr, FALSE,
                        CREATE_SUSPENDED, nullptr, nullptr, &startup, &info_)) {
      return false;
    }
    return AssignProcessToJobObject(job_, info_.hProcess) &&
           ResumeThread(info_.hThread) != DWORD(-1);
  }

  DWORD Id() const { return info_.dwProcessId; }

  bool Running() const {
    return info_.hProcess && WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT;
  }

  // Answers false when the program is still running after `timeout_ms`.
  bool WaitExit(DWORD timeout_ms, DWORD* code) const {
    if (!PumpUntil([this] { return !Running(); }, timeout_ms)) return false;
    return GetExitCodeProcess(info_.hProcess, code) != 0;
  }

 private:
  HANDLE job_ = nullptr;
  PROCESS_INFORMATION info_{};
};

struct WindowSearch {
  DWORD process;
  std::vector<HWND> found;
};

BOOL CALLBACK CollectVisible(HWND window, LPARAM param) {
  auto* search = reinterpret_cast<WindowSearch*>(param);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  if (process == search->process && IsWindowVisible(window)) search->found.push_back(window);
  return TRUE;
}

std::vector<HWND> VisibleWindows(DWORD process) {
  WindowSearch search{process, {}};
  EnumWindows(CollectVisible, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

bool IsDialog(HWND window) {
  wchar_t name[64];
  return GetClassNameW(window, name, static_cast<int>(std::size(name))) > 0 &&
         std::wstring(name) == L"#32770";
}

std::vector<HWND> VisibleDialogs(DWORD process) {
  std::vector<HWND> windows = VisibleWindows(process);
  std::erase_if(windows, [](HWND window) { return !IsDialog(window); });
  return windows;
}

// The program's main window: its visible top-level window that is not a message box.
HWND WaitForMainWindow(const Program& program) {
  HWND main = nullptr;
  PumpUntil(
      [&] {
        for (HWND window : VisibleWindows(program.Id())) {
          if (!IsDialog(window)) main = window;
        }
        return main != nullptr || !program.Running();
      },
      kStartTimeoutMs);
  return main;
}

HWND WaitForDialog(const Program& program, DWORD timeout_ms) {
  HWND box = nullptr;
  PumpUntil(
      [&] {
        const std::vector<HWND> boxes = VisibleDialogs(program.Id());
        if (!boxes.empty()) box = boxes.back();
        return box != nullptr || !program.Running();
      },
      timeout_ms);
  return box;
}

// The text of a message box: the static control with id 0xFFFF, in Windows and in Wine.
std::wstring MessageBoxText(HWND box) {
  HWND text = GetDlgItem(box, 0xFFFF);
  return text ? WindowText(text) : std::wstring();
}

// Sends the box the command that its OK button (or Enter) would send.
bool DismissBox(HWND box) {
  PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(box, IDOK)));
  return PumpUntil([box] { return !IsWindow(box); }, kBoxTimeoutMs);
}

RECT ExpectedMainRect() {
  // Integer division rounds toward zero, as the program's own placement does.
  const int x = (GetSystemMetrics(SM_CXSCREEN) - kWindowWidth) / 2;
  const int y = (GetSystemMetrics(SM_CYSCREEN) - kWindowHeight) / 2;
  return RECT{x, y, x + kWindowWidth, y + kWindowHeight};
}

std::string Describe(const RECT& rect) {
  return Format("(%ld,%ld) %ldx%ld", rect.left, rect.top, rect.right - rect.left,
                rect.bottom - rect.top);
}

POINT UnitPoint(HWND main, const UnitPlace& unit, int dx_from_centre = 0) {
  RECT rect{};
  GetWindowRect(main, &rect);
  return POINT{rect.left + unit.left + unit.width / 2 + dx_from_centre,
               rect.top + unit.top + unit.height / 2};
}

// ---- Input --------------------------------------------------------------------

void SendMouse(DWORD flags, LONG dx = 0, LONG dy = 0) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = flags;
  input.mi.dx = dx;
  input.mi.dy = dy;
  SendInput(1, &input, sizeof input);
}

void MovePointer(POINT to) {
  const LONG width = GetSystemMetrics(SM_CXSCREEN);
  const LONG height = GetSystemMetrics(SM_CYSCREEN);
  // Absolute input spans 0..65535 across the screen; aim at the pixel's middle.
  SendMouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, (to.x * 65536 + 32768) / width,
            (to.y * 65536 + 32768) / height);
  PumpFor(50);
  POINT now{};
  GetCursorPos(&now);
  if (now.x != to.x || now.y != to.y) SetCursorPos(to.x, to.y);
  PumpFor(50);
}

void ClickAt(POINT at) {
  MovePointer(at);
  SendMouse(MOUSEEVENTF_LEFTDOWN);
  PumpFor(60);
  SendMouse(MOUSEEVENTF_LEFTUP);
  PumpFor(150);
}

void PressKey(WORD key) {
  INPUT inputs[2]{};
  inputs[0].type = INPUT_KEYBOARD;
  inputs[0].ki.wVk = key;
  inputs[0].ki.wScan = static_cast<WORD>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
  inputs[1] = inputs[0];
  inputs[1].ki.dwFlags = KEYEVENTF_KEYUP;
  SendInput(2, inputs, sizeof inputs[0]);
  PumpFor(80);
}

// Digits only: their virtual-key codes are their characters.
void TypeDigits(const char* digits) {
  for (const char* c = digits; *c; ++c) PressKey(static_cast<WORD>(*c));
  PumpFor(kSettleMs);
}

// ---- The driver's click target ------------------------------------------------

// A plain window of the driver's own, away from the program's window, that counts
// the left-button presses and releases landing on it.
class ClickTarget {
 public:
  ClickTarget() {
    WNDCLASSW window_class{};
    window_class.lpfnWndProc = Proc;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    window_class.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    window_class.lpszClassName = L"clicker_driver_target";
    RegisterClassW(&window_class);
    // The top-left corner of every screen the tests use, clear of the centred window.
    window_ = CreateWindowExW(0, window_class.lpszClassName, L"click target",
                              WS_POPUP | WS_BORDER | WS_VISIBLE, 20, 20, 300, 200, nullptr, nullptr,
                              window_class.hInstance, this);
    PumpFor(kSettleMs);
  }
  ClickTarget(const ClickTarget&) = delete;
  ClickTarget& operator=(const ClickTarget&) = delete;
  ~ClickTarget() {
    if (window_) DestroyWindow(window_);
  }

  bool Exists() const { return window_ != nullptr; }

  // Puts the driver in front with the pointer on the target, so that a hotkey
  // press is clearly one that reaches a program in the background.
  bool TakeForeground() {
    MovePointer(Centre());
    SetForegroundWindow(window_);
    return PumpUntil([this] { return GetForegroundWindow() == window_; }, 2000);
  }

  void MovePointerHere() const { MovePointer(Centre()); }

  // Releases so far, and the message time of the last one: the moment its click was
  // sent, whenever the driver got round to it.
  int Releases() const { return releases_; }
  DWORD LastReleaseTime() const { return last_release_; }

  // Clicks (releases) that land on the target during the next `ms` milliseconds.
  int CountClicks(DWORD ms) { return Count(ms).releases; }

  struct Buttons {
    int presses, releases;
  };
  Buttons Count(DWORD ms) {
    presses_ = releases_ = 0;
    PumpFor(ms);
    return Buttons{presses_, releases_};
  }

 private:
  POINT Centre() const {
    RECT rect{};
    GetWindowRect(window_, &rect);
    return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
  }

  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_NCCREATE) {
      auto* create = reinterpret_cast<CREATESTRUCTW*>(lparam);
      SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<ClickTarget*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self && message == WM_LBUTTONDOWN) ++self->presses_;
    if (self && message == WM_LBUTTONUP) {
      ++self->releases_;
      self->last_release_ = static_cast<DWORD>(GetMessageTime());
    }
    return DefWindowProcW(window, message, wparam, lparam);
  }

  HWND window_ = nullptr;
  int presses_ = 0;
  int releases_ = 0;
  DWORD last_release_ = 0;
};

// ---- Steps shared by the tests ------------------------------------------------

HWND StartProgram(Report& report, Program& program, const std::wstring& path) {
  if (!report.Check(program.Start(path), "the program starts: " + Utf8(path))) return nullptr;
  HWND main = WaitForMainWindow(program);
  if (!report.Check(main != nullptr, "its main window appears")) return nullptr;
  // The window is shown before the program's loop runs; give it time to get there.
  PumpFor(kSettleMs);
  return main;
}

void TypeDelay(HWND main, const char* digits) {
  ClickAt(UnitPoint(main, kEditBox));
  TypeDigits(digits);
}

bool CloseProgram(Report& report, const Program& program, HWND main, const char* what) {
  PostMessageW(main, WM_CLOSE, 0, 0);
  DWORD code = 0;
  const bool exited = program.WaitExit(kExitTimeoutMs, &code);
  return report.Check(exited && code == 0,
                      exited ? Format("%s: WM_CLOSE ends it with exit code 0 (got %ld)", what,
                                      static_cast<long>(code))
                             : Format("%s: WM_CLOSE ends it (still running)", what));
}

// Each click is a press and a release; the window may cut one pair in two.
bool CheckRate(Report& report, ClickTarget& target, const char* what) {
  const ClickTarget::Buttons seen = target.Count(kRateWindowMs);
  return report.Check(
      seen.releases >= kMinClicks && seen.releases <= kMaxClicks &&
          std::abs(seen.presses - seen.releases) <= 1,
      Format("%s: %d presses, %d releases in %lu ms at delay %s (want %d..%d)", what, seen.presses,
             seen.releases, kRateWindowMs, kDelay, kMinClicks, kMaxClicks));
}

bool CheckAlive(Report& report, int clicks, const char* what) {
  return report.Check(clicks >= kAliveClicks, Format("%s: %d clicks in %lu ms (want at least %d)",
                                                     what, clicks, kAliveWindowMs, kAliveClicks));
}

bool CheckStopped(Report& report, int clicks, const char* what) {
  return report.Check(clicks <= kAfterStopClicks,
                      Format("%s: %d clicks in the %lu ms after (want at most %d)", what, clicks,
                             kAfterStopWindowMs, kAfterStopClicks));
}

// Checks that `box` is the program's refusal box.
bool CheckRefusalBox(Report& report, HWND box, const char* when) {
  if (!report.Check(box != nullptr, Format("%s: a message box appears", when))) return false;
  const std::wstring caption = WindowText(box);
  const std::wstring text = MessageBoxText(box);
  const bool caption_ok = report.Check(caption == kRefusalCaption,
                                       Format("%s: caption %s", when, Quoted(caption).c_str()));
  const bool text_ok =
      report.Check(text == kRefusalText, Format("%s: text %s", when, Quoted(text).c_str()));
  return caption_ok && text_ok;
}

// ---- Tests --------------------------------------------------------------------

// Starts the program and checks that the driver's click target exists; null on failure.
HWND StartBesideTarget(Report& report, Program& program, const std::wstring& path,
                       const ClickTarget& target) {
  HWND main = StartProgram(report, program, path);
  if (!main || !report.Check(target.Exists(), "the driver's target window exists")) return nullptr;
  return main;
}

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
  RECT actual{};
  GetWindowRect(main, &actual);
  const RECT expected = ExpectedMainRect();
  report.Check(EqualRect(&actual, &expected) != 0,
               "outer rectangle " + Describe(actual) + ", expected " + Describe(expected));
  report.Check(SaveScreenshot(actual, screenshot), "screenshot " + Utf8(screenshot));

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
  PumpFor(kSettleMs);

  report.Check(WindowText(box) == kErrorCaption, "caption " + Quoted(WindowText(box)));
  report.Check(MessageBoxText(box) == kDamagedText,
               "text " + Quoted(MessageBoxText(box)) + ", expected " + Quoted(kDamagedText));
  report.Check(GetWindow(box, GW_OWNER) == nullptr, "the box has no owner");
  const size_t windows = VisibleWindows(program.Id()).size();
  report.Check(windows == 1, Format("the box is the only visible window (got %u)",
                                    static_cast<unsigned>(windows)));
  RECT rect{};
  GetWindowRect(box, &rect);
  report.Check(SaveScreenshot(rect, screenshot), "screenshot " + Utf8(screenshot));

  report.Check(DismissBox(box), "OK closes the box");
  DWORD code = 0;
  const bool exited = program.WaitExit(kExitTimeoutMs, &code);
  report.Check(exited && code == 0xFFFFFFFF,
               exited ? Format("exit code -1 (got %ld)", static_cast<long>(code))
                      : std::string("the program ends after the box (still running)"));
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
  RECT rect{};
  GetWindowRect(main, &rect);
  report.Check(SaveScreenshot(rect, screenshot), "screenshot while clicking " + Utf8(screenshot));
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
    RECT rect{};
    GetWindowRect(box, &rect);
    report.Check(SaveScreenshot(rect, screenshot), "screenshot " + Utf8(screenshot));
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

  // Empty the box while it clicks: the ticks that land on the edit box meanwhile
  // only give it the focus again. Click right of the text so the caret ends up last.
  ClickAt(UnitPoint(main, kEditBox, kEditBox.width / 4));
  for (size_t i = 0; i <= std::strlen(kDelay); ++i) PressKey(VK_BACK);  // one spare
  PumpFor(kSettleMs);
  target.TakeForeground();
  PressKey(VK_F5);
  box = WaitForDialog(program, kBoxTimeoutMs);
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

// ---- Benchmarks ---------------------------------------------------------------

// Clicks per second at `period`, taken from click to click: from the first click to
// the first one after `seconds` have passed. A stall anywhere in between counts, and
// neither end cuts a period in two.
int BenchRate(const std::wstring& path, const std::wstring& period, int seconds, bool minimal) {
  Report report("bench-rate");
  ClickTarget target;
  if (!report.Check(target.Exists(), "the driver's target window exists")) return report.Finish();
  Program program;
  HWND main = nullptr;
  if (minimal) {
    // It clicks wherever the pointer is from its first tick on.
    report.Check(target.TakeForeground(), "the driver's window is in front");
    if (!report.Check(program.Start(path, period), "the program starts: " + Utf8(path))) {
      return report.Finish();
    }
    main = WaitForMainWindow(program);
    if (!report.Check(main != nullptr, "its main window appears")) return report.Finish();
  } else {
    main = StartProgram(report, program, path);
    if (!main) return report.Finish();
    TypeDelay(main, Utf8(period).c_str());
    report.Check(target.TakeForeground(), "the driver's window is in front");
    PressKey(VK_F5);
  }
  if (!report.Check(PumpUntil([&] { return target.Releases() > 0; }, kBoxTimeoutMs),
                    "a first click arrives")) {
    return report.Finish();
  }
  const int first = target.Releases();
  const DWORD first_time = target.LastReleaseTime();
  PumpFor(static_cast<DWORD>(seconds) * 1000);
  const int before_end = target.Releases();
  if (!report.Check(PumpUntil([&] { return target.Releases() > before_end; }, kBoxTimeoutMs),
                    "it still clicks at the end")) {
    return report.Finish();
  }
  const int clicks = target.Releases() - first;
  const DWORD span_ms = target.LastReleaseTime() - first_time;
  std::printf("RESULT rate %.3f clicks/s (%d clicks in %lu ms at period %s ms)\n",
              clicks * 1000.0 / span_ms, clicks, span_ms, Utf8(period).c_str());
  CloseProgram(report, program, main, "after the count");
  return report.Finish();
}

// Time from CreateProcess to the program's first visible window, and its working set
// a second later, once the first paint and whatever follows it are done.
int BenchStart(const std::wstring& path) {
  Report report("bench-start");
  Program program;
  LARGE_INTEGER frequency, started, shown;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&started);
  if (!report.Check(program.Start(path), "the program starts: " + Utf8(path))) {
    return report.Finish();
  }
  HWND main = WaitForMainWindow(program);
  QueryPerformanceCounter(&shown);
  if (!report.Check(main != nullptr, "its main window appears")) return report.Finish();
  PumpFor(1000);

  std::unique_ptr<void, decltype(&CloseHandle)> process(
      OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, program.Id()), &CloseHandle);
  PROCESS_MEMORY_COUNTERS memory{};
  memory.cb = sizeof memory;
  if (!report.Check(process && GetProcessMemoryInfo(process.get(), &memory, sizeof memory),
                    "its working set can be read")) {
    return report.Finish();
  }
  std::printf("RESULT start %.1f ms, working set %lu KiB\n",
              (shown.QuadPart - started.QuadPart) * 1000.0 / frequency.QuadPart,
              static_cast<unsigned long>(memory.WorkingSetSize / 1024));
  CloseProgram(report, program, main, "after the measurement");
  return report.Finish();
}

struct Command {
  const wchar_t* name;
  int (*run)(const std::wstring& program, const std::wstring& screenshot);
};

constexpr Command kCommands[] = {
    {L"geometry", TestGeometry},
    {L"damaged", TestDamaged},
    {L"f5-rate", TestF5Rate},
    {L"buttons", TestButtons},
    {L"refusal", TestRefusal},
    {L"second-instance", TestSecondInstance},
    {L"close-while-clicking", TestCloseWhileClicking},
    {L"own-buttons", TestOwnButtons},
    {L"held-f5", TestHeldF5},
};

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const std::wstring name = argc >= 2 ? argv[1] : L"";
  if (name == L"bench-rate" && (argc == 5 || argc == 6)) {
    const bool minimal = argc == 6 && std::wstring(argv[5]) == L"--minimal";
    const std::wstring period = argv[3];
    const int seconds = _wtoi(argv[4]);
    // The period is typed into the edit box key by key: digits only.
    if ((argc == 5 || minimal) && period.find_first_not_of(L"0123456789") == period.npos &&
        _wtoi(argv[3]) > 0 && seconds >= 3) {
      return BenchRate(DosPath(argv[2]), period, seconds, minimal);
    }
  }
  if (name == L"bench-start" && argc == 3) return BenchStart(DosPath(argv[2]));
  if (argc == 3 || argc == 4) {
    for (const Command& command : kCommands) {
      if (command.name == std::wstring(argv[1])) {
        const std::wstring screenshot = argc == 4 ? argv[3] : std::wstring(command.name) + L".png";
        return command.run(DosPath(argv[2]), screenshot);
      }
    }
  }
  std::fprintf(stderr, "usage: clicker_driver COMMAND PROGRAM [SCREENSHOT.png]\ncommands:");
  for (const Command& command : kCommands) std::fprintf(stderr, " %s", Utf8(command.name).c_str());
  std::fprintf(stderr,
               "\n       clicker_driver bench-rate PROGRAM PERIOD_MS SECONDS(>=3) [--minimal]"
               "\n       clicker_driver bench-start PROGRAM\n");
  return 2;
}
