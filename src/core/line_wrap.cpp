/*
 * Walks the content one GBK character at a time, adding up the width used on the current line and
 * remembering where its last space ended. When a character overflows, it either moves the text
 * behind that space down or starts a new line itself, and then the same character is weighed
 * again. LineOfCaret binary-searches the starts of the lines WrapLines produced.
 */
#include "core/line_wrap.h"

#include "core/edit_text.h"

#include <algorithm>

namespace core {

std::vector<TextLine> WrapLines(std::string_view text, float width, const CharWidth& charWidth) {
    std::vector<TextLine> lines;
    size_t start = 0;
    float used = 0;
    size_t afterSpace = 0;  // byte behind the line's last space, 0 = none yet
    float usedAtSpace = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t length = GbkCharLength(text, pos);
        const std::string_view ch = text.substr(pos, length);
        if (ch == "\r\n" || ch == "\n") {
            lines.push_back({start, pos});
            pos += length;
            start = pos;
            used = 0;
            afterSpace = 0;
            continue;
        }
        const float w = charWidth(ch);
        // Requiring pos > start keeps at least one character on every line, and a space never
        // triggers a break, so it hangs past the width.
        if (used + w > width && pos > start && ch != " ") {
            if (afterSpace > start) {
                // The characters behind the space move down with this one.
                lines.push_back({start, afterSpace});
                start = afterSpace;
                // The moved characters keep their widths; for example, 90 used with 40 up to the
                // space leaves 50 on the new line.
                used -= usedAtSpace;
            } else {
                lines.push_back({start, pos});
                start = pos;
                used = 0;
            }
            afterSpace = 0;
            continue;  // this character again, on the new line
        }
        used += w;
        pos += length;
        if (ch == " ") {
            afterSpace = pos;
            usedAtSpace = used;
        }
    }
    lines.push_back({start, text.size()});
    return lines;
}

size_t LineOfCaret(const std::vector<TextLine>& lines, size_t caret) {
    const auto after = std::upper_bound(
        lines.begin(), lines.end(), caret,
        [](size_t value, const TextLine& line) { return value < line.start; });
    return after == lines.begin() ? 0 : static_cast<size_t>(after - lines.begin()) - 1;
}

}  // namespace core
