// The frame's background and its two rounded outlines, composed once per size.
#include "kit/draw_util.h"
#include "kit/frame.h"
#include "kit/picture_decode.h"
#include "kit/units.h"

#include <cstring>
#include <optional>

namespace kit {

namespace {

constexpr int kBuiltinPicture = 100;

unsigned g_canvasBuilds = 0;

Gdiplus::Color Argb(uint32_t argb) { return Gdiplus::Color(static_cast<Gdiplus::ARGB>(argb)); }

// A rounded rectangle as the frame outlines it: four arcs of diameter 2r clockwise from
// the top-left corner, joined by the sides.
void AddRoundRect(Gdiplus::GraphicsPath& path, float x, float y, float w, float h, float r) {
    const float d = 2 * r;
    path.StartFigure();
    path.AddArc(x, y, d, d, 180, 90);
    path.AddArc(x + w - d, y, d, d, 270, 90);
    path.AddArc(x + w - d, y + h - d, d, d, 0, 90);
    path.AddArc(x, y + h - d, d, d, 90, 90);
    path.CloseFigure();
}

void StrokeOutline(Gdiplus::Graphics& g, uint32_t argb, float x, float y, float w, float h,
                   float r1, float r2) {
    Gdiplus::GraphicsPath path;
    AddRoundRect(path, x, y, w, h, r1);
    AddRoundRect(path, x, y, w, h, r2);
    Gdiplus::Pen pen(Argb(argb), 1.0f);
    g.DrawPath(&pen, &path);
}

// The average colour by arithmetic: a 1 x 1 resampling draw averages on some GDI+ and
// samples one pixel on others.
std::optional<core::MeanColour> MeanOf(Gdiplus::Bitmap& picture) {
    Gdiplus::Rect all(0, 0, static_cast<INT>(picture.GetWidth()), static_cast<INT>(picture.GetHeight()));
    Gdiplus::BitmapData data{};
    if (picture.LockBits(&all, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB, &data) != Gdiplus::Ok)
        return std::nullopt;
    const std::optional<core::MeanColour> mean =
        core::PictureMean(static_cast<const uint8_t*>(data.Scan0), static_cast<int>(data.Width),
                          static_cast<int>(data.Height), data.Stride);
    picture.UnlockBits(&data);
    return mean;
}

}  // namespace

unsigned FrameCanvasBuilds() { return g_canvasBuilds; }

namespace frame {

Gdiplus::Bitmap* Frame::Picture() {
    if (pictureTried_ || graphicsReleased_) return picture_.get();
    pictureTried_ = true;
    const std::vector<uint8_t>& block = settings_.background;
    if (block.empty()) return nullptr;
    int32_t number = 0;
    if (block.size() == 4) std::memcpy(&number, block.data(), 4);
    if (block.size() == 4 && number == kBuiltinPicture) {
        const std::vector<uint8_t> builtin = ResourceBytes("FRAME_PICTURE_100");
        picture_ = DecodePicture(builtin.data(), builtin.size());
    } else {
        picture_ = DecodePicture(block.data(), block.size());
    }
    if (picture_ != nullptr) pictureMean_ = MeanOf(*picture_);
    return picture_.get();
}

// The background at the window's size: the picture at its natural size over its average
// colour, fading into that colour at its right and bottom edges, so that a window larger
// than the picture shows no seam. Returned at the inset size it is painted at.
std::unique_ptr<Gdiplus::Bitmap> Frame::BuildCanvas() {
    Gdiplus::Bitmap* picture = Picture();
    if (picture == nullptr || !pictureMean_ || settings_.backgroundMode != 0) return nullptr;
    const int w = static_cast<int>(picture->GetWidth());
    const int h = static_cast<int>(picture->GetHeight());
    const BYTE r = pictureMean_->r, gr = pictureMean_->g, b = pictureMean_->b;

    auto canvas = std::make_unique<Gdiplus::Bitmap>(width_, height_, PixelFormat32bppPARGB);
    if (canvas->GetLastStatus() != Gdiplus::Ok) return nullptr;
    {
        Gdiplus::Graphics g(canvas.get());
        g.Clear(Gdiplus::Color(255, r, gr, b));
        g.SetInterpolationMode(Gdiplus::InterpolationModeNearestNeighbor);
        g.DrawImage(picture, Gdiplus::Rect(0, 0, w, h), 0, 0, w, h, Gdiplus::UnitPixel);
        const int c = core::FadeWidth(w);
        const Gdiplus::Color from(20, r, gr, b), to(250, r, gr, b);
        Gdiplus::LinearGradientBrush right(Gdiplus::Rect(w - c, 0, c, h), from, to,
                                           Gdiplus::LinearGradientModeHorizontal);
        g.FillRectangle(&right, w - c + 1, 0, c, h);
        Gdiplus::LinearGradientBrush bottom(Gdiplus::Rect(0, h - c, w, c), from, to,
                                            Gdiplus::LinearGradientModeVertical);
        g.FillRectangle(&bottom, 0, h - c + 1, w, c);
    }
    ++g_canvasBuilds;
    return ScaledCopy(*canvas, width_ - 2, height_ - 2);
}

void Frame::StrokeOutlines(Gdiplus::Graphics& g) const {
    if (width_ <= 0 || height_ <= 0) return;
    SavedGraphics saved(g);
    g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    const float w = static_cast<float>(width_), h = static_cast<float>(height_);
    StrokeOutline(g, settings_.outerOutline, 0, 0, w - 1, h - 1, 2.5f, 3.5f);
    StrokeOutline(g, settings_.innerOutline, 1, 1, w - 3, h - 3, 1.5f, 3.0f);
}

// What does not change between paints at one size, the background and the two outlines,
// composed once into one bitmap so that a paint copies it whole.
void Frame::BuildFixedLayers() {
    fixed_.reset();
    if (width_ <= 0 || height_ <= 0) return;
    auto fixed = std::make_unique<Gdiplus::Bitmap>(width_, height_, PixelFormat32bppPARGB);
    if (fixed->GetLastStatus() != Gdiplus::Ok) return;
    Gdiplus::Graphics g(fixed.get());
    g.Clear(Gdiplus::Color(0, 0, 0, 0));
    if (const std::unique_ptr<Gdiplus::Bitmap> canvas = BuildCanvas()) {
        g.DrawImage(canvas.get(), 1, 1);  // already at the inset size
    } else if (settings_.backgroundMode != 0 && Picture() != nullptr) {
        g.SetInterpolationMode(Gdiplus::InterpolationModeBilinear);
        g.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
        g.DrawImage(picture_.get(), Gdiplus::Rect(1, 1, width_ - 2, height_ - 2));
        g.SetPixelOffsetMode(Gdiplus::PixelOffsetModeDefault);
    }
    StrokeOutlines(g);
    fixed_ = std::move(fixed);
}

void Frame::Resized(int width, int height) {
    if (width != width_ || height != height_ || fixed_ == nullptr) {
        width_ = width;
        height_ = height;
        if (!graphicsReleased_ && settings_.shown) BuildFixedLayers();
    }
    PlaceStrip();
    bandStale_ = true;
    InvalidateRect(host_, nullptr, FALSE);
}

void Frame::PaintBeneath(Gdiplus::Graphics& g, int, int) {
    if (!settings_.shown || graphicsReleased_) {
        g.Clear(Gdiplus::Color(0, 0, 0, 0));
        return;
    }
    if (fixed_ != nullptr) {
        // Copies, not blends: the fixed layers cover the whole surface, transparent
        // corners included, and the band already holds the layers beneath it.
        g.SetCompositingMode(Gdiplus::CompositingModeSourceCopy);
        Gdiplus::Bitmap* band = ComposedBand();
        const int below = band != nullptr ? static_cast<int>(band->GetHeight()) : 0;
        g.DrawImage(fixed_.get(), Gdiplus::Rect(0, below, width_, height_ - below), 0, below,
                    width_, height_ - below, Gdiplus::UnitPixel);
        if (band != nullptr) g.DrawImage(band, 0, 0);
        g.SetCompositingMode(Gdiplus::CompositingModeSourceOver);
        if (band == nullptr) PaintBand(g);
        return;
    }
    // No window-sized bitmap to be had (maximised on a large screen, it can ask for more
    // than the process holds): the window goes without its background, but the outlines
    // and the band, whose buttons still answer, are drawn on every paint.
    g.Clear(Gdiplus::Color(0, 0, 0, 0));
    StrokeOutlines(g);
    PaintBand(g);
}

}  // namespace frame

}  // namespace kit
