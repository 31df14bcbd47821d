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
#include <shellapi.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

// The GDI+ headers look for unqualified min and max.
using std::max;
using std::min;
#include <gdiplus.h>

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

// Waits until `window` (of any process) has painted all it was asked to: no part of it
// waits for a paint, and its thread has come back to its message loop since, which is
// where a sent message is answered, so a paint under way has ended too.
bool WaitForPaint(HWND window, DWORD timeout_ms = kPaintTimeoutMs) {
  const ULONGLONG end = GetTickCount64() + timeout_ms;
  const auto left = [end] {
    const ULONGLONG now = GetTickCount64();
    return static_cast<DWORD>(now < end ? end - now : 0);
  };
  const auto painted = [window] { return !GetUpdateRect(window, nullptr, FALSE); };
  for (;;) {
    if (!IsWindow(window) || !PumpUntil(painted, left())) return false;
    DWORD_PTR ignored = 0;
    if (!SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, left(), &ignored)) return false;
    // Anything asked for meanwhile (the first paint may be asked for only now) goes round again.
    if (painted()) return true;
  }
}

// Time for input sent to the program to be taken in, then for its window to show it.
void Settle(HWND main) {
  PumpFor(kSettleMs);
  WaitForPaint(main);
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
    return PumpUntil([this] { return GetForegroundWindow() == window_; }, kActTimeoutMs);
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
  // The window is shown before the program's loop runs: wait for the loop's first paint.
  if (!report.Check(WaitForPaint(main, kStartTimeoutMs), "its window paints")) return nullptr;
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
  // Counted from the first click on: how soon the request is taken in is not the rate.
  const int before = target.Releases();
  PumpUntil([&] { return target.Releases() > before; }, kBoxTimeoutMs);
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

  // Empty the delay while it clicks (right of the text, so the caret ends up last), then
  // F5 opens the refusal box over the clicking program.
  ClickAt(UnitPoint(main, kEditBox, kEditBox.width / 4));
  for (size_t i = 0; i <= std::strlen(kDelay); ++i) PressKey(VK_BACK);  // one spare
  PumpFor(kSettleMs);
  target.TakeForeground();
  PressKey(VK_F5);
  HWND box = WaitForDialog(program, kBoxTimeoutMs);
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
  RECT rect{};
  GetWindowRect(main, &rect);
  report.Check(SaveScreenshot(rect, screenshot), "screenshot " + Utf8(screenshot));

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
  PumpFor(kSettleMs);
  report.Check(WindowText(box) == kErrorCaption, "caption " + Quoted(WindowText(box)));
  report.Check(MessageBoxText(box) == kGoneText,
               "text " + Quoted(MessageBoxText(box)) + ", expected " + Quoted(kGoneText));
  report.Check(GetWindow(box, GW_OWNER) == nullptr, "the box has no owner");
  RECT rect{};
  GetWindowRect(box, &rect);
  report.Check(SaveScreenshot(rect, screenshot), "screenshot " + Utf8(screenshot));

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

  report.Check(DismissBox(box), "OK closes the box");
  DWORD code = 0;
  const bool exited = program.WaitExit(kExitTimeoutMs, &code);
  report.Check(exited && code == 0xFFFFFFFF,
               exited ? Format("exit code -1 (got %08lX)", code)
                      : std::string("the program ends after the box (still running)"));
  return report.Finish();
}

// ---- The look of the units --------------------------------------------------------

// These compare the window's pixels with themselves in another state, or with pixels a
// few pixels away, never with fixed colours: the background beneath the units may be
// anything.

constexpr UnitPlace kStatusLabel{40, 64, 96, 24};
// The edit box's text area: the box less 4 pixels on each side.
constexpr UnitPlace kEditText{kEditBox.left + 4, kEditBox.top + 4, kEditBox.width - 8,
                              kEditBox.height - 8};
// A delay long enough that no tick comes while a test looks at the window.
constexpr char kIdleDelay[] = "60000";

ScreenPixels CaptureWindow(HWND main) {
  RECT rect{};
  GetWindowRect(main, &rect);
  return CaptureScreen(rect);
}

int Luma(uint32_t rgb) {
  return static_cast<int>((((rgb >> 16) & 0xFF) * 299 + ((rgb >> 8) & 0xFF) * 587 + (rgb & 0xFF) * 114) /
                          1000);
}

// Pixels of `place` that differ between two captures of the window.
int DifferingPixels(const ScreenPixels& a, const ScreenPixels& b, const UnitPlace& place) {
  int count = 0;
  for (int y = place.top; y < place.top + place.height; ++y)
    for (int x = place.left; x < place.left + place.width; ++x)
      if (a.At(x, y) != b.At(x, y)) ++count;
  return count;
}

// Text pixels: dark ones, as black text on a light face or halo gives.
constexpr int kDarkLuma = 90;

struct DarkPixels {
  int count = 0;
  double cx = 0, cy = 0;  // centroid
  int left = INT32_MAX, top = INT32_MAX, right = -1, bottom = -1;  // bounds, inclusive
};

DarkPixels FindDark(const ScreenPixels& shot, const UnitPlace& place) {
  DarkPixels d;
  for (int y = place.top; y < place.top + place.height; ++y)
    for (int x = place.left; x < place.left + place.width; ++x) {
      if (Luma(shot.At(x, y)) >= kDarkLuma) continue;
      ++d.count;
      d.cx += x;
      d.cy += y;
      d.left = std::min(d.left, x);
      d.right = std::max(d.right, x);
      d.top = std::min(d.top, y);
      d.bottom = std::max(d.bottom, y);
    }
  if (d.count > 0) {
    d.cx /= d.count;
    d.cy /= d.count;
  }
  return d;
}

// The longest run of dark pixels down one column of `place`: a caret stands upright.
int LongestDarkColumn(const ScreenPixels& shot, const UnitPlace& place) {
  int longest = 0;
  for (int x = place.left; x < place.left + place.width; ++x) {
    int run = 0;
    for (int y = place.top; y < place.top + place.height; ++y) {
      run = Luma(shot.At(x, y)) < kDarkLuma ? run + 1 : 0;
      longest = std::max(longest, run);
    }
  }
  return longest;
}

double MeanLuma(const ScreenPixels& shot, int x, int y, int w, int h) {
  double rgb[3];
  shot.Mean(x, y, w, h, rgb);
  return (rgb[0] * 299 + rgb[1] * 587 + rgb[2] * 114) / 1000;
}

bool CaretShownBy(HWND main) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  return GetGUIThreadInfo(GetWindowThreadProcessId(main, nullptr), &info) &&
         info.hwndCaret == main;
}

// The status label shows its caption: its pixels change with "当前状态：开启" and come back
// with "当前状态：关闭".
int TestLookStatus(const std::wstring& path, const std::wstring& screenshot) {
  Report report("look-status");
  Program program;
  ClickTarget target;
  HWND main = StartBesideTarget(report, program, path, target);
  if (!main) return report.Finish();
  target.MovePointerHere();
  Settle(main);
  const ScreenPixels off = CaptureWindow(main);
  if (!report.Check(!off.empty(), "the window can be captured")) return report.Finish();

  const DarkPixels text = FindDark(off, kStatusLabel);
  // The halo round it is look-halo's, measured against the picture behind it.
  report.Check(text.count > 30, Format("the caption shows: %d text pixels", text.count));

  TypeDelay(main, kIdleDelay);
  ClickAt(UnitPoint(main, kStartButton));
  target.MovePointerHere();
  Settle(main);
  const ScreenPixels on = CaptureWindow(main);
  const int changed = DifferingPixels(off, on, kStatusLabel);
  report.Check(changed > 20, Format("the caption for on changes %d pixels of the label", changed));
  report.Check(VisibleDialogs(program.Id()).empty(), "the start is taken without a box");
  RECT rect{};
  GetWindowRect(main, &rect);
  report.Check(SaveScreenshot(rect, screenshot), "screenshot while on " + Utf8(screenshot));

  ClickAt(UnitPoint(main, kStopButton));
  target.MovePointerHere();
  Settle(main);
  const ScreenPixels back = CaptureWindow(main);
  const int left = DifferingPixels(off, back, kStatusLabel);
  report.Check(left == 0, Format("after the stop the label is as at start (%d pixels differ)", left));

  CloseProgram(report, program, main, "main window");
  return report.Finish();
}

