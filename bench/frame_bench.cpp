// frame_bench: what the window frame costs. It hosts the frame unit of the program's own
// window description on a window of its own, through the kit's library table as the run
// time would, and prints figures in RESULT lines; it judges nothing (bench/run.sh puts
// them beside their targets).
//
//   frame_bench [PAINTS]
//
// frame paint: one paint of the whole window (the frame beneath, no units); beside it,
//              a Graphics on the window drawing a 177 x 156 bitmap, the least any
//              picture background costs. Both are medians of ten alternating blocks.
// canvas builds: how often the frame composed its background over PAINTS paints at one
//              size (the first build, when the frame learnt the size, is not counted).
#include <windows.h>

#include "core/window_desc.h"
#include "bench_timing.h"
#include "kit/gdiplus_inc.h"
#include "kit/kit.h"
#include "kit/units.h"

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

const core::UnitRecord* FrameRecord(const std::vector<core::WindowDescription>& windows) {
    for (const core::WindowDescription& w : windows)
        for (const core::UnitRecord& u : w.units)
            if (u.id == kFrameUnit) return &u;
    return nullptr;
}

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
    HWND host = CreateWindowExA(0, "Static", "", WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN, 100,
                                100, kWidth, kHeight, nullptr, nullptr, GetModuleHandleA(nullptr),
                                nullptr);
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
    ShowWindow(host, SW_SHOWNOACTIVATE);
    UpdateWindow(host);

    Gdiplus::Bitmap bitmap(kWidth, kHeight, PixelFormat32bppPARGB);
    {
        Gdiplus::Graphics g(&bitmap);
        Gdiplus::LinearGradientBrush sky(Gdiplus::Rect(0, 0, kWidth, kHeight),
                                         Gdiplus::Color(255, 60, 110, 190),
                                         Gdiplus::Color(255, 170, 200, 230),
                                         Gdiplus::LinearGradientModeVertical);
        g.FillRectangle(&sky, 0, 0, kWidth, kHeight);
    }
    auto paintFrame = [&](int) { RedrawWindow(host, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW); };
    auto drawPlain = [&](int) {
        HDC dc = GetDC(host);
        {
            Gdiplus::Graphics g(dc);
            g.DrawImage(&bitmap, 0, 0, kWidth, kHeight);
        }
        ReleaseDC(host, dc);
    };
    // The machine's load comes and goes: the two are timed in alternating blocks, and
    // each keeps its median block.
    constexpr int kBlocks = 10;
    const int perBlock = std::max(1, paints / kBlocks);
    std::vector<double> paintTimes, plainTimes;
    const unsigned buildsBefore = kit::FrameCanvasBuilds();
    for (int b = 0; b < kBlocks; ++b) {
        paintTimes.push_back(PerCall(perBlock, paintFrame));
        plainTimes.push_back(PerCall(perBlock, drawPlain));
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
    frame.reset();
    DestroyWindow(host);
    kit.notify(rt::kNotifyEnd, nullptr);
    return 0;
}
