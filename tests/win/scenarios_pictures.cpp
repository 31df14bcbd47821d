// Scenarios of pictures the kit cannot take: a frame background whose file is small but
// states a size far beyond what the program decodes; caption buttons whose pictures are
// each at the largest size it decodes.

#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdlib>

#include "driver_support.h"
#include "scenarios.h"

namespace driver {

namespace {

// The largest difference of the luma of any pixel in the area from the area's mean.
int LumaSpread(const ScreenPixels& shot, const UnitPlace& area) {
  const double mean = MeanLuma(shot, area.left, area.top, area.width, area.height);
  int spread = 0;
  for (int y = area.top; y < area.top + area.height; ++y)
    for (int x = area.left; x < area.left + area.width; ++x)
      spread = std::max(spread, static_cast<int>(std::abs(Luma(shot.At(x, y)) - mean)));
  return spread;
}

// Light pixels, as the caption buttons' translucent white symbols show over the cleared
// surface; the inner outline, fainter still, stays below.
int BrightPixels(const ScreenPixels& shot, const UnitPlace& area) {
  int count = 0;
  for (int y = area.top; y < area.top + area.height; ++y)
    for (int x = area.left; x < area.left + area.width; ++x) count += Luma(shot.At(x, y)) >= 128;
  return count;
}

struct WorkingSet {
  SIZE_T now = 0, peak = 0;  // bytes; 0 when they cannot be read
};

WorkingSet WorkingSetOf(const Program& program) {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  if (!GetProcessMemoryInfo(program.Handle(), &counters, sizeof counters)) return {};
  return {counters.WorkingSetSize, counters.PeakWorkingSetSize};
}

double Megabytes(SIZE_T bytes) { return static_cast<double>(bytes) / (1024 * 1024); }

// What the frame may keep of its caption buttons' pictures, all together: one picture at
// the largest size decoded, 4096 x 4096 at four bytes a pixel.
constexpr SIZE_T kButtonPicturesBound = SIZE_T{4096} * 4096 * 4;
// Besides them the process's working set grows by what the first maximised paint, the
// first decoding and, under the emulator, its translated code bring in.
constexpr SIZE_T kOtherGrowth = SIZE_T{64} << 20;

}  // namespace

// The program whose frame background states 16000 x 16000 pixels: the picture is refused
// without ending the program, and the frame is drawn as it is without one: the cleared
// surface, the two outlines and the caption band with its buttons.
int TestHugePicture(const std::wstring& path, const std::wstring& screenshot) {
  Report report("huge-picture");
  Program program;
  HWND main = StartProgram(report, program, path);
  if (!main) {
    DWORD code = 0;
    if (program.WaitExit(0, &code))
      report.Note(Format("the program ended with exit code 0x%08lX", static_cast<unsigned long>(code)));
    return report.Finish();
  }
  const RECT outer = WindowRectOf(main);
  report.Check(outer.right - outer.left == kWindowWidth && outer.bottom - outer.top == kWindowHeight,
               "the window keeps its size: " + Describe(outer));

  const ScreenPixels shot = CaptureWindow(main);
  if (!report.Check(!shot.empty(), "the window can be captured")) return report.Finish();

  // Without a picture the surface stays cleared: one plain dark colour below the band,
  // where the picture's sky and clouds would be.
  const double plain = MeanLuma(shot, kFreeArea.left, kFreeArea.top, kFreeArea.width, kFreeArea.height);
  const int plainSpread = LumaSpread(shot, kFreeArea);
  report.Check(plain < 40 && plainSpread <= 8,
               Format("no picture beneath the units: the free area is plain and dark "
                      "(luma %.0f, spread %d)", plain, plainSpread));

  // The outer outline is black, the inner one a translucent white just inside it.
  const double outerRow = MeanLuma(shot, 10, 0, kWindowWidth - 20, 1);
  const double innerRow = MeanLuma(shot, 10, 1, kWindowWidth - 20, 1);
  const double outerColumn = MeanLuma(shot, 0, 40, 1, 100);
  const double innerColumn = MeanLuma(shot, 1, 40, 1, 100);
  report.Check(outerRow < 40 && innerRow > outerRow + 60 && innerRow > plain + 60,
               Format("the outlines along the top: outer row luma %.0f, inner row %.0f", outerRow,
                      innerRow));
  report.Check(outerColumn < 40 && innerColumn > outerColumn + 60,
               Format("and down the left side: outer column luma %.0f, inner column %.0f",
                      outerColumn, innerColumn));

  // The caption buttons at the band's right end: each shows its white symbol on the
  // cleared surface.
  const int strip = kWindowWidth - kStripWidth;
  const struct {
    const char* name;
    UnitPlace cell;
  } buttons[] = {{"minimise", {strip + kMinimiseX, 2, 28, 18}},
                 {"maximise", {strip + kMaximiseX, 2, 28, 18}},
                 {"close", {strip + kCloseX, 2, 39, 18}}};
  for (const auto& button : buttons) {
    const int bright = BrightPixels(shot, button.cell);
    report.Check(bright >= 8, Format("the %s button shows its symbol: %d bright pixels", button.name,
                                     bright));
  }
  const UnitPlace bandFoot{10, 23, kWindowWidth - 20, 5};  // below the icon, title and strip
  report.Check(BrightPixels(shot, bandFoot) == 0 && BrightPixels(shot, kFreeArea) == 0,
               "and nothing bright at the band's foot or below the band");

  CheckScreenshot(report, main, screenshot);
  // A paint after the first must not try the picture again or end the program.
  InvalidateRect(main, nullptr, FALSE);
  report.Check(WaitForPaint(main) && program.Running(), "it paints again and runs on");
  CloseProgram(report, program, main, "main window");
  return report.Finish();
}

// The program whose caption buttons' hover, pressed and restore pictures each state
// 4096 x 4096 pixels in a small file, the most the program decodes; their normal pictures
// are the usual ones, so the strip keeps its place. Every one of them is shown in turn:
// the program draws each (black, scaled to its button) and runs on, looks as it did once
// the pointer is gone, and holds no more than the bound for them all, however many have
// been drawn: not every picture decoded, at the bound, kept.
int TestBoundButtonPictures(const std::wstring& path, const std::wstring& screenshot) {
  Report report("bound-button-pictures");
  Program program;
  HWND main = StartProgram(report, program, path);
  if (!main) return report.Finish();
  const RECT normal = WindowRectOf(main);
  const POINT away = WindowPoint(main, kFreeArea.left, kFreeArea.top);
  MovePointer(away);
  Settle(main);
  const ScreenPixels idle = CaptureWindow(main);
  const WorkingSet start = WorkingSetOf(program);
  if (!report.Check(start.now > 0, Format("the program's working set can be read: %.1f MB at the "
                                          "start", Megabytes(start.now))))
    return report.Finish();

  struct Button {
    const char* name;
    int x, width;
  };
  const Button buttons[] = {{"minimise", kMinimiseX, 28}, {"maximise", kMaximiseX, 28},
                            {"close", kCloseX, 39}};
  // The face of a button showing a black picture, clear of the cell's edges.
  const auto face = [main](const ScreenPixels& shot, const Button& b) {
    const int strip = static_cast<int>(WindowRectOf(main).right - WindowRectOf(main).left) - kStripWidth;
    return MeanLuma(shot, strip + b.x + 2, 3, b.width - 4, 15);
  };
  // Hovered, then held down and released off the window, where no button acts.
  const auto hoverAndPress = [&](const Button& b, const char* when) {
    MovePointer(CaptionButtonPoint(main, b.x, b.width));
    Settle(main);
    const double hover = face(CaptureWindow(main), b);
    SendMouse(MOUSEEVENTF_LEFTDOWN);
    Settle(main);
    const double pressed = face(CaptureWindow(main), b);
    MovePointer(away);
    SendMouse(MOUSEEVENTF_LEFTUP);
    Settle(main);
    report.Check(program.Running() && hover < 30 && pressed < 30,
                 Format("%s%s: hovered and pressed, it shows those pictures (black, luma %.0f and "
                        "%.0f), and the program runs on",
                        b.name, when, hover, pressed));
  };
  for (const Button& b : buttons) hoverAndPress(b, "");

  // Maximised, the maximise button shows the restore pictures, each at the bound too.
  const Button& maximise = buttons[1];
  ClickAt(CaptionButtonPoint(main, maximise.x, maximise.width));
  const bool maximised = PumpUntil([main] { return IsZoomed(main) != FALSE; }, kActTimeoutMs);
  MovePointer(away);
  Settle(main);
  report.Check(maximised && face(CaptureWindow(main), maximise) < 30,
               Format("maximised, %s shows its restore picture (black, luma %.0f)", maximise.name,
                      face(CaptureWindow(main), maximise)));
  if (maximised) {
    hoverAndPress(maximise, " while maximised");
    ClickAt(CaptionButtonPoint(main, maximise.x, maximise.width));
    report.Check(PumpUntil([&] {
                   const RECT now = WindowRectOf(main);
                   return !IsZoomed(main) && EqualRect(&normal, &now);
                 }, kActTimeoutMs),
                 "a second click restores " + Describe(normal) + ": " + Describe(WindowRectOf(main)));
  }
  MovePointer(away);
  Settle(main);

  // The band, its buttons and the outlines as at the start.
  const ScreenPixels after = CaptureWindow(main);
  const int w = kWindowWidth, h = kWindowHeight;
  const UnitPlace frame[] = {{0, 0, w, 30}, {0, 30, 3, h - 30}, {w - 3, 30, 3, h - 30}, {0, h - 3, w, 3}};
  int differing = 0;
  for (const UnitPlace& place : frame) differing += DifferingPixels(idle, after, place);
  report.Check(!after.empty() && differing == 0,
               Format("the band, its buttons and the outlines paint as at the start (%d pixels "
                      "differ)", differing));
  CheckScreenshot(report, main, screenshot);

  const WorkingSet end = WorkingSetOf(program);
  report.Note(Format("working set: %.1f MB at the start, %.1f MB after, %.1f MB at its peak",
                     Megabytes(start.now), Megabytes(end.now), Megabytes(end.peak)));
  const SIZE_T grown = end.now > start.now ? end.now - start.now : 0;
  report.Check(end.now > 0 && grown <= kButtonPicturesBound + kOtherGrowth,
               Format("it grew by %.1f MB, within the %.0f MB the pictures may keep and %.0f MB "
                      "besides",
                      Megabytes(grown), Megabytes(kButtonPicturesBound), Megabytes(kOtherGrowth)));
  CloseProgram(report, program, main, "main window");
  return report.Finish();
}

}  // namespace driver
