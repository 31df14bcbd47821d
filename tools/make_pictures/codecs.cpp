// PNG and JPEG encoding of the frame's pictures, and the byte-exact sizes they must reach.
#include <png.h>
// jpeglib.h needs size_t and FILE declared before it.
#include <cstdio>
#include <jpeglib.h>

#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "frame_pictures.h"

namespace frame_pictures {

namespace {

std::uint32_t crc32(const std::uint8_t* data, std::size_t size) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  return ~crc;
}

// libjpeg reports a fatal error by calling error_exit, which must not return.
struct JpegError {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

void jpeg_fail(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<JpegError*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, err->message);
  std::longjmp(err->jump, 1);
}

}  // namespace

bool encode_png(const Image& image, Bytes& out, std::string& error) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = image.channels == 4 ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
  png_alloc_size_t size = 0;
  if (!png_image_write_to_memory(&png, nullptr, &size, 0, image.pixels.data(), 0, nullptr)) {
    error = png.message;
    return false;
  }
  out.resize(size);
  if (!png_image_write_to_memory(&png, out.data(), &size, 0, image.pixels.data(), 0, nullptr)) {
    error = png.message;
    return false;
  }
  out.resize(size);
  return true;
}

bool pad_png(Bytes& png, std::size_t size, std::string& error) {
  constexpr std::size_t kIend = 12;  // length, type, CRC of an empty chunk
  constexpr std::size_t kChunk = 12;
  if (png.size() < 8 + kIend || std::memcmp(&png[png.size() - 8], "IEND", 4) != 0) {
    error = "not a PNG that ends in IEND";
    return false;
  }
  if (png.size() == size) return true;
  if (png.size() + kChunk > size) {
    error = "PNG of " + std::to_string(png.size()) + " bytes cannot grow to " + std::to_string(size);
    return false;
  }
  // "paDd": ancillary, private, safe to copy; decoders skip it. Its data is zero.
  const std::size_t length = size - png.size() - kChunk;
  Bytes chunk(kChunk + length, 0);
  for (int i = 0; i < 4; ++i) {
    chunk[i] = static_cast<std::uint8_t>(length >> (24 - 8 * i));
    chunk[4 + i] = static_cast<std::uint8_t>("paDd"[i]);
  }
  const std::uint32_t crc = crc32(chunk.data() + 4, 4 + length);
  for (int i = 0; i < 4; ++i) chunk[8 + length + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
  png.insert(png.end() - kIend, chunk.begin(), chunk.end());
  return true;
}

bool encode_jpeg(const Image& rgb, int quality, const std::vector<JpegSegment>& segments, Bytes& out,
                 std::string& error) {
  if (rgb.channels != 3) {
    error = "a JPEG takes RGB pixels";
    return false;
  }
  // What libjpeg changes lives outside this frame, so it keeps its value across longjmp.
  struct Job {
    jpeg_compress_struct cinfo{};
    JpegError err{};
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
  };
  const auto job = std::make_unique<Job>();
  jpeg_compress_struct& cinfo = job->cinfo;
  cinfo.err = jpeg_std_error(&job->err.mgr);
  job->err.mgr.error_exit = jpeg_fail;
  if (setjmp(job->err.jump)) {
    jpeg_destroy_compress(&cinfo);
    std::free(job->buffer);
    error = job->err.message;
    return false;
  }
  jpeg_create_compress(&cinfo);
  jpeg_mem_dest(&cinfo, &job->buffer, &job->size);
  cinfo.image_width = static_cast<JDIMENSION>(rgb.width);
  cinfo.image_height = static_cast<JDIMENSION>(rgb.height);
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);  // baseline tables
  cinfo.dct_method = JDCT_ISLOW;            // the integer transform: same bytes everywhere
  cinfo.optimize_coding = FALSE;
  cinfo.write_JFIF_header = FALSE;
  cinfo.write_Adobe_marker = FALSE;  // callers who want APP14 place it among their segments
  jpeg_start_compress(&cinfo, TRUE);
  for (const JpegSegment& s : segments) {
    jpeg_write_marker(&cinfo, s.marker, s.data.data(), static_cast<unsigned>(s.data.size()));
  }
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(rgb.at(0, static_cast<int>(cinfo.next_scanline)));
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  out.assign(job->buffer, job->buffer + job->size);
  std::free(job->buffer);
  return true;
}

}  // namespace frame_pictures
