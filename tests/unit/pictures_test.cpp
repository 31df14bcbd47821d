#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "../../tools/make_pictures/ico_file.h"
#include "frame_pictures.h"
#include "frame_pictures_decode.h"

namespace {

std::uint32_t le32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}
std::uint16_t le16(const std::vector<std::uint8_t>& b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

// A 3x2 picture: odd width so the mask rows need padding, two rows so the flip shows.
TEST(IcoFile, HeaderSizesFlipAndMask) {
  std::vector<std::uint8_t> rgba(3 * 2 * 4, 0xFF);
  const std::uint8_t top_left[4] = {10, 20, 30, 255};
  std::copy(top_left, top_left + 4, rgba.begin());
  rgba[(1 * 3 + 2) * 4 + 3] = 0;  // bottom-right pixel clear
  rgba[(0 * 3 + 1) * 4 + 3] = 1;  // nearly clear still draws, so no mask bit

  const std::vector<std::uint8_t> ico = encode_ico(3, 2, rgba);
  const std::size_t dib = 22, colours = dib + 40, mask = colours + 3 * 2 * 4;
  ASSERT_EQ(ico.size(), mask + 2 * 4);  // each mask row padded to 4 bytes

  EXPECT_EQ(le16(ico, 0), 0);
  EXPECT_EQ(le16(ico, 2), 1);  // icon, not cursor
  EXPECT_EQ(le16(ico, 4), 1);
  EXPECT_EQ(ico[6], 3);
  EXPECT_EQ(ico[7], 2);
  EXPECT_EQ(le16(ico, 10), 1);
  EXPECT_EQ(le16(ico, 12), 32);
  EXPECT_EQ(le32(ico, 14), ico.size() - dib);
  EXPECT_EQ(le32(ico, 18), dib);

  EXPECT_EQ(le32(ico, dib), 40u);
  EXPECT_EQ(le32(ico, dib + 4), 3u);
  EXPECT_EQ(le32(ico, dib + 8), 4u);  // colour and mask heights together
  EXPECT_EQ(le16(ico, dib + 14), 32);

  // Rows are stored bottom-up as BGRA: the top-left pixel opens the second stored row.
  const std::size_t second_row = colours + 3 * 4;
  EXPECT_EQ(std::vector<std::uint8_t>(ico.begin() + second_row, ico.begin() + second_row + 4),
            (std::vector<std::uint8_t>{30, 20, 10, 255}));

  // Mask: the bottom row comes first, leftmost pixel in the high bit.
  EXPECT_EQ(std::vector<std::uint8_t>(ico.begin() + mask, ico.end()),
            (std::vector<std::uint8_t>{0x20, 0, 0, 0, 0, 0, 0, 0}));
}

using frame_pictures::ButtonState;
using frame_pictures::CaptionButton;
using test_pictures::Bytes;
using test_pictures::Span;

const Bytes& background() {
  static const Bytes bytes = [] {
    Bytes b;
    std::string error;
    EXPECT_TRUE(frame_pictures::background_jpeg(b, error)) << error;
    return b;
  }();
  return bytes;
}

const Bytes& caption_buttons() {
  static const Bytes bytes = [] {
    Bytes b;
    std::string error;
    EXPECT_TRUE(frame_pictures::caption_button_block(b, error)) << error;
    return b;
  }();
  return bytes;
}

// The marker segments before the image data: marker code and the segment's data.
std::vector<std::pair<int, Bytes>> jpeg_segments(const Bytes& jpeg) {
  std::vector<std::pair<int, Bytes>> out;
  size_t at = 2;
  while (at + 4 <= jpeg.size() && jpeg[at] == 0xFF) {
    const int marker = jpeg[at + 1];
    const size_t length = jpeg[at + 2] << 8 | jpeg[at + 3];
    if (length < 2 || at + 2 + length > jpeg.size()) break;
    out.push_back({marker, Bytes(jpeg.begin() + at + 4, jpeg.begin() + at + 2 + length)});
    if (marker == 0xDA) break;  // start of scan: entropy-coded data follows
    at += 2 + length;
  }
  return out;
}

bool starts_with(const Bytes& b, const std::string& s) { return b.size() >= s.size() && std::memcmp(b.data(), s.data(), s.size()) == 0; }

TEST(FrameBackground, BaselineJpegOfTheStoredSizeWithItsMetadata) {
  const Bytes& jpeg = background();
  ASSERT_EQ(jpeg.size(), frame_pictures::kBackgroundJpegSize);
  EXPECT_EQ(jpeg[0], 0xFF);
  EXPECT_EQ(jpeg[1], 0xD8);
  EXPECT_EQ(jpeg[jpeg.size() - 2], 0xFF);
  EXPECT_EQ(jpeg[jpeg.size() - 1], 0xD9);

  std::vector<std::string> seen;
  for (const auto& [marker, data] : jpeg_segments(jpeg)) {
    if (marker == 0xE1 && starts_with(data, std::string("Exif\0\0", 6))) seen.push_back("exif");
    if (marker == 0xED && starts_with(data, std::string("Photoshop 3.0\0", 14))) seen.push_back("photoshop");
    if (marker == 0xE1 && starts_with(data, std::string("http://ns.adobe.com/xap/1.0/\0", 29))) seen.push_back("xmp");
    if (marker == 0xEE && starts_with(data, "Adobe")) seen.push_back("adobe");
    if (marker >= 0xC1 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC)
      seen.push_back("not baseline");
    if (marker == 0xC0) {
      ASSERT_GE(data.size(), 6u);
      EXPECT_EQ(data[0], 8);                         // precision
      EXPECT_EQ(data[1] << 8 | data[2], 150);        // height
      EXPECT_EQ(data[3] << 8 | data[4], 220);        // width
      EXPECT_EQ(data[5], 3);                         // components
      seen.push_back("sof0");
    }
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"exif", "photoshop", "xmp", "adobe", "sof0"}));
}