// The start button's three looks: hover and pressed differ from normal and from each other;
// the caption stays where it is when pressed.
int TestLookButton(const std::wstring& path, const std::wstring& screenshot) {
  Report report("look-button");
  Program program;
  ClickTarget target;
  HWND main = StartBesideTarget(report, program, path, target);
  if (!main) return report.Finish();
  target.MovePointerHere();
  Settle(main);
  const ScreenPixels normal = CaptureWindow(main);

  // Near the right end, clear of the caption, in case a capture shows the pointer.
  RECT rect{};
  GetWindowRect(main, &rect);
  const POINT onButton{rect.left + kStartButton.left + kStartButton.width - 3,
                       rect.top + kStartButton.top + kStartButton.height - 4};
  MovePointer(onButton);
  Settle(main);
  const ScreenPixels hover = CaptureWindow(main);
  SendMouse(MOUSEEVENTF_LEFTDOWN);
  Settle(main);
  const ScreenPixels pressed = CaptureWindow(main);
  report.Check(SaveScreenshot(rect, screenshot), "screenshot while pressed " + Utf8(screenshot));
  // Let go beside the button: no click, so no refusal box for the empty delay.
  target.MovePointerHere();
  SendMouse(MOUSEEVENTF_LEFTUP);
  PumpFor(kSettleMs);

  struct Pair {
    const char* what;
    const ScreenPixels &a, &b;
  };
  const Pair pairs[] = {{"hover and normal", hover, normal},
                        {"pressed and normal", pressed, normal},
                        {"pressed and hover", pressed, hover}};
  for (const Pair& pair : pairs) {
    const int differ = DifferingPixels(pair.a, pair.b, kStartButton);
    report.Check(differ > 100, Format("%s differ in %d pixels", pair.what, differ));
  }

  const UnitPlace captionArea{kStartButton.left + 2, kStartButton.top + 2,
                              kStartButton.width - 4, kStartButton.height - 4};
  const DarkPixels up = FindDark(normal, captionArea);
  const DarkPixels down = FindDark(pressed, captionArea);
  report.Check(up.count > 20 && down.count > 20,
               Format("the caption shows: %d and %d text pixels", up.count, down.count));
  report.Check(std::abs(up.cx - down.cx) < 0.5 && std::abs(up.cy - down.cy) < 0.5 &&
                   std::abs(up.count - down.count) * 5 <= up.count,
               Format("the caption stays in place: centre (%.2f, %.2f) then (%.2f, %.2f)", up.cx,
                      up.cy, down.cx, down.cy));
  report.Check(VisibleDialogs(program.Id()).empty(), "a release beside the button does not click");

  CloseProgram(report, program, main, "main window");
  return report.Finish();
}

// The edit box: no caret until clicked, then the hot picture (kept while focused) and a
// caret; a long delay wraps onto a new line instead of running out of the box.
int TestLookEdit(const std::wstring& path, const std::wstring& screenshot) {
  Report report("look-edit");
  Program program;
  ClickTarget target;
  HWND main = StartBesideTarget(report, program, path, target);
  if (!main) return report.Finish();
  target.MovePointerHere();
  Settle(main);

  // A caret blinks: look several times.
  int idleCaret = 0;
  ScreenPixels idle;
  for (int i = 0; i < 4; ++i) {
    idle = CaptureWindow(main);
    idleCaret = std::max(idleCaret, LongestDarkColumn(idle, kEditText));
    PumpFor(250);
  }
  report.Check(idleCaret < 6 && !CaretShownBy(main),
               Format("no caret before a click (longest dark column %d)", idleCaret));

  ClickAt(UnitPoint(main, kEditBox));
  target.MovePointerHere();
  Settle(main);
  int focusedCaret = 0;
  ScreenPixels focused;
  for (int i = 0; i < 6; ++i) {
    focused = CaptureWindow(main);
    focusedCaret = std::max(focusedCaret, LongestDarkColumn(focused, kEditText));
    PumpFor(200);
  }
  report.Check(focusedCaret >= 8 && CaretShownBy(main),
               Format("a caret once clicked (longest dark column %d)", focusedCaret));
  // The border's top row: blue-grey when idle, a stronger blue while focused.
  const auto blueness = [](const ScreenPixels& shot) {
    double rgb[3];
    shot.Mean(kEditBox.left + 8, kEditBox.top + 2, kEditBox.width - 16, 1, rgb);
    return rgb[2] - rgb[0];
  };
  report.Check(blueness(focused) > blueness(idle) + 10,
               Format("the focused box's border is bluer (blue - red %.1f, idle %.1f)",
                      blueness(focused), blueness(idle)));

  // Digit by digit, the text's right end moves right until the line is full, then jumps
  // back to the area's left edge on a new line.
  int before = -1;
  bool wrapped = false;
  DarkPixels text;
  for (int i = 0; i < 20 && !wrapped; ++i) {
    PressKey(static_cast<WORD>('0' + (i + 1) % 10));
    PumpFor(150);
    WaitForPaint(main);
    text = FindDark(CaptureWindow(main), kEditText);
    if (text.count == 0) continue;
    if (before >= 0 && text.right < before - 20) wrapped = true;
    before = text.right;
  }
  report.Check(wrapped && text.left < kEditText.left + 4,
               Format("a long delay goes on at the start of a new line (text from x %d to %d)",
                      text.left, text.right));
  RECT rect{};
  GetWindowRect(main, &rect);
  report.Check(SaveScreenshot(rect, screenshot), "screenshot " + Utf8(screenshot));

  CloseProgram(report, program, main, "main window");
  return report.Finish();
}

// ---- The frame ----------------------------------------------------------------

// Places on the frame, in window pixels: the caption band is rows 0 to 29 and the
// caption buttons stand at its right end, 28, 28 and 39 pixels wide, 20 high.
constexpr int kBand = 30;
constexpr int kStripWidth = 95;
constexpr int kMinimiseX = 0, kMaximiseX = 28, kCloseX = 56;  // within the strip
constexpr UnitPlace kFreeArea{12, 64, 20, 20};  // below the band, beside every unit

POINT WindowPoint(HWND main, int x, int y) {
  RECT rect{};
  GetWindowRect(main, &rect);
  return POINT{rect.left + x, rect.top + y};
}

// Centre of a caption button whose left edge is `x_in_strip`, for a window `width` wide.
POINT CaptionButtonPoint(HWND main, int x_in_strip, int button_width) {
  RECT rect{};
  GetWindowRect(main, &rect);
  const int width = rect.right - rect.left;
  return WindowPoint(main, width - kStripWidth + x_in_strip + button_width / 2, 10);
}

