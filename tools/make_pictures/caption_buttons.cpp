// The caption buttons' state pictures and the skin items that carry them.
#include <algorithm>
#include <cstdlib>
#include <set>
#include <utility>

#include "frame_pictures.h"

namespace frame_pictures {

namespace {

struct Rgba {
  std::uint32_t rgb;
  int alpha;
};

// Linear from `top` at row `y0` to `bottom` at row `y1`, rounded.
int fall(int top, int bottom, int y, int y0, int y1) {
  const int span = y1 - y0;
  const int t = std::clamp(y - y0, 0, span);
  const int v = top * span + (bottom - top) * t;
  return (2 * v + (v >= 0 ? span : -span)) / (2 * span);
}

std::uint32_t fall_rgb(std::uint32_t top, std::uint32_t bottom, int y, int y0, int y1) {
  std::uint32_t rgb = 0;
  for (int shift = 16; shift >= 0; shift -= 8) {
    const int c = fall(static_cast<int>((top >> shift) & 0xFF), static_cast<int>((bottom >> shift) & 0xFF), y, y0, y1);
    rgb |= static_cast<std::uint32_t>(c) << shift;
  }
  return rgb;
}

class Picture {
 public:
  Picture(int width, int height) : image_{width, height, 4, std::vector<std::uint8_t>(width * height * 4, 0)} {}

  void set(int x, int y, Rgba c) {
    if (x < 0 || y < 0 || x >= image_.width || y >= image_.height) return;
    std::uint8_t* p = &image_.pixels[(static_cast<std::size_t>(y) * image_.width + x) * 4];
    p[0] = static_cast<std::uint8_t>(c.rgb >> 16);
    p[1] = static_cast<std::uint8_t>(c.rgb >> 8);
    p[2] = static_cast<std::uint8_t>(c.rgb);
    p[3] = static_cast<std::uint8_t>(c.alpha);
  }
  Image take() { return std::move(image_); }

 private:
  Image image_;
};

using Pixels = std::set<std::pair<int, int>>;  // (x, y)

void add_rect(Pixels& p, int x, int y, int w, int h) {
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) p.insert({i, j});
}

// A window outline w x h at (x, y): a title bar two pixels thick, sides and bottom one.
void add_window(Pixels& p, int x, int y, int w, int h) {
  add_rect(p, x, y, w, 2);
  add_rect(p, x, y + 2, 1, h - 2);
  add_rect(p, x + w - 1, y + 2, 1, h - 2);
  add_rect(p, x, y + h - 1, w, 1);
}

// The symbol's pixels in the normal pictures.
Pixels symbol(CaptionButton button) {
  Pixels p;
  switch (button) {
    case CaptionButton::minimise:
      add_rect(p, 10, 13, 10, 2);
      break;
    case CaptionButton::maximise:
      add_window(p, 9, 7, 10, 8);
      break;
    case CaptionButton::restore:
      // The rear window (11, 7) to (20, 12) shows only where the front one leaves room.
      add_rect(p, 11, 7, 10, 1);
      add_rect(p, 20, 7, 1, 6);
      add_rect(p, 19, 12, 2, 1);
      add_window(p, 9, 9, 10, 6);
      break;
    case CaptionButton::close:
      // Two strokes three pixels wide across 9 x 8: stroke start moves 6 pixels in 7 rows.
      for (int row = 0; row < 8; ++row) {
        const int s = (row * 6 + 3) / 7;
        add_rect(p, 15 + s, 7 + row, 3, 1);
        add_rect(p, 15 + 6 - s, 7 + row, 3, 1);
      }
      break;
  }
  return p;
}

// Colours of the panel in one state; the face runs from row 3 to the bottom row.
struct Look {
  Rgba line;                       // row 2
  std::uint32_t face_top, face_bottom;
  std::uint32_t highlight;         // the highlight columns
  int highlight_top, highlight_bottom;  // their alpha
};

Look look(bool close, ButtonState state) {
  switch (state) {
    case ButtonState::normal:
      return {{0xFFFFFF, 80}, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 58, 8};
    case ButtonState::hover:
      return close ? Look{{0xFF7251, 255}, 0xF4370B, 0xF4370B, 0xFF8A6C, 224, 24}
                   : Look{{0x6FD7FF, 255}, 0x0AB2F0, 0x0AB2F0, 0x5ACCF8, 224, 24};
    case ButtonState::pressed:
      return close ? Look{{0xD84A2B, 255}, 0xB12500, 0xFC532B, 0xE2674A, 224, 24}
                   : Look{{0x1DB2EB, 255}, 0x0089BC, 0x09B0EE, 0x3FBDEB, 224, 24};
  }
  std::abort();
}

}  // namespace

