// Scenarios of the frame the window wears instead of the system's: its look, the caption
// buttons and their pictures, dragging by the caption band, sizing by the edges, the
// picture's mean colour beyond the picture, the leave notification, the region, the caption
// band after changes of size that came another way than its buttons, and the small icon.

#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "driver_support.h"
#include "scenarios.h"

namespace driver {

namespace {

bool SameRect(const RECT& a, const RECT& b, int slack = 0) {
  return std::abs(a.left - b.left) <= slack && std::abs(a.top - b.top) <= slack &&
         std::abs(a.right - b.right) <= slack && std::abs(a.bottom - b.bottom) <= slack;
}

// The work area as the system reports the taskbar: the screen less the taskbar's band.
RECT ExpectedWorkArea() {
  RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  APPBARDATA bar{};
  bar.cbSize = sizeof bar;
  if (!SHAppBarMessage(ABM_GETTASKBARPOS, &bar)) return area;
  switch (bar.uEdge) {
    case ABE_LEFT: area.left = bar.rc.right; break;
    case ABE_TOP: area.top = bar.rc.bottom; break;
    case ABE_RIGHT: area.right = bar.rc.left; break;
    default: area.bottom = bar.rc.top; break;
  }
  return area;
}

// Drags with the left button from `from` by (dx, dy), in steps as a hand would.
void DragBy(POINT from, int dx, int dy) {
  MovePointer(from);
  SendMouse(MOUSEEVENTF_LEFTDOWN);
  PumpFor(100);
  for (int step = 1; step <= 5; ++step) MovePointer({from.x + dx * step / 5, from.y + dy * step / 5});
  PumpFor(100);
  SendMouse(MOUSEEVENTF_LEFTUP);
  PumpFor(kSettleMs);
}

double Channel(const ScreenPixels& shot, int x, int y, int w, int h, int channel) {
  double rgb[3];
  shot.Mean(x, y, w, h, rgb);
  return rgb[channel];
}

// The largest difference of one channel of any pixel in the area from the area's mean.
int Spread(const ScreenPixels& shot, int x, int y, int w, int h) {
  double mean[3];
  shot.Mean(x, y, w, h, mean);
  int spread = 0;
  for (int row = y; row < y + h; ++row)
    for (int col = x; col < x + w; ++col) {
      const uint32_t c = shot.At(col, row);
      const int channels[3] = {static_cast<int>((c >> 16) & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                               static_cast<int>(c & 0xFF)};
      for (int i = 0; i < 3; ++i)
        spread = std::max(spread, static_cast<int>(std::abs(channels[i] - mean[i])));
    }
  return spread;
}

// A white symbol pixel of a caption button stands out against the sky just beside it.
bool SymbolShows(const ScreenPixels& shot, int x, int y, int bx, int by) {
  return Luma(shot.At(x, y)) > Luma(shot.At(bx, by)) + 30;
}

// Clicks maximise; answers whether the window then fills the work area.
bool Maximise(HWND main, const RECT& work) {
  ClickAt(CaptionButtonPoint(main, kMaximiseX, 28));
  return PumpUntil([&] { return SameRect(WindowRectOf(main), work); }, kActTimeoutMs);
}

// The maximised window once it shows its new size. Composing the background at the new
// size takes a while under Wine: this waits for the caption buttons at their new place.
ScreenPixels CaptureMaximised(HWND main, const RECT& work) {
  const int strip = static_cast<int>(work.right - work.left) - kStripWidth;
  ScreenPixels shot;
  PumpUntil([&] {
    shot = CaptureWindow(main);
    return SymbolShows(shot, strip + kMinimiseX + 12, 13, strip + kMinimiseX + 12, 10);
  }, kPaintTimeoutMs);
  return shot;
}

bool NearColour(const double a[3], const double b[3], double slack) {
  for (int c = 0; c < 3; ++c)
    if (std::abs(a[c] - b[c]) > slack) return false;
  return true;
}

// The cursor the program shows, as the system keeps it for the foreground thread.
HCURSOR ShownCursor() {
  CURSORINFO info{};
  info.cbSize = sizeof info;
  return GetCursorInfo(&info) ? info.hCursor : nullptr;
}

// The cursor shown once the pointer rests at window pixel (x, y).
HCURSOR CursorAt(HWND main, int x, int y) {
  MovePointer(WindowPoint(main, x, y));
  Settle(main);
  return ShownCursor();
}

// A point on the screen well clear of the window: the far corner from it.
POINT OffWindow(HWND main) {
  const RECT rect = WindowRectOf(main);
  const int cx = GetSystemMetrics(SM_CXSCREEN), cy = GetSystemMetrics(SM_CYSCREEN);
  return {rect.left > cx / 2 ? 5 : cx - 5, rect.top > cy / 2 ? 5 : cy - 5};
}

// The window's region, as the system holds it: the rounded rectangle (0, 0) to
// (w + 1, h + 1) with 2 x 2 corner ellipses, for the window's size at the time. It keeps
// the whole window but at most its four corner pixels; Wine's region for these small
// ellipses cuts none of them, so the corners are told, not checked.
bool CheckRegion(Report& report, HWND main, const char* when) {
  const RECT rect = WindowRectOf(main);
  const int w = rect.right - rect.left, h = rect.bottom - rect.top;
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  HRGN expected = CreateRoundRectRgn(0, 0, w + 1, h + 1, 2, 2);
  const int kind = GetWindowRgn(main, region);
  // Compared by the pixels they hold: the same pixels may come as different bands.
  HRGN difference = CreateRectRgn(0, 0, 0, 0);
  const bool same =
      kind != ERROR && CombineRgn(difference, region, expected, RGN_XOR) == NULLREGION;
  DeleteObject(difference);
  RECT box{};
  GetRgnBox(region, &box);
  const POINT kept[] = {{1, 0},     {0, 1},     {w - 2, 0},     {w - 1, 1},    {0, h - 2},
                        {1, h - 1}, {w - 1, h - 2}, {w - 2, h - 1}, {w / 2, h / 2}};
  bool whole = box.left >= 0 && box.top >= 0 && box.right <= w && box.bottom <= h;
  for (const POINT& p : kept) whole = whole && PtInRegion(region, p.x, p.y);
  int cut = 0;
  for (const POINT& p : {POINT{0, 0}, POINT{w - 1, 0}, POINT{0, h - 1}, POINT{w - 1, h - 1}})
    cut += !PtInRegion(region, p.x, p.y);
  DeleteObject(expected);
  DeleteObject(region);
  report.Note(Format("%s: %d of the four corner pixels cut", when, cut));
  return report.Check(same && whole,
                      Format("%s (%dx%d): the window has the rounded region of its size (kind %d, "
                             "box %ldx%ld at (%ld,%ld)), which keeps all but the corner pixels",
                             when, w, h, kind, box.right - box.left, box.bottom - box.top, box.left,
                             box.top));
}

// The two outlines along the middle of each edge, clear of the corners and of the caption
// buttons: the outer one, black at alpha 160, darkens the outermost line; the inner one,
// white at alpha 160, lightens the next line in over the background. Were the outer one
// drawn a line further in, over the inner, that line would come out grey and the
// outermost would stay dark all the same (nothing is drawn there but the outline).
void CheckOutlines(Report& report, const ScreenPixels& shot) {
  struct Edge {
    const char* what;
    int x, y, w, h;  // the outermost line's stretch
    int dx, dy;      // one line further in
  };
  const int w = kWindowWidth, h = kWindowHeight;
  const Edge edges[] = {{"top", 10, 0, 65, 1, 0, 1},
                        {"bottom", 10, h - 1, w - 20, 1, 0, -1},
                        {"left", 0, 40, 1, h - 50, 1, 0},
                        {"right", w - 1, 40, 1, h - 50, -1, 0}};
  for (const Edge& e : edges) {
    const auto line = [&](int in) {
      return MeanLuma(shot, e.x + e.dx * in, e.y + e.dy * in, e.w, e.h);
    };
    const double outer = line(0), second = line(1), inside = line(3);
    // White at alpha 160 over the inside's luma; the same over the black outline would
    // give only 160 + 0.14 of it.
    const double white = inside + (255 - inside) * 160 / 255;
    report.Check(outer + 15 < inside,
                 Format("%s: the outermost line is darker than the inside: luma %.1f vs %.1f",
                        e.what, outer, inside));
    report.Check(second > inside + 20 && std::abs(second - white) < 12,
                 Format("%s: the next line in is white at alpha 160 over the inside: luma %.1f, "
                        "inside %.1f, expected %.1f",
                        e.what, second, inside, white));
  }
}

// The window's pixels once its paints have come to rest: two captures a moment apart that
// agree. A size change under Wine paints in more than one go.
ScreenPixels CaptureAtRest(HWND main) {
  ScreenPixels last = CaptureWindow(main);
  PumpUntil([&] {
    Settle(main);
    ScreenPixels now = CaptureWindow(main);
    const bool same = now.width == last.width && now.bgrx == last.bgrx;
    last = std::move(now);
    return same;
  }, kPaintTimeoutMs);
  return last;
}

// Where `strip`, a fresh paint's button strip (95 x 20), is drawn in the band of `shot`:
// the x where the steps of luma from pixel to pixel, across and down, differ least from
// the strip's own, so that the background seen through the buttons counts for little.
// Answers that least mean difference in `difference`.
int DrawnStripX(const ScreenPixels& shot, const ScreenPixels& strip, double* difference) {
  const auto steps = [](const ScreenPixels& p, int x, int y) {
    const int here = Luma(p.At(x, y));
    return std::pair{Luma(p.At(x + 1, y)) - here, Luma(p.At(x, y + 1)) - here};
  };
  const int w = strip.width - 1, h = strip.height - 1;
  int best = -1;
  double least = 1e9;
  for (int x = 0; x + strip.width <= shot.width; ++x) {
    double sum = 0;
    for (int y = 0; y < h && sum < least * w * h; ++y)
      for (int dx = 0; dx < w; ++dx) {
        const auto [across, down] = steps(shot, x + dx, y);
        const auto [wantAcross, wantDown] = steps(strip, dx, y);
        sum += std::abs(across - wantAcross) + std::abs(down - wantDown);
      }
    const double mean = sum / (w * h);
    if (mean < least) {
      least = mean;
      best = x;
    }
  }
  *difference = least;
  return best;
}

// The pixels of `shot` inside `place`, as a picture of their own.
ScreenPixels Cut(const ScreenPixels& shot, const UnitPlace& place) {
  ScreenPixels part;
  part.width = place.width;
  part.height = place.height;
  part.bgrx.resize(static_cast<size_t>(place.width) * place.height * 4);
  for (int y = 0; y < place.height; ++y)
    for (int x = 0; x < place.width; ++x) {
      const uint32_t c = shot.At(place.left + x, place.top + y);
      uint8_t* px = &part.bgrx[(static_cast<size_t>(y) * place.width + x) * 4];
      px[0] = static_cast<uint8_t>(c);
      px[1] = static_cast<uint8_t>(c >> 8);
      px[2] = static_cast<uint8_t>(c >> 16);
    }
  return part;
}

// Black pixels of the caption band: what no layer was drawn on. The outermost line, where
// the outer outline fades to nothing, and the icon's box, whose outline may be black, are
// left out.
int BlackInBand(const ScreenPixels& shot) {
  int black = 0;
  for (int y = 1; y < 30; ++y)
    for (int x = 1; x < shot.width - 1; ++x) {
      if (x >= 5 && x < 21 && y >= 5 && y < 21) continue;
      const uint32_t c = shot.At(x, y);
      black += ((c >> 16) & 0xFF) <= 8 && ((c >> 8) & 0xFF) <= 8 && (c & 0xFF) <= 8;
    }
  return black;
}

// Has the window rebuild its caption band whole and paint it: a change of the title (here to
// the same empty title) marks the whole band for rebuilding by itself, whatever a change
// of size before it did or failed to do.
void RebuildBand(HWND window) {
  DWORD_PTR ignored = 0;
  SendMessageTimeoutW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""), SMTO_NORMAL,
                      kActTimeoutMs, &ignored);
  WaitForPaint(window);
}

// A second copy of the program that shows the caption band freshly painted at a given size.
class FreshBand {
 public:
  bool Start(Report& report, const std::wstring& path) {
    window_ = StartProgram(report, program_, path);
    if (window_) ShowWindow(window_, SW_HIDE);
    return window_ != nullptr;
  }
  // The copy's window over `place`, its band repainted from scratch, captured, and hidden
  // again, so that the window under test shows once more as it was.
  ScreenPixels At(const RECT& place) {
    SetWindowPos(window_, HWND_TOPMOST, place.left, place.top, place.right - place.left,
                 place.bottom - place.top, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    PumpUntil([&] { return SameRect(WindowRectOf(window_), place); }, kActTimeoutMs);
    Settle(window_);
    RebuildBand(window_);
    const ScreenPixels shot = CaptureAtRest(window_);
    ShowWindow(window_, SW_HIDE);
    return shot;
  }
  bool Close(Report& report) { return CloseProgram(report, program_, window_, "the second copy"); }

 private:
  Program program_;
  HWND window_ = nullptr;
};

// After the window took the size `expected` by `how`: its caption band is the fresh paint
// of that size, its caption buttons stand at the new right end, nothing in it is black, and
// a fresh strip is found drawn at the right end. Answers the x where it is found drawn.
int CheckBandAfter(Report& report, HWND main, FreshBand& copy, const RECT& expected,
                   const char* how, const std::wstring& screenshot) {
  const bool sized = PumpUntil([&] { return SameRect(WindowRectOf(main), expected); }, kActTimeoutMs);
  report.Check(sized, Format("%s, the window is %s: %s", how, Describe(expected).c_str(),
                             Describe(WindowRectOf(main)).c_str()));
  MovePointer(WindowPoint(main, kFreeArea.left, kFreeArea.top));
  const ScreenPixels shot = CaptureAtRest(main);
  SaveScreenshot(WindowRectOf(main), screenshot);
  const ScreenPixels fresh = copy.At(WindowRectOf(main));
  const int w = shot.width;
  const UnitPlace band{0, 0, w, 30};
  const int differing = fresh.width == w ? DifferingPixels(shot, fresh, band) : -1;
  report.Check(differing == 0, Format("%s, the %dx30 band is a fresh paint's: %d pixels differ",
                                      how, w, differing));
  const int strip = w - kStripWidth;
  report.Check(SymbolShows(shot, strip + kMinimiseX + 12, 13, strip + kMinimiseX + 12, 10) &&
                   SymbolShows(shot, strip + kMaximiseX + 12, 7, strip + kMaximiseX + 12, 11),
               Format("%s, the minimise and maximise symbols show at the new right end (strip at x %d)",
                      how, strip));
  const int black = BlackInBand(shot);
  report.Check(black == 0, Format("%s, nothing in the band is black: %d black pixels", how, black));
  double difference = 0;
  const int drawn =
      DrawnStripX(shot, Cut(fresh, UnitPlace{strip, 0, kStripWidth, 20}), &difference);
  report.Check(drawn == strip, Format("%s, the buttons are drawn at x %d (mean difference of "
                                      "luma steps %.1f from a fresh strip), want %d",
                                      how, drawn, difference, strip));
  return drawn;
}

// One pixel of an icon as the system draws it: premultiplied colour and alpha, 0 to 1.
struct IconPixel {
  double rgb[3];
  double alpha;
};

constexpr int kIconSize = 16;

// The icon drawn by the system at 16 x 16 over `fill`.
ScreenPixels DrawnIcon(HICON icon, uint32_t fill) {
  return DrawnPixels(kIconSize, kIconSize, fill, [&](HDC dc) {
    return DrawIconEx(dc, 0, 0, icon, kIconSize, kIconSize, 0, nullptr, DI_NORMAL) != FALSE;
  });
}

// The program's icon DEFAULT_ICON from its file, made at 16 x 16 by the system as the
// program's own small icon is made; its colour and alpha read from the system's drawing
// of it over black and over white. Empty when it cannot be had.
std::vector<IconPixel> ResourceIcon(const std::wstring& program) {
  std::vector<IconPixel> icon;
  HMODULE file = LoadLibraryExW(program.c_str(), nullptr,
                                LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  if (!file) return icon;
  HICON handle = static_cast<HICON>(
      LoadImageW(file, L"DEFAULT_ICON", IMAGE_ICON, kIconSize, kIconSize, 0));
  if (handle) {
    const ScreenPixels black = DrawnIcon(handle, 0x000000);
    const ScreenPixels white = DrawnIcon(handle, 0xFFFFFF);
    if (!black.empty() && !white.empty()) {
      for (int i = 0; i < kIconSize * kIconSize; ++i) {
        const uint32_t overBlack = black.At(i % kIconSize, i / kIconSize);
        const uint32_t overWhite = white.At(i % kIconSize, i / kIconSize);
        IconPixel p{};
        double through = 0;  // how much of the white shows through
        for (int c = 0; c < 3; ++c) {
          const int shift = 16 - 8 * c;
          p.rgb[c] = (overBlack >> shift) & 0xFF;
          through += (static_cast<double>((overWhite >> shift) & 0xFF) - p.rgb[c]) / 255 / 3;
        }
        p.alpha = std::clamp(1 - through, 0.0, 1.0);
        icon.push_back(p);
      }
    }
    DestroyIcon(handle);
  }
  FreeLibrary(file);
  return icon;
}

// How far the icon's box in `shot` is from the icon drawn over the band's background;
// that background, hidden beneath the icon, is taken row by row from the band on either
// side of the box (x 3 and 22), shaded evenly between them.
struct IconMatch {
  double difference;   // mean over the pixels and channels, 0 to 255
  double correlation;  // of luma
};

// Enough for the kit's own scaling of the icon and the background's guess; an icon drawn
// upside down is many times further off.
constexpr double kIconSlack = 12;

IconMatch MatchIcon(const ScreenPixels& shot, const std::vector<IconPixel>& icon, bool flipped) {
  constexpr int left = 5, top = 5;
  double sum = 0;
  std::vector<double> seen, want;
  for (int y = 0; y < kIconSize; ++y) {
    double before[3], after[3];
    shot.Mean(left - 2, top + y, 1, 1, before);
    shot.Mean(left + kIconSize + 1, top + y, 1, 1, after);
    for (int x = 0; x < kIconSize; ++x) {
      const IconPixel& p = icon[static_cast<size_t>((flipped ? kIconSize - 1 - y : y) * kIconSize + x)];
      const uint32_t c = shot.At(left + x, top + y);
      const double t = (x + 2.0) / (kIconSize + 3.0);
      double expected[3];
      for (int ch = 0; ch < 3; ++ch) {
        const double background = before[ch] + (after[ch] - before[ch]) * t;
        expected[ch] = p.rgb[ch] + (1 - p.alpha) * background;
        sum += std::abs(static_cast<double>((c >> (16 - 8 * ch)) & 0xFF) - expected[ch]);
      }
      seen.push_back(Luma(c));
      want.push_back((expected[0] * 299 + expected[1] * 587 + expected[2] * 114) / 1000);
    }
  }
  const double n = static_cast<double>(seen.size());
  double ms = 0, mw = 0;
  for (size_t i = 0; i < seen.size(); ++i) {
    ms += seen[i] / n;
    mw += want[i] / n;
  }
  double sw = 0, ss = 0, ww = 0;
  for (size_t i = 0; i < seen.size(); ++i) {
    sw += (seen[i] - ms) * (want[i] - mw);
    ss += (seen[i] - ms) * (seen[i] - ms);
    ww += (want[i] - mw) * (want[i] - mw);
  }
  return IconMatch{sum / (n * 3), ss > 0 && ww > 0 ? sw / std::sqrt(ss * ww) : 0};
}

}  // namespace

// The window wears the frame: no system caption or border, a sky-blue caption band over
// the background picture, dark outermost pixels, a plain colour at the bottom, the small
// icon and the three caption buttons.
int TestFrameLook(const std::wstring& path, const std::wstring& screenshot) {
  Report report("frame-look");
  Program program;
  HWND main = StartProgram(report, program, path);
  if (!main) return report.Finish();

  RECT client{};
  GetClientRect(main, &client);
  POINT origin{0, 0};
  ClientToScreen(main, &origin);
  const RECT outer = WindowRectOf(main);
  report.Check(client.right == kWindowWidth && client.bottom == kWindowHeight &&
                   origin.x == outer.left && origin.y == outer.top,
               Format("the client area is the whole window: %ldx%ld at (%ld,%ld), window at (%ld,%ld)",
                      client.right, client.bottom, origin.x, origin.y, outer.left, outer.top));

  const ScreenPixels shot = CaptureWindow(main);
  if (!report.Check(!shot.empty(), "the window can be captured")) return report.Finish();
  const double red = Channel(shot, 30, 3, 40, 25, 0), blue = Channel(shot, 30, 3, 40, 25, 2);
  report.Check(blue > red + 30, Format("the caption band is sky blue: mean red %.0f, blue %.0f", red, blue));

  CheckOutlines(report, shot);

  const int spread = Spread(shot, 6, 151, kWindowWidth - 12, 2);
  report.Check(spread <= 8, Format("rows 151 and 152 are one plain colour (spread %d)", spread));

  // The icon's outline is darker than any of the sky around it.
  const DarkPixels icon = FindDark(shot, UnitPlace{5, 5, 16, 16});
  const DarkPixels beside = FindDark(shot, UnitPlace{26, 5, 40, 16});
  report.Check(icon.count >= 10 && icon.left >= 5 && icon.top >= 5 && icon.right <= 20 &&
                   icon.bottom <= 20 && beside.count == 0,
               Format("the icon stands in (5,5) 16x16: %d dark pixels there, %d beside it",
                      icon.count, beside.count));

  const int strip = kWindowWidth - kStripWidth;
  report.Check(SymbolShows(shot, strip + kMinimiseX + 12, 13, strip + kMinimiseX + 12, 10),
               "the minimise button's bar shows at the band's right end");
  report.Check(SymbolShows(shot, strip + kMaximiseX + 12, 7, strip + kMaximiseX + 12, 11),
               "the maximise button's window shows beside it");
  CheckScreenshot(report, main, screenshot);
  CloseProgram(report, program, main, "main window");
  return report.Finish();
}

// The caption buttons: hover pictures, a press taken off the button, minimise, maximise
// and restore, a double-click, no dragging while maximised, and close.
int TestFrameButtons(const std::wstring& path, const std::wstring& screenshot) {
  Report report("frame-buttons");
  Program program;
  HWND main = StartProgram(report, program, path);
  if (!main) return report.Finish();
  const RECT normal = WindowRectOf(main);
  const int strip = kWindowWidth - kStripWidth;
  const UnitPlace minimiseArea{strip + kMinimiseX, 2, 28, 18};
  const UnitPlace closeArea{strip + kCloseX, 2, 39, 18};

  MovePointer(WindowPoint(main, kFreeArea.left, kFreeArea.top));
  Settle(main);
  const ScreenPixels idle = CaptureWindow(main);
  MovePointer(CaptionButtonPoint(main, kMinimiseX, 28));
  Settle(main);
  const ScreenPixels hoverMinimise = CaptureWindow(main);
  report.Check(DifferingPixels(idle, hoverMinimise, minimiseArea) > 200 &&
                   Channel(hoverMinimise, minimiseArea.left, 4, 28, 14, 2) >
                       Channel(hoverMinimise, minimiseArea.left, 4, 28, 14, 0) + 60,
               "the pointer over minimise shows its blue hover picture");
  MovePointer(CaptionButtonPoint(main, kCloseX, 39));
  Settle(main);
  const ScreenPixels hoverClose = CaptureWindow(main);
  // Rows 3 to 6, above the symbol, where the face is least translucent.
  const double closeRed = Channel(hoverClose, closeArea.left + 1, 3, 37, 4, 0);
  const double closeBlue = Channel(hoverClose, closeArea.left + 1, 3, 37, 4, 2);
  report.Check(closeRed > closeBlue + 40,
               Format("the pointer over close shows its red hover picture: mean red %.0f, blue %.0f",
                      closeRed, closeBlue));
  SaveScreenshot(WindowRectOf(main), L"frame-hover-close.png");
  report.Check(DifferingPixels(idle, hoverClose, minimiseArea) == 0,
               "minimise shows its normal picture again");

  // A press on close that is released elsewhere closes nothing, and neither does a
  // release over close without a press of its own.
  SendMouse(MOUSEEVENTF_LEFTDOWN);
  PumpFor(150);
  MovePointer(WindowPoint(main, kFreeArea.left, kFreeArea.top));
  SendMouse(MOUSEEVENTF_LEFTUP);
  PumpFor(kSettleMs);
  MovePointer(CaptionButtonPoint(main, kCloseX, 39));
  SendMouse(MOUSEEVENTF_LEFTUP);
  PumpFor(kSettleMs);
  report.Check(IsWindow(main) && program.Running(),
               "press on close, move off, release: the window stays; a lone release neither");
  MovePointer(WindowPoint(main, kFreeArea.left, kFreeArea.top));
  Settle(main);
  report.Check(DifferingPixels(idle, CaptureWindow(main), closeArea) == 0,
               "close shows its normal picture again");

  ClickAt(CaptionButtonPoint(main, kMinimiseX, 28));
  report.Check(PumpUntil([main] { return IsIconic(main) != FALSE; }, kActTimeoutMs), "minimise minimises");
  ShowWindow(main, SW_RESTORE);
  PumpUntil([main] { return !IsIconic(main); }, kActTimeoutMs);
  Settle(main);

  const RECT work = ExpectedWorkArea();
  const ScreenPixels before = CaptureWindow(main);
  const bool maximised = Maximise(main, work);
  report.Check(maximised && IsZoomed(main), "maximise fills the work area " + Describe(work) +
                                                ": " + Describe(WindowRectOf(main)));
  const int wide = static_cast<int>(work.right - work.left), high = static_cast<int>(work.bottom - work.top);
  const int newStrip = wide - kStripWidth;
  const ScreenPixels big = CaptureMaximised(main, work);
  if (maximised) {
    SaveScreenshot(WindowRectOf(main), L"frame-maximised.png");
    bool same = true;
    for (int c = 0; c < 3; ++c)
      same = same && std::abs(Channel(big, 40, 40, 30, 30, c) - Channel(before, 40, 40, 30, 30, c)) < 12;
    report.Check(same, "the picture keeps its natural size in the top-left corner");
    report.Check(Spread(big, 300, 200, std::min(300, wide - 310), std::min(200, high - 210)) <= 8,
                 "beyond the picture the window is one plain colour");
    report.Check(SymbolShows(big, newStrip + kMinimiseX + 12, 13, newStrip + kMinimiseX + 12, 10),
                 "the caption buttons moved to the new right end");
    report.Check(!SymbolShows(big, newStrip + kMaximiseX + 9, 8, newStrip + kMaximiseX + 9, 4) &&
                     SymbolShows(big, newStrip + kMaximiseX + 12, 9, newStrip + kMaximiseX + 12, 13),
                 "maximise now shows the restore picture");

    const RECT held = WindowRectOf(main);
    DragBy(WindowPoint(main, 300, 15), 60, 40);
    report.Check(SameRect(WindowRectOf(main), held), "the band does not drag while maximised");
    DragBy(WindowPoint(main, 2, high / 2), 40, 0);
    report.Check(SameRect(WindowRectOf(main), held), "the edges do not size while maximised");

    ClickAt(CaptionButtonPoint(main, kMaximiseX, 28));
    report.Check(PumpUntil([&] { return SameRect(WindowRectOf(main), normal); }, kActTimeoutMs),
                 "a second click restores " + Describe(normal) + ": " + Describe(WindowRectOf(main)));
    Settle(main);
    const ScreenPixels back = CaptureWindow(main);
    report.Check(SymbolShows(back, strip + kMaximiseX + 9, 8, strip + kMaximiseX + 9, 4),
                 "and the maximise picture again");
  }

  // A double-click on maximise acts once. In the work area's top-right corner the button
  // keeps its place on the screen when the window maximises: the second press lands on it
  // again, at other window coordinates.
  const RECT corner{work.right - kWindowWidth, work.top, work.right, work.top + kWindowHeight};
  SetWindowPos(main, nullptr, corner.left, corner.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  PumpUntil([&] { return SameRect(WindowRectOf(main), corner); }, kActTimeoutMs);
  Settle(main);
  const POINT maximise = CaptionButtonPoint(main, kMaximiseX, 28);
  MovePointer(maximise);
  SendMouse(MOUSEEVENTF_LEFTDOWN);
  PumpFor(30);
  SendMouse(MOUSEEVENTF_LEFTUP);
  // The second press comes once the first click has maximised the window, within the
  // double-click time with room to spare.
  const DWORD released = GetTickCount();
  const bool grown = PumpUntil([&] { return SameRect(WindowRectOf(main), work); },
                               GetDoubleClickTime() - 150);
  const DWORD waited = GetTickCount() - released;
  const POINT again = CaptionButtonPoint(main, kMaximiseX, 28);
  SendMouse(MOUSEEVENTF_LEFTDOWN);
  PumpFor(30);
  SendMouse(MOUSEEVENTF_LEFTUP);
  report.Check(grown && again.x == maximise.x && again.y == maximise.y,
               Format("the first click maximised in %lu ms, maximise still at (%ld,%ld): (%ld,%ld)",
                      waited, maximise.x, maximise.y, again.x, again.y));
  PumpFor(1000);
  report.Check(IsZoomed(main) && SameRect(WindowRectOf(main), work),
               "a double-click on maximise maximises once: " + Describe(WindowRectOf(main)));
  CheckScreenshot(report, main, screenshot);
  ClickAt(maximise);
  report.Check(PumpUntil([&] { return SameRect(WindowRectOf(main), corner); }, kActTimeoutMs),
               "a click restores it to the corner: " + Describe(WindowRectOf(main)));
  Settle(main);

  ClickAt(CaptionButtonPoint(main, kCloseX, 39));
  DWORD code = 1;
  const bool exited = program.WaitExit(kExitTimeoutMs, &code);
  report.Check(exited && code == 0, exited ? Format("the close button ends it with exit code 0 (got %ld)",
                                                    static_cast<long>(code))
                                           : std::string("the close button ends it (still running)"));
  return report.Finish();
}

// A press in the caption band moves the window; a press below it, beside the units, not.
int TestFrameDrag(const std::wstring& path, const std::wstring&) {
  Report report("frame-drag");
  Program program;
  HWND main = StartProgram(report, program, path);
  if (!main) return report.Finish();
  const RECT start = WindowRectOf(main);
  DragBy(WindowPoint(main, 40, 15), 50, 30);
  RECT expected = start;
  OffsetRect(&expected, 50, 30);
  report.Check(SameRect(WindowRectOf(main), expected, 2),
               "the band drags: " + Describe(WindowRectOf(main)) + ", expected " + Describe(expected));
  const RECT moved = WindowRectOf(main);
  DragBy(WindowPoint(main, kFreeArea.left + 5, kFreeArea.top + 5), 50, 30);
  report.Check(SameRect(WindowRectOf(main), moved),
               "a press below the band does not: " + Describe(WindowRectOf(main)));
  CloseProgram(report, program, main, "main window");
  return report.Finish();
}

// Beyond the picture the frame shows the picture's mean colour: in the plain rows at the
// bottom of the normal window and in the far part of the maximised one. The picture file
// comes from CLICKER_FRAME_PICTURE.
int TestFrameMean(const std::wstring& path, const std::wstring& screenshot) {
  Report report("frame-mean");
  // The frame's picture is an opaque JPEG: no alpha to weigh.
  const ScreenPixels picture = FramePicture(0);
  if (!report.Check(!picture.empty(), "the frame's picture file can be decoded (CLICKER_FRAME_PICTURE)"))
    return report.Finish();
  double expected[3];
  picture.Mean(0, 0, picture.width, picture.height, expected);
  const std::string want = Format("%.1f,%.1f,%.1f", expected[0], expected[1], expected[2]);
  Program program;
  HWND main = StartProgram(report, program, path);
  if (!main) return report.Finish();

  // The first paint may come a while after the window shows.
  double plain[3];
  PumpUntil([&] {
    CaptureWindow(main).Mean(6, 151, kWindowWidth - 12, 2, plain);
    return NearColour(plain, expected, 3);
  }, kActTimeoutMs);
  report.Check(NearColour(plain, expected, 3),
               Format("rows 151 and 152 show the picture's mean %s: %.1f,%.1f,%.1f", want.c_str(),
                      plain[0], plain[1], plain[2]));

  const RECT work = ExpectedWorkArea();
  if (!report.Check(Maximise(main, work), "maximise fills the work area")) {
    CloseProgram(report, program, main, "main window");
    return report.Finish();
  }
  const int wide = static_cast<int>(work.right - work.left), high = static_cast<int>(work.bottom - work.top);
  const ScreenPixels big = CaptureMaximised(main, work);
  double distant[3];
  big.Mean(300, 200, std::min(300, wide - 310), std::min(200, high - 210), distant);
  report.Check(NearColour(distant, expected, 3),
               Format("the far part of the maximised window shows it too: %.1f,%.1f,%.1f",
                      distant[0], distant[1], distant[2]));
  CheckScreenshot(report, main, screenshot);
  CloseProgram(report, program, main, "main window");
  return report.Finish();
}

// The left and right edge bands show the left-right sizing cursor, and a press in the
// right band sizes the window. Nothing sizes while the window is maximised: the host test
// of the frame's hit rule holds that, since Wine's own size loop ignores a maximised
// window and a check here could not fail.
int TestFrameSizing(const std::wstring& path, const std::wstring& screenshot) {
  Report report("frame-sizing");
  Program program;
  HWND main = StartProgram(report, program, path);
  if (!main) return report.Finish();

  // Cursor handles belong to the process that loaded them: compare the program's own.
  const int middle = kWindowHeight / 2;
  const HCURSOR arrow = CursorAt(main, kFreeArea.left, kFreeArea.top);
  const HCURSOR left = CursorAt(main, 1, middle);
  const HCURSOR right = CursorAt(main, kWindowWidth - 2, middle);
  const HCURSOR top = CursorAt(main, 40, 1);
  const HCURSOR topLeft = CursorAt(main, 1, 1);
  const HCURSOR bottomLeft = CursorAt(main, 1, kWindowHeight - 2);
  // The left edge's cursor is the right edge's, and none of the other three sizing
  // cursors nor the arrow: the left-right one.
  report.Check(left != nullptr && left == right && left != arrow && left != top &&
                   left != topLeft && left != bottomLeft,
               Format("over the left edge the left-right sizing cursor: %p, right edge %p; top %p, "
                      "top-left %p, bottom-left %p, free area %p",
                      static_cast<void*>(left), static_cast<void*>(right), static_cast<void*>(top),
                      static_cast<void*>(topLeft), static_cast<void*>(bottomLeft),
                      static_cast<void*>(arrow)));

  const RECT before = WindowRectOf(main);
  DragBy(WindowPoint(main, kWindowWidth - 2, middle), 40, 0);
  RECT expected = before;
  expected.right += 40;
  report.Check(PumpUntil([&] { return SameRect(WindowRectOf(main), expected); }, kActTimeoutMs),
               "dragging the right edge by 40 widens the window by 40: " +
                   Describe(WindowRectOf(main)) + ", expected " + Describe(expected));
  CheckScreenshot(report, main, screenshot);
  CloseProgram(report, program, main, "main window");
  return report.Finish();
}

// A caption button's hover picture goes when the pointer jumps straight off the window,
// with no move over the window on the way: only the leave notification tells.
int TestFrameLeave(const std::wstring& path, const std::wstring& screenshot) {
  Report report("frame-leave");
  Program program;
  HWND main = StartProgram(report, program, path);
  if (!main) return report.Finish();
  const int strip = kWindowWidth - kStripWidth;
  const UnitPlace closeArea{strip + kCloseX, 2, 39, 18};
  MovePointer(WindowPoint(main, kFreeArea.left, kFreeArea.top));
  Settle(main);
  const ScreenPixels idle = CaptureWindow(main);

  MovePointer(CaptionButtonPoint(main, kCloseX, 39));
  Settle(main);
  const ScreenPixels hover = CaptureWindow(main);
  report.Check(DifferingPixels(idle, hover, closeArea) > 200,
               Format("over close its hover picture shows (%d pixels changed)",
                      DifferingPixels(idle, hover, closeArea)));

  // One move to the far corner of the screen, well clear of the window.
  const RECT rect = WindowRectOf(main);
  const POINT distant{rect.left > GetSystemMetrics(SM_CXSCREEN) / 2 ? 5 : GetSystemMetrics(SM_CXSCREEN) - 5,
                  rect.top > GetSystemMetrics(SM_CYSCREEN) / 2 ? 5 : GetSystemMetrics(SM_CYSCREEN) - 5};
  MovePointer(distant);
  int differing = -1;
  const bool back = PumpUntil(
      [&] {
        differing = DifferingPixels(idle, CaptureWindow(main), closeArea);
        return differing == 0;
      },
      kActTimeoutMs);
  report.Check(back, Format("with the pointer gone from the window, close shows its normal "
                            "picture again (%d pixels differ)", differing));
  CheckScreenshot(report, main, screenshot);
  CloseProgram(report, program, main, "main window");
  return report.Finish();
}

int TestFrameRegion(const std::wstring& path, const std::wstring& screenshot) {
  Report report("frame-region");
  Program program;
  HWND main = StartProgram(report, program, path);
  if (!main) return report.Finish();
  CheckRegion(report, main, "normal");
  CheckScreenshot(report, main, screenshot);
  const RECT work = ExpectedWorkArea();
  if (report.Check(Maximise(main, work),
                   "maximise fills the work area: " + Describe(WindowRectOf(main)))) {
    Settle(main);
    CheckRegion(report, main, "maximised");
  }
  CloseProgram(report, program, main, "main window");
  return report.Finish();
}

// Held down on minimise, the button shows its pressed picture: a darker face and the bar
// one pixel right and down. Released off the button
// it minimises nothing and shows its normal picture again. Maximise and close, pressed and
// released off the window, do nothing and show their normal pictures again.
int TestFramePressed(const std::wstring& path, const std::wstring& screenshot) {
  Report report("frame-pressed");
  Program program;
  HWND main = StartProgram(report, program, path);
  if (!main) return report.Finish();
  const int x = kWindowWidth - kStripWidth + kMinimiseX;
  const UnitPlace area{x, 2, 28, 18};
  const RECT normal = WindowRectOf(main);
  const POINT away = WindowPoint(main, kFreeArea.left, kFreeArea.top);
  MovePointer(away);
  Settle(main);
  const ScreenPixels idle = CaptureWindow(main);
  // The bar's first and last pixel: normally (10, 13) and (19, 14), pressed (11, 14) and
  // (20, 15), each seen against the face beside it.
  const auto normalBar = [x](const ScreenPixels& s) {
    return SymbolShows(s, x + 10, 13, x + 10, 11) && SymbolShows(s, x + 19, 14, x + 19, 16);
  };
  const auto pressedBar = [x](const ScreenPixels& s) {
    return SymbolShows(s, x + 11, 14, x + 11, 12) && SymbolShows(s, x + 20, 15, x + 20, 17);
  };
  const auto faceLuma = [x](const ScreenPixels& s) { return MeanLuma(s, x + 2, 3, 5, 4); };

  MovePointer(CaptionButtonPoint(main, kMinimiseX, 28));
  Settle(main);
  const ScreenPixels hover = CaptureWindow(main);
  SendMouse(MOUSEEVENTF_LEFTDOWN);
  Settle(main);
  const ScreenPixels pressed = CaptureWindow(main);
  SaveScreenshot(WindowRectOf(main), screenshot);
  report.Check(normalBar(hover) && !pressedBar(hover),
               "hovered, the bar stands from (10, 13) to (19, 14) of the button");
  report.Check(pressedBar(pressed) && !normalBar(pressed),
               "held down, the pressed picture's bar stands one pixel right and down");
  report.Check(faceLuma(pressed) + 5 < faceLuma(hover),
               Format("and its face is darker than the hover face (luma %.0f vs %.0f)",
                      faceLuma(pressed), faceLuma(hover)));

  MovePointer(away);
  SendMouse(MOUSEEVENTF_LEFTUP);
  Settle(main);
  report.Check(!IsIconic(main) && DifferingPixels(idle, CaptureWindow(main), area) == 0,
               "released off the button: nothing minimised, the normal picture again");

  // Released off the window altogether, where only the mouse capture brings the release
  // to the program: no action, and the normal picture again.
  struct Held {
    const char* what;
    int x, width;
  };
  for (const Held& held : {Held{"maximise", kMaximiseX, 28}, Held{"close", kCloseX, 39}}) {
    const UnitPlace button{kWindowWidth - kStripWidth + held.x, 2, held.width, 18};
    MovePointer(CaptionButtonPoint(main, held.x, held.width));
    Settle(main);
    SendMouse(MOUSEEVENTF_LEFTDOWN);
    Settle(main);
    const int down = DifferingPixels(idle, CaptureWindow(main), button);
    MovePointer(OffWindow(main));
    Settle(main);
    SendMouse(MOUSEEVENTF_LEFTUP);
    int differing = -1;
    PumpUntil([&] {
      differing = DifferingPixels(idle, CaptureWindow(main), button);
      return differing == 0;
    }, kActTimeoutMs);
    PumpFor(kSettleMs);  // time for an action, had the release made one
    report.Check(down > 50 && differing == 0,
                 Format("%s pressed (%d pixels changed), released off the window: the normal "
                        "picture again (%d pixels differ)",
                        held.what, down, differing));
    report.Check(program.Running() && IsWindow(main) && IsWindowVisible(main) && !IsIconic(main) &&
                     !IsZoomed(main) && SameRect(WindowRectOf(main), normal),
                 Format("and %s did nothing: the window stays as it was, %s",
                        held.what, Describe(WindowRectOf(main)).c_str()));
  }
  CloseProgram(report, program, main, "main window");
  return report.Finish();
}

// The frame unit's own window: tools that look the window up by class find one hidden
// "Static" with an empty text, 177 x 70 at the unit's stored place (120, 80) in the main
// window's client pixels; the other units' own windows are of the kit's class.
int TestFrameUnitWindow(const std::wstring& path, const std::wstring& screenshot) {
  Report report("frame-unit-window");
  Program program;
  HWND main = StartProgram(report, program, path);
  if (!main) return report.Finish();
  WaitForPaint(main);

  std::vector<HWND> statics;
  for (HWND w = FindWindowExW(main, nullptr, L"Static", nullptr); w != nullptr;
       w = FindWindowExW(main, w, L"Static", nullptr))
    statics.push_back(w);
  // Every own window of the nine units other than the window's own, and the classes they
  // have: one Static among them.
  int children = 0, staticChildren = 0;
  std::string classes;
  for (HWND w = GetWindow(main, GW_CHILD); w != nullptr; w = GetWindow(w, GW_HWNDNEXT)) {
    wchar_t name[64] = {};
    GetClassNameW(w, name, 64);
    ++children;
    staticChildren += std::wstring(name) == L"Static";
    classes += (classes.empty() ? "" : ", ") + Utf8(name);
  }
  report.Check(children == 9, Format("the main window has the nine units' own windows as its "
                                     "children: %d (%s)", children, classes.c_str()));
  if (!report.Check(statics.size() == 1 && staticChildren == 1,
                    Format("exactly one child is a Static: %d found by class, %d by name",
                           static_cast<int>(statics.size()), staticChildren))) {
    CloseProgram(report, program, main, "main window");
    return report.Finish();
  }
  const HWND unit = statics.front();
  wchar_t name[64] = {};
  GetClassNameW(unit, name, 64);
  report.Check(std::wstring(name) == L"Static", "its class name reads " + Utf8(name));
  report.Check(!IsWindowVisible(unit) && (GetWindowLongW(unit, GWL_STYLE) & WS_VISIBLE) == 0,
               "it is hidden");
  const std::wstring text = WindowText(unit);
  report.Check(text.empty(), "its text is empty: " + Quoted(text));
  RECT place = WindowRectOf(unit);
  MapWindowPoints(HWND_DESKTOP, main, reinterpret_cast<POINT*>(&place), 2);
  report.Check(SameRect(place, RECT{120, 80, 120 + 177, 80 + 70}),
               "it stands 177 x 70 at (120, 80) of the main window's client area: " +
                   Describe(place));

  // Used, the window shows nothing of it: still hidden, still at its place.
  ClickAt(UnitPoint(main, kEditBox));
  MovePointer(CaptionButtonPoint(main, kMinimiseX, 28));
  Settle(main);
  RECT after = WindowRectOf(unit);
  MapWindowPoints(HWND_DESKTOP, main, reinterpret_cast<POINT*>(&after), 2);
  report.Check(!IsWindowVisible(unit) && SameRect(after, place),
               "after a click and a hover it is still hidden and in place: " + Describe(after));
  CheckScreenshot(report, main, screenshot);
  CloseProgram(report, program, main, "main window");
  return report.Finish();
}

// The caption band after sizes that its caption buttons did not make: sized by the right
// edge, then maximised and restored by another program, as a tool or the system may do.
// Each time the band is a fresh paint of the new size, compared with a second copy of the
// program brought to that size, and the buttons are drawn where they act.
int TestFrameBandResize(const std::wstring& path, const std::wstring& screenshot) {
  Report report("frame-band-resize");
  FreshBand copy;
  if (!copy.Start(report, path)) return report.Finish();
  Program program;
  HWND main = StartProgram(report, program, path);
  if (!main) return report.Finish();

  // In two moves, each painted before the next, as a slow hand drags; far enough that the
  // buttons stand beyond the picture, where their symbols show against its plain colour.
  RECT sized = WindowRectOf(main);
  sized.right += 300;
  const POINT edge = WindowPoint(main, kWindowWidth - 2, kWindowHeight / 2);
  MovePointer(edge);
  SendMouse(MOUSEEVENTF_LEFTDOWN);
  PumpFor(100);
  for (int dx : {150, 300}) {
    MovePointer({edge.x + dx, edge.y});
    Settle(main);
  }
  SendMouse(MOUSEEVENTF_LEFTUP);
  CheckBandAfter(report, main, copy, sized, "sized by the right edge", L"frame-band-sized.png");

  // Each change starts from a band painted fresh at the size before it, so that each is
  // seen on its own, not through what an earlier one left behind.
  RebuildBand(main);
  ShowWindow(main, SW_MAXIMIZE);
  CheckBandAfter(report, main, copy, ExpectedWorkArea(), "maximised from outside",
                 L"frame-band-maximised.png");
  RebuildBand(main);
  ShowWindow(main, SW_RESTORE);
  const int drawn = CheckBandAfter(report, main, copy, sized, "restored from outside", screenshot);

  // The close button where the band shows it.
  ClickAt(WindowPoint(main, drawn + kCloseX + 39 / 2, 10));
  DWORD code = 1;
  const bool exited = program.WaitExit(kExitTimeoutMs, &code);
  report.Check(exited && code == 0,
               exited ? Format("a click on the drawn close button (x %d) ends it with exit code 0 "
                               "(got %ld)", drawn + kCloseX, static_cast<long>(code))
                      : Format("a click on the drawn close button (x %d) ends it (still running; "
                               "%s, %s)", drawn + kCloseX, IsZoomed(main) ? "maximised" : "not maximised",
                               Describe(WindowRectOf(main)).c_str()));
  copy.Close(report);
  return report.Finish();
}

// The small icon in the caption band shows the program's own icon the right way up: the
// 16 x 16 pixels at (5, 5) are compared with the icon resource from the program's file,
// drawn by the system over the band's background, once upright and once upside down.
int TestFrameIcon(const std::wstring& path, const std::wstring& screenshot) {
  Report report("frame-icon");
  const std::vector<IconPixel> icon = ResourceIcon(path);
  if (!report.Check(!icon.empty(), "the program's icon DEFAULT_ICON loads from its file at 16x16"))
    return report.Finish();
  Program program;
  HWND main = StartProgram(report, program, path);
  if (!main) return report.Finish();
  MovePointer(WindowPoint(main, kFreeArea.left, kFreeArea.top));
  const ScreenPixels shot = CaptureAtRest(main);
  const IconMatch upright = MatchIcon(shot, icon, false), flipped = MatchIcon(shot, icon, true);
  report.Note(Format("mean difference per channel: %.1f upright, %.1f upside down; luma "
                     "correlation %.3f upright, %.3f upside down",
                     upright.difference, flipped.difference, upright.correlation,
                     flipped.correlation));
  report.Check(upright.difference <= kIconSlack && upright.correlation >= 0.9,
               Format("the icon at (5,5) is the resource's picture upright: mean difference %.1f "
                      "(want at most %.0f), correlation %.3f",
                      upright.difference, kIconSlack, upright.correlation));
  report.Check(flipped.difference > 2 * upright.difference + kIconSlack,
               Format("and clearly not the picture upside down: mean difference %.1f against %.1f",
                      flipped.difference, upright.difference));
  CheckScreenshot(report, main, screenshot);
  CloseProgram(report, program, main, "main window");
  return report.Finish();
}

}  // namespace driver
