// The helpers the scenarios share; driver_support.h says what each is for.

#include "driver_support.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <memory>

// The GDI+ headers look for unqualified min and max.
using std::max;
using std::min;
#include <gdiplus.h>

namespace driver {

// ---- Text ---------------------------------------------------------------------

std::string Utf8(const std::wstring& text) {
  // Empty text returns at once, without calling the converter, since a zero-length source makes
  // WideCharToMultiByte fail.
  if (text.empty()) return {};
  // Two passes: this call, with no buffer, returns the UTF-8 byte count, and the second call fills
  // a string of exactly that size.
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size,
                      nullptr, nullptr);
  return out;
}

// Only CR and LF are escaped, so a multi-line message box text still prints on one report line;
// quotes and backslashes pass through unchanged. For example, a\r\nb becomes "a\\r\\nb" with
// quotes around it.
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

// vsnprintf cuts the result to 511 characters plus the terminator, so a longer message comes back
// truncated rather than overflowing.
std::string Format(const char* format, ...) {
  char buffer[512];
  va_list args;
  va_start(args, format);
  vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  return buffer;
}

std::wstring WindowText(HWND window) {
  wchar_t buffer[1024];
  // Reads at most 1023 characters; the length is clamped at zero before building the string.
  const int length = GetWindowTextW(window, buffer, static_cast<int>(std::size(buffer)));
  return std::wstring(buffer, static_cast<size_t>(std::max(length, 0)));
}

// Position, then size. For example, {10,20,110,70} gives "(10,20) 100x50".
std::string Describe(const RECT& rect) {
  return Format("(%ld,%ld) %ldx%ld", rect.left, rect.top, rect.right - rect.left,
                rect.bottom - rect.top);
}

// ---- Report -------------------------------------------------------------------

bool Report::Check(bool ok, const std::string& what) {
  // Returns ok so callers can write `if (!report.Check(...)) return report.Finish();`. The flush
  // makes each line visible even if the driver is killed later.
  std::printf("%s %s: %s\n", ok ? "ok  " : "FAIL", test_, what.c_str());
  std::fflush(stdout);
  ++checks_;
  if (!ok) ++failures_;
  return ok;
}

void Report::Note(const std::string& what) {
  std::printf("     %s: %s\n", test_, what.c_str());
  std::fflush(stdout);
}

int Report::Finish() const {
  std::printf("%s %s: %d of %d checks failed\n", failures_ ? "FAIL" : "PASS", test_, failures_,
              checks_);
  // Exit code 0 needs at least one check and no failures. A run with zero checks prints PASS "0 of
  // 0" but still returns 1.
  return failures_ == 0 && checks_ > 0 ? 0 : 1;
}

// ---- Waiting ------------------------------------------------------------------

void PumpFor(DWORD ms) {
  // A predicate that never holds makes PumpUntil pump the driver's messages for the whole time.
  PumpUntil([] { return false; }, ms);
}

bool WaitForPaint(HWND window, DWORD timeout_ms) {
  // One deadline is shared by every wait in the loop; left() gives the time remaining, or 0 once
  // it has passed.
  const ULONGLONG end = GetTickCount64() + timeout_ms;
  const auto left = [end] {
    const ULONGLONG now = GetTickCount64();
    return static_cast<DWORD>(now < end ? end - now : 0);
  };
  // Painted means the window has no update region left.
  const auto painted = [window] { return !GetUpdateRect(window, nullptr, FALSE); };
  for (;;) {
    if (!IsWindow(window) || !PumpUntil(painted, left())) return false;
    DWORD_PTR ignored = 0;
    // A sent WM_NULL returns only once the window's own thread takes messages, so this also waits
    // for the program's loop to be running.
    if (!SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, left(), &ignored)) return false;
    // Anything asked for meanwhile (the first paint may be asked for only now) goes round again.
    if (painted()) return true;
  }
}

void Settle(HWND main) {
  PumpFor(kSettleMs);
  WaitForPaint(main);
}

// ---- The program under test ---------------------------------------------------

