// The frame's caption band: the small icon, the title and the caption buttons.
#include "core/pixel_limit.h"
#include "kit/frame.h"
#include "kit/picture_decode.h"

#include <algorithm>
#include <new>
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
    // The icon may be anyone's, of any size: without memory for it there is no icon.
    std::vector<uint32_t> pixels, maskPixels;
    try {
        pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
        maskPixels.resize(pixels.size());
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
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
    // The strip's layout needs the normal pictures' sizes now, not their pixels.
    for (const CaptionButton& button : captionButtons_) {
        std::optional<core::PictureSize> first;
        int width = 0, height = 0;
        if (!button.item.pictures.empty() && !button.item.pictures[0].empty() &&
            StatedSize(block.data() + button.item.pictures[0].offset,
                       button.item.pictures[0].size, width, height))
            first = core::PictureSize{width, height};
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

size_t Frame::ReadyPixels() const {
    size_t kept = 0;
    for (const CaptionButton& button : captionButtons_)
        for (const CaptionButton::Picture& picture : button.pictures)
            if (picture.ready != nullptr)
                kept += static_cast<size_t>(picture.ready->GetWidth()) * picture.ready->GetHeight();
    return kept;
}

// The skin block stays in the settings for as long as the frame lives, so a picture can
// be decoded from it whenever its copy is wanted again.
Gdiplus::Bitmap* Frame::ReadyPicture(CaptionButton& button, int number) {
    if (number < 1 || static_cast<size_t>(number) > button.pictures.size()) return nullptr;
    const size_t i = static_cast<size_t>(number) - 1;
    CaptionButton::Picture& picture = button.pictures[i];
    // The cell's width is this button's picture 1's, its height the first button's.
    const size_t index = static_cast<size_t>(&button - captionButtons_.data());
    const int w = layout_.width[index], h = layout_.height;
    if (picture.ready != nullptr) {
        if (static_cast<int>(picture.ready->GetWidth()) == w &&
            static_cast<int>(picture.ready->GetHeight()) == h)
            return picture.ready.get();
        picture.ready.reset();
    }
    const core::PictureBytes& bytes = button.item.pictures[i];
    if (picture.refused || bytes.empty()) {
        picture.refused = true;
        return nullptr;
    }
    switch (core::AdmitPixels(ReadyPixels(), w, h, core::kCaptionPicturesBudget)) {
        case core::Admission::Refuse:
            picture.refused = true;
            return nullptr;
        case core::Admission::KeepAlone:
            for (CaptionButton& other : captionButtons_)
                for (CaptionButton::Picture& kept : other.pictures) kept.ready.reset();
            break;
        case core::Admission::Keep:
            break;
    }
    const std::vector<uint8_t>& block = settings_.captionButtons;
    if (const std::unique_ptr<Gdiplus::Bitmap> source =
            DecodePicture(block.data() + bytes.offset, bytes.size))
        picture.ready = ScaledCopy(*source, w, h);
    // A picture whose pixels cannot be had, for its size or for want of memory, leaves
    // its cell empty in this state from now on.
    picture.refused = picture.ready == nullptr;
    return picture.ready.get();
}

// Answers whether everything it drew was rendered: a title that could not be this time
// is tried again. A button picture is drawn or known to be missing, never left for later.
bool Frame::PaintBand(Gdiplus::Graphics& g) {
    bool rendered = true;
    if (settings_.showIcon && icon_ != nullptr) g.DrawImage(icon_.get(), kIconX, kIconX);
    if (settings_.showTitle && !title_.empty() && titleCaption_ != nullptr) {
        const COLORREF c = settings_.titleColour;
        const Gdiplus::Color colour(255, GetRValue(c), GetGValue(c), GetBValue(c));
        // The title sits beside the icon, centred against it, up to the button strip.
        const Gdiplus::Rect area(kTitleX, kIconX, std::max(0, strip_.x - kTitleX), kIconSize);
        rendered = titleCaption_->Draw(g, area, title_, StyleFromBlock(settings_.titleStyle),
                                       colour.GetValue(), CaptionLayout{0, 1, false});
    }
    if (!StripShown()) return rendered;
    for (size_t i = 0; i < captionButtons_.size(); ++i) {
        CaptionButton& button = captionButtons_[i];
        const int number =
            core::PictureNumber(buttons_.State(static_cast<int>(i)), button.maximised);
        if (Gdiplus::Bitmap* picture = ReadyPicture(button, number))
            g.DrawImage(picture, strip_.x + layout_.x[i], strip_.y);
    }
    return rendered;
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
    // Kept only when all of it was rendered: else the next paint composes it again.
    bandStale_ = !PaintBand(g);
    return band_.get();
}

}  // namespace kit::frame