TEST(FrameBackground, DecodesToTheSkyBlueMeanAndItsScene) {
  const test_pictures::Decoded d = test_pictures::decode_jpeg(background());
  ASSERT_TRUE(d.ok);
  ASSERT_EQ(d.width, 220);
  ASSERT_EQ(d.height, 150);
  auto mean = [&](int x0, int y0, int x1, int y1) {  // half-open box
    double sum[3] = {0, 0, 0};
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        for (int c = 0; c < 3; ++c) sum[c] += d.at(x, y)[c];
    const double n = double(x1 - x0) * (y1 - y0);
    return std::vector<double>{sum[0] / n, sum[1] / n, sum[2] / n};
  };
  const std::vector<double> all = mean(0, 0, 220, 150);
  const double want[3] = {140, 165, 190};
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(all[c], want[c], 10) << "channel " << c;

  // A flipped, mirrored or channel-swapped picture fails here: the top right is the large
  // white cloud, the open sky beside the wisps is blue, and warm blossoms sit in the bottom
  // corners.
  const std::vector<double> cloud = mean(185, 2, 215, 22);
  EXPECT_GT(cloud[0], 215);
  EXPECT_GT(cloud[2], 215);
  const std::vector<double> sky = mean(150, 60, 200, 70);
  EXPECT_GT(sky[2], sky[0] + 60);
  auto warm = [&](int x0, int x1) {
    int n = 0;
    for (int y = 138; y < 150; ++y)
      for (int x = x0; x < x1; ++x) n += d.at(x, y)[0] > 200 && d.at(x, y)[2] < 120;
    return n;
  };
  EXPECT_GT(warm(0, 40), 60);
  EXPECT_GT(warm(180, 220), 60);
  EXPECT_GT(warm(0, 40) + warm(180, 220), 2 * warm(70, 150));  // most at the corners
}

TEST(FramePictures, SameBytesOnEveryRun) {
  std::vector<frame_pictures::NamedFile> a, b;
  std::string error;
  ASSERT_TRUE(frame_pictures::frame_files(a, error)) << error;
  ASSERT_TRUE(frame_pictures::frame_files(b, error)) << error;
  ASSERT_EQ(a.size(), 3u);
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].name, b[i].name);
    EXPECT_TRUE(a[i].bytes == b[i].bytes) << a[i].name;
  }
  EXPECT_EQ(a[0].name, "frame_background.jpg");
  EXPECT_EQ(a[0].bytes, background());
  EXPECT_EQ(a[1].name, "caption_buttons.bin");
  EXPECT_EQ(a[1].bytes, caption_buttons());
  EXPECT_EQ(a[2].name, "frame_picture_100.jpg");
  const test_pictures::Decoded p100 = test_pictures::decode_jpeg(a[2].bytes);
  ASSERT_TRUE(p100.ok);
  EXPECT_EQ(p100.width, 220);
  EXPECT_EQ(p100.height, 150);
}