std::wstring DosPath(const std::wstring& path) {
  // Only paths starting with '/' are converted, through Wine's kernel32 export. Without that
  // export, or if the conversion fails, the path is returned unchanged.
  if (path.empty() || path[0] != L'/') return path;
  using ToDos = WCHAR*(CDECL*)(const char*);
  const FARPROC proc = GetProcAddress(GetModuleHandleW(L"kernel32"), "wine_get_dos_file_name");
  if (!proc) return path;
  WCHAR* dos = reinterpret_cast<ToDos>(reinterpret_cast<void*>(proc))(Utf8(path).c_str());
  if (!dos) return path;
  std::wstring result(dos);
  // The converted name is allocated on the process heap, so it is freed there once copied.
  HeapFree(GetProcessHeap(), 0, dos);
  return result;
}

Program::~Program() {
  // A program still running is killed with exit code 99, with up to 5 s to go, before its handles
  // are closed. Closing the job, which was given KILL_ON_JOB_CLOSE, ends whatever is still in it.
  if (Running()) {
    TerminateProcess(info_.hProcess, 99);
    WaitForSingleObject(info_.hProcess, 5000);
  }
  if (info_.hThread) CloseHandle(info_.hThread);
  if (info_.hProcess) CloseHandle(info_.hProcess);
  if (job_) CloseHandle(job_);
}

bool Program::Start(const std::wstring& path, const std::wstring& arguments) {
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
  // The process starts suspended so it is in the job before any of its code runs. CreateProcessW
  // may write into the command line, hence the writable data() buffer.
  if (!CreateProcessW(path.c_str(), command_line.data(), nullptr, nullptr, FALSE,
                      CREATE_SUSPENDED, nullptr, nullptr, &startup, &info_)) {
    return false;
  }
  return AssignProcessToJobObject(job_, info_.hProcess) &&
         ResumeThread(info_.hThread) != DWORD(-1);
}

bool Program::Running() const {
  // With a zero timeout, WAIT_TIMEOUT means the handle is not yet signalled, so the process is
  // alive. With no handle, the answer is false.
  return info_.hProcess && WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT;
}

bool Program::WaitExit(DWORD timeout_ms, DWORD* code) const {
  // The driver keeps pumping its own messages while waiting. The result is false on timeout or
  // when the exit code can't be read.
  if (!PumpUntil([this] { return !Running(); }, timeout_ms)) return false;
  return GetExitCodeProcess(info_.hProcess, code) != 0;
}

namespace {

// Carries the process id into EnumWindows' callback and the matching windows back out, through its
// LPARAM.
struct WindowSearch {
  DWORD process;
  std::vector<HWND> found;
};

BOOL CALLBACK CollectVisible(HWND window, LPARAM param) {
  auto* search = reinterpret_cast<WindowSearch*>(param);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  if (process == search->process && IsWindowVisible(window)) search->found.push_back(window);
  // TRUE keeps the enumeration going over every top-level window.
  return TRUE;
}

}  // namespace

std::vector<HWND> VisibleWindows(DWORD process) {
  WindowSearch search{process, {}};
  EnumWindows(CollectVisible, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

namespace {

bool IsDialog(HWND window) {
  wchar_t name[64];
  // #32770 is the system dialog class, which message boxes use.
  return GetClassNameW(window, name, static_cast<int>(std::size(name))) > 0 &&
         std::wstring(name) == L"#32770";
}

}  // namespace

std::vector<HWND> VisibleDialogs(DWORD process) {
  std::vector<HWND> windows = VisibleWindows(process);
  std::erase_if(windows, [](HWND window) { return !IsDialog(window); });
  return windows;
}

HWND WaitForMainWindow(const Program& program) {
  HWND main = nullptr;
  PumpUntil(
      [&] {
        for (HWND window : VisibleWindows(program.Id())) {
          // Keeps the last visible non-dialog window in enumeration order.
          if (!IsDialog(window)) main = window;
        }
        // Stops early once the process has exited; the result stays nullptr then, and on timeout
        // too.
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
        // Takes the last dialog in enumeration order.
        if (!boxes.empty()) box = boxes.back();
        return box != nullptr || !program.Running();
      },
      timeout_ms);
  return box;
}

std::wstring MessageBoxText(HWND box) {
  // The child with id 0xFFFF is read as the text; with no such child, the result is empty.
  HWND text = GetDlgItem(box, 0xFFFF);
  return text ? WindowText(text) : std::wstring();
}

bool DismissBox(HWND box) {
  // Posts the OK button's click notification rather than clicking with the pointer. Success means
  // the box window was destroyed within kBoxTimeoutMs.
  PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(box, IDOK)));
  return PumpUntil([box] { return !IsWindow(box); }, kBoxTimeoutMs);
}

