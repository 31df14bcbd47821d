// frame_bench: what the window frame costs. It hosts the frame unit of the program's own
// window description on a window of its own, through the kit's library table as the run
// time would, and prints figures in RESULT lines; it judges nothing (bench/run.sh puts
// them beside their targets).
//
//   frame_bench [PAINTS]
//
// frame paint: one whole repaint of the window (RedrawWindow, through the message loop and
//              the display driver; the frame beneath, no units); beside it the same
//              repaint of a window of the same kind whose WM_PAINT draws a plain 177 x 156
//              bitmap with GDI+, double-buffered as the kit's surface does: the least a
//              picture background costs. Both are medians of ten alternating blocks.
// canvas builds: how often the frame composed its background over PAINTS paints at one
//              size (the first build, when the frame learnt the size, is not counted).
#include <windows.h>

#include "core/window_desc.h"
#include "bench_timing.h"
#include "kit/gdiplus_inc.h"
#include "kit/kit.h"
#include "kit/units.h"
#include "kit/win_util.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

extern const unsigned char kWindowData[];
extern const unsigned int kWindowDataSize;

namespace {

constexpr int kWidth = 177, kHeight = 156;
constexpr rt::UnitId kFrameUnit = 0x16010002;
// Both hosts: a plain system window with a caption, which each then paints whole.
constexpr DWORD kHostStyle = WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;

const core::UnitRecord* FrameRecord(const std::vector<core::WindowDescription>& windows) {
    for (const core::WindowDescription& w : windows)
        for (const core::UnitRecord& u : w.units)
            if (u.id == kFrameUnit) return &u;
    return nullptr;
}

HWND MakeHost(int x) {
    return CreateWindowExA(0, "Static", "", kHostStyle, x, 100, kWidth, kHeight, nullptr, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
}

// The yardstick: a host of the frame's kind, made the way the frame makes its own (the
// whole outer window its client area, the same rounded region), whose paint is what the
// kit's surface does around the frame with nothing of the frame in it: GDI+ draws the
// picture, clipped to what is due, into a premultiplied DIB section, which GDI copies out.
class PlainWindow {
public:
    explicit PlainWindow(Gdiplus::Bitmap& picture) : picture_(picture) {}
    PlainWindow(const PlainWindow&) = delete;
    PlainWindow& operator=(const PlainWindow&) = delete;
    ~PlainWindow() {
        if (window_ != nullptr) DestroyWindow(window_);
    }

    HWND Create(int x) {
        window_ = MakeHost(x);
        if (window_ == nullptr) return nullptr;
        SetWindowLongPtrA(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        previous_ = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Proc)));
        SetWindowPos(window_, nullptr, 0, 0, 0, 0,
                     SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        SetWindowRgn(window_, CreateRoundRectRgn(0, 0, kWidth + 1, kHeight + 1, 2, 2), FALSE);
        return window_;
    }

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
        auto* self = reinterpret_cast<PlainWindow*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
        switch (msg) {
            case WM_NCCALCSIZE:
            case WM_NCPAINT:
                return 0;
            case WM_NCACTIVATE:
                return TRUE;
            case WM_ERASEBKGND:
                return 1;
            case WM_PAINT:
                self->Paint();
                return 0;
            default:
                return CallWindowProcA(self->previous_, hwnd, msg, wParam, lParam);
        }
    }

    bool EnsureBuffer(HDC reference, int width, int height) {
        if (buffer_ != nullptr) return true;
        const BITMAPINFO info = kit::TopDownInfo(width, height);
        void* bits = nullptr;
        bits_ = std::make_unique<kit::GdiObject<HBITMAP>>(
            CreateDIBSection(reference, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
        if (bits_->get() == nullptr || bits == nullptr) return false;
        buffer_ = std::make_unique<Gdiplus::Bitmap>(width, height, width * 4, PixelFormat32bppPARGB,
                                                    static_cast<BYTE*>(bits));
        return buffer_->GetLastStatus() == Gdiplus::Ok;
    }

    void Paint() {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window_, &ps);
        RECT client{};
        GetClientRect(window_, &client);
        if (EnsureBuffer(dc, client.right, client.bottom)) {
            const RECT& due = ps.rcPaint;
            const int w = due.right - due.left, h = due.bottom - due.top;
            {
                Gdiplus::Graphics g(buffer_.get());
                g.SetClip(Gdiplus::Rect(due.left, due.top, w, h));
                g.SetCompositingMode(Gdiplus::CompositingModeSourceCopy);
                g.DrawImage(&picture_, 0, 0);
            }
            kit::MemoryDC memory(dc);
            memory.Select(bits_->get());
            BitBlt(dc, due.left, due.top, w, h, memory.get(), due.left, due.top, SRCCOPY);
        }
        EndPaint(window_, &ps);
    }

    Gdiplus::Bitmap& picture_;
    HWND window_ = nullptr;
    WNDPROC previous_ = nullptr;
    std::unique_ptr<kit::GdiObject<HBITMAP>> bits_;
    std::unique_ptr<Gdiplus::Bitmap> buffer_;  // over bits_, so it goes first
};

}  // namespace

