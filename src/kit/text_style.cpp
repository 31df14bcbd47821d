#include "kit/text_style.h"

#include "core/unit_look.h"
#include "kit/draw_util.h"
#include "kit/kit_state.h"

namespace kit {

namespace {

// The halo is the text's outline drawn this many times smaller, then enlarged again:
// the enlargement spreads every covered pixel into a soft patch around the glyphs.
constexpr int kGlowFactor = 6;

void DrawGlow(Gdiplus::Graphics& g, const Gdiplus::GraphicsPath& path, int width, int height,
              BYTE alpha) {
    const int smallWidth = width / kGlowFactor + 2;
    const int smallHeight = height / kGlowFactor + 2;
    Gdiplus::Bitmap small(smallWidth, smallHeight, PixelFormat32bppPARGB);
    if (small.GetLastStatus() != Gdiplus::Ok) return;
    {
        Gdiplus::Graphics reduced(&small);
        reduced.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
        reduced.ScaleTransform(1.0f / kGlowFactor, 1.0f / kGlowFactor);
        Gdiplus::SolidBrush glow(Gdiplus::Color(alpha, 0xFF, 0xFF, 0xFF));
        reduced.FillPath(&glow, &path);
    }
    SavedGraphics saved(g);
    g.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBilinear);
    g.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
    const Gdiplus::RectF enlarged(0, 0, static_cast<Gdiplus::REAL>(smallWidth * kGlowFactor),
                                  static_cast<Gdiplus::REAL>(smallHeight * kGlowFactor));
    g.DrawImage(&small, enlarged, 0, 0, static_cast<Gdiplus::REAL>(smallWidth),
                static_cast<Gdiplus::REAL>(smallHeight), Gdiplus::UnitPixel);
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

void Caption::Draw(Gdiplus::Graphics& g, const Gdiplus::Rect& area, const std::string& gbk,
                   const TextStyle& style, Gdiplus::ARGB color, const CaptionLayout& layout) {
    Key key{gbk, style.pixels, style.halo, color, layout, area.Width, area.Height};
    if (!rendered_ || !(key == key_)) {
        key_ = std::move(key);
        rendered_ = Render(key_);
    }
    if (picture_ == nullptr) return;
    SavedGraphics saved(g);
    g.SetInterpolationMode(Gdiplus::InterpolationModeNearestNeighbor);
    g.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
    g.DrawImage(picture_.get(), area, 0, 0, area.Width, area.Height, Gdiplus::UnitPixel);
}

// Answers false when it could not render for want of GDI+ or a font, to try again later.
bool Caption::Render(const Key& key) {
    picture_.reset();
    ++renders_;
    if (key.width <= 0 || key.height <= 0) return true;
    const std::wstring text = WidenForLayout(key.text);
    if (text.empty()) return true;
    const Gdiplus::FontFamily* family = StyleFamily();
    const Gdiplus::Font* font = StyleFont(key.pixels);
    if (family == nullptr || font == nullptr) return false;

    auto picture = std::make_unique<Gdiplus::Bitmap>(key.width, key.height, PixelFormat32bppPARGB);
    if (picture->GetLastStatus() != Gdiplus::Ok) return false;
    Gdiplus::StringFormat format(key.layout.wrap ? 0 : Gdiplus::StringFormatFlagsNoWrap);
    format.SetAlignment(ToAlignment(key.layout.horizontal));
    format.SetLineAlignment(ToAlignment(key.layout.vertical));
    format.SetTrimming(Gdiplus::StringTrimmingNone);
    const Gdiplus::RectF box(0, 0, static_cast<Gdiplus::REAL>(key.width),
                             static_cast<Gdiplus::REAL>(key.height));
    const auto length = static_cast<INT>(text.size());
    const Gdiplus::Color color(key.color);

    Gdiplus::Graphics g(picture.get());
    g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    g.SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAlias);
    Gdiplus::SolidBrush brush(color);
    if (key.halo) {
        Gdiplus::GraphicsPath path;
        if (path.AddString(text.c_str(), length, family, Gdiplus::FontStyleRegular, key.pixels,
                           box, &format) == Gdiplus::Ok &&
            path.GetPointCount() > 0) {
            DrawGlow(g, path, key.width, key.height, color.GetA());
            g.FillPath(&brush, &path);
            picture_ = std::move(picture);
            return true;
        }
        // No outline to be had: the text alone still reads.
    }
    g.DrawString(text.c_str(), length, font, box, &format, &brush);
    picture_ = std::move(picture);
    return true;
}

}  // namespace kit