// ---- Places on the screen -----------------------------------------------------

RECT ExpectedMainRect() {
  // Integer division rounds toward zero, as the program's own placement does.
  const int x = (GetSystemMetrics(SM_CXSCREEN) - kWindowWidth) / 2;
  const int y = (GetSystemMetrics(SM_CYSCREEN) - kWindowHeight) / 2;
  // For example, a 300x200 window on a 1024x768 screen gives (362,284) to (662,484).
  return RECT{x, y, x + kWindowWidth, y + kWindowHeight};
}

RECT WindowRectOf(HWND main) {
  RECT rect{};
  // A zeroed rect if GetWindowRect fails.
  GetWindowRect(main, &rect);
  return rect;
}

POINT WindowPoint(HWND main, int x, int y) {
  const RECT rect = WindowRectOf(main);
  // x and y are offsets from the window's outer top-left corner, returned in screen coordinates.
  return POINT{rect.left + x, rect.top + y};
}

POINT UnitPoint(HWND main, const UnitPlace& unit, int dx_from_centre) {
  // Aims at the unit's centre, shifted sideways. For example, left 10 and width 81 give x = 10 +
  // 40 = 50 before the shift.
  return WindowPoint(main, unit.left + unit.width / 2 + dx_from_centre, unit.top + unit.height / 2);
}

POINT CaptionButtonPoint(HWND main, int x_in_strip, int button_width) {
  const RECT rect = WindowRectOf(main);
  const int width = rect.right - rect.left;
  // The strip lies flush with the window's right edge; the point is the button's horizontal
  // middle, 10 px down. For example, width 400, strip 90, x_in_strip 30 and button 30 give x = 400
  // - 90 + 30 + 15 = 355.
  return WindowPoint(main, width - kStripWidth + x_in_strip + button_width / 2, 10);
}

// ---- Input --------------------------------------------------------------------

void SendMouse(DWORD flags, LONG dx, LONG dy) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = flags;
  input.mi.dx = dx;
  input.mi.dy = dy;
  // What dx and dy mean (relative or absolute) depends on flags.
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
  // If the scaled move didn't land on the exact pixel, the pointer is placed directly.
  if (now.x != to.x || now.y != to.y) SetCursorPos(to.x, to.y);
  PumpFor(50);
}

void ClickAt(POINT at) {
  MovePointer(at);
  SendMouse(MOUSEEVENTF_LEFTDOWN);
  // The button is held 60 ms, then 150 ms is left for the window under the pointer to react.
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
  // Down and up go in one SendInput call, so other input can't come between them; the scan code is
  // derived from the virtual key.
  SendInput(2, inputs, sizeof inputs[0]);
  PumpFor(80);
}

void TypeDigits(const char* digits) {
  // Each character is used as a virtual key code, which matches for '0' to '9', whose key codes
  // equal their ASCII values.
  for (const char* c = digits; *c; ++c) PressKey(static_cast<WORD>(*c));
  PumpFor(kSettleMs);
}
// ---- The driver's click target ------------------------------------------------

