// The largest pixel buffer the kit makes from a size it was given: a unit's size from the
// stored window description, or the size a stored picture states. A damaged or hostile
// one could ask for a buffer far beyond any screen (and beyond a 32-bit process's
// memory); past this bound the kit draws without the buffer instead: a unit without its
// skin or halo, a frame or caption button without its picture.
#pragma once

#include <cstddef>

namespace core {

inline constexpr size_t kMaxBufferPixels = size_t{1} << 24;  // 4096 x 4096

// Divided, not multiplied: in a 32-bit process the product of two sides wraps.
inline bool FitsPixelLimit(int width, int height) {
    return width > 0 && height > 0 &&
           static_cast<size_t>(width) <= kMaxBufferPixels / static_cast<size_t>(height);
}

}  // namespace core
