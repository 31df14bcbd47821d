// Test helpers: decode the frame's pictures with the standard libraries, independently of
// the tool that made them, and walk the skin items' lists.
#pragma once

#include <png.h>
// jpeglib.h needs size_t and FILE declared before it.
#include <cstdio>
#include <jpeglib.h>

#include <csetjmp>
#include <cstdint>
#include <memory>
#include <vector>

namespace test_pictures {

using Bytes = std::vector<std::uint8_t>;

struct Decoded {
  bool ok = false;
  int width = 0, height = 0, channels = 0;
  Bytes pixels;
  const std::uint8_t* at(int x, int y) const { return &pixels[(static_cast<size_t>(y) * width + x) * channels]; }
};

inline Decoded decode_png(const Bytes& file) {
  Decoded d;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) return d;
  image.format = PNG_FORMAT_RGBA;
  d.pixels.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, d.pixels.data(), 0, nullptr)) return d;
  d.ok = true;
  d.width = static_cast<int>(image.width);
  d.height = static_cast<int>(image.height);
  d.channels = 4;
  return d;
}

namespace detail {
struct JpegJob {
  jpeg_decompress_struct cinfo{};
  jpeg_error_mgr mgr{};
  std::jmp_buf jump;
};
inline void fail(j_common_ptr cinfo) {
  std::longjmp(reinterpret_cast<JpegJob*>(cinfo->client_data)->jump, 1);
}
}  // namespace detail

inline Decoded decode_jpeg(const Bytes& file) {
  Decoded d;
  const auto job = std::make_unique<detail::JpegJob>();
  jpeg_decompress_struct& cinfo = job->cinfo;
  cinfo.err = jpeg_std_error(&job->mgr);
  job->mgr.error_exit = detail::fail;
  job->mgr.output_message = [](j_common_ptr) {};
  cinfo.client_data = job.get();
  if (setjmp(job->jump)) {
    jpeg_destroy_decompress(&cinfo);
    return Decoded{};
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, file.data(), static_cast<unsigned long>(file.size()));
  jpeg_read_header(&cinfo, TRUE);
  cinfo.out_color_space = JCS_RGB;
  jpeg_start_decompress(&cinfo);
  d.width = static_cast<int>(cinfo.output_width);
  d.height = static_cast<int>(cinfo.output_height);
  d.channels = 3;
  d.pixels.resize(static_cast<size_t>(d.width) * d.height * 3);
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = &d.pixels[static_cast<size_t>(cinfo.output_scanline) * d.width * 3];
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  d.ok = true;
  return d;
}

inline std::uint32_t le32(const std::uint8_t* p) {
  return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// A skin item list: a byte count T, then entries (count, bytes) filling exactly T bytes.
// Empty when the counts do not add up.
struct Span {
  const std::uint8_t* data;
  size_t size;
  Bytes bytes() const { return Bytes(data, data + size); }
};
inline bool read_list(Span list, std::vector<Span>& entries) {
  entries.clear();
  if (list.size < 4 || le32(list.data) != list.size - 4) return false;
  size_t at = 4;
  while (at < list.size) {
    if (list.size - at < 4) return false;
    const size_t n = le32(list.data + at);
    at += 4;
    if (n > list.size - at) return false;
    entries.push_back({list.data + at, n});
    at += n;
  }
  return true;
}

}  // namespace test_pictures
