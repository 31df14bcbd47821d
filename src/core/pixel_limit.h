// The largest pixel buffer the portable drawing code makes. A unit's size comes from the
// stored window description, so a damaged one could ask for a buffer far beyond any
// screen (and beyond a 32-bit process's memory); past this bound the kit draws such a
// unit without its skin or halo instead.
#pragma once

#include <cstddef>

namespace core {

inline constexpr size_t kMaxBufferPixels = size_t{1} << 24;  // 4096 x 4096

inline bool FitsPixelLimit(int width, int height) {
    return width > 0 && height > 0 &&
           static_cast<size_t>(width) * static_cast<size_t>(height) <= kMaxBufferPixels;
}

}  // namespace core
