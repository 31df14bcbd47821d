// How a kit unit's stored look settings read: text alignment, and the blocks that pick a
// built-in text style or skin by number.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace core {

// 0 = left / top, 1 = centre / middle, 2 = right / bottom.
struct TextAlignment {
    int horizontal = 1;
    int vertical = 1;
    bool operator==(const TextAlignment&) const = default;
};

// A label's alignment value 0-8: horizontal = value / 3, vertical = value mod 3. A value
// outside that range reads as the labels' default, centred both ways.
TextAlignment AlignmentFromValue(int32_t value);

// Offset of a span of `size` placed at `position` (0, 1, 2) in `available`; a span larger
// than the room overhangs equally at both ends when centred.
int AlignOffset(int position, int available, int size);

// The built-in text style a style block selects: empty or the integer 1, 2 or 3. Anything
// else (a style text of a form this kit does not read) selects style 1.
int TextStyleFromBlock(const std::vector<uint8_t>& block);

// The built-in skin a skin block selects when it holds the integer `builtIn`; 0, no skin
// picture, for an empty block or any other content.
int SkinFromBlock(const std::vector<uint8_t>& block, int32_t builtIn);

}  // namespace core
