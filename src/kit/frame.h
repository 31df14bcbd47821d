// WindowEx, the frame: takes over the whole outer window of its host. It paints the
// composed background, two rounded outlines and the caption band with the small icon,
// the title and the caption buttons beneath the units, gives the window its rounded
// region, drags the window by the band and asks for sizing at the edges.
// window_ex.cpp creates it and answers the window's messages; frame_canvas.cpp paints
// the background and outlines, frame_band.cpp the caption band, frame_mouse.cpp answers
// the pointer.
#pragma once

#include "core/double_click.h"
#include "core/frame_data.h"
#include "core/frame_geometry.h"
#include "core/picture_mean.h"
#include "kit/surface.h"
#include "kit/text_style.h"
#include "kit/win_util.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kit::frame {

constexpr size_t kTitleLimit = 255;

// One caption button: its record and its state pictures. A picture is decoded when it is
// first drawn, turned into its copy at the cell's size and let go: only what is drawn is
// kept, under one budget for all the buttons (core::kCaptionPicturesBudget). Most
// pictures are never drawn before the window shows, and decoding them would hold up the
// start.
struct CaptionButton {
    struct Picture {
        bool refused = false;  // missing, or not to be had: not tried again
        std::unique_ptr<Gdiplus::Bitmap> ready;  // at the cell's size
    };
    core::CaptionButtonItem item;
    std::vector<Picture> pictures;  // [n - 1]: picture number n
    bool maximised = false;
};

// The small icon's pixels with their alpha, as a 16 x 16 premultiplied bitmap.
std::unique_ptr<Gdiplus::Bitmap> IconBitmap(HICON icon);
void ShowZoneCursor(core::EdgeZone zone);

class Frame final : public rt::Unit, public SurfaceLayer {
public:
    explicit Frame(const rt::UnitCreateParams& params);
    ~Frame() override;

    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;

    bool Create(const rt::UnitCreateParams& params);

    // rt::Unit: the frame's settings are not read or written by the program.
    HWND Window() const override { return window_.get(); }
    bool GetProperty(int32_t, rt::PropertyAnswer&) override { return false; }
    bool SetProperty(int32_t, rt::PropertyValue) override { return false; }

    // SurfaceLayer
    bool Message(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    void PaintBeneath(Gdiplus::Graphics& g, int width, int height) override;
    RECT UnitArea(int width, int height) const override {
        if (settings_.unitsInCaption) return RECT{0, 0, width, height};
        return RECT{2, core::kCaptionBand, width - 2, height - 2};
    }
    void Pointer(UINT msg, POINT at, WPARAM keys) override;
    void PointerGone() override {
        const int before = buttons_.hover();
        buttons_.Leave();
        if (before != buttons_.hover()) InvalidateStrip();
    }
    bool HoldsCapture() const override { return captured_; }
    void ReleaseGraphics() override {
        picture_.reset();
        fixed_.reset();
        band_.reset();
        icon_.reset();
        titleCaption_.reset();
        for (CaptionButton& b : captionButtons_) b.pictures.clear();
        graphicsReleased_ = true;
    }
    void SurfaceGone() override { surface_ = nullptr; }

private:
    void ReadCaptionButtons();
    void ReadTitle() {
        std::array<char, kTitleLimit + 1> text{};
        const int n = GetWindowTextA(host_, text.data(), static_cast<int>(text.size()));
        title_.assign(text.data(), n > 0 ? static_cast<size_t>(n) : 0);
    }
    Gdiplus::Bitmap* Picture();
    std::unique_ptr<Gdiplus::Bitmap> BuildCanvas();
    void StrokeOutlines(Gdiplus::Graphics& g) const;
    void BuildFixedLayers();
    void Resized(int width, int height);
    void PlaceStrip();
    bool PaintBand(Gdiplus::Graphics& g);
    Gdiplus::Bitmap* ComposedBand();
    Gdiplus::Bitmap* ReadyPicture(CaptionButton& button, int number);
    size_t ReadyPixels() const;
    core::FrameHit Hit(POINT at) const {
        const core::FrameMouseSettings mouse{settings_.edgeSizing, settings_.dragMode};
        return core::HitFrame(at.x, at.y, width_, height_, IsZoomed(host_) != FALSE, mouse,
                              StripShown() ? strip_ : core::IntRect{});
    }
    bool StripShown() const { return settings_.showCaptionButtons && !captionButtons_.empty(); }
    int ButtonAt(POINT at) const;
    // Every change of the band's look comes through these two.
    void InvalidateBand() {
        bandStale_ = true;
        const RECT band{0, 0, width_, core::kCaptionBand};
        InvalidateRect(host_, &band, FALSE);
    }
    void InvalidateStrip() {
        bandStale_ = true;
        const RECT r{strip_.x, strip_.y, strip_.x + strip_.width, strip_.y + strip_.height};
        InvalidateRect(host_, &r, FALSE);
    }
    void Act(int button);

    HWND host_;
    UniqueWindow window_;
    Surface* surface_ = nullptr;
    core::FrameSettings settings_;
    bool pictureTried_ = false;
    bool graphicsReleased_ = false;
    std::unique_ptr<Gdiplus::Bitmap> picture_;  // decoded once
    std::optional<core::MeanColour> pictureMean_;  // with it
    std::unique_ptr<Gdiplus::Bitmap> fixed_;  // background and outlines at the window's size
    // The band's rows of fixed_ with the icon, title and buttons drawn over them, kept
    // until the band's look changes: pointer moves and paints far outnumber its changes.
    std::unique_ptr<Gdiplus::Bitmap> band_;
    bool bandStale_ = true;
    std::unique_ptr<Gdiplus::Bitmap> icon_;
    std::string title_;
    std::unique_ptr<Caption> titleCaption_ = std::make_unique<Caption>();
    int width_ = 0, height_ = 0;
    std::vector<CaptionButton> captionButtons_;
    core::StripLayout layout_;
    core::IntRect strip_;
    core::CaptionButtons buttons_;
    core::DoubleClickFilter doubleClicks_;
    bool captured_ = false;
};

}  // namespace kit::frame