Image paint_state_picture(CaptionButton button, ButtonState state) {
  const bool close = button == CaptionButton::close;
  const int w = close ? 39 : 28;
  const int h = 20;
  const int bottom = h - 1;
  const int highlight_right = close ? w - 2 : w - 1;
  const bool normal = state == ButtonState::normal;
  const Look l = look(close, state);
  Picture pic(w, h);

  // Row 0 stays clear: the strip's top pixel row shows the background untouched.
  for (int x = 0; x < w; ++x) pic.set(x, 1, {0x000000, 30});
  for (int x = 1; x < w; ++x) pic.set(x, 2, l.line);
  for (int y = 3; y <= bottom; ++y) {
    const Rgba face = normal ? Rgba{0xFFFFFF, fall(29, 1, y, 3, bottom)}
                             : Rgba{fall_rgb(l.face_top, l.face_bottom, y, 3, bottom), fall(202, 7, y, 3, bottom)};
    for (int x = 1; x < w; ++x) pic.set(x, y, face);
    const Rgba highlight{l.highlight, fall(l.highlight_top, l.highlight_bottom, y, 3, bottom)};
    pic.set(1, y, highlight);
    pic.set(highlight_right, y, highlight);
  }
  // The dark left edge separates the button from its left neighbour; in the coloured
  // states it is slate blue, darkest a few rows down.
  for (int y = 1; y <= bottom; ++y) {
    const Rgba edge = normal ? Rgba{0x000000, fall(56, 3, y, 1, bottom)}
                             : Rgba{0x28566C, y <= 4 ? fall(70, 130, y, 1, 4) : fall(130, 10, y, 4, bottom)};
    pic.set(0, y, edge);
    if (close) pic.set(w - 1, y, {0x000000, fall(30, 2, y, 1, bottom)});
  }

  const Pixels shape = symbol(button);
  const int shift = state == ButtonState::pressed ? 1 : 0;
  int top = h, low = 0;
  for (const auto& [x, y] : shape) {
    top = std::min(top, y);
    low = std::max(low, y);
  }
  if (normal) {
    // A faint shadow ring keeps the white symbol readable over a white cloud.
    for (const auto& [x, y] : shape)
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
          if (!shape.count({x + dx, y + dy})) pic.set(x + dx, y + dy, {0x3E596C, 60});
  }
  for (const auto& [x, y] : shape) {
    const int alpha = normal ? 206 : close ? 255 : fall(238, 215, y, top, std::max(low, top + 1));
    pic.set(x + shift, y + shift, {0xFFFFFF, alpha});
  }
  return pic.take();
}

