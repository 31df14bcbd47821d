// Encoded pictures (JPEG, PNG, anything GDI+ reads) into ready-to-draw bitmaps, and the
// kit's own built-in data from the program's resources.
#pragma once

#include "kit/gdiplus_inc.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace kit {

// Decodes a picture into a 32-bit premultiplied bitmap of its natural size. The caller
// owns the result; null when the bytes are not a picture GDI+ can read, when the size
// the picture states is beyond core::kMaxBufferPixels (refused before its pixels are made)
// or when its pixels cannot be had.
std::unique_ptr<Gdiplus::Bitmap> DecodePicture(const uint8_t* data, size_t size);

// The size a picture states, as DecodePicture would take it, without its pixels for a PNG
// or JPEG; false where DecodePicture refuses the size or cannot read the picture at all.
bool StatedSize(const uint8_t* data, size_t size, int& width, int& height);

// Lets go of what decoding keeps between pictures; before COM and GDI+ stop. Safe to call
// again; the next decode starts afresh.
void ReleaseDecoder();

// A copy of `source` at width x height, drawn smoothly, premultiplied; null on failure.
std::unique_ptr<Gdiplus::Bitmap> ScaledCopy(Gdiplus::Image& source, int width, int height);

// The bitmap's pixels as premultiplied ARGB, row by row; empty on failure.
std::vector<uint32_t> PremultipliedPixels(Gdiplus::Bitmap& bitmap);

// A premultiplied bitmap holding `pixels` (width x height, row by row); null on failure or
// when there are fewer pixels than the size needs.
std::unique_ptr<Gdiplus::Bitmap> BitmapFromPixels(const std::vector<uint32_t>& pixels, int width,
                                                  int height);

// The bytes of the program's RCDATA resource `name`; empty when there is none.
std::vector<uint8_t> ResourceBytes(const char* name);

}  // namespace kit
