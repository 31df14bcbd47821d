// Scenarios of pictures the kit cannot take: a frame background whose file is small but
// states a size far beyond what the program decodes.

#include <windows.h>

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

}  // namespace driver
