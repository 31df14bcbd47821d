// The frame's caption band: the small icon, the title and the caption buttons.
#include "core/pixel_limit.h"
#include "kit/frame.h"
#include "kit/picture_decode.h"

#include <algorithm>
#include <optional>

namespace kit::frame {

namespace {

constexpr int kIconSize = 16;
constexpr int kIconX = 5;
constexpr int kTitleX = 26;  // the icon's x plus 21
constexpr int kBandMarginRight = 0;
constexpr int kBandMarginTop = 0;

}  // namespace

std::unique_ptr<Gdiplus::Bitmap> IconBitmap(HICON icon) {
    if (icon == nullptr) return nullptr;
    ICONINFO info{};
    if (!GetIconInfo(icon, &info)) return nullptr;
    GdiObject<HBITMAP> colour(info.hbmColor), mask(info.hbmMask);
    if (colour.get() == nullptr) return nullptr;  // a monochrome icon: nothing worth a halo
    BITMAP bm{};
    if (!GetObjectA(colour.get(), sizeof(bm), &bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0)
        return nullptr;
    const int w = bm.bmWidth, h = bm.bmHeight;
    BITMAPINFO bi = TopDownInfo(w, h);
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * h);
    std::vector<uint32_t> maskPixels(pixels.size());
    HDC screen = GetDC(nullptr);
    const bool read = GetDIBits(screen, colour.get(), 0, h, pixels.data(), &bi, DIB_RGB_COLORS) == h;
    const bool maskRead =
        mask.get() != nullptr &&
        GetDIBits(screen, mask.get(), 0, h, maskPixels.data(), &bi, DIB_RGB_COLORS) == h;
    ReleaseDC(nullptr, screen);
    if (!read) return nullptr;
    bool anyAlpha = false;
    for (uint32_t p : pixels) anyAlpha = anyAlpha || (p >> 24) != 0;
    if (!anyAlpha) {
        // An icon without alpha: its mask says which pixels show.
        for (size_t i = 0; i < pixels.size(); ++i) {
            const bool hidden = maskRead && (maskPixels[i] & 0xFFFFFF) != 0;
            pixels[i] = hidden ? 0 : (pixels[i] | 0xFF000000u);
        }
    }
    Gdiplus::Bitmap straight(w, h, w * 4, PixelFormat32bppARGB,
                             reinterpret_cast<BYTE*>(pixels.data()));
    if (straight.GetLastStatus() != Gdiplus::Ok) return nullptr;
    return ScaledCopy(straight, kIconSize, kIconSize);
}

void Frame::ReadCaptionButtons() {
    captionButtons_.clear();
    const std::vector<uint8_t>& block = settings_.captionButtons;
    std::vector<std::optional<core::PictureSize>> firstPictures;
    for (core::CaptionButtonItem& item : core::ReadSkinItems(block.data(), block.size())) {
        CaptionButton button;
        button.pictures.resize(item.pictures.size());
        button.maximised = item.action == core::CaptionAction::MaximiseRestore &&
                           IsZoomed(host_) != FALSE;
        button.item = std::move(item);
        captionButtons_.push_back(std::move(button));
    }
    // The strip's layout needs the normal pictures' sizes now.
    for (CaptionButton& button : captionButtons_) {
        std::optional<core::PictureSize> first;
        if (Gdiplus::Bitmap* p1 = ButtonPicture(button, 1))
            first = core::PictureSize{static_cast<int>(p1->GetWidth()),
                                      static_cast<int>(p1->GetHeight())};
        firstPictures.push_back(first);
    }
    layout_ = core::LayoutStrip(firstPictures);
    buttons_ = core::CaptionButtons(static_cast<int>(captionButtons_.size()));
}

// The strip keeps its place at the right end of the band.
void Frame::PlaceStrip() {
    const core::CaptionButtonItem* last =
        captionButtons_.empty() ? nullptr : &captionButtons_.back().item;
    strip_ = core::PlaceStrip(layout_, width_ - kBandMarginRight, last ? last->rightOffset : 0,
                              last ? last->topOffset : 0);
    strip_.y += kBandMarginTop;
}

// The skin block stays in the settings for as long as the frame lives, so a picture can
// be decoded from it whenever it is first wanted.
Gdiplus::Bitmap* Frame::ButtonPicture(CaptionButton& button, int number) {
    if (number < 1 || static_cast<size_t>(number) > button.pictures.size()) return nullptr;
    const size_t i = static_cast<size_t>(number) - 1;
    CaptionButton::Picture& picture = button.pictures[i];
    if (!picture.decoded) {
        picture.decoded = true;
        const core::PictureBytes& bytes = button.item.pictures[i];
        const std::vector<uint8_t>& block = settings_.captionButtons;
        if (!bytes.empty())
            picture.bitmap = DecodePicture(block.data() + bytes.offset, bytes.size);
    }
    return picture.bitmap.get();
}

Gdiplus::Bitmap* Frame::ReadyPicture(CaptionButton& button, int number) {
    Gdiplus::Bitmap* source = ButtonPicture(button, number);
    if (source == nullptr) return nullptr;
    const int index = static_cast<int>(&button - captionButtons_.data());
    const int w = layout_.width[static_cast<size_t>(index)], h = layout_.height;
    std::unique_ptr<Gdiplus::Bitmap>& ready =
        button.pictures[static_cast<size_t>(number) - 1].ready;
    // The cell's width is this button's picture's, its height the first button's: each
    // picture within the bound does not make the cell so.
    if (!core::FitsPixelLimit(w, h)) return nullptr;
    if (ready == nullptr || static_cast<int>(ready->GetWidth()) != w ||
        static_cast<int>(ready->GetHeight()) != h)
        ready = ScaledCopy(*source, w, h);
    return ready.get();
}

void Frame::PaintBand(Gdiplus::Graphics& g) {
    if (settings_.showIcon && icon_ != nullptr) g.DrawImage(icon_.get(), kIconX, kIconX);
    if (settings_.showTitle && !title_.empty() && titleCaption_ != nullptr) {
        const COLORREF c = settings_.titleColour;
        const Gdiplus::Color colour(255, GetRValue(c), GetGValue(c), GetBValue(c));
        // The title sits beside the icon, centred against it, up to the button strip.
        const Gdiplus::Rect area(kTitleX, kIconX, std::max(0, strip_.x - kTitleX), kIconSize);
        titleCaption_->Draw(g, area, title_, StyleFromBlock(settings_.titleStyle),
                            colour.GetValue(), CaptionLayout{0, 1, false});
    }
    if (!StripShown()) return;
    for (size_t i = 0; i < captionButtons_.size(); ++i) {
        CaptionButton& button = captionButtons_[i];
        const int number =
            core::PictureNumber(buttons_.State(static_cast<int>(i)), button.maximised);
        if (Gdiplus::Bitmap* picture = ReadyPicture(button, number))
            g.DrawImage(picture, strip_.x + layout_.x[i], strip_.y);
    }
}

// The band composed over its rows of the fixed layers, rebuilt only after a change of its
// look; null when it cannot be made, and the paint draws the band itself.
Gdiplus::Bitmap* Frame::ComposedBand() {
    const int rows = std::min(height_, std::max(core::kCaptionBand, strip_.y + strip_.height));
    if (fixed_ == nullptr || width_ <= 0 || rows <= 0) return nullptr;
    if (band_ != nullptr && !bandStale_) return band_.get();
    if (band_ == nullptr || static_cast<int>(band_->GetWidth()) != width_ ||
        static_cast<int>(band_->GetHeight()) != rows) {
        band_ = std::make_unique<Gdiplus::Bitmap>(width_, rows, PixelFormat32bppPARGB);
        if (band_->GetLastStatus() != Gdiplus::Ok) {
            band_.reset();
            return nullptr;
        }
    }
    Gdiplus::Graphics g(band_.get());
    g.SetCompositingMode(Gdiplus::CompositingModeSourceCopy);
    g.DrawImage(fixed_.get(), Gdiplus::Rect(0, 0, width_, rows), 0, 0, width_, rows,
                Gdiplus::UnitPixel);
    g.SetCompositingMode(Gdiplus::CompositingModeSourceOver);
    PaintBand(g);
    bandStale_ = false;
    return band_.get();
}

}  // namespace kit::frame