namespace {

void put32(Bytes& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// A list: the byte count of what follows, then each entry as its byte count and bytes.
Bytes list(const std::vector<Bytes>& entries) {
  std::size_t total = 0;
  for (const Bytes& e : entries) total += 4 + e.size();
  Bytes out;
  put32(out, static_cast<std::uint32_t>(total));
  for (const Bytes& e : entries) {
    put32(out, static_cast<std::uint32_t>(e.size()));
    out.insert(out.end(), e.begin(), e.end());
  }
  return out;
}

// "素材信息文件头" in GBK, then 20 zero integers: draw the whole picture, stretched.
Bytes material_trailer() {
  Bytes t = {0xCB, 0xD8, 0xB2, 0xC4, 0xD0, 0xC5, 0xCF, 0xA2, 0xCE, 0xC4, 0xBC, 0xFE, 0xCD, 0xB7};
  t.resize(kMaterialTrailerSize, 0);
  return t;
}

// One picture-list entry of `size` bytes: a picture and its trailer, the trailer alone
// (size 94, no picture) or nothing (size 0).
struct Entry {
  CaptionButton button;
  ButtonState state;
  std::size_t size;
};

bool entry_bytes(const Entry& e, Bytes& out, std::string& error) {
  out.clear();
  if (e.size == 0) return true;
  if (e.size > kMaterialTrailerSize) {
    if (!encode_png(paint_state_picture(e.button, e.state), out, error) ||
        !pad_png(out, e.size - kMaterialTrailerSize, error))
      return false;
  }
  const Bytes trailer = material_trailer();
  out.insert(out.end(), trailer.begin(), trailer.end());
  if (out.size() != e.size) {
    error = "picture entry of " + std::to_string(out.size()) + " bytes, wanted " + std::to_string(e.size);
    return false;
  }
  return true;
}

struct Item {
  Bytes name;  // GBK
  std::int32_t role;
  std::vector<Entry> entries;
};

bool item_bytes(const Item& item, Bytes& out, std::string& error) {
  std::vector<Bytes> pictures;
  for (const Entry& e : item.entries) {
    if (!entry_bytes(e, pictures.emplace_back(), error)) return false;
  }
  const Bytes family = {0xBF, 0xD8, 0xD6, 0xC6, 0xB0, 0xB4, 0xC5, 0xA5};  // "控制按钮"
  const Bytes texts = list({family, item.name, {'b', 'a', 's', 'e'}, {}, {}});
  Bytes integers;
  put32(integers, 0);  // strip's right offset
  put32(integers, 0);  // strip's top offset
  put32(integers, static_cast<std::uint32_t>(item.role));
  const Bytes payload = list({list(pictures), texts, integers});

  out = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'S', 'K', 'I', 'N', 'S', '-'};
  put32(out, 3);
  put32(out, static_cast<std::uint32_t>(payload.size()));
  out.insert(out.end(), payload.begin(), payload.end());
  return true;
}

}  // namespace

bool caption_button_block(Bytes& out, std::string& error) {
  using B = CaptionButton;
  using S = ButtonState;
  // Entry sizes are those of the skin the kit ships, so the block matches it byte count for
  // byte count; each picture grows to its size by padding.
  const Item items[] = {
      {{0xBF, 0xD8, 0xD6, 0xC6, 0xB0, 0xB4, 0xC5, 0xA5, 0xCB, 0xF5, 0xD0, 0xA1},  // "控制按钮缩小"
       -3,
       {{B::minimise, S::normal, 3268}, {B::minimise, S::hover, 3361}, {B::minimise, S::pressed, 3359},
        {B::minimise, S::normal, 0}}},
      {{0xBF, 0xD8, 0xD6, 0xC6, 0xB0, 0xB4, 0xC5, 0xA5, 0xD7, 0xEE, 0xB4, 0xF3, 0xBB, 0xAF},  // "控制按钮最大化"
       -2,
       {{B::maximise, S::normal, 3483}, {B::maximise, S::hover, 3538}, {B::maximise, S::pressed, 3544},
        {B::maximise, S::normal, kMaterialTrailerSize},  // disabled: a trailer without a picture
        {B::restore, S::normal, 3543}, {B::restore, S::hover, 3597}, {B::restore, S::pressed, 3606},
        {B::restore, S::normal, 0}}},
      {{0xBF, 0xD8, 0xD6, 0xC6, 0xB0, 0xB4, 0xC5, 0xA5, 0xB9, 0xD8, 0xB1, 0xD5},  // "控制按钮关闭"
       -1,
       {{B::close, S::normal, 3632}, {B::close, S::hover, 3615}, {B::close, S::pressed, 3662},
        {B::close, S::normal, 0}}},
  };
  out.clear();
  for (const Item& item : items) {
    Bytes bytes;
    if (!item_bytes(item, bytes, error)) return false;
    out.insert(out.end(), bytes.begin(), bytes.end());
  }
  if (out.size() != kCaptionButtonsSize) {
    error = "caption-button block of " + std::to_string(out.size()) + " bytes";
    return false;
  }
  return true;
}

}  // namespace frame_pictures
