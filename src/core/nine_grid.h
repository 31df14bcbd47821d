// Nine-grid stretching of a skin picture onto a unit: the corners keep their size, the
// edges stretch along their edge, the centre both ways. Portable integer maths.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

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

// The picture (width x height pixels, row by row) stretched onto a unit of destWidth x
// destHeight by the nine pieces. Each unit pixel takes the picture pixel nearest to its
// centre within its own piece's source, so no piece shows its neighbour's pixels. When the
// margins take the whole picture along an axis but leave part of the unit, the picture has
// no middle to stretch there: that middle of the unit (the edges across it and the centre)
// stays clear, 0, as a border image without a middle leaves it; every other unit pixel is
// covered once. Empty when a size is empty, the unit is beyond kMaxBufferPixels, or
// `pixels` is shorter than the picture.
std::vector<uint32_t> StretchNineGrid(const std::vector<uint32_t>& pixels, int width, int height,
                                      GridMargins margins, int destWidth, int destHeight);

}  // namespace core
