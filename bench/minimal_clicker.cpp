// The yardstick for the clicker's benchmark: the least a GDI+ program needs to show one
// window and click at a period. It shows a window of the clicker's size, centred,
// painted through GDI+ in a plain colour; given a period in ms on its command line it
// clicks the left button at the pointer on every WM_TIMER, from the start on.
//
//   minimal_clicker.exe [PERIOD_MS]

#define NOMINMAX
#include <windows.h>

#include <algorithm>
using std::max;
using std::min;

#include <gdiplus.h>

#include <cstdlib>

namespace {

constexpr int kWidth = 177;
constexpr int kHeight = 156;
constexpr UINT_PTR kTimerId = 1;

// GDI+ is up for as long as this lives.
class GdiplusSession {
 public:
  GdiplusSession() {
    Gdiplus::GdiplusStartupInput input;
    ok_ = Gdiplus::GdiplusStartup(&token_, &input, nullptr) == Gdiplus::Ok;
  }
  GdiplusSession(const GdiplusSession&) = delete;
  GdiplusSession& operator=(const GdiplusSession&) = delete;
  ~GdiplusSession() {
    if (ok_) Gdiplus::GdiplusShutdown(token_);
  }
  bool Ok() const { return ok_; }

 private:
  ULONG_PTR token_ = 0;
  bool ok_ = false;
};

LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_TIMER:
      mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
      mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window, &paint);
      {
        Gdiplus::Graphics graphics(dc);
        graphics.Clear(Gdiplus::Color(255, 240, 240, 240));
      }
      EndPaint(window, &paint);
      return 0;
    }
    case WM_DESTROY:
      KillTimer(window, kTimerId);
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(window, message, wparam, lparam);
  }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR command_line, int show) {
  const long period = std::strtol(command_line, nullptr, 10);
  GdiplusSession gdiplus;
  if (!gdiplus.Ok()) return 1;

  WNDCLASSW window_class{};
  window_class.lpfnWndProc = Proc;
  window_class.hInstance = instance;
  window_class.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  window_class.lpszClassName = L"minimal_clicker";
  if (!RegisterClassW(&window_class)) return 1;
  HWND window = CreateWindowExW(0, window_class.lpszClassName, L"", WS_POPUP | WS_BORDER,
                                (GetSystemMetrics(SM_CXSCREEN) - kWidth) / 2,
                                (GetSystemMetrics(SM_CYSCREEN) - kHeight) / 2, kWidth, kHeight,
                                nullptr, nullptr, instance, nullptr);
  if (!window) return 1;
  if (period > 0 && !SetTimer(window, kTimerId, static_cast<UINT>(period), nullptr)) return 1;
  ShowWindow(window, show);
  UpdateWindow(window);

  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return static_cast<int>(message.wParam);
}
