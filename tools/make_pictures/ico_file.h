#pragma once
// Writes one straight-alpha RGBA picture as a single-image .ico: ICONDIR, one entry and a
// 32-bit DIB (height doubled for the AND mask), the form every LoadImage version accepts.
#include <cstddef>
#include <cstdint>
#include <vector>

inline std::vector<std::uint8_t> encode_ico(int width, int height, const std::vector<std::uint8_t>& rgba) {
  std::vector<std::uint8_t> out;
  auto put16 = [&out](unsigned v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
  };
  auto put32 = [&](std::uint32_t v) {
    put16(v & 0xFFFF);
    put16(v >> 16);
  };
  const auto w = static_cast<std::uint32_t>(width);
  const auto h = static_cast<std::uint32_t>(height);
  const std::uint32_t mask_stride = (w + 31) / 32 * 4;  // mask rows are padded to 32 bits
  const std::uint32_t image_bytes = 40 + w * h * 4 + mask_stride * h;
  constexpr std::uint32_t image_offset = 6 + 16;

  put16(0);  // ICONDIR: reserved, type 1 = icon, one image
  put16(1);
  put16(1);
  out.push_back(static_cast<std::uint8_t>(w));  // 256 wraps to 0, which is how .ico spells it
  out.push_back(static_cast<std::uint8_t>(h));
  out.push_back(0);  // no palette
  out.push_back(0);
  put16(1);  // planes
  put16(32);
  put32(image_bytes);
  put32(image_offset);

  put32(40);  // BITMAPINFOHEADER
  put32(w);
  put32(h * 2);  // colour rows plus mask rows
  put16(1);
  put16(32);
  put32(0);  // BI_RGB
  put32(image_bytes - 40);
  put32(0);
  put32(0);
  put32(0);
  put32(0);

  for (std::uint32_t row = h; row-- > 0;) {  // DIB rows run bottom-up
    for (std::uint32_t x = 0; x < w; ++x) {
      const std::uint8_t* p = &rgba[(row * w + x) * 4];
      out.insert(out.end(), {p[2], p[1], p[0], p[3]});
    }
  }
  for (std::uint32_t row = h; row-- > 0;) {
    std::vector<std::uint8_t> bits(mask_stride, 0);
    for (std::uint32_t x = 0; x < w; ++x) {
      if (rgba[(row * w + x) * 4 + 3] == 0) bits[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
    }
    out.insert(out.end(), bits.begin(), bits.end());
  }
  return out;
}
