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

// What the frame keeps of its caption buttons' pictures, all buttons together: each one
// only at the size it is drawn, and no more pixels in all than one buffer at the bound
// (64 MiB at four bytes a pixel), however many buttons and pictures a skin holds.
inline constexpr size_t kCaptionPicturesBudget = kMaxBufferPixels;

enum class Admission {
    Keep,       // it fits beside what is kept
    KeepAlone,  // it fits once everything else kept goes
    Refuse,     // it alone passes the budget, or has no pixels
};

// Whether a new width x height picture may be kept beside `kept` pixels under `budget`.
inline Admission AdmitPixels(size_t kept, int width, int height, size_t budget) {
    if (width <= 0 || height <= 0 ||
        static_cast<size_t>(width) > budget / static_cast<size_t>(height))
        return Admission::Refuse;
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    // Subtracted, not added: the sum of what is kept and the new picture can wrap.
    return kept <= budget - pixels ? Admission::Keep : Admission::KeepAlone;
}

}  // namespace core
