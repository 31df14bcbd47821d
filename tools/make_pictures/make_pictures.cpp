// make_pictures OUTDIR: draws the program's icon, the kit's default button and edit-box
// pictures, and the frame's files (background, caption buttons, picture 100). Only + - * / and sqrt touch the numbers, so the bytes come out the same on
// every run and every x86-64 host.
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "frame_pictures.h"
#include "ico_file.h"

namespace {

struct Colour {
  std::uint32_t rgb;
  double alpha;  // 0..1
};

struct Gradient {  // top row to bottom row
  Colour top, bottom;
};

struct Point {
  double x, y;
};

// Premultiplied floating-point pixels; painting is source-over.
class Canvas {
 public:
  Canvas(int width, int height) : w_(width), h_(height), px_(static_cast<std::size_t>(width) * height * 4, 0.0) {}

  // Covers each pixel by the share of an 8x8 grid of sample points inside `shape`;
  // `paint` gives the colour of row y.
  template <class Shape, class Paint>
  void fill(const Shape& shape, const Paint& paint) {
    constexpr int n = 8;
    for (int y = 0; y < h_; ++y) {
      for (int x = 0; x < w_; ++x) {
        int hits = 0;
        for (int sy = 0; sy < n; ++sy) {
          for (int sx = 0; sx < n; ++sx) {
            if (shape(x + (sx + 0.5) / n, y + (sy + 0.5) / n)) ++hits;
          }
        }
        if (hits == 0) continue;
        const Colour c = paint(y);
        const double a = c.alpha * hits / (n * n);
        double* p = &px_[(static_cast<std::size_t>(y) * w_ + x) * 4];
        const double src[3] = {((c.rgb >> 16) & 0xFF) / 255.0, ((c.rgb >> 8) & 0xFF) / 255.0, (c.rgb & 0xFF) / 255.0};
        for (int i = 0; i < 3; ++i) p[i] = src[i] * a + p[i] * (1 - a);
        p[3] = a + p[3] * (1 - a);
      }
    }
  }

  // Straight-alpha RGBA bytes, as PNG and the .ico colour plane want them.
  std::vector<std::uint8_t> rgba() const {
    std::vector<std::uint8_t> out(px_.size());
    auto byte = [](double v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0, 1.0) * 255.0 + 0.5); };
    for (std::size_t i = 0; i < px_.size(); i += 4) {
      const double a = px_[i + 3];
      if (byte(a) == 0) continue;  // fully clear pixels stay all zero
      for (int c = 0; c < 3; ++c) out[i + c] = byte(px_[i + c] / a);
      out[i + 3] = byte(a);
    }
    return out;
  }

 private:
  int w_, h_;
  std::vector<double> px_;
};

double mix(double a, double b, double t) { return a + (b - a) * t; }

// Colour of row y in a gradient running from row y0 to row y1.
Colour at_row(const Gradient& g, int y, int y0, int y1) {
  const double t = y1 > y0 ? std::clamp(static_cast<double>(y - y0) / (y1 - y0), 0.0, 1.0) : 0.0;
  std::uint32_t rgb = 0;
  for (int shift = 16; shift >= 0; shift -= 8) {
    const double v = mix((g.top.rgb >> shift) & 0xFF, (g.bottom.rgb >> shift) & 0xFF, t);
    rgb |= static_cast<std::uint32_t>(v + 0.5) << shift;
  }
  return {rgb, mix(g.top.alpha, g.bottom.alpha, t)};
}

bool in_rounded_rect(double x, double y, double x0, double y0, double x1, double y1, double r) {
  if (x < x0 || x > x1 || y < y0 || y > y1) return false;
  const double dx = std::max({x0 + r - x, x - (x1 - r), 0.0});
  const double dy = std::max({y0 + r - y, y - (y1 - r), 0.0});
  return dx * dx + dy * dy <= r * r;
}

// A skin picture is a set of nested rounded rectangles, each inset one pixel further, with
// corners about one centre. Each band fills from its own edge to the next band's edge, so
// a translucent face never shows the border underneath.
struct Band {
  int inset;
  Gradient paint;
};

std::vector<std::uint8_t> nested_bands(int w, int h, double outer_radius, std::initializer_list<Band> bands) {
  Canvas c(w, h);
  const int first = bands.begin()->inset;
  auto rect = [&](int inset) {
    const double r = std::max(outer_radius - (inset - first), 0.0);
    return [=](double x, double y) { return in_rounded_rect(x, y, inset, inset, w - inset, h - inset, r); };
  };
  for (auto b = bands.begin(); b != bands.end(); ++b) {
    const auto outer = rect(b->inset);
    const auto inner = rect(b + 1 == bands.end() ? w : (b + 1)->inset);  // an inset of w is empty
    c.fill([&](double x, double y) { return outer(x, y) && !inner(x, y); },
           [&](int y) { return at_row(b->paint, y, b->inset, h - 1 - b->inset); });
  }
  return c.rgba();
}

Gradient flat(std::uint32_t rgb, double alpha = 1.0) { return {{rgb, alpha}, {rgb, alpha}}; }

// Button skin 101: 64x32, corners rounded by 3, a 1-pixel border round the face.
std::vector<std::uint8_t> button(Gradient border, Gradient face) {
  return nested_bands(64, 32, 3, {{0, border}, {1, face}});
}

// Edit-box skin 103: 202x30 with a 2-pixel margin that only the glow may use.
constexpr double kEditFill = 179 / 255.0;