int main(int argc, char** argv) {
    const int paints = argc >= 2 ? std::max(1, std::atoi(argv[1])) : 1000;
    std::vector<core::WindowDescription> windows;
    if (!core::ReadWindowData(kWindowData, kWindowDataSize, windows)) {
        std::fprintf(stderr, "frame_bench: the window description does not read\n");
        return 1;
    }
    const core::UnitRecord* record = FrameRecord(windows);
    if (record == nullptr) {
        std::fprintf(stderr, "frame_bench: no frame unit in the window description\n");
        return 1;
    }

    const rt::SupportLibrary& kit = kit::Library();
    const rt::RuntimeHooks hooks{};
    kit.notify(rt::kNotifyStart, &hooks);
    HWND host = MakeHost(100);
    if (host == nullptr) {
        std::fprintf(stderr, "frame_bench: no window\n");
        return 1;
    }
    rt::UnitCreateParams params;
    params.host = host;
    params.window = 0x52010001;
    params.unit = kFrameUnit;
    params.left = record->left;
    params.top = record->top;
    params.width = record->width;
    params.height = record->height;
    params.props = record->props.data();
    params.propsSize = record->props.size();
    std::unique_ptr<rt::Unit> frame = kit.createUnit(0x01, params);
    if (frame == nullptr) {
        std::fprintf(stderr, "frame_bench: the frame was not created\n");
        return 1;
    }
    // The plain window and its bitmap go before GDI+ does, at the kit's end.
    {
        Gdiplus::Bitmap bitmap(kWidth, kHeight, PixelFormat32bppPARGB);
        {
            Gdiplus::Graphics g(&bitmap);
            Gdiplus::LinearGradientBrush sky(Gdiplus::Rect(0, 0, kWidth, kHeight),
                                             Gdiplus::Color(255, 60, 110, 190),
                                             Gdiplus::Color(255, 170, 200, 230),
                                             Gdiplus::LinearGradientModeVertical);
            g.FillRectangle(&sky, 0, 0, kWidth, kHeight);
        }
        PlainWindow plainWindow(bitmap);
        HWND plainHost = plainWindow.Create(100 + kWidth + 20);
        if (plainHost == nullptr) {
            std::fprintf(stderr, "frame_bench: no window for the plain bitmap\n");
            return 1;
        }
        for (HWND w : {host, plainHost}) {
            ShowWindow(w, SW_SHOWNOACTIVATE);
            UpdateWindow(w);
        }
        // Both are repainted whole the same way, through the message loop and the display.
        auto repaint = [](HWND w) {
            RedrawWindow(w, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        };
        auto paintFrame = [&](int) { repaint(host); };
        auto paintPlain = [&](int) { repaint(plainHost); };
        // The machine's load comes and goes: the two are timed in alternating blocks, and
        // each keeps its median block.
        constexpr int kBlocks = 10;
        const int perBlock = std::max(1, paints / kBlocks);
        std::vector<double> paintTimes, plainTimes;
        const unsigned buildsBefore = kit::FrameCanvasBuilds();
        for (int b = 0; b < kBlocks; ++b) {
            paintTimes.push_back(PerCall(perBlock, paintFrame));
            plainTimes.push_back(PerCall(perBlock, paintPlain));
        }
        const unsigned builds = kit::FrameCanvasBuilds() - buildsBefore;
        auto median = [](std::vector<double>& v) {
            std::sort(v.begin(), v.end());
            return (v[v.size() / 2] + v[(v.size() - 1) / 2]) / 2;
        };
        const double paint = median(paintTimes), plain = median(plainTimes);
        std::printf("RESULT frame-paint %.1f us plain-bitmap %.1f us canvas-builds %u paints %d "
                    "initial-builds %u\n",
                    paint, plain, builds, perBlock * kBlocks, buildsBefore);
    }
    frame.reset();
    DestroyWindow(host);
    kit.notify(rt::kNotifyEnd, nullptr);
    return 0;
}