ClickTarget::ClickTarget() {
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

ClickTarget::~ClickTarget() {
  if (window_) DestroyWindow(window_);
}

bool ClickTarget::TakeForeground() {
  // The pointer goes to the target first; the result is whether the target became the foreground
  // window within kActTimeoutMs.
  MovePointer(Centre());
  SetForegroundWindow(window_);
  return PumpUntil([this] { return GetForegroundWindow() == window_; }, kActTimeoutMs);
}

void ClickTarget::MovePointerHere() const { MovePointer(Centre()); }

ClickTarget::Buttons ClickTarget::Count(DWORD ms) {
  // Counts only what arrives during this pump, since Proc runs only when messages are pumped.
  presses_ = releases_ = 0;
  PumpFor(ms);
  return Buttons{presses_, releases_};
}

POINT ClickTarget::Centre() const {
  const RECT rect = WindowRectOf(window_);
  return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

LRESULT CALLBACK ClickTarget::Proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lparam);
    // Messages before WM_NCCREATE find no pointer stored, so they are only passed on.
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* self = reinterpret_cast<ClickTarget*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self && message == WM_LBUTTONDOWN) ++self->presses_;
  if (self && message == WM_LBUTTONUP) {
    ++self->releases_;
    // The posted message's time, in milliseconds from the system tick, so spans are differences of
    // these values.
    self->last_release_ = static_cast<DWORD>(GetMessageTime());
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

// ---- Steps shared by the tests ------------------------------------------------

HWND StartProgram(Report& report, Program& program, const std::wstring& path) {
  // Each failed step is reported and gives nullptr; the caller then finishes the report.
  if (!report.Check(program.Start(path), "the program starts: " + Utf8(path))) return nullptr;
  HWND main = WaitForMainWindow(program);
  if (!report.Check(main != nullptr, "its main window appears")) return nullptr;
  // The window is shown before the program's loop runs: wait for the loop's first paint.
  if (!report.Check(WaitForPaint(main, kStartTimeoutMs), "its window paints")) return nullptr;
  return main;
}

void TypeDelay(HWND main, const char* digits) {
  // Clicking the edit box's centre gives it focus before the digits are typed.
  ClickAt(UnitPoint(main, kEditBox));
  TypeDigits(digits);
}

bool CloseProgram(Report& report, const Program& program, HWND main, const char* what) {
  PostMessageW(main, WM_CLOSE, 0, 0);
  DWORD code = 0;
  const bool exited = program.WaitExit(kExitTimeoutMs, &code);
  // The message shows the exit code when the program exited, otherwise that it is still running.
  return report.Check(exited && code == 0,
                      exited ? Format("%s: WM_CLOSE ends it with exit code 0 (got %ld)", what,
                                      static_cast<long>(code))
                             : Format("%s: WM_CLOSE ends it (still running)", what));
}

bool CheckRate(Report& report, ClickTarget& target, const char* what) {
  // Counted from the first click on: how soon the request is taken in is not the rate.
  const int before = target.Releases();
  // The result is ignored: if no click comes within kBoxTimeoutMs, counting starts anyway and the
  // check reports the low count.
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

bool CheckRefusalBox(Report& report, HWND box, const char* when) {
  if (!report.Check(box != nullptr, Format("%s: a message box appears", when))) return false;
  const std::wstring caption = WindowText(box);
  const std::wstring text = MessageBoxText(box);
  // Caption and text are each checked separately, so both appear in the report even when one
  // fails.
  const bool caption_ok = report.Check(caption == kRefusalCaption,
                                       Format("%s: caption %s", when, Quoted(caption).c_str()));
  const bool text_ok =
      report.Check(text == kRefusalText, Format("%s: text %s", when, Quoted(text).c_str()));
  return caption_ok && text_ok;
}

bool CheckScreenshot(Report& report, HWND window, const std::wstring& file, const char* when) {
  const std::string what = when ? std::string(when) + " " : std::string();
  // Captures the window's whole outer rect.
  return report.Check(SaveScreenshot(WindowRectOf(window), file), "screenshot " + what + Utf8(file));
}

HWND StartBesideTarget(Report& report, Program& program, const std::wstring& path,
                       const ClickTarget& target) {
  HWND main = StartProgram(report, program, path);
  if (!main || !report.Check(target.Exists(), "the driver's target window exists")) return nullptr;
  return main;
}

// ---- Pixels -------------------------------------------------------------------

ScreenPixels CaptureWindow(HWND main) {
  return CaptureScreen(WindowRectOf(main));
}

int Luma(uint32_t rgb) {
  // Weights of 299, 587 and 114 per thousand on the R, G and B bytes of 0x00RRGGBB. For example,
  // 0xFF0000 gives 255*299/1000 = 76.
  return static_cast<int>((((rgb >> 16) & 0xFF) * 299 + ((rgb >> 8) & 0xFF) * 587 + (rgb & 0xFF) * 114) /
                          1000);
}

int DifferingPixels(const ScreenPixels& a, const ScreenPixels& b, const UnitPlace& place) {
  int count = 0;
  for (int y = place.top; y < place.top + place.height; ++y)
    for (int x = place.left; x < place.left + place.width; ++x)
      if (a.At(x, y) != b.At(x, y)) ++count;
  return count;
}

DarkPixels FindDark(const ScreenPixels& shot, const UnitPlace& place) {
  DarkPixels d;
  for (int y = place.top; y < place.top + place.height; ++y)
    for (int x = place.left; x < place.left + place.width; ++x) {
      // Dark means luma below kDarkLuma. Each dark pixel widens the bounding box and adds to the
      // sums used for the centre.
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
    // The centre is the integer mean of the dark pixels' coordinates. With none found, no division
    // happens.
    d.cx /= d.count;
    d.cy /= d.count;
  }
  return d;
}

double MeanLuma(const ScreenPixels& shot, int x, int y, int w, int h) {
  double rgb[3];
  shot.Mean(x, y, w, h, rgb);
  // Same weights as Luma, applied to the mean colour, so the result can be fractional.
  return (rgb[0] * 299 + rgb[1] * 587 + rgb[2] * 114) / 1000;
}

ScreenPixels FramePicture(int margin) {
  ScreenPixels pixels;
  const wchar_t* file = _wgetenv(L"CLICKER_FRAME_PICTURE");
  // Returns an empty picture when CLICKER_FRAME_PICTURE is unset or any step fails.
  if (file == nullptr) return pixels;
  ULONG_PTR token = 0;
  Gdiplus::GdiplusStartupInput input;
  if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok) return pixels;
  // Shut down last, after the bitmap has gone.
  const auto shutdown = [](ULONG_PTR* session) { Gdiplus::GdiplusShutdown(*session); };
  // Declared before the bitmap so it is destroyed after it: GDI+ shuts down only once the bitmap
  // is gone.
  const std::unique_ptr<ULONG_PTR, decltype(shutdown)> gdiplus(&token, shutdown);
  Gdiplus::Bitmap picture(DosPath(file).c_str());
  const int w = static_cast<int>(picture.GetWidth()), h = static_cast<int>(picture.GetHeight());
  Gdiplus::Rect all(0, 0, w, h);
  Gdiplus::BitmapData data{};
  if (picture.GetLastStatus() != Gdiplus::Ok || w <= 0 || h <= 0 ||
      picture.LockBits(&all, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB, &data) !=
          Gdiplus::Ok) {
    return pixels;
  }
  // The image sits at (margin, margin), with zero-filled columns on the left and rows on top. For
  // example, margin 2 and a 10x5 image give a 12x7 buffer, with pixel (0,0) at (2,2).
  pixels.width = w + margin;
  pixels.height = h + margin;
  pixels.bgrx.assign(static_cast<size_t>(pixels.width) * pixels.height * 4, 0);
  for (int y = 0; y < h; ++y) {
    // Rows are copied one at a time, since the stride can differ from w*4; 32bpp ARGB lies in
    // memory as B, G, R, A bytes.
    const auto* row = static_cast<const uint8_t*>(data.Scan0) + static_cast<ptrdiff_t>(y) * data.Stride;
    std::copy(row, row + w * 4,
              &pixels.bgrx[(static_cast<size_t>(y + margin) * pixels.width + margin) * 4]);
  }
  picture.UnlockBits(&data);
  return pixels;
}

}  // namespace driver
