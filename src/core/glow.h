// The soft halo under a caption: the text's coverage reduced by averaging blocks, then
// enlarged back by bilinear interpolation, so that every covered pixel spreads into a
// patch a few pixels wide. Integer arithmetic only, so every drawing library shows the
// same halo.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace core {

inline constexpr int kGlowFactor = 6;
// Keeps a block's sum and the interpolation's products within 32 bits.
inline constexpr int kMaxGlowFactor = 256;

// `coverage` holds width x height bytes, row by row (0 = bare, 255 = fully covered).
// Answers the halo's strength for each of those pixels. Each factor x factor block is
// averaged, pixels beyond the edge counting as bare; enlarging samples between block
// centres and holds the outermost blocks' values out to the edge. Answers nothing when
// the size is empty or beyond kMaxBufferPixels, or `coverage` is shorter than it says; the factor is held
// between 1 and kMaxGlowFactor.
std::vector<uint8_t> GlowMask(const std::vector<uint8_t>& coverage, int width, int height,
                              int factor = kGlowFactor);

}  // namespace core
