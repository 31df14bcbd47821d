// Scenarios of the frame the window wears instead of the system's: its look, the caption
// buttons and their pictures, dragging by the caption band, sizing by the edges, the
// picture's mean colour beyond the picture, the leave notification and the region.

#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdlib>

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

}  // namespace driver