// The skin items as the frame reads them: cut at the headers, each payload a list of the
// picture list, the text list and the integers.
struct Item {
  size_t offset, length;
  std::vector<Span> pictures;
  std::vector<Span> texts;
  Bytes integers;
};

std::vector<Item> read_items(const Bytes& block) {
  const std::uint8_t header[16] = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'S', 'K', 'I', 'N', 'S', '-', 3, 0, 0, 0};
  std::vector<size_t> starts;
  for (size_t at = 0; at + 16 <= block.size(); ++at)
    if (std::memcmp(&block[at], header, 16) == 0) starts.push_back(at);
  std::vector<Item> items;
  for (size_t i = 0; i < starts.size(); ++i) {
    Item item{starts[i], (i + 1 < starts.size() ? starts[i + 1] : block.size()) - starts[i], {}, {}, {}};
    const std::uint8_t* p = &block[item.offset];
    const size_t payload = test_pictures::le32(p + 16);
    EXPECT_EQ(item.length, 20 + payload);
    std::vector<Span> parts;
    EXPECT_TRUE(test_pictures::read_list({p + 20, payload}, parts));
    EXPECT_EQ(parts.size(), 3u);
    if (parts.size() == 3) {
      EXPECT_TRUE(test_pictures::read_list(parts[0], item.pictures));
      EXPECT_TRUE(test_pictures::read_list(parts[1], item.texts));
      item.integers = parts[2].bytes();
    }
    items.push_back(std::move(item));
  }
  return items;
}

TEST(CaptionButtonBlock, ItemsEntriesTextsAndRoles) {
  const Bytes& block = caption_buttons();
  ASSERT_EQ(block.size(), 42668u);
  const std::vector<Item> items = read_items(block);
  ASSERT_EQ(items.size(), 3u);

  struct Expected {
    size_t offset, length, list_count;
    std::vector<size_t> entries;
    std::string name;
    std::int32_t role;
  };
  const Expected expected[] = {
      {0, 10104, 10004, {3268, 3361, 3359, 0}, "控制按钮缩小", -3},
      {10104, 21539, 21437, {3483, 3538, 3544, 94, 3543, 3597, 3606, 0}, "控制按钮最大化", -2},
      {31643, 11025, 10925, {3632, 3615, 3662, 0}, "控制按钮关闭", -1},
  };
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const Item& item = items[i];
    EXPECT_EQ(item.offset, expected[i].offset);
    EXPECT_EQ(item.length, expected[i].length);
    ASSERT_FALSE(item.pictures.empty());
    EXPECT_EQ(test_pictures::le32(item.pictures[0].data - 8), expected[i].list_count);  // the list's T
    std::vector<size_t> sizes;
    for (const Span& e : item.pictures) sizes.push_back(e.size);
    EXPECT_EQ(sizes, expected[i].entries);

    std::vector<std::string> texts;
    for (const Span& t : item.texts) texts.emplace_back(reinterpret_cast<const char*>(t.data), t.size);
    EXPECT_EQ(texts, (std::vector<std::string>{"控制按钮", expected[i].name, "base", "", ""}));

    ASSERT_EQ(item.integers.size(), 12u);
    EXPECT_EQ(test_pictures::le32(&item.integers[0]), 0u);
    EXPECT_EQ(test_pictures::le32(&item.integers[4]), 0u);
    EXPECT_EQ(static_cast<std::int32_t>(test_pictures::le32(&item.integers[8])), expected[i].role);

    // Every non-empty entry is a PNG (or nothing) and the material trailer: the GBK tag
    // and twenty zero integers.
    for (const Span& e : item.pictures) {
      if (e.size == 0) continue;
      ASSERT_GE(e.size, frame_pictures::kMaterialTrailerSize);
      const std::uint8_t* trailer = e.data + e.size - frame_pictures::kMaterialTrailerSize;
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(trailer), 14), "素材信息文件头");
      EXPECT_EQ(Bytes(trailer + 14, trailer + 94), Bytes(80, 0));
      if (e.size > frame_pictures::kMaterialTrailerSize) {
        EXPECT_EQ(std::memcmp(e.data, "\x89PNG\r\n\x1A\n", 8), 0);
      }
    }
  }
}

