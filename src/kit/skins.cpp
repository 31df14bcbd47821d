#include "kit/skins.h"

#include "core/nine_grid.h"
#include "kit/draw_util.h"
#include "kit/kit_state.h"
#include "kit/picture_decode.h"

#include <array>
#include <memory>

namespace kit {

namespace {

struct PictureSource {
    const char* resource;
    int margin;
};

constexpr std::array<PictureSource, 5> kSources = {{
    {"SKIN101_NORMAL", kButtonSkinMargin},
    {"SKIN101_HOVER", kButtonSkinMargin},
    {"SKIN101_PRESSED", kButtonSkinMargin},
    {"SKIN103_A", kEditSkinMargin},
    {"SKIN103_B", kEditSkinMargin},
}};

struct LoadedPicture {
    bool tried = false;
    std::unique_ptr<Gdiplus::Bitmap> bitmap;  // premultiplied; null when it failed to load
};

std::array<LoadedPicture, kSources.size()>& Pictures() {
    static std::array<LoadedPicture, kSources.size()> pictures;
    return pictures;
}

std::unique_ptr<Gdiplus::Bitmap> LoadPicture(const char* name) {
    const std::vector<uint8_t> bytes = ResourceBytes(name);
    return DecodePicture(bytes.data(), bytes.size());
}

Gdiplus::Bitmap* Picture(SkinPicture which) {
    LoadedPicture& picture = Pictures()[static_cast<size_t>(which)];
    if (!picture.tried) {
        picture.tried = true;
        picture.bitmap = LoadPicture(kSources[static_cast<size_t>(which)].resource);
    }
    return picture.bitmap.get();
}

}  // namespace

void DrawSkin(Gdiplus::Graphics& g, SkinPicture which, const Gdiplus::Rect& rect, BYTE alpha) {
    Gdiplus::Bitmap* bitmap = Picture(which);
    if (bitmap == nullptr || alpha == 0) return;
    const int margin = kSources[static_cast<size_t>(which)].margin;
    const auto pieces = core::NineGrid(static_cast<int>(bitmap->GetWidth()),
                                       static_cast<int>(bitmap->GetHeight()),
                                       {margin, margin, margin, margin},
                                       {rect.X, rect.Y, rect.Width, rect.Height});
    Gdiplus::ImageAttributes attributes;
    if (alpha != 255) {
        Gdiplus::ColorMatrix matrix = {{{1, 0, 0, 0, 0},
                                        {0, 1, 0, 0, 0},
                                        {0, 0, 1, 0, 0},
                                        {0, 0, 0, alpha / 255.0f, 0},
                                        {0, 0, 0, 0, 1}}};
        attributes.SetColorMatrix(&matrix);
    }
    SavedGraphics saved(g);
    // Whole pixels only: a smoothed piece would blend with its neighbour at the seams.
    g.SetInterpolationMode(Gdiplus::InterpolationModeNearestNeighbor);
    g.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
    for (const core::GridPiece& piece : pieces) {
        if (piece.dest.empty()) continue;
        g.DrawImage(bitmap,
                    Gdiplus::Rect(piece.dest.x, piece.dest.y, piece.dest.width, piece.dest.height),
                    piece.source.x, piece.source.y, piece.source.width, piece.source.height,
                    Gdiplus::UnitPixel, alpha != 255 ? &attributes : nullptr);
    }
}

void ReleaseLookCaches() {
    for (LoadedPicture& picture : Pictures()) {
        picture.bitmap.reset();
        picture.tried = false;
    }
    ReleaseFonts();
}

}  // namespace kit