std::vector<std::uint8_t> edit_idle() {
  return nested_bands(202, 30, 2,
                      {{2, {{0x457998, 1}, {0x79A0B8, 1}}}, {3, flat(0xFFFFFF)}, {4, flat(0xFFFFFF, kEditFill)}});
}

std::vector<std::uint8_t> edit_hot() {
  return nested_bands(202, 30, 3,
                      {{1, flat(0x3AA9FF, 0.6)}, {2, flat(0x3688B9)}, {3, flat(0xFFFFFF)}, {4, flat(0xFFFFFF, kEditFill)}});
}

double segment_distance(Point p, Point a, Point b) {
  const double vx = b.x - a.x, vy = b.y - a.y;
  const double t = std::clamp(((p.x - a.x) * vx + (p.y - a.y) * vy) / (vx * vx + vy * vy), 0.0, 1.0);
  const double dx = p.x - (a.x + vx * t), dy = p.y - (a.y + vy * t);
  return std::sqrt(dx * dx + dy * dy);
}

bool in_polygon(Point p, const std::vector<Point>& poly) {
  bool inside = false;
  for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const Point a = poly[i], b = poly[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y)) inside = !inside;
  }
  return inside;
}

double polygon_edge_distance(Point p, const std::vector<Point>& poly) {
  double d = 1e9;
  for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) d = std::min(d, segment_distance(p, poly[j], poly[i]));
  return d;
}

// Icon: a mouse pointer on a light tile, its tip sending out two click ripples.
// LoadImage may shrink the picture with StretchDIBits in the default BLACKONWHITE mode
// (Wine does), which ANDs the merged pixels: transparent and light ones vanish, dark ones
// win. So everything sits on an opaque tile and what must survive at 16x16 is dark.
std::vector<std::uint8_t> icon() {
  Canvas c(64, 64);
  auto tile = [](double inset, double r) {
    return [=](double x, double y) { return in_rounded_rect(x, y, inset, inset, 64 - inset, 64 - inset, r); };
  };
  c.fill(tile(4, 11), [](int) { return Colour{0x1F5A96, 1}; });
  c.fill(tile(6, 9), [](int) { return Colour{0xFFFFFF, 1}; });

  const Point tip{30, 24};
  constexpr double scale = 1.7;
  std::vector<Point> arrow;
  for (Point p : {Point{0, 0}, Point{0, 16}, Point{4, 12}, Point{7, 19}, Point{9.5, 18}, Point{6.5, 11}, Point{11, 11}}) {
    arrow.push_back({tip.x + p.x * scale, tip.y + p.y * scale});
  }
  // Ripples: half rings on the side away from the pointer's body.
  auto ripple = [&](double r0, double r1) {
    return [=](double x, double y) {
      const double dx = x - tip.x, dy = y - tip.y;
      const double d2 = dx * dx + dy * dy;
      return dx + dy < -2 && d2 >= r0 * r0 && d2 <= r1 * r1;
    };
  };
  c.fill(ripple(6, 9), [](int) { return Colour{0x1E78D0, 1}; });
  c.fill(ripple(13.5, 16), [](int) { return Colour{0x3A9AF0, 1}; });
  constexpr double outline = 1.3;
  c.fill([&](double x, double y) { return in_polygon({x, y}, arrow) || polygon_edge_distance({x, y}, arrow) < outline; },
         [](int) { return Colour{0x14202C, 1}; });
  c.fill([&](double x, double y) { return in_polygon({x, y}, arrow) && polygon_edge_distance({x, y}, arrow) > outline; },
         [](int) { return Colour{0xFFFFFF, 1}; });
  return c.rgba();
}

bool write_png(const std::filesystem::path& file, int w, int h, const std::vector<std::uint8_t>& rgba) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(w);
  image.height = static_cast<png_uint_32>(h);
  image.format = PNG_FORMAT_RGBA;
  if (png_image_write_to_file(&image, file.string().c_str(), 0, rgba.data(), 0, nullptr) == 0) {
    std::fprintf(stderr, "make_pictures: %s: %s\n", file.string().c_str(), image.message);
    return false;
  }
  return true;
}

bool write_file(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
  std::FILE* f = std::fopen(file.string().c_str(), "wb");
  if (!f) {
    std::perror(file.string().c_str());
    return false;
  }
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_pictures OUTDIR\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    std::fprintf(stderr, "make_pictures: %s: %s\n", argv[1], ec.message().c_str());
    return 1;
  }
  bool ok = write_file(dir / "icon.ico", encode_ico(64, 64, icon()));
  ok = write_png(dir / "skin101_normal.png", 64, 32, button(flat(0x808080), {{0xFFFFFF, 0.94}, {0xFFFFFF, 0.5}})) && ok;
  ok = write_png(dir / "skin101_hover.png", 64, 32,
                 button({{0x6B8DBC, 1}, {0x3A67A6, 1}}, {{0xFAFCFD, 0.95}, {0xC4E4F2, 0.95}})) && ok;
  ok = write_png(dir / "skin101_pressed.png", 64, 32, button(flat(0xAAAAAA), flat(0xFFFFFF, 0.8))) && ok;
  ok = write_png(dir / "skin103_a.png", 202, 30, edit_idle()) && ok;
  ok = write_png(dir / "skin103_b.png", 202, 30, edit_hot()) && ok;
  std::vector<frame_pictures::NamedFile> frame;
  std::string error;
  if (!frame_pictures::frame_files(frame, error)) {
    std::fprintf(stderr, "make_pictures: %s\n", error.c_str());
    return 1;
  }
  for (const frame_pictures::NamedFile& f : frame) ok = write_file(dir / f.name, f.bytes) && ok;
  return ok ? 0 : 1;
}