// The state picture of entry `n` (1-based) of item `item`, decoded, or nothing.
test_pictures::Decoded state_picture(int item, int n) {
  const std::vector<Item> items = read_items(caption_buttons());
  const Span e = items.at(item).pictures.at(n - 1);
  return test_pictures::decode_png(Bytes(e.data, e.data + e.size - frame_pictures::kMaterialTrailerSize));
}

using Pixels = std::set<std::pair<int, int>>;

Pixels rect(int x, int y, int w, int h) {
  Pixels p;
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) p.insert({i, j});
  return p;
}
Pixels join(std::initializer_list<Pixels> parts) {
  Pixels p;
  for (const Pixels& part : parts) p.insert(part.begin(), part.end());
  return p;
}
Pixels shifted(const Pixels& p, int d) {
  Pixels out;
  for (const auto& [x, y] : p) out.insert({x + d, y + d});
  return out;
}

// The symbol: white and nearly opaque; the white sheen of the normal face stays far fainter.
Pixels white(const test_pictures::Decoded& d) {
  Pixels p;
  for (int y = 0; y < d.height; ++y)
    for (int x = 0; x < d.width; ++x) {
      const std::uint8_t* px = d.at(x, y);
      if (px[0] == 255 && px[1] == 255 && px[2] == 255 && px[3] >= 200) p.insert({x, y});
    }
  return p;
}

TEST(CaptionButtonPictures, SizesFormatAndSymbolPlaces) {
  // A window outline with a title bar two pixels thick.
  auto window = [](int x, int y, int w, int h) {
    return join({rect(x, y, w, 2), rect(x, y + 2, 1, h - 2), rect(x + w - 1, y + 2, 1, h - 2), rect(x, y + h - 1, w, 1)});
  };
  const Pixels minimise = rect(10, 13, 10, 2);
  const Pixels maximise = window(9, 7, 10, 8);
  const Pixels restore = join({window(9, 9, 10, 6), rect(11, 7, 10, 1), rect(20, 7, 1, 6), rect(19, 12, 2, 1)});
  struct Case {
    int item, entry, width;
    const Pixels* symbol;  // null: the close X, checked by its box
    bool pressed;
  };
  const Case cases[] = {
      {0, 1, 28, &minimise, false}, {0, 2, 28, &minimise, false}, {0, 3, 28, &minimise, true},
      {1, 1, 28, &maximise, false}, {1, 2, 28, &maximise, false}, {1, 3, 28, &maximise, true},
      {1, 5, 28, &restore, false},  {1, 6, 28, &restore, false},  {1, 7, 28, &restore, true},
      {2, 1, 39, nullptr, false},   {2, 2, 39, nullptr, false},   {2, 3, 39, nullptr, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "item " << c.item + 1 << " picture " << c.entry);
    const Span e = read_items(caption_buttons()).at(c.item).pictures.at(c.entry - 1);
    // IHDR: 8-bit RGBA (colour type 6), not interlaced.
    EXPECT_EQ(e.data[24], 8);
    EXPECT_EQ(e.data[25], 6);
    EXPECT_EQ(e.data[28], 0);
    const test_pictures::Decoded d = state_picture(c.item, c.entry);
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.width, c.width);
    EXPECT_EQ(d.height, 20);
    for (int x = 0; x < d.width; ++x) EXPECT_EQ(d.at(x, 0)[3], 0) << "row 0 at " << x;

    const Pixels got = white(d);
    const int shift = c.pressed ? 1 : 0;
    if (c.symbol) {
      EXPECT_EQ(got, shifted(*c.symbol, shift));
    } else {
      // An X of three-pixel strokes in the 9 x 8 box at (15, 7), mirror-symmetric.
      ASSERT_FALSE(got.empty());
      int x0 = 99, y0 = 99, x1 = -1, y1 = -1;
      for (const auto& [x, y] : got) {
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
      }
      for (const auto& [x, y] : got) EXPECT_TRUE(got.count({x0 + x1 - x, y})) << x << "," << y;
      EXPECT_EQ(x0, 15 + shift);
      EXPECT_EQ(y0, 7 + shift);
      EXPECT_EQ(x1, 23 + shift);
      EXPECT_EQ(y1, 14 + shift);
      EXPECT_TRUE(got.count({19 + shift, 10 + shift}) && got.count({19 + shift, 11 + shift}));  // the crossing
      EXPECT_FALSE(got.count({19 + shift, 7 + shift}));  // open between the arms
    }
  }
}

