// Nine-grid stretching of a skin picture onto a unit: the corners keep their size, the
// edges stretch along their edge, the centre both ways. Portable integer maths.
#pragma once

#include <array>

namespace core {

struct GridRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
    bool operator==(const GridRect&) const = default;
};

struct GridMargins {
    int left = 0, top = 0, right = 0, bottom = 0;
};

// One piece: this part of the picture goes to that part of the unit.
struct GridPiece {
    GridRect source;
    GridRect dest;
};

// The nine pieces, row by row from the top-left. Pieces with an empty source or
// destination are left empty (width and height 0) and must be skipped by the drawer.
// Margins larger than the picture are cut to it; a unit narrower or lower than its two
// margins shares its size between them in the margins' proportion, so nothing overlaps.
std::array<GridPiece, 9> NineGrid(int pictureWidth, int pictureHeight, GridMargins margins,
                                  const GridRect& dest);

}  // namespace core
