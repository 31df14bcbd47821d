// look_bench: what the kit's look costs, beside a plain GDI+ drawing of the same area in
// the same run. It hosts the window's units on a window of its own, through the kit's
// library table as the run time would, and prints figures in RESULT lines; it judges
// nothing (bench/run.sh puts the figures beside their targets).
//
//   look_bench [ROUNDS]
//
// status write: one caption write of the status label, which repaints it before it
//               returns; beside it, a Graphics on the window drawing the caption.
// window paint: one paint of the whole window; beside it, a Graphics on the window
//               drawing all seven texts and three faces.
// status rewrite: the caption it already has written again, for the share of the write
//               that is the new caption's halo picture.
// Each again with 20,000 characters in the edit box.
#include <windows.h>

#include "bench_timing.h"
#include "kit/gdiplus_inc.h"
#include "kit/kit.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 177, kHeight = 156;
constexpr rt::WindowId kWindow = 0x52010001;

struct HostedUnit {
    uint16_t type;
    rt::UnitId id;
    int left, top, width, height;
    const char* caption;  // written to property 8 after creation; null for none
};

// The window's units, at their places and with their captions.
const HostedUnit kUnits[] = {
    {0x0E, 0x16010009, 56, 32, 56, 24, nullptr},
    {0x03, 0x16010008, 40, 64, 96, 24, "当前状态：关闭"},
    {0x03, 0x16010007, 40, 96, 96, 24, "1秒=1000毫秒"},
    {0x03, 0x16010006, 112, 32, 40, 24, "毫秒"},
    {0x03, 0x16010005, 8, 32, 48, 24, "延迟："},
    {0x02, 0x16010004, 104, 120, 56, 24, "停止(F6)"},
    {0x02, 0x16010003, 16, 120, 56, 24, "开始(F5)"},
};

void Pump() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
}

rt::PropertyValue TextValue(const char* text) {
    return {static_cast<uint32_t>(reinterpret_cast<uintptr_t>(text)), 0};
}

std::wstring Wide(const char* gbk) {
    wchar_t buffer[64];
    const int n = MultiByteToWideChar(936, 0, gbk, -1, buffer, 64);
    return std::wstring(buffer, n > 0 ? static_cast<size_t>(n - 1) : 0);
}

// The plain yardstick: a Graphics on the window's DC, a fill and the texts, one font.
class PlainDrawing {
public:
    PlainDrawing() : font_(L"Arial", 12.0f, Gdiplus::FontStyleRegular, Gdiplus::UnitPixel) {
        format_.SetAlignment(Gdiplus::StringAlignmentCenter);
        format_.SetLineAlignment(Gdiplus::StringAlignmentCenter);
    }

    void Draw(HWND window, bool whole) {
        HDC dc = GetDC(window);
        {
            Gdiplus::Graphics g(dc);
            g.SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAlias);
            Gdiplus::SolidBrush back(Gdiplus::Color(255, 240, 240, 240));
            Gdiplus::SolidBrush ink(Gdiplus::Color(255, 0, 0, 0));
            Gdiplus::SolidBrush face(Gdiplus::Color(200, 255, 255, 255));
            const HostedUnit& status = kUnits[1];
            if (whole) {
                g.FillRectangle(&back, 0, 0, kWidth, kHeight);
            } else {
                g.FillRectangle(&back, status.left, status.top, status.width, status.height);
            }
            for (const HostedUnit& unit : kUnits) {
                if (!whole && &unit != &status) continue;
                const Gdiplus::RectF rect(static_cast<float>(unit.left), static_cast<float>(unit.top),
                                          static_cast<float>(unit.width),
                                          static_cast<float>(unit.height));
                if (unit.type != 0x03) g.FillRectangle(&face, rect);
                if (unit.caption == nullptr) continue;
                const std::wstring text = Wide(unit.caption);
                g.DrawString(text.c_str(), static_cast<INT>(text.size()), &font_, rect, &format_,
                             &ink);
            }
        }
        ReleaseDC(window, dc);
    }

private:
    Gdiplus::Font font_;
    Gdiplus::StringFormat format_;
};

struct Figures {
    double write, plainWrite, paint, plainPaint;
    double rewrite;  // the same caption again: a repaint without a new halo picture
};

Figures Measure(HWND host, rt::Unit& status, int rounds) {
    const char* captions[2] = {"当前状态：开启", "当前状态：关闭"};
    PlainDrawing plain;
    Figures f{};
    f.write = PerCall(rounds, [&](int i) { status.SetProperty(0, TextValue(captions[i % 2])); });
    f.plainWrite = PerCall(rounds, [&](int) { plain.Draw(host, false); });
    f.rewrite = PerCall(rounds, [&](int) { status.SetProperty(0, TextValue(captions[1])); });
    f.paint = PerCall(rounds, [&](int) {
        RedrawWindow(host, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    });
    f.plainPaint = PerCall(rounds, [&](int) { plain.Draw(host, true); });
    Pump();
    return f;
}

void Print(const char* box, const Figures& f) {
    std::printf("RESULT box %s status-write %.1f us plain %.1f us window-paint %.1f us plain %.1f us "
                "status-rewrite %.1f us\n",
                box, f.write, f.plainWrite, f.paint, f.plainPaint, f.rewrite);
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc >= 2 ? std::max(1, std::atoi(argv[1])) : 200;
    const rt::SupportLibrary& kit = kit::Library();
    const rt::RuntimeHooks hooks{};
    kit.notify(rt::kNotifyStart, &hooks);

    const RECT outer{0, 0, kWidth, kHeight};
    HWND host = CreateWindowExA(0, "Static", "", WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 100, 100,
                                outer.right, outer.bottom, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
    if (host == nullptr) {
        std::fprintf(stderr, "look_bench: no window\n");
        return 1;
    }
    std::vector<std::unique_ptr<rt::Unit>> units;
    for (const HostedUnit& hosted : kUnits) {
        rt::UnitCreateParams params;
        params.host = host;
        params.window = kWindow;
        params.unit = hosted.id;
        params.left = hosted.left;
        params.top = hosted.top;
        params.width = hosted.width;
        params.height = hosted.height;
        auto unit = kit.createUnit(hosted.type, params);
        if (unit == nullptr) {
            std::fprintf(stderr, "look_bench: unit 0x%08lX not created\n",
                         static_cast<unsigned long>(hosted.id));
            return 1;
        }
        if (hosted.caption != nullptr) unit->SetProperty(0, TextValue(hosted.caption));
        units.push_back(std::move(unit));
    }
    UpdateWindow(host);
    Pump();

    rt::Unit& box = *units[0];
    rt::Unit& status = *units[1];
    const Figures empty = Measure(host, status, rounds);
    Print("empty", empty);

    const std::string delay(20000, '7');
    const double written = Now();
    box.SetProperty(0, TextValue(delay.c_str()));
    RedrawWindow(host, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    const double layout = (Now() - written) * 1e6;
    const Figures full = Measure(host, status, rounds);
    Print("20000", full);
    std::printf("RESULT first paint after 20000 characters were written: %.1f us\n", layout);

    units.clear();
    DestroyWindow(host);
    kit.notify(rt::kNotifyEnd, nullptr);
    return 0;
}