TEST(CaptionButtonPictures, StateColoursOfTheFace) {
  // The face's mean colour and alpha over the rows below the top line, columns clear of
  // the edges and the symbol (x 2 to 6).
  struct Face {
    double r, g, b, top_alpha, bottom_alpha;
  };
  auto face = [](const test_pictures::Decoded& d) {
    Face f{0, 0, 0, 0, 0};
    int n = 0;
    for (int y = 3; y < 20; ++y)
      for (int x = 2; x <= 6; ++x) {
        f.r += d.at(x, y)[0], f.g += d.at(x, y)[1], f.b += d.at(x, y)[2], ++n;
      }
    f.r /= n, f.g /= n, f.b /= n;
    f.top_alpha = d.at(4, 3)[3];
    f.bottom_alpha = d.at(4, 19)[3];
    return f;
  };
  for (int item = 0; item < 3; ++item) {
    SCOPED_TRACE(item);
    const Face normal = face(state_picture(item, 1));
    EXPECT_LT(normal.top_alpha, 60);  // a faint sheen: the background shows through
    EXPECT_GE(normal.top_alpha, normal.bottom_alpha);
    for (int n : {2, 3}) {
      const Face f = face(state_picture(item, n));
      EXPECT_GT(f.top_alpha, 180);
      EXPECT_LT(f.bottom_alpha, 30);
      if (item == 2) {
        EXPECT_GT(f.r, f.g + 80);  // close: red
        EXPECT_GT(f.r, f.b + 80);
      } else {
        EXPECT_GT(f.b, f.r + 80);  // the others: blue
      }
    }
  }
  // Pressed is darker than hover at the top of the face.
  for (int item = 0; item < 3; ++item) {
    const test_pictures::Decoded hover = state_picture(item, 2), pressed = state_picture(item, 3);
    EXPECT_LT(pressed.at(4, 3)[0] + pressed.at(4, 3)[1] + pressed.at(4, 3)[2],
              hover.at(4, 3)[0] + hover.at(4, 3)[1] + hover.at(4, 3)[2]);
  }
}

TEST(PadPng, GrowsToTheExactSizeWithAValidChunkOrRefuses) {
  frame_pictures::Image image{3, 2, 4, Bytes(3 * 2 * 4, 0x80)};
  Bytes png;
  std::string error;
  ASSERT_TRUE(frame_pictures::encode_png(image, png, error)) << error;
  const size_t natural = png.size();
  struct Case {
    size_t size;
    bool ok;
  };
  // A chunk costs 12 bytes beyond its data, so sizes 1 to 11 above the natural one cannot be met.
  const Case cases[] = {{natural, true}, {natural - 1, false}, {natural + 1, false}, {natural + 11, false},
                        {natural + 12, true}, {natural + 3000, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    Bytes b = png;
    EXPECT_EQ(frame_pictures::pad_png(b, c.size, error), c.ok);
    if (!c.ok) continue;
    ASSERT_EQ(b.size(), c.size);
    const test_pictures::Decoded d = test_pictures::decode_png(b);
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.pixels, image.pixels);
    EXPECT_EQ(Bytes(b.end() - 12, b.end()), Bytes(png.end() - 12, png.end()));  // IEND stays last
    if (c.size == natural) continue;
    // The added chunk sits before IEND; its CRC covers its type and data.
    const size_t at = natural - 12;
    const size_t length = size_t(b[at]) << 24 | b[at + 1] << 16 | b[at + 2] << 8 | b[at + 3];
    EXPECT_EQ(length, c.size - natural - 12);
    EXPECT_EQ(std::string(b.begin() + at + 4, b.begin() + at + 8), "paDd");
    const std::uint8_t* crc = &b[at + 8 + length];
    EXPECT_EQ(crc32(0, &b[at + 4], static_cast<uInt>(4 + length)),
              uLong(crc[0]) << 24 | crc[1] << 16 | crc[2] << 8 | crc[3]);
  }
}

}  // namespace
