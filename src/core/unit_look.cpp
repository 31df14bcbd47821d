/*
 * Decodes a unit's stored look settings: a 0-8 alignment value becomes horizontal and vertical
 * positions, a span is placed by position, and four-byte blocks pick a text style or skin by
 * number. BlockInteger feeds both block readers, which fall back to a default whenever the block
 * is not the expected integer.
 */
#include "core/unit_look.h"

namespace core {

namespace {

// The integer a four-byte block holds, little-endian as stored; false for other sizes.
bool BlockInteger(const std::vector<uint8_t>& block, int32_t& out) {
    if (block.size() != 4) return false;
    // Only the top byte is widened before shifting, because a byte of 0x80 or more shifted 24
    // places in int would overflow; shifts of 8 and 16 still fit.
    const uint32_t v = block[0] | block[1] << 8 | block[2] << 16 |
                       static_cast<uint32_t>(block[3]) << 24;
    out = static_cast<int32_t>(v);
    return true;
}

}  // namespace

TextAlignment AlignmentFromValue(int32_t value) {
    if (value < 0 || value > 8) return {};
    // For example, 5 gives horizontal 1 and vertical 2, centred and at the bottom.
    return {value / 3, value % 3};
}

int AlignOffset(int position, int available, int size) {
    switch (position) {
        // Integer halving: available 10 and size 14 give -2, so the span overhangs by 2 on each
        // side.
        case 1: return (available - size) / 2;
        case 2: return available - size;
        default: return 0;
    }
}

int TextStyleFromBlock(const std::vector<uint8_t>& block) {
    int32_t number = 0;
    if (BlockInteger(block, number) && number >= 1 && number <= 3) return number;
    return 1;
}

int SkinFromBlock(const std::vector<uint8_t>& block, int32_t builtIn) {
    int32_t number = 0;
    // Only the one built-in number counts; any other integer means no skin.
    return BlockInteger(block, number) && number == builtIn ? builtIn : 0;
}

}  // namespace core
