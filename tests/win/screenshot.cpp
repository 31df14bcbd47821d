/*
 * Turns screen areas and off-screen GDI drawing into plain pixel buffers, and writes them as PNG
 * files. DrawnPixels does the work: it makes a top-down 32-bit DIB section, fills it, lets a
 * callback draw into it through a memory DC, then copies the bits out. CaptureScreen is
 * DrawnPixels with a callback that blits from the screen DC. SaveScreenshot captures an area and
 * encodes it by hand as raw RGB rows in stored deflate blocks inside a zlib stream, split into
 * CRC-checked PNG chunks.
 */
#include "screenshot.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

// These deleters let std::unique_ptr free each handle on every early return. The screen DC from
// GetDC must be released, not deleted.
struct DcDeleter {
  void operator()(HDC dc) const { DeleteDC(dc); }
};
struct ScreenDcReleaser {
  void operator()(HDC dc) const { ReleaseDC(nullptr, dc); }
};
struct ObjectDeleter {
  void operator()(HGDIOBJ object) const { DeleteObject(object); }
};
struct FileCloser {
  void operator()(FILE* file) const { fclose(file); }
};

// Restores the previous selection when it goes out of scope.
class SelectGuard {
 public:
  // Keeps what SelectObject returned so the destructor can put it back. Copying is deleted so this
  // happens once.
  SelectGuard(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)) {}
  ~SelectGuard() { SelectObject(dc_, previous_); }
  SelectGuard(const SelectGuard&) = delete;
  SelectGuard& operator=(const SelectGuard&) = delete;

 private:
  HDC dc_;
  HGDIOBJ previous_;
};