RECT WindowRectOf(HWND main) {
  RECT rect{};
  GetWindowRect(main, &rect);
  return rect;
}

bool SameRect(const RECT& a, const RECT& b, int slack = 0) {
  return std::abs(a.left - b.left) <= slack && std::abs(a.top - b.top) <= slack &&
         std::abs(a.right - b.right) <= slack && std::abs(a.bottom - b.bottom) <= slack;
}

// The work area as the system reports the taskbar: the screen less the taskbar's band.
RECT ExpectedWorkArea() {
  RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  APPBARDATA bar{};
  bar.cbSize = sizeof bar;
  if (!SHAppBarMessage(ABM_GETTASKBARPOS, &bar)) return area;
  switch (bar.uEdge) {
    case ABE_LEFT: area.left = bar.rc.right; break;
    case ABE_TOP: area.top = bar.rc.bottom; break;
    case ABE_RIGHT: area.right = bar.rc.left; break;
    default: area.bottom = bar.rc.top; break;
  }
  return area;
}

// Drags with the left button from `from` by (dx, dy), in steps as a hand would.
void DragBy(POINT from, int dx, int dy) {
  MovePointer(from);
  SendMouse(MOUSEEVENTF_LEFTDOWN);
  PumpFor(100);
  for (int step = 1; step <= 5; ++step) MovePointer({from.x + dx * step / 5, from.y + dy * step / 5});
  PumpFor(100);
  SendMouse(MOUSEEVENTF_LEFTUP);
  PumpFor(kSettleMs);
}

double Channel(const ScreenPixels& shot, int x, int y, int w, int h, int channel) {
  double rgb[3];
  shot.Mean(x, y, w, h, rgb);
  return rgb[channel];
}

