#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "../../tools/make_pictures/ico_file.h"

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

}  // namespace