// Computes the CRC-32 that PNG chunks carry, bit by bit with no table. 0u - (crc & 1u) is all ones
// when the low bit is set and zero otherwise, so the polynomial is XORed in only then.
uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc = 0) {
  crc = ~crc;
  for (size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

void PutBigEndian(std::vector<uint8_t>& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

void PutChunk(std::vector<uint8_t>& out, const char type[4], const std::vector<uint8_t>& data) {
  PutBigEndian(out, static_cast<uint32_t>(data.size()));
  // The CRC covers the type and data but not the length, so it starts after the length is written.
  const size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  PutBigEndian(out, Crc32(out.data() + start, out.size() - start));
}

// A zlib stream of stored (uncompressed) deflate blocks: large files, but no codec
// needed and nothing to get wrong.
std::vector<uint8_t> StoredZlib(const std::vector<uint8_t>& raw) {
  std::vector<uint8_t> out{0x78, 0x01};
  size_t done = 0;
  do {
    // A stored block holds at most 65535 bytes, so larger data is split. The do-while writes at
    // least one block, so empty input still ends with a final empty block.
    const size_t size = std::min<size_t>(raw.size() - done, 65535);
    const bool last = done + size == raw.size();
    // Block header: the final flag, then the length and its ones' complement, both little-endian.
    out.push_back(last ? 1 : 0);
    out.push_back(static_cast<uint8_t>(size));
    out.push_back(static_cast<uint8_t>(size >> 8));
    out.push_back(static_cast<uint8_t>(~size));
    out.push_back(static_cast<uint8_t>(~size >> 8));
    out.insert(out.end(), raw.begin() + done, raw.begin() + done + size);
    done += size;
  } while (done < raw.size());
  // Adler-32 of the uncompressed bytes, written big-endian, closes the zlib stream.
  uint32_t a = 1, b = 0;
  for (uint8_t byte : raw) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  PutBigEndian(out, (b << 16) | a);
  return out;
}

// `bgrx` holds width * height top-down pixels, 4 bytes each, as GDI delivers them.
std::vector<uint8_t> EncodePng(const uint8_t* bgrx, int width, int height) {
  // Each row is a filter byte, then three bytes a pixel with blue and red swapped and the fourth
  // byte dropped. A 3-pixel row gives 1 + 9 = 10 bytes.
  std::vector<uint8_t> raw;
  raw.reserve(static_cast<size_t>(height) * (1 + 3 * static_cast<size_t>(width)));
  for (int y = 0; y < height; ++y) {
    raw.push_back(0);  // filter: none
    const uint8_t* row = bgrx + static_cast<size_t>(y) * width * 4;
    for (int x = 0; x < width; ++x) {
      raw.push_back(row[4 * x + 2]);
      raw.push_back(row[4 * x + 1]);
      raw.push_back(row[4 * x]);
    }
  }
  std::vector<uint8_t> header;
  PutBigEndian(header, static_cast<uint32_t>(width));
  PutBigEndian(header, static_cast<uint32_t>(height));
  header.insert(header.end(),
                {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, no filter set, no interlace

  std::vector<uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  PutChunk(png, "IHDR", header);
  PutChunk(png, "IDAT", StoredZlib(raw));
  PutChunk(png, "IEND", {});
  return png;
}

}  // namespace

ScreenPixels DrawnPixels(int width, int height, uint32_t fill,
                         const std::function<bool(HDC)>& draw) {
  ScreenPixels out;
  if (width <= 0 || height <= 0) return out;
  std::unique_ptr<HDC__, DcDeleter> memory(CreateCompatibleDC(nullptr));
  if (!memory) return out;

  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down rows
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  std::unique_ptr<void, ObjectDeleter> bitmap(
      CreateDIBSection(memory.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!bitmap || !bits) return out;
  auto* p = static_cast<uint32_t*>(bits);
  // On little-endian Windows, 32-bit words of 0xRRGGBB lay their bytes down as BGRX, which is what
  // At reads back.
  std::fill(p, p + static_cast<size_t>(width) * height, fill);
  {
    // The selection is undone before the flush and the copy. If draw fails, the guard, then the
    // bitmap, then the DC are released on return.
    SelectGuard select(memory.get(), bitmap.get());
    if (!draw(memory.get())) return out;
  }
  // GDI may batch drawing calls, so the flush makes the bits reflect them before they are read.
  GdiFlush();
  const auto* bytes = static_cast<const uint8_t*>(bits);
  out.bgrx.assign(bytes, bytes + static_cast<size_t>(width) * height * 4);
  out.width = width;
  out.height = height;
  return out;
}

ScreenPixels CaptureScreen(const RECT& area) {
  const int width = area.right - area.left;
  const int height = area.bottom - area.top;
  std::unique_ptr<HDC__, ScreenDcReleaser> screen(GetDC(nullptr));
  if (!screen) return {};
  return DrawnPixels(width, height, 0, [&](HDC dc) {
    return BitBlt(dc, 0, 0, width, height, screen.get(), area.left, area.top, SRCCOPY) != FALSE;
  });
}

uint32_t ScreenPixels::At(int x, int y) const {
  // Reads outside the area give 0, which is the same as a black pixel. Stored bytes {0x10, 0x20,
  // 0x30, x} give 0x302010.
  if (x < 0 || y < 0 || x >= width || y >= height) return 0;
  const uint8_t* px = &bgrx[(static_cast<size_t>(y) * width + x) * 4];
  return (uint32_t{px[2]} << 16) | (uint32_t{px[1]} << 8) | px[0];
}

void ScreenPixels::Mean(int x, int y, int w, int h, double rgb[3]) const {
  double sum[3] = {0, 0, 0};
  long count = 0;
  // The loops clip the rectangle to the area. A rectangle wholly outside leaves count at 0, so all
  // three means are 0. rgb[0] is red.
  for (int row = std::max(y, 0); row < std::min(y + h, height); ++row) {
    for (int col = std::max(x, 0); col < std::min(x + w, width); ++col) {
      const uint32_t c = At(col, row);
      sum[0] += (c >> 16) & 0xFF;
      sum[1] += (c >> 8) & 0xFF;
      sum[2] += c & 0xFF;
      ++count;
    }
  }
  for (int i = 0; i < 3; ++i) rgb[i] = count ? sum[i] / count : 0;
}

bool SaveScreenshot(const RECT& area, const std::wstring& path) {
  const ScreenPixels pixels = CaptureScreen(area);
  if (pixels.empty()) return false;
  const std::vector<uint8_t> png = EncodePng(pixels.bgrx.data(), pixels.width, pixels.height);
  // A short write returns false but leaves the partial file, which the closer still closes.
  std::unique_ptr<FILE, FileCloser> file(_wfopen(path.c_str(), L"wb"));
  if (!file) return false;
  return fwrite(png.data(), 1, png.size(), file.get()) == png.size();
}
