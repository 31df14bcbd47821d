// Line layout of the edit box's GBK content: where each shown line starts and ends, given
// the width of every character. Portable; the kit supplies the widths.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

namespace core {

// Bytes [start, end) of the content shown on one line; a line break ending the line lies
// behind `end` and belongs to no line.
struct TextLine {
    size_t start = 0;
    size_t end = 0;
    bool operator==(const TextLine&) const = default;
};

// Width of one character: one GBK character (1 or 2 bytes, a stray byte alone).
using CharWidth = std::function<float(std::string_view character)>;

// Lines no wider than `width`: "\r\n" or a lone "\n" ends a line; a line that would grow
// wider breaks after its last space, or before the character that does not fit when it has
// none, and a space that does not fit hangs at the end of its line. Every line holds at least
// one character, however narrow the width. Empty content, or content ending in a line
// break, ends with an empty line.
std::vector<TextLine> WrapLines(std::string_view text, float width, const CharWidth& charWidth);

// The line that shows the caret at byte `caret`: the last line starting at or before it,
// so a caret at a soft break stands at the start of the next line.
size_t LineOfCaret(const std::vector<TextLine>& lines, size_t caret);

}  // namespace core
