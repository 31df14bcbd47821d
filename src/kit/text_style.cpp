#include "kit/text_style.h"

#include "core/glow.h"
#include "core/pixel_limit.h"
#include "core/unit_look.h"
#include "kit/draw_util.h"
#include "kit/kit_state.h"
#include "kit/picture_decode.h"

#include <new>
#include <vector>

namespace kit {

namespace {

// The soft halo beneath the text, as premultiplied pixels of the glow colour (white): the
// outline's coverage at full size, spread by our own blur, at `alpha` at its strongest.
// Empty when the coverage cannot be rendered. The size is within core::FitsPixelLimit.
std::vector<uint32_t> GlowPixels(const Gdiplus::GraphicsPath& path, int width, int height,
                                 BYTE alpha) {
    Gdiplus::Bitmap covered(width, height, PixelFormat32bppPARGB);
    if (covered.GetLastStatus() != Gdiplus::Ok) return {};
    {
        Gdiplus::Graphics g(&covered);
        g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
        Gdiplus::SolidBrush solid(Gdiplus::Color(255, 255, 255, 255));
        if (g.FillPath(&solid, &path) != Gdiplus::Ok) return {};
    }
    try {
        std::vector<uint32_t> pixels = PremultipliedPixels(covered);
        std::vector<uint8_t> coverage(pixels.size());
        for (size_t i = 0; i < pixels.size(); ++i)
            coverage[i] = static_cast<uint8_t>(pixels[i] >> 24);
        const std::vector<uint8_t> glow = core::GlowMask(coverage, width, height);
        if (glow.size() != pixels.size()) return {};
        for (size_t i = 0; i < pixels.size(); ++i) {
            const uint32_t a = (glow[i] * static_cast<uint32_t>(alpha) + 127) / 255;
            pixels[i] = a << 24 | a << 16 | a << 8 | a;  // white, premultiplied
        }
        return pixels;
    } catch (const std::bad_alloc&) {
        return {};  // no halo, the text alone
    }
}

// The caption's layout as GDI+ takes it.
void LayOut(Gdiplus::StringFormat& format, const CaptionLayout& layout) {
    format.SetFormatFlags(layout.wrap ? 0 : Gdiplus::StringFormatFlagsNoWrap);
    format.SetAlignment(ToAlignment(layout.horizontal));
    format.SetLineAlignment(ToAlignment(layout.vertical));
    format.SetTrimming(Gdiplus::StringTrimmingNone);
}

}  // namespace

TextStyle StyleFromBlock(const std::vector<uint8_t>& block) {
    switch (core::TextStyleFromBlock(block)) {
        case 2: return {10.0f, true};
        case 3: return {12.0f, false};
        default: return {12.0f, true};
    }
}

Caption::~Caption() = default;

bool Caption::Draw(Gdiplus::Graphics& g, const Gdiplus::Rect& area, const std::string& gbk,
                   const TextStyle& style, Gdiplus::ARGB color, const CaptionLayout& layout) {
    Key key{gbk, style.pixels, style.halo, color, layout, area.Width, area.Height};
    if (!rendered_ || !(key == key_)) {
        key_ = std::move(key);
        rendered_ = Render(key_);
    }
    if (!straight_.empty()) {
        DrawStraight(g, area);
    } else if (picture_ != nullptr) {
        SavedGraphics saved(g);
        g.SetInterpolationMode(Gdiplus::InterpolationModeNearestNeighbor);
        g.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
        g.DrawImage(picture_.get(), area, 0, 0, area.Width, area.Height, Gdiplus::UnitPixel);
    }
    return rendered_;
}

void Caption::DrawStraight(Gdiplus::Graphics& g, const Gdiplus::Rect& area) const {
    const Gdiplus::Font* font = StyleFont(key_.pixels);
    if (font == nullptr) return;
    Gdiplus::StringFormat format;
    LayOut(format, key_.layout);
    Gdiplus::SolidBrush brush{Gdiplus::Color(key_.color)};
    SavedGraphics saved(g);
    g.SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAlias);
    g.DrawString(straight_.c_str(), static_cast<INT>(straight_.size()), font, ToRectF(area),
                 &format, &brush);
}

// Answers false when it could not render for want of GDI+ or a font, to try again later.
bool Caption::Render(const Key& key) {
    picture_.reset();
    straight_.clear();
    ++renders_;
    if (key.width <= 0 || key.height <= 0) return true;
    std::wstring text = WidenForLayout(key.text);
    if (text.empty()) return true;
    // No picture of a size no screen shows, halo or not: the text alone, on each paint.
    if (!core::FitsPixelLimit(key.width, key.height)) {
        straight_ = std::move(text);
        return true;
    }
    const Gdiplus::FontFamily* family = StyleFamily();
    const Gdiplus::Font* font = StyleFont(key.pixels);
    if (family == nullptr || font == nullptr) return false;

    Gdiplus::StringFormat format;
    LayOut(format, key.layout);
    const Gdiplus::RectF box(0, 0, static_cast<Gdiplus::REAL>(key.width),
                             static_cast<Gdiplus::REAL>(key.height));
    const auto length = static_cast<INT>(text.size());
    const Gdiplus::Color color(key.color);
    Gdiplus::SolidBrush brush(color);

    if (key.halo) {
        Gdiplus::GraphicsPath path;
        if (path.AddString(text.c_str(), length, family, Gdiplus::FontStyleRegular, key.pixels,
                           box, &format) == Gdiplus::Ok &&
            path.GetPointCount() > 0) {
            auto picture =
                BitmapFromPixels(GlowPixels(path, key.width, key.height, color.GetA()), key.width,
                                 key.height);
            if (picture != nullptr) {
                Gdiplus::Graphics g(picture.get());
                g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
                g.FillPath(&brush, &path);
                picture_ = std::move(picture);
                return true;
            }
        }
        // No outline or no halo to be had: the text alone still reads.
    }
    auto picture = std::make_unique<Gdiplus::Bitmap>(key.width, key.height, PixelFormat32bppPARGB);
    if (picture->GetLastStatus() != Gdiplus::Ok) return false;
    Gdiplus::Graphics g(picture.get());
    g.SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAlias);
    g.DrawString(text.c_str(), length, font, box, &format, &brush);
    picture_ = std::move(picture);
    return true;
}

}  // namespace kit
