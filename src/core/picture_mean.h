// The average colour of a decoded picture, taken by arithmetic over every pixel so that
// it comes out the same whatever library drew or resampled the picture.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace core {

struct MeanColour {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const MeanColour&) const = default;
};

// `pixels` holds `height` rows of `width` 32-bit pixels, each as the bytes B, G, R, A with
// straight (not premultiplied) alpha; row y starts at pixels + y * stride (a negative
// stride walks a bottom-up picture). Each pixel counts by its alpha, as it would in a
// resampling draw, and each channel is rounded to the nearest value; a picture with no
// visible pixel averages to black. No answer for an empty picture, a stride shorter
// than a row, or more pixels than the sums can hold.
std::optional<MeanColour> PictureMean(const uint8_t* pixels, int width, int height,
                                      std::ptrdiff_t stride);

}  // namespace core