// The largest difference of one channel of any pixel in the area from the area's mean.
int Spread(const ScreenPixels& shot, int x, int y, int w, int h) {
  double mean[3];
  shot.Mean(x, y, w, h, mean);
  int spread = 0;
  for (int row = y; row < y + h; ++row)
    for (int col = x; col < x + w; ++col) {
      const uint32_t c = shot.At(col, row);
      const int channels[3] = {static_cast<int>((c >> 16) & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                               static_cast<int>(c & 0xFF)};
      for (int i = 0; i < 3; ++i)
        spread = std::max(spread, static_cast<int>(std::abs(channels[i] - mean[i])));
    }
  return spread;
}

// A white symbol pixel of a caption button stands out against the sky just beside it.
bool SymbolShows(const ScreenPixels& shot, int x, int y, int bx, int by) {
  return Luma(shot.At(x, y)) > Luma(shot.At(bx, by)) + 30;
}

// The window wears the frame: no system caption or border, a sky-blue caption band over
// the background picture, dark outermost pixels, a plain colour at the bottom, the small
// icon and the three caption buttons.
int TestFrameLook(const std::wstring& path, const std::wstring& screenshot) {
  Report report("frame-look");
  Program program;
  HWND main = StartProgram(report, program, path);
  if (!main) return report.Finish();

  RECT client{};
  GetClientRect(main, &client);
  POINT origin{0, 0};
  ClientToScreen(main, &origin);
  const RECT outer = WindowRectOf(main);
  report.Check(client.right == kWindowWidth && client.bottom == kWindowHeight &&
                   origin.x == outer.left && origin.y == outer.top,
               Format("the client area is the whole window: %ldx%ld at (%ld,%ld), window at (%ld,%ld)",
                      client.right, client.bottom, origin.x, origin.y, outer.left, outer.top));

  const ScreenPixels shot = CaptureWindow(main);
  if (!report.Check(!shot.empty(), "the window can be captured")) return report.Finish();
  const double red = Channel(shot, 30, 3, 40, 25, 0), blue = Channel(shot, 30, 3, 40, 25, 2);
  report.Check(blue > red + 30, Format("the caption band is sky blue: mean red %.0f, blue %.0f", red, blue));

  const double edge = MeanLuma(shot, 10, 0, 150, 1), inside = MeanLuma(shot, 10, 3, 150, 1);
  report.Check(edge + 15 < inside, Format("the outermost row is darker than the rows inside: %.0f vs %.0f",
                                         edge, inside));
  const double left = MeanLuma(shot, 0, 40, 1, 100), leftInside = MeanLuma(shot, 3, 40, 1, 100);
  report.Check(left + 15 < leftInside,
               Format("the outermost column too: %.0f vs %.0f", left, leftInside));

  const int spread = Spread(shot, 6, 151, kWindowWidth - 12, 2);
  report.Check(spread <= 8, Format("rows 151 and 152 are one plain colour (spread %d)", spread));

  // The icon's outline is darker than any of the sky around it.
  const DarkPixels icon = FindDark(shot, UnitPlace{5, 5, 16, 16});
  const DarkPixels beside = FindDark(shot, UnitPlace{26, 5, 40, 16});
  report.Check(icon.count >= 10 && icon.left >= 5 && icon.top >= 5 && icon.right <= 20 &&
                   icon.bottom <= 20 && beside.count == 0,
               Format("the icon stands in (5,5) 16x16: %d dark pixels there, %d beside it",
                      icon.count, beside.count));

  const int strip = kWindowWidth - kStripWidth;
  report.Check(SymbolShows(shot, strip + kMinimiseX + 12, 13, strip + kMinimiseX + 12, 10),
               "the minimise button's bar shows at the band's right end");
  report.Check(SymbolShows(shot, strip + kMaximiseX + 12, 7, strip + kMaximiseX + 12, 11),
               "the maximise button's window shows beside it");
  report.Check(SaveScreenshot(outer, screenshot), "screenshot " + Utf8(screenshot));
  CloseProgram(report, program, main, "main window");
  return report.Finish();
}

// The caption buttons: hover pictures, a press taken off the button, minimise, maximise
// and restore, a double-click, no dragging while maximised, and close.
int TestFrameButtons(const std::wstring& path, const std::wstring& screenshot) {
  Report report("frame-buttons");
  Program program;
  HWND main = StartProgram(report, program, path);
  if (!main) return report.Finish();
  const RECT normal = WindowRectOf(main);
  const int strip = kWindowWidth - kStripWidth;
  const UnitPlace minimiseArea{strip + kMinimiseX, 2, 28, 18};
  const UnitPlace closeArea{strip + kCloseX, 2, 39, 18};

  MovePointer(WindowPoint(main, kFreeArea.left, kFreeArea.top));
  Settle(main);
  const ScreenPixels idle = CaptureWindow(main);
  MovePointer(CaptionButtonPoint(main, kMinimiseX, 28));
  Settle(main);
  const ScreenPixels hoverMinimise = CaptureWindow(main);
  report.Check(DifferingPixels(idle, hoverMinimise, minimiseArea) > 200 &&
                   Channel(hoverMinimise, minimiseArea.left, 4, 28, 14, 2) >
                       Channel(hoverMinimise, minimiseArea.left, 4, 28, 14, 0) + 60,
               "the pointer over minimise shows its blue hover picture");
  MovePointer(CaptionButtonPoint(main, kCloseX, 39));
  Settle(main);
  const ScreenPixels hoverClose = CaptureWindow(main);
  // Rows 3 to 6, above the symbol, where the face is least translucent.
  const double closeRed = Channel(hoverClose, closeArea.left + 1, 3, 37, 4, 0);
  const double closeBlue = Channel(hoverClose, closeArea.left + 1, 3, 37, 4, 2);
  report.Check(closeRed > closeBlue + 40,
               Format("the pointer over close shows its red hover picture: mean red %.0f, blue %.0f",
                      closeRed, closeBlue));
  SaveScreenshot(WindowRectOf(main), L"frame-hover-close.png");
  report.Check(DifferingPixels(idle, hoverClose, minimiseArea) == 0,
               "minimise shows its normal picture again");

  // A press on close that is released elsewhere closes nothing, and neither does a
  // release over close without a press of its own.
  SendMouse(MOUSEEVENTF_LEFTDOWN);
  PumpFor(150);
  MovePointer(WindowPoint(main, kFreeArea.left, kFreeArea.top));
  SendMouse(MOUSEEVENTF_LEFTUP);
  PumpFor(kSettleMs);
  MovePointer(CaptionButtonPoint(main, kCloseX, 39));
  SendMouse(MOUSEEVENTF_LEFTUP);
  PumpFor(kSettleMs);
  report.Check(IsWindow(main) && program.Running(),
               "press on close, move off, release: the window stays; a lone release neither");
  MovePointer(WindowPoint(main, kFreeArea.left, kFreeArea.top));
  Settle(main);
  report.Check(DifferingPixels(idle, CaptureWindow(main), closeArea) == 0,
               "close shows its normal picture again");

  ClickAt(CaptionButtonPoint(main, kMinimiseX, 28));
  report.Check(PumpUntil([main] { return IsIconic(main) != FALSE; }, kActTimeoutMs), "minimise minimises");
  ShowWindow(main, SW_RESTORE);
  PumpUntil([main] { return !IsIconic(main); }, kActTimeoutMs);
  Settle(main);

  const RECT work = ExpectedWorkArea();
  const ScreenPixels before = CaptureWindow(main);
  ClickAt(CaptionButtonPoint(main, kMaximiseX, 28));
  const bool maximised = PumpUntil([&] { return SameRect(WindowRectOf(main), work); }, kActTimeoutMs);
  report.Check(maximised && IsZoomed(main), "maximise fills the work area " + Describe(work) +
                                                ": " + Describe(WindowRectOf(main)));
  const int wide = static_cast<int>(work.right - work.left), high = static_cast<int>(work.bottom - work.top);
  const int newStrip = wide - kStripWidth;
  // Composing the background at the new size takes a while under Wine: wait for the
  // caption buttons to show at their new place.
  ScreenPixels big;
  PumpUntil([&] {
    big = CaptureWindow(main);
    return SymbolShows(big, newStrip + kMinimiseX + 12, 13, newStrip + kMinimiseX + 12, 10);
  }, kPaintTimeoutMs);
  if (maximised) {
    SaveScreenshot(WindowRectOf(main), L"frame-maximised.png");
    bool same = true;
    for (int c = 0; c < 3; ++c)
      same = same && std::abs(Channel(big, 40, 40, 30, 30, c) - Channel(before, 40, 40, 30, 30, c)) < 12;
    report.Check(same, "the picture keeps its natural size in the top-left corner");
    report.Check(Spread(big, 300, 200, std::min(300, wide - 310), std::min(200, high - 210)) <= 8,
                 "beyond the picture the window is one plain colour");
    report.Check(SymbolShows(big, newStrip + kMinimiseX + 12, 13, newStrip + kMinimiseX + 12, 10),
                 "the caption buttons moved to the new right end");
    report.Check(!SymbolShows(big, newStrip + kMaximiseX + 9, 8, newStrip + kMaximiseX + 9, 4) &&
                     SymbolShows(big, newStrip + kMaximiseX + 12, 9, newStrip + kMaximiseX + 12, 13),
                 "maximise now shows the restore picture");

    const RECT held = WindowRectOf(main);
    DragBy(WindowPoint(main, 300, 15), 60, 40);
    report.Check(SameRect(WindowRectOf(main), held), "the band does not drag while maximised");
    DragBy(WindowPoint(main, 2, high / 2), 40, 0);
    report.Check(SameRect(WindowRectOf(main), held), "the edges do not size while maximised");

    ClickAt(CaptionButtonPoint(main, kMaximiseX, 28));
    report.Check(PumpUntil([&] { return SameRect(WindowRectOf(main), normal); }, kActTimeoutMs),
                 "a second click restores " + Describe(normal) + ": " + Describe(WindowRectOf(main)));
    Settle(main);
    const ScreenPixels back = CaptureWindow(main);
    report.Check(SymbolShows(back, strip + kMaximiseX + 9, 8, strip + kMaximiseX + 9, 4),
                 "and the maximise picture again");
  }

  // A double-click on maximise acts once. In the work area's top-right corner the button
  // keeps its place on the screen when the window maximises: the second press lands on it
  // again, at other window coordinates.
  const RECT corner{work.right - kWindowWidth, work.top, work.right, work.top + kWindowHeight};
  SetWindowPos(main, nullptr, corner.left, corner.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  PumpUntil([&] { return SameRect(WindowRectOf(main), corner); }, kActTimeoutMs);
  Settle(main);
  const POINT maximise = CaptionButtonPoint(main, kMaximiseX, 28);
  MovePointer(maximise);
  SendMouse(MOUSEEVENTF_LEFTDOWN);
  PumpFor(30);
  SendMouse(MOUSEEVENTF_LEFTUP);
  // The second press comes once the first click has maximised the window, within the
  // double-click time with room to spare.
  const DWORD released = GetTickCount();
  const bool grown = PumpUntil([&] { return SameRect(WindowRectOf(main), work); },
                               GetDoubleClickTime() - 150);
  const DWORD waited = GetTickCount() - released;
  const POINT again = CaptionButtonPoint(main, kMaximiseX, 28);
  SendMouse(MOUSEEVENTF_LEFTDOWN);
  PumpFor(30);
  SendMouse(MOUSEEVENTF_LEFTUP);
  report.Check(grown && again.x == maximise.x && again.y == maximise.y,
               Format("the first click maximised in %lu ms, maximise still at (%ld,%ld): (%ld,%ld)",
                      waited, maximise.x, maximise.y, again.x, again.y));
  PumpFor(1000);
  report.Check(IsZoomed(main) && SameRect(WindowRectOf(main), work),
               "a double-click on maximise maximises once: " + Describe(WindowRectOf(main)));
  report.Check(SaveScreenshot(WindowRectOf(main), screenshot), "screenshot " + Utf8(screenshot));
  ClickAt(maximise);
  report.Check(PumpUntil([&] { return SameRect(WindowRectOf(main), corner); }, kActTimeoutMs),
               "a click restores it to the corner: " + Describe(WindowRectOf(main)));
  Settle(main);

  ClickAt(CaptionButtonPoint(main, kCloseX, 39));
  DWORD code = 1;
  const bool exited = program.WaitExit(kExitTimeoutMs, &code);
  report.Check(exited && code == 0, exited ? Format("the close button ends it with exit code 0 (got %ld)",
                                                    static_cast<long>(code))
                                           : std::string("the close button ends it (still running)"));
  return report.Finish();
}

// A press in the caption band moves the window; a press below it, beside the units, not.
int TestFrameDrag(const std::wstring& path, const std::wstring&) {
  Report report("frame-drag");
  Program program;
  HWND main = StartProgram(report, program, path);
  if (!main) return report.Finish();
  const RECT start = WindowRectOf(main);
  DragBy(WindowPoint(main, 40, 15), 50, 30);
  RECT expected = start;
  OffsetRect(&expected, 50, 30);
  report.Check(SameRect(WindowRectOf(main), expected, 2),
               "the band drags: " + Describe(WindowRectOf(main)) + ", expected " + Describe(expected));
  const RECT moved = WindowRectOf(main);
  DragBy(WindowPoint(main, kFreeArea.left + 5, kFreeArea.top + 5), 50, 30);
  report.Check(SameRect(WindowRectOf(main), moved),
               "a press below the band does not: " + Describe(WindowRectOf(main)));
  CloseProgram(report, program, main, "main window");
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

// ---- The frame: average colour, double-click ----

// The mean colour of a picture file as the system's decoder gives it, pixel by pixel,
// apart from the program's own code. The frame's picture is an opaque JPEG: no alpha to
// weigh.
bool PictureFileMean(const std::wstring& path, double rgb[3]) {
  ULONG_PTR token = 0;
  Gdiplus::GdiplusStartupInput input;
  if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok) return false;
  bool ok = false;
  {
    Gdiplus::Bitmap picture(path.c_str());
    const int w = static_cast<int>(picture.GetWidth()), h = static_cast<int>(picture.GetHeight());
    Gdiplus::Rect all(0, 0, w, h);
    Gdiplus::BitmapData data{};
    if (picture.GetLastStatus() == Gdiplus::Ok && w > 0 && h > 0 &&
        picture.LockBits(&all, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB, &data) == Gdiplus::Ok) {
      double sum[3] = {0, 0, 0};
      for (int y = 0; y < h; ++y) {
        const auto* row = static_cast<const uint8_t*>(data.Scan0) + static_cast<ptrdiff_t>(y) * data.Stride;
        for (int x = 0; x < w; ++x)
          for (int c = 0; c < 3; ++c) sum[c] += row[x * 4 + 2 - c];
      }
      for (int c = 0; c < 3; ++c) rgb[c] = sum[c] / (static_cast<double>(w) * h);
      picture.UnlockBits(&data);
      ok = true;
    }
  }
  Gdiplus::GdiplusShutdown(token);
  return ok;
}

bool NearColour(const double a[3], const double b[3], double slack) {
  for (int c = 0; c < 3; ++c)
    if (std::abs(a[c] - b[c]) > slack) return false;
  return true;
}

// Beyond the picture the frame shows the picture's mean colour: in the plain rows at the
// bottom of the normal window and in the far part of the maximised one. The picture file
// comes from CLICKER_FRAME_PICTURE.
int TestFrameMean(const std::wstring& path, const std::wstring& screenshot) {
  Report report("frame-mean");
  const wchar_t* file = _wgetenv(L"CLICKER_FRAME_PICTURE");
  double expected[3];
  if (!report.Check(file != nullptr && PictureFileMean(DosPath(file), expected),
                    "the frame's picture file can be decoded (CLICKER_FRAME_PICTURE)"))
    return report.Finish();
  const std::string want = Format("%.1f,%.1f,%.1f", expected[0], expected[1], expected[2]);
  Program program;
  HWND main = StartProgram(report, program, path);
  if (!main) return report.Finish();

  // The first paint may come a while after the window shows.
  double plain[3];
  PumpUntil([&] {
    CaptureWindow(main).Mean(6, 151, kWindowWidth - 12, 2, plain);
    return NearColour(plain, expected, 3);
  }, kActTimeoutMs);
  report.Check(NearColour(plain, expected, 3),
               Format("rows 151 and 152 show the picture's mean %s: %.1f,%.1f,%.1f", want.c_str(),
                      plain[0], plain[1], plain[2]));

  const RECT work = ExpectedWorkArea();
  ClickAt(CaptionButtonPoint(main, kMaximiseX, 28));
  const bool maximised = PumpUntil([&] { return SameRect(WindowRectOf(main), work); }, kActTimeoutMs);
  if (!report.Check(maximised, "maximise fills the work area")) {
    CloseProgram(report, program, main, "main window");
    return report.Finish();
  }
  const int wide = static_cast<int>(work.right - work.left), high = static_cast<int>(work.bottom - work.top);
  const int newStrip = wide - kStripWidth;
  ScreenPixels big;
  PumpUntil([&] {
    big = CaptureWindow(main);
    return SymbolShows(big, newStrip + kMinimiseX + 12, 13, newStrip + kMinimiseX + 12, 10);
  }, kActTimeoutMs);
  double distant[3];
  big.Mean(300, 200, std::min(300, wide - 310), std::min(200, high - 210), distant);
  report.Check(NearColour(distant, expected, 3),
               Format("the far part of the maximised window shows it too: %.1f,%.1f,%.1f",
                      distant[0], distant[1], distant[2]));
  report.Check(SaveScreenshot(WindowRectOf(main), screenshot), "screenshot " + Utf8(screenshot));
  CloseProgram(report, program, main, "main window");
  return report.Finish();
}

// ---- The look: halo, seams, caret ----

// The mean luma of `band` at `distance` pixels outside the text's bounds on one side,
// two pixels deep, along the text's whole extent on that side.
double BandOutside(const ScreenPixels& shot, const DarkPixels& text, int side, int distance) {
  const int width = text.right - text.left + 1, height = text.bottom - text.top + 1;
  switch (side) {
    case 0: return MeanLuma(shot, text.left, text.top - distance - 1, width, 2);
    case 1: return MeanLuma(shot, text.left, text.bottom + distance, width, 2);
    case 2: return MeanLuma(shot, text.left - distance - 1, text.top, 2, height);
    default: return MeanLuma(shot, text.right + distance, text.top, 2, height);
  }
}

// The frame's picture file decoded by the system, as the window shows it at its normal
// size: one pixel in from the window's edge, at the picture's natural size.
ScreenPixels FramePicture() {
  ScreenPixels pixels;
  const wchar_t* file = _wgetenv(L"CLICKER_FRAME_PICTURE");
  if (file == nullptr) return pixels;
  ULONG_PTR token = 0;
  Gdiplus::GdiplusStartupInput input;
  if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok) return pixels;
  {
    Gdiplus::Bitmap picture(DosPath(file).c_str());
    const int w = static_cast<int>(picture.GetWidth()), h = static_cast<int>(picture.GetHeight());
    Gdiplus::Rect all(0, 0, w, h);
    Gdiplus::BitmapData data{};
    if (picture.GetLastStatus() == Gdiplus::Ok && w > 0 && h > 0 &&
        picture.LockBits(&all, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB, &data) ==
            Gdiplus::Ok) {
      pixels.width = w + 1;
      pixels.height = h + 1;
      pixels.bgrx.assign(static_cast<size_t>(pixels.width) * pixels.height * 4, 0);
      for (int y = 0; y < h; ++y) {
        const auto* row = static_cast<const uint8_t*>(data.Scan0) + static_cast<ptrdiff_t>(y) * data.Stride;
        std::copy(row, row + w * 4, &pixels.bgrx[(static_cast<size_t>(y + 1) * pixels.width + 1) * 4]);
      }
      picture.UnlockBits(&data);
    }
  }
  Gdiplus::GdiplusShutdown(token);
  return pixels;
}

// The status label's halo: two to three pixels from the text, on every side, the window
// is lighter than the frame's picture there, which is all that would show without the
// text. The picture file comes from CLICKER_FRAME_PICTURE.
int TestLookHalo(const std::wstring& path, const std::wstring& screenshot) {
  Report report("look-halo");
  const ScreenPixels photo = FramePicture();
  if (!report.Check(!photo.empty(), "the frame's picture file can be decoded (CLICKER_FRAME_PICTURE)"))
    return report.Finish();
  Program program;
  ClickTarget target;
  HWND main = StartBesideTarget(report, program, path, target);
  if (!main) return report.Finish();
  target.MovePointerHere();
  Settle(main);
  const ScreenPixels shot = CaptureWindow(main);
  if (!report.Check(!shot.empty(), "the window can be captured")) return report.Finish();
  const DarkPixels text = FindDark(shot, kStatusLabel);
  if (!report.Check(text.count > 30, Format("the caption shows: %d text pixels", text.count)))
    return report.Finish();
  const char* sides[] = {"above", "below", "left of", "right of"};
  for (int side = 0; side < 4; ++side) {
    const double halo = BandOutside(shot, text, side, 2);
    const double bare = BandOutside(photo, text, side, 2);
    report.Check(halo > bare + 4, Format("%s the text the window (luma %.1f) is lighter than the "
                                         "picture there (luma %.1f)",
                                         sides[side], halo, bare));
  }
  RECT rect{};
  GetWindowRect(main, &rect);
  report.Check(SaveScreenshot(rect, screenshot), "screenshot " + Utf8(screenshot));
  CloseProgram(report, program, main, "main window");
  return report.Finish();
}

// The sharpest step across rows (or columns) of `place`: how far one line's mean luma
// lies from the mean of its two neighbours. A line a skin leaves bare, or draws twice,
// stands out as a step; a smooth picture behind a smooth skin makes none.
double SharpestStep(const ScreenPixels& shot, const UnitPlace& place, bool rows, int* where) {
  std::vector<double> lines;
  const int count = rows ? place.height : place.width;
  for (int i = 0; i < count; ++i)
    lines.push_back(rows ? MeanLuma(shot, place.left, place.top + i, place.width, 1)
                         : MeanLuma(shot, place.left + i, place.top, 1, place.height));
  double sharpest = 0;
  for (size_t i = 1; i + 1 < lines.size(); ++i) {
    const double step = std::abs(lines[i] - (lines[i - 1] + lines[i + 1]) / 2);
    if (step > sharpest) {
      sharpest = step;
      *where = (rows ? place.top : place.left) + static_cast<int>(i);
    }
  }
  return sharpest;
}

// The skins' insides, stretched from their pictures: every row and every column of the
// edit box (idle and hovered) and of the buttons' faces beside their captions steps no
// more sharply than the photograph does where no unit lies.
int TestLookSeams(const std::wstring& path, const std::wstring& screenshot) {
  Report report("look-seams");
  Program program;
  ClickTarget target;
  HWND main = StartBesideTarget(report, program, path, target);
  if (!main) return report.Finish();
  target.MovePointerHere();
  Settle(main);
  const ScreenPixels idle = CaptureWindow(main);
  // On the box, not clicked: picture B without a caret.
  RECT rect{};
  GetWindowRect(main, &rect);
  MovePointer({rect.left + kEditBox.left + kEditBox.width - 3, rect.top + kEditBox.top + 12});
  Settle(main);
  const ScreenPixels hovered = CaptureWindow(main);
  if (!report.Check(!idle.empty() && !hovered.empty(), "the window can be captured"))
    return report.Finish();
  report.Check(DifferingPixels(idle, hovered, kEditBox) > 50, "the hovered box shows picture B");

  // The photograph alone, beside every unit, sets the measure.
  int at = 0;
  const double photo = std::max(SharpestStep(idle, kFreeArea, true, &at),
                                SharpestStep(idle, kFreeArea, false, &at));
  const double allowed = photo + 8;

  struct Inside {
    const char* what;
    const ScreenPixels& shot;
    UnitPlace place;
    bool rows;
  };
  // The box's inside: within its 2-pixel clear margin, 1-pixel border and inner line.
  const UnitPlace boxInside{kEditBox.left + 4, kEditBox.top + 4, kEditBox.width - 8,
                            kEditBox.height - 8};
  std::vector<Inside> insides = {{"edit box A", idle, boxInside, true},
                                 {"edit box A", idle, boxInside, false},
                                 {"edit box B", hovered, boxInside, true},
                                 {"edit box B", hovered, boxInside, false}};
  // A button's face beside its caption: rows left and right of the text, columns above
  // and below it, clear of the 1-pixel border.
  for (const UnitPlace& button : {kStartButton, kStopButton}) {
    const UnitPlace face{button.left + 2, button.top + 2, button.width - 4, button.height - 4};
    const DarkPixels text = FindDark(idle, face);
    if (!report.Check(text.count > 20, "a button's caption shows")) continue;
    insides.push_back({"button beside its caption", idle,
                       {face.left, face.top, text.left - 1 - face.left, face.height}, true});
    insides.push_back({"button beside its caption", idle,
                       {text.right + 2, face.top, face.left + face.width - text.right - 2,
                        face.height},
                       true});
    insides.push_back({"button above its caption", idle,
                       {face.left, face.top, face.width, text.top - 1 - face.top}, false});
    insides.push_back({"button below its caption", idle,
                       {face.left, text.bottom + 2, face.width,
                        face.top + face.height - text.bottom - 2},
                       false});
  }
  for (const Inside& inside : insides) {
    if (inside.place.width <= 0 || inside.place.height <= 0) continue;
    const double step = SharpestStep(inside.shot, inside.place, inside.rows, &at);
    report.Check(step <= allowed, Format("%s: the sharpest step across %s is %.1f at window %s %d "
                                         "(the photograph's %.1f)",
                                         inside.what, inside.rows ? "rows" : "columns", step,
                                         inside.rows ? "row" : "column", at, photo));
  }
  report.Check(SaveScreenshot(rect, screenshot), "screenshot " + Utf8(screenshot));
  CloseProgram(report, program, main, "main window");
  return report.Finish();
}

// Whether the edit box shows its caret, looked at over more than one blink: the system's
// caret and an upright dark line in the text area.
bool CaretSeen(HWND main) {
  const UINT blink = GetCaretBlinkTime();
  const DWORD period = blink == INFINITE || blink == 0 ? 500 : blink;
  int longest = 0;
  for (DWORD waited = 0; waited <= period * 2 && longest < 8; waited += period / 3) {
    longest = std::max(longest, LongestDarkColumn(CaptureWindow(main), kEditText));
    PumpFor(period / 3);
  }
  return CaretShownBy(main) && longest >= 8;
}

// The caret stays while the box has the focus, whatever else is painted: a hovered
// button, a hovered caption button, the status label written by F6. It goes with the
// focus, to 停止 or to another window.
int TestLookCaret(const std::wstring& path, const std::wstring&) {
  Report report("look-caret");
  Program program;
  ClickTarget target;
  HWND main = StartBesideTarget(report, program, path, target);
  if (!main) return report.Finish();
  ClickAt(UnitPoint(main, kEditBox));
  Settle(main);
  report.Check(CaretSeen(main), "a caret once the box is clicked");

  RECT rect{};
  GetWindowRect(main, &rect);
  MovePointer({rect.left + kStartButton.left + kStartButton.width - 3,
               rect.top + kStartButton.top + kStartButton.height - 4});
  Settle(main);
  report.Check(CaretSeen(main), "the caret stays while 开始 shows its hover picture");
  MovePointer(CaptionButtonPoint(main, kMinimiseX, 28));
  Settle(main);
  report.Check(CaretSeen(main), "the caret stays while a caption button is hovered");
  MovePointer(WindowPoint(main, kFreeArea.left + 10, kFreeArea.top + 10));
  PressKey(VK_F6);
  Settle(main);
  report.Check(CaretSeen(main), "the caret stays after F6 writes the status label");

  target.TakeForeground();
  Settle(main);
  report.Check(!CaretSeen(main), "no caret while another window has the keyboard");
  ClickAt(UnitPoint(main, kEditBox));
  Settle(main);
  report.Check(CaretSeen(main), "the caret is back once the box is clicked again");
  ClickAt(UnitPoint(main, kStopButton));
  Settle(main);
  report.Check(!CaretSeen(main), "no caret once 停止 takes the focus");
  CloseProgram(report, program, main, "main window");
  return report.Finish();
}

// ---- Frame roads: sizing, focus, leave, region, pressed, early destroy ----

// The cursor the program shows, as the system keeps it for the foreground thread.
HCURSOR ShownCursor() {
  CURSORINFO info{};
  info.cbSize = sizeof info;
  return GetCursorInfo(&info) ? info.hCursor : nullptr;
}

// The cursor shown once the pointer rests at window pixel (x, y).
HCURSOR CursorAt(HWND main, int x, int y) {
  MovePointer(WindowPoint(main, x, y));
  Settle(main);
  return ShownCursor();
}

// The left and right edge bands show the left-right sizing cursor, and a press in the
// right band sizes the window. Nothing sizes while the window is maximised: the host test
// of the frame's hit rule holds that, since Wine's own size loop ignores a maximised
// window and a check here could not fail.
int TestFrameSizing(const std::wstring& path, const std::wstring& screenshot) {
  Report report("frame-sizing");
  Program program;
  HWND main = StartProgram(report, program, path);
  if (!main) return report.Finish();

  // Cursor handles belong to the process that loaded them: compare the program's own.
  const int middle = kWindowHeight / 2;
  const HCURSOR arrow = CursorAt(main, kFreeArea.left, kFreeArea.top);
  const HCURSOR left = CursorAt(main, 1, middle);
  const HCURSOR right = CursorAt(main, kWindowWidth - 2, middle);
  const HCURSOR top = CursorAt(main, 40, 1);
  const HCURSOR topLeft = CursorAt(main, 1, 1);
  const HCURSOR bottomLeft = CursorAt(main, 1, kWindowHeight - 2);
  // The left edge's cursor is the right edge's, and none of the other three sizing
  // cursors nor the arrow: the left-right one.
  report.Check(left != nullptr && left == right && left != arrow && left != top &&
                   left != topLeft && left != bottomLeft,
               Format("over the left edge the left-right sizing cursor: %p, right edge %p; top %p, "
                      "top-left %p, bottom-left %p, free area %p",
                      static_cast<void*>(left), static_cast<void*>(right), static_cast<void*>(top),
                      static_cast<void*>(topLeft), static_cast<void*>(bottomLeft),
                      static_cast<void*>(arrow)));

  const RECT before = WindowRectOf(main);
  DragBy(WindowPoint(main, kWindowWidth - 2, middle), 40, 0);
  RECT expected = before;
  expected.right += 40;
  report.Check(PumpUntil([&] { return SameRect(WindowRectOf(main), expected); }, kActTimeoutMs),
               "dragging the right edge by 40 widens the window by 40: " +
                   Describe(WindowRectOf(main)) + ", expected " + Describe(expected));
  report.Check(SaveScreenshot(WindowRectOf(main), screenshot), "screenshot " + Utf8(screenshot));
  CloseProgram(report, program, main, "main window");
  return report.Finish();
}

// The border's top row: blue-grey in picture A, a stronger blue in picture B.
double EditBorderBlueness(const ScreenPixels& shot) {
  double rgb[3];
  shot.Mean(kEditBox.left + 8, kEditBox.top + 2, kEditBox.width - 16, 1, rgb);
  return rgb[2] - rgb[0];
}

// The longest upright dark line in the edit box's text area over two caret blinks.
int CaretLine(HWND main) {
  const UINT blink = GetCaretBlinkTime();
  const DWORD period = blink == INFINITE || blink == 0 ? 500 : blink;
  int longest = 0;
  for (DWORD waited = 0; waited <= period * 2; waited += period / 3) {
    longest = std::max(longest, LongestDarkColumn(CaptureWindow(main), kEditText));
    PumpFor(period / 3);
  }
  return longest;
}

// A click on 停止 takes the focus from the edit box: its caret goes, picture A comes back
// and typed digits no longer reach it, so 开始 finds the delay empty.
int TestEditFocusLoss(const std::wstring& path, const std::wstring& screenshot) {
  Report report("edit-focus-loss");
  Program program;
  HWND main = StartProgram(report, program, path);
  if (!main) return report.Finish();
  const POINT away = WindowPoint(main, kFreeArea.left, kFreeArea.top);
  MovePointer(away);
  Settle(main);
  const ScreenPixels idle = CaptureWindow(main);

  ClickAt(UnitPoint(main, kEditBox));
  MovePointer(away);
  Settle(main);
  const int focusedCaret = CaretLine(main);
  const ScreenPixels focused = CaptureWindow(main);
  if (!report.Check(CaretShownBy(main) && focusedCaret >= 8 &&
                        EditBorderBlueness(focused) > EditBorderBlueness(idle) + 10,
                    Format("clicked, the box shows a caret (dark column %d) and picture B "
                           "(blue - red %.1f, idle %.1f)",
                           focusedCaret, EditBorderBlueness(focused), EditBorderBlueness(idle)))) {
    return report.Finish();
  }

  ClickAt(UnitPoint(main, kStopButton));
  MovePointer(away);
  Settle(main);
  const int caret = CaretLine(main);
  report.Check(!CaretShownBy(main) && caret < 6,
               Format("after a click on the stop button the caret is gone (dark column %d)", caret));
  const ScreenPixels unfocused = CaptureWindow(main);
  report.Check(DifferingPixels(idle, unfocused, kEditBox) == 0,
               Format("the box shows picture A again, as before the click (%d pixels differ)",
                      DifferingPixels(idle, unfocused, kEditBox)));
  report.Check(SaveScreenshot(WindowRectOf(main), screenshot), "screenshot " + Utf8(screenshot));

  PressKey('7');
  Settle(main);
  report.Check(DifferingPixels(idle, CaptureWindow(main), kEditBox) == 0,
               "a typed 7 does not show in the box");
  ClickAt(UnitPoint(main, kStartButton));
  HWND box = WaitForDialog(program, kBoxTimeoutMs);
  if (CheckRefusalBox(report, box, "start after the typed 7 (the delay is still empty)"))
    report.Check(DismissBox(box), "OK closes the box");
  CloseProgram(report, program, main, "main window");
  return report.Finish();
}

// A caption button's hover picture goes when the pointer jumps straight off the window,
// with no move over the window on the way: only the leave notification tells.
int TestFrameLeave(const std::wstring& path, const std::wstring& screenshot) {
  Report report("frame-leave");
  Program program;
  HWND main = StartProgram(report, program, path);
  if (!main) return report.Finish();
  const int strip = kWindowWidth - kStripWidth;
  const UnitPlace closeArea{strip + kCloseX, 2, 39, 18};
  MovePointer(WindowPoint(main, kFreeArea.left, kFreeArea.top));
  Settle(main);
  const ScreenPixels idle = CaptureWindow(main);

  MovePointer(CaptionButtonPoint(main, kCloseX, 39));
  Settle(main);
  const ScreenPixels hover = CaptureWindow(main);
  report.Check(DifferingPixels(idle, hover, closeArea) > 200,
               Format("over close its hover picture shows (%d pixels changed)",
                      DifferingPixels(idle, hover, closeArea)));

  // One move to the far corner of the screen, well clear of the window.
  const RECT rect = WindowRectOf(main);
  const POINT distant{rect.left > GetSystemMetrics(SM_CXSCREEN) / 2 ? 5 : GetSystemMetrics(SM_CXSCREEN) - 5,
                  rect.top > GetSystemMetrics(SM_CYSCREEN) / 2 ? 5 : GetSystemMetrics(SM_CYSCREEN) - 5};
  MovePointer(distant);
  int differing = -1;
  const bool back = PumpUntil(
      [&] {
        differing = DifferingPixels(idle, CaptureWindow(main), closeArea);
        return differing == 0;
      },
      kActTimeoutMs);
  report.Check(back, Format("with the pointer gone from the window, close shows its normal "
                            "picture again (%d pixels differ)", differing));
  report.Check(SaveScreenshot(rect, screenshot), "screenshot " + Utf8(screenshot));
  CloseProgram(report, program, main, "main window");
  return report.Finish();
}

// The window's region, as the system holds it: the rounded rectangle (0, 0) to
// (w + 1, h + 1) with 2 x 2 corner ellipses, for the window's size at the time. It keeps
// the whole window but at most its four corner pixels; Wine's region for these small
// ellipses cuts none of them, so the corners are told, not checked.
bool CheckRegion(Report& report, HWND main, const char* when) {
  const RECT rect = WindowRectOf(main);
  const int w = rect.right - rect.left, h = rect.bottom - rect.top;
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  HRGN expected = CreateRoundRectRgn(0, 0, w + 1, h + 1, 2, 2);
  const int kind = GetWindowRgn(main, region);
  // Compared by the pixels they hold: the same pixels may come as different bands.
  HRGN difference = CreateRectRgn(0, 0, 0, 0);
  const bool same =
      kind != ERROR && CombineRgn(difference, region, expected, RGN_XOR) == NULLREGION;
  DeleteObject(difference);
  RECT box{};
  GetRgnBox(region, &box);
  const POINT kept[] = {{1, 0},     {0, 1},     {w - 2, 0},     {w - 1, 1},    {0, h - 2},
                        {1, h - 1}, {w - 1, h - 2}, {w - 2, h - 1}, {w / 2, h / 2}};
  bool whole = box.left >= 0 && box.top >= 0 && box.right <= w && box.bottom <= h;
  for (const POINT& p : kept) whole = whole && PtInRegion(region, p.x, p.y);
  int cut = 0;
  for (const POINT& p : {POINT{0, 0}, POINT{w - 1, 0}, POINT{0, h - 1}, POINT{w - 1, h - 1}})
    cut += !PtInRegion(region, p.x, p.y);
  DeleteObject(expected);
  DeleteObject(region);
  report.Note(Format("%s: %d of the four corner pixels cut", when, cut));
  return report.Check(same && whole,
                      Format("%s (%dx%d): the window has the rounded region of its size (kind %d, "
                             "box %ldx%ld at (%ld,%ld)), which keeps all but the corner pixels",
                             when, w, h, kind, box.right - box.left, box.bottom - box.top, box.left,
                             box.top));
}

int TestFrameRegion(const std::wstring& path, const std::wstring& screenshot) {
  Report report("frame-region");
  Program program;
  HWND main = StartProgram(report, program, path);
  if (!main) return report.Finish();
  CheckRegion(report, main, "normal");
  report.Check(SaveScreenshot(WindowRectOf(main), screenshot), "screenshot " + Utf8(screenshot));
  const RECT work = ExpectedWorkArea();
  ClickAt(CaptionButtonPoint(main, kMaximiseX, 28));
  if (report.Check(PumpUntil([&] { return SameRect(WindowRectOf(main), work); }, kActTimeoutMs),
                   "maximise fills the work area: " + Describe(WindowRectOf(main)))) {
    Settle(main);
    CheckRegion(report, main, "maximised");
  }
  CloseProgram(report, program, main, "main window");
  return report.Finish();
}

// Held down on minimise, the button shows its pressed picture: a darker face and the bar
// one pixel right and down. Released off the button
// it minimises nothing and shows its normal picture again.
int TestFramePressed(const std::wstring& path, const std::wstring& screenshot) {
  Report report("frame-pressed");
  Program program;
  HWND main = StartProgram(report, program, path);
  if (!main) return report.Finish();
  const int x = kWindowWidth - kStripWidth + kMinimiseX;
  const UnitPlace area{x, 2, 28, 18};
  const POINT away = WindowPoint(main, kFreeArea.left, kFreeArea.top);
  MovePointer(away);
  Settle(main);
  const ScreenPixels idle = CaptureWindow(main);
  // The bar's first and last pixel: normally (10, 13) and (19, 14), pressed (11, 14) and
  // (20, 15), each seen against the face beside it.
  const auto normalBar = [x](const ScreenPixels& s) {
    return SymbolShows(s, x + 10, 13, x + 10, 11) && SymbolShows(s, x + 19, 14, x + 19, 16);
  };
  const auto pressedBar = [x](const ScreenPixels& s) {
    return SymbolShows(s, x + 11, 14, x + 11, 12) && SymbolShows(s, x + 20, 15, x + 20, 17);
  };
  const auto faceLuma = [x](const ScreenPixels& s) { return MeanLuma(s, x + 2, 3, 5, 4); };

  MovePointer(CaptionButtonPoint(main, kMinimiseX, 28));
  Settle(main);
  const ScreenPixels hover = CaptureWindow(main);
  SendMouse(MOUSEEVENTF_LEFTDOWN);
  Settle(main);
  const ScreenPixels pressed = CaptureWindow(main);
  SaveScreenshot(WindowRectOf(main), screenshot);
  report.Check(normalBar(hover) && !pressedBar(hover),
               "hovered, the bar stands from (10, 13) to (19, 14) of the button");
  report.Check(pressedBar(pressed) && !normalBar(pressed),
               "held down, the pressed picture's bar stands one pixel right and down");
  report.Check(faceLuma(pressed) + 5 < faceLuma(hover),
               Format("and its face is darker than the hover face (luma %.0f vs %.0f)",
                      faceLuma(pressed), faceLuma(hover)));

  MovePointer(away);
  SendMouse(MOUSEEVENTF_LEFTUP);
  Settle(main);
  report.Check(!IsIconic(main) && DifferingPixels(idle, CaptureWindow(main), area) == 0,
               "released off the button: nothing minimised, the normal picture again");
  CloseProgram(report, program, main, "main window");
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
    {L"look-status", TestLookStatus},
    {L"look-button", TestLookButton},
    {L"look-edit", TestLookEdit},
    {L"refusal-modal", TestRefusalModal},
    {L"runtime-error", TestRuntimeError},
    {L"frame-look", TestFrameLook},
    {L"frame-buttons", TestFrameButtons},
    {L"frame-drag", TestFrameDrag},
    {L"frame-sizing", TestFrameSizing},
    {L"edit-focus-loss", TestEditFocusLoss},
    {L"frame-leave", TestFrameLeave},
    {L"frame-region", TestFrameRegion},
    {L"frame-pressed", TestFramePressed},
    {L"destroy-on-created", TestDestroyOnCreated},
    {L"look-halo", TestLookHalo},
    {L"look-seams", TestLookSeams},
    {L"look-caret", TestLookCaret},
    {L"frame-mean", TestFrameMean},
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
