// The frame's background: a photograph taken looking up from a meadow, painted. Daisies on
// thin stems rise from the bottom toward the upper middle against a deep blue sky that
// lightens toward the lower left, with a large cloud at the top right, wisps at the top
// middle, a low cloud at the lower left, and small blossoms along the bottom edge.
#include <algorithm>
#include <cmath>
#include <vector>

#include "frame_pictures.h"

namespace frame_pictures {

namespace {

struct Rgb {
  double r, g, b;  // 0..255
};

Rgb mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

double smoothstep(double e0, double e1, double x) {
  const double t = clamp01((x - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}

std::uint32_t hash(std::int32_t x, std::int32_t y, std::uint32_t seed) {
  std::uint32_t h = seed * 0x9E3779B9u ^ static_cast<std::uint32_t>(x) * 0x85EBCA6Bu ^
                    static_cast<std::uint32_t>(y) * 0xC2B2AE35u;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  return h;
}

double unit_hash(std::int32_t x, std::int32_t y, std::uint32_t seed) { return hash(x, y, seed) / 4294967296.0; }

// Smooth noise in 0..1 with features about one unit apart.
double value_noise(double x, double y, std::uint32_t seed) {
  const double fx = std::floor(x), fy = std::floor(y);
  const auto ix = static_cast<std::int32_t>(fx), iy = static_cast<std::int32_t>(fy);
  const double tx = smoothstep(0, 1, x - fx), ty = smoothstep(0, 1, y - fy);
  const double top = unit_hash(ix, iy, seed) + (unit_hash(ix + 1, iy, seed) - unit_hash(ix, iy, seed)) * tx;
  const double low = unit_hash(ix, iy + 1, seed) + (unit_hash(ix + 1, iy + 1, seed) - unit_hash(ix, iy + 1, seed)) * tx;
  return top + (low - top) * ty;
}

double fbm(double x, double y, std::uint32_t seed) {
  double sum = 0, amplitude = 0.5, norm = 0;
  for (int octave = 0; octave < 4; ++octave) {
    sum += amplitude * value_noise(x, y, seed + octave);
    norm += amplitude;
    x *= 2.03;
    y *= 2.03;
    amplitude *= 0.5;
  }
  return sum / norm;
}

// 1 at the centre of a round blob, falling smoothly to 0 at its rim.
double bump(double dx, double dy, double rx, double ry) {
  const double d = (dx * dx) / (rx * rx) + (dy * dy) / (ry * ry);
  return d >= 1 ? 0 : (1 - d) * (1 - d);
}

struct Point {
  double x, y;
};

// A complex number on the unit circle, for turning shapes without trigonometry.
Point unit(double x, double y) {
  const double n = std::sqrt(x * x + y * y);
  return {x / n, y / n};
}

Point times(Point a, Point b) { return {a.x * b.x - a.y * b.y, a.x * b.y + a.y * b.x}; }

// Re(z^n) for |z| = 1: cos(n * angle of z).
double cos_n(Point z, int n) {
  Point p{1, 0};
  for (int i = 0; i < n; ++i) p = times(p, z);
  return p.x;
}

double segment_distance(Point p, Point a, Point b, double& t) {
  const double vx = b.x - a.x, vy = b.y - a.y;
  t = clamp01(((p.x - a.x) * vx + (p.y - a.y) * vy) / (vx * vx + vy * vy));
  const double dx = p.x - (a.x + vx * t), dy = p.y - (a.y + vy * t);
  return std::sqrt(dx * dx + dy * dy);
}

// A sample painter: the colour of the scene at one point, background layer first.
class Meadow {
 public:
  Meadow() {
    // Daisies, far (small) first so that near ones overlap them. Stems start below the
    // picture and lean toward the upper middle, as seen from the ground.
    const Daisy daisies[] = {
        {{104, 33}, 10.0, 0.80, {1, 0.10}, 13, {98, 160}, 1},
        {{124, 55}, 8.5, 0.70, {1, -0.20}, 12, {130, 160}, 2},
        {{86, 60}, 9.0, 0.75, {1, 0.25}, 12, {78, 160}, 3},
        {{148, 40}, 11.5, 0.72, {1, -0.35}, 14, {168, 160}, 4},
        {{63, 42}, 12.5, 0.78, {1, 0.30}, 14, {40, 160}, 5},
        {{44, 86}, 14.0, 0.62, {1, 0.45}, 15, {14, 160}, 6},
        {{168, 84}, 16.0, 0.66, {1, -0.40}, 15, {205, 160}, 7},
        {{112, 92}, 17.0, 0.58, {1, 0.05}, 16, {115, 160}, 8},
    };
    for (const Daisy& d : daisies) {
      add(d);
    }
    // Blossoms along the bottom edge, most at the two corners.
    const Rgb colours[] = {{214, 38, 52}, {240, 122, 168}, {246, 138, 36}, {250, 212, 52}};
    std::uint32_t n = 0;
    auto scatter = [&](double x0, double x1, int count) {
      for (int i = 0; i < count; ++i, ++n) {
        const double x = x0 + (x1 - x0) * unit_hash(static_cast<std::int32_t>(n), 1, 77);
        const double y = 150 - 13 * unit_hash(static_cast<std::int32_t>(n), 2, 77) *
                                   (0.4 + 0.6 * std::max(std::abs(x - 110) / 110, 0.0));
        const double r = 2.6 + 2.4 * unit_hash(static_cast<std::int32_t>(n), 3, 77);
        const Rgb c = colours[hash(static_cast<std::int32_t>(n), 4, 77) % 4];
        blossoms_.push_back({{x, y}, r, c, unit(1, unit_hash(static_cast<std::int32_t>(n), 5, 77) * 2 - 1)});
      }
    };
    scatter(-4, 48, 16);
    scatter(172, 224, 16);
    scatter(48, 172, 7);
    // Blades of grass at the corners, in front of the stems' feet.
    for (int i = 0; i < 34; ++i) {
      const bool left = i % 2 == 0;
      const double u = unit_hash(i, 6, 91);
      const double base = left ? -6 + 60 * u * u : 226 - 60 * u * u;
      const double height = (10 + 20 * unit_hash(i, 7, 91)) * (1 - 0.6 * u);
      const double lean = (unit_hash(i, 8, 91) - 0.5) * 16 + (left ? 5 : -5);
      blades_.push_back({{base, 152}, {base + lean, 152 - height}, 1.2 + 1.6 * unit_hash(i, 9, 91)});
    }
  }

  Rgb at(double x, double y) const {
    Rgb c = clouds(x, y, sky(x, y));
    for (const Stem& s : stems_) c = stem(s, x, y, c);
    for (const Head& h : heads_) c = head(h, x, y, c);
    for (const Blade& b : blades_) c = blade(b, x, y, c);
    for (const Blossom& b : blossoms_) c = blossom(b, x, y, c);
    return c;
  }

 private:
  struct Daisy {
    Point centre;
    double radius;
    double squash;  // the head is seen slanted: its height over its width
    Point tilt;     // direction of the head's long axis, not normalised
    int petals;
    Point foot;
    std::uint32_t seed;
  };
  struct Head {
    Point centre;
    double radius, squash;
    Point axis;   // unit
    Point phase;  // unit: turns the petals
    int petals;
    std::uint32_t seed;
  };
  struct Stem {
    std::vector<Point> line;  // foot to head
    double width_foot, width_top;
  };
  struct Blade {
    Point foot, tip;
    double width;
  };
  struct Blossom {
    Point centre;
    double radius;
    Rgb colour;
    Point phase;
  };

  void add(const Daisy& d) {
    heads_.push_back({d.centre, d.radius, d.squash, unit(d.tilt.x, d.tilt.y),
                      unit(1 + d.seed % 3, static_cast<double>(d.seed % 5) - 2), d.petals, d.seed});
    // A gentle curve: the control point pulls the stem toward the picture's middle line.
    const Point a = d.foot, c = d.centre;
    const Point m{(a.x + c.x) / 2 + (110 - (a.x + c.x) / 2) * 0.18, (a.y + c.y) / 2};
    Stem s{{}, 1.7 + d.radius * 0.05, 0.8 + d.radius * 0.03};
    for (int i = 0; i <= 24; ++i) {
      const double t = i / 24.0;
      const double u = 1 - t;
      s.line.push_back({u * u * a.x + 2 * u * t * m.x + t * t * c.x, u * u * a.y + 2 * u * t * m.y + t * t * c.y});
    }
    stems_.push_back(std::move(s));
  }

  static Rgb sky(double x, double y) {
    const double u = x / kBackgroundWidth, v = y / kBackgroundHeight;
    // Deep toward the top right, hazy and light toward the lower left.
    const double light = clamp01(0.62 * v + 0.48 * (1 - u) - 0.12 + 0.08 * (fbm(x / 60, y / 60, 3) - 0.5));
    return mix({52, 99, 170}, {206, 220, 232}, light * light * (3 - 2 * light) * 0.55 + light * 0.45);
  }

  static Rgb clouds(double x, double y, Rgb c) {
    const double puff = fbm(x / 22, y / 22, 11);
    // The large cloud at the top right: heaped blobs, ragged at the rim.
    double big = bump(x - 188, y - 10, 40, 30) + bump(x - 160, y - 22, 26, 18) + bump(x - 212, y - 34, 26, 22) +
                 bump(x - 140, y - 4, 22, 14) + bump(x - 196, y - 46, 18, 12) + bump(x - 172, y + 2, 30, 16);
    big = smoothstep(0.22, 0.62, big * (0.65 + 0.7 * puff));
    // Shaded grey-blue underneath, bright where the sun catches the top.
    const Rgb big_colour = mix({252, 252, 253}, {184, 196, 216}, clamp01(smoothstep(8, 52, y) * 0.75 + (0.5 - puff) * 0.5));
    c = mix(c, big_colour, big);
    // Wisps at the top middle: thin streaks stretched sideways.
    const double streak = fbm(x / 34, y / 3.5, 23);
    const double wisp = (bump(x - 92, y - 12, 34, 6) + bump(x - 118, y - 21, 28, 5) + bump(x - 74, y - 24, 20, 4)) *
                        smoothstep(0.42, 0.72, streak);
    c = mix(c, {240, 244, 250}, clamp01(wisp) * 0.75);
    // The low cloud at the lower left, flat-bottomed.
    double low = bump(x - 22, y - 112, 32, 17) + bump(x - 54, y - 118, 24, 12) + bump(x - 2, y - 98, 20, 14) +
                 bump(x - 80, y - 123, 16, 8) + bump(x - 34, y - 128, 34, 8);
    low = smoothstep(0.2, 0.6, low * (0.6 + 0.8 * fbm(x / 16, y / 16, 31)));
    c = mix(c, mix({250, 250, 252}, {200, 208, 222}, smoothstep(100, 130, y)), low);
    return c;
  }

  static Rgb stem(const Stem& s, double x, double y, Rgb c) {
    double best = 1e9, along = 0;
    for (std::size_t i = 1; i < s.line.size(); ++i) {
      double t;
      const double d = segment_distance({x, y}, s.line[i - 1], s.line[i], t);
      if (d < best) {
        best = d;
        along = (i - 1 + t) / (s.line.size() - 1);
      }
    }
    const double half = (s.width_foot + (s.width_top - s.width_foot) * along) / 2;
    if (best > half) return c;
    // Lit from behind: lighter along the middle, darker at the edges and the foot.
    const Rgb edge = mix({38, 86, 30}, {66, 120, 44}, along);
    const Rgb middle = mix({86, 140, 50}, {132, 178, 74}, along);
    return mix(middle, edge, best / half);
  }

  static Rgb head(const Head& h, double x, double y, Rgb c) {
    const double dx = x - h.centre.x, dy = y - h.centre.y;
    if (std::abs(dx) > h.radius + 1 || std::abs(dy) > h.radius + 1) return c;
    // Into the head's own frame, where it is round.
    const double p = dx * h.axis.x + dy * h.axis.y;
    const double q = (-dx * h.axis.y + dy * h.axis.x) / h.squash;
    const double r = std::sqrt(p * p + q * q);
    if (r > h.radius) return c;
    const double rel = r / h.radius;
    const double disc = 0.30;
    if (rel < disc) {
      // The yellow centre: florets as fine grain, deeper at the rim, a highlight above.
      const double grain = value_noise(x * 1.3, y * 1.3, h.seed + 50);
      Rgb yellow = mix({252, 214, 48}, {212, 138, 14}, smoothstep(0.35, 1.0, rel / disc) * 0.8 + grain * 0.25);
      yellow = mix(yellow, {255, 238, 130}, clamp01(0.5 - (q + h.radius * 0.1) / (h.radius * disc)) * 0.35);
      return yellow;
    }
    const Point z = times(unit(p + 1e-9, q), h.phase);
    const double along_petal = (cos_n(z, h.petals) + 1) / 2;  // 1 on a petal's axis
    // Petals of slightly uneven length, narrowing toward rounded tips.
    const double length = 0.86 + 0.1 * (cos_n(z, 3) * 0.6 + cos_n(times(z, h.phase), 5) * 0.4);
    const double t = (rel - disc) / (length - disc);
    if (t > 1) return c;
    const double need = -0.8 + 1.05 * t * t * t;
    if (along_petal * 2 - 1 < need) return c;
    const double body = smoothstep(need, need + 1.0, along_petal * 2 - 1);
    // White in the light, cool grey in the folds and at the root, a faint vein.
    Rgb petal = mix({196, 204, 220}, {253, 253, 250}, body * 0.85 + 0.15);
    petal = mix(petal, {226, 230, 206}, smoothstep(0.25, 0.0, t) * 0.5);
    petal = mix(petal, {214, 218, 230}, smoothstep(0.9, 1.0, along_petal) * 0.25 * (1 - t));
    return mix(c, petal, smoothstep(0, 0.08, along_petal * 2 - 1 - need) * 0.6 + 0.4);
  }

  static Rgb blade(const Blade& b, double x, double y, Rgb c) {
    if (y < b.tip.y - 1) return c;
    double t;
    const double d = segment_distance({x, y}, b.foot, b.tip, t);
    const double half = b.width * (1 - t) / 2 + 0.15;
    if (d > half) return c;
    return mix({34, 84, 32}, {96, 150, 58}, t * 0.8 + (1 - d / half) * 0.2);
  }

  static Rgb blossom(const Blossom& b, double x, double y, Rgb c) {
    const double dx = x - b.centre.x, dy = y - b.centre.y;
    if (std::abs(dx) > b.radius || std::abs(dy) > b.radius) return c;
    const double r = std::sqrt(dx * dx + dy * dy);
    if (r > b.radius) return c;
    const double rel = r / b.radius;
    if (rel < 0.28) return mix({250, 226, 90}, {190, 120, 20}, rel / 0.28);
    const Point z = times(unit(dx + 1e-9, dy), b.phase);
    const double lobe = (cos_n(z, 5) + 1) / 2;
    if (rel > 0.55 + 0.45 * std::sqrt(lobe)) return c;
    return mix(b.colour, mix(b.colour, {60, 20, 30}, 0.35), smoothstep(0.5, 1.0, rel) * (1 - lobe) * 0.8);
  }

  std::vector<Head> heads_;
  std::vector<Stem> stems_;
  std::vector<Blade> blades_;
  std::vector<Blossom> blossoms_;
};

// Averages n x n samples per pixel and adds a fine film grain.
template <class Scene>
Image render(const Scene& scene, int n, double grain) {
  Image image{kBackgroundWidth, kBackgroundHeight, 3, {}};
  image.pixels.reserve(static_cast<std::size_t>(image.width) * image.height * 3);
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      Rgb sum{0, 0, 0};
      for (int sy = 0; sy < n; ++sy) {
        for (int sx = 0; sx < n; ++sx) {
          const Rgb c = scene.at(x + (sx + 0.5) / n, y + (sy + 0.5) / n);
          sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b};
        }
      }
      const double noise = (unit_hash(x, y, 101) + unit_hash(x, y, 102) - 1) * grain;
      for (double v : {sum.r, sum.g, sum.b}) {
        image.pixels.push_back(static_cast<std::uint8_t>(std::clamp(v / (n * n) + noise, 0.0, 255.0) + 0.5));
      }
    }
  }
  return image;
}

class SoftSky {
 public:
  Rgb at(double x, double y) const {
    const double v = y / kBackgroundHeight;
    Rgb c = mix({104, 158, 216}, {206, 226, 244}, v * (2 - v));
    const double cloud = bump(x - 60, y - 40, 50, 16) + bump(x - 160, y - 82, 60, 18) + bump(x - 120, y - 122, 44, 12);
    return mix(c, {250, 251, 253}, smoothstep(0.1, 0.8, cloud * (0.7 + 0.6 * fbm(x / 26, y / 26, 61))) * 0.8);
  }
};

}  // namespace

Image paint_background() { return render(Meadow(), 4, 3.0); }

Image paint_picture_100() { return render(SoftSky(), 2, 1.0); }

}  // namespace frame_pictures
