// The kit's built-in text styles and a caption drawn in one of them. Styles 1 and 2 draw
// the text over a soft white halo; style 3 draws plain anti-aliased text.
#pragma once

#include "kit/gdiplus_inc.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kit {

struct TextStyle {
    float pixels;
    bool halo;
};

// The style a unit's style block selects; unknown content selects style 1.
TextStyle StyleFromBlock(const std::vector<uint8_t>& block);

// How a caption lies in its rectangle: alignment 0 / 1 / 2 each way, wrapping or not.
struct CaptionLayout {
    int horizontal = 1;
    int vertical = 1;
    bool wrap = false;
    bool operator==(const CaptionLayout&) const = default;
};

// One unit's caption, rendered once into a picture of the unit's size (halo and text) and
// drawn from there until the text, its look or the size changes. A unit too large for such
// a picture (core::FitsPixelLimit) has its text drawn straight onto each paint, without
// the halo.
class Caption {
public:
    Caption() = default;
    Caption(const Caption&) = delete;
    Caption& operator=(const Caption&) = delete;
    ~Caption();

    // Draws `gbk` laid out in `area`, in `style` and `color` (ARGB). Answers false when
    // it could not be rendered this time (no font, or no memory for its picture): the next
    // draw tries again.
    bool Draw(Gdiplus::Graphics& g, const Gdiplus::Rect& area, const std::string& gbk,
              const TextStyle& style, Gdiplus::ARGB color, const CaptionLayout& layout);

    // How many times the picture was rendered; the benchmark shows it.
    unsigned renders() const { return renders_; }

private:
    struct Key {
        std::string text;
        float pixels = 0;
        bool halo = false;
        Gdiplus::ARGB color = 0;
        CaptionLayout layout;
        int width = 0, height = 0;
        bool operator==(const Key&) const = default;
    };
    bool Render(const Key& key);
    void DrawStraight(Gdiplus::Graphics& g, const Gdiplus::Rect& area) const;

    Key key_;
    std::unique_ptr<Gdiplus::Bitmap> picture_;  // null when there is nothing to draw
    std::wstring straight_;  // the text to draw straight, when the unit is too large
    bool rendered_ = false;
    unsigned renders_ = 0;
};

}  // namespace kit
