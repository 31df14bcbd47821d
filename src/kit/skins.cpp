#include "kit/skins.h"

#include "core/nine_grid.h"
#include "kit/draw_util.h"
#include "kit/kit_state.h"
#include "kit/picture_decode.h"

#include <array>
#include <vector>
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

// A picture already stretched to one unit size.
struct Stretched {
    int width = 0, height = 0;
    std::unique_ptr<Gdiplus::Bitmap> bitmap;
};

// Units keep their size, so a few sizes per picture are all that is ever asked for.
constexpr size_t kKeptSizes = 4;

struct LoadedPicture {
    bool tried = false;
    std::vector<uint32_t> pixels;  // premultiplied; empty when it failed to load
    int width = 0, height = 0;
    std::vector<Stretched> sizes;  // the latest last
};

std::array<LoadedPicture, kSources.size()>& Pictures() {
    static std::array<LoadedPicture, kSources.size()> pictures;
    return pictures;
}

void Load(LoadedPicture& picture, const char* name) {
    const std::vector<uint8_t> bytes = ResourceBytes(name);
    const std::unique_ptr<Gdiplus::Bitmap> decoded = DecodePicture(bytes.data(), bytes.size());
    if (decoded == nullptr) return;
    picture.pixels = PremultipliedPixels(*decoded);
    picture.width = static_cast<int>(decoded->GetWidth());
    picture.height = static_cast<int>(decoded->GetHeight());
}

// The picture stretched to width x height by our own nine-grid, made on first use: a
// drawing library's stretch of each piece may sample beside the piece or leave a row of
// the unit bare, depending on the library. Null when the picture did not load.
Gdiplus::Bitmap* StretchedPicture(SkinPicture which, int width, int height) {
    LoadedPicture& picture = Pictures()[static_cast<size_t>(which)];
    const PictureSource& source = kSources[static_cast<size_t>(which)];
    if (!picture.tried) {
        picture.tried = true;
        Load(picture, source.resource);
    }
    if (picture.pixels.empty()) return nullptr;
    for (const Stretched& kept : picture.sizes)
        if (kept.width == width && kept.height == height) return kept.bitmap.get();
    const int m = source.margin;
    auto bitmap = BitmapFromPixels(
        core::StretchNineGrid(picture.pixels, picture.width, picture.height, {m, m, m, m}, width,
                              height),
        width, height);
    if (bitmap == nullptr) return nullptr;
    if (picture.sizes.size() >= kKeptSizes) picture.sizes.erase(picture.sizes.begin());
    picture.sizes.push_back({width, height, std::move(bitmap)});
    return picture.sizes.back().bitmap.get();
}

}  // namespace

void DrawSkin(Gdiplus::Graphics& g, SkinPicture which, const Gdiplus::Rect& rect, BYTE alpha) {
    if (alpha == 0 || rect.Width <= 0 || rect.Height <= 0) return;
    Gdiplus::Bitmap* bitmap = StretchedPicture(which, rect.Width, rect.Height);
    if (bitmap == nullptr) return;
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
    // Pixel for pixel: already at the unit's size.
    g.SetInterpolationMode(Gdiplus::InterpolationModeNearestNeighbor);
    g.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
    g.DrawImage(bitmap, rect, 0, 0, rect.Width, rect.Height, Gdiplus::UnitPixel,
                alpha != 255 ? &attributes : nullptr);
}

void ReleaseLookCaches() {
    for (LoadedPicture& picture : Pictures()) {
        picture = LoadedPicture{};
    }
    ReleaseFonts();
    ReleaseDecoder();
}

}  // namespace kit
