// Screenshots for a person to look at after a run.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Copies what the screen shows inside `area` (screen coordinates) and writes it to
// `path` as an 8-bit RGB PNG. Returns false when the capture or the write failed;
// nothing is left behind then except possibly a truncated file.
bool SaveScreenshot(const RECT& area, const std::wstring& path);

// What the screen showed inside an area, for tests that compare pixels.
struct ScreenPixels {
  int width = 0, height = 0;
  std::vector<uint8_t> bgrx;  // top-down rows, 4 bytes a pixel
  bool empty() const { return bgrx.empty(); }
  // Colour at (x, y) relative to the area as 0xRRGGBB; 0 outside.
  uint32_t At(int x, int y) const;
  // Mean of each channel over a rectangle of the area (clipped to it).
  void Mean(int x, int y, int w, int h, double rgb[3]) const;
};

// Copies what the screen shows inside `area` (screen coordinates); empty on failure.
ScreenPixels CaptureScreen(const RECT& area);

// What `draw` makes of a width x height bitmap whose every pixel was `fill` (0xRRGGBB);
// empty when the bitmap cannot be made or `draw` answers false.
ScreenPixels DrawnPixels(int width, int height, uint32_t fill,
                         const std::function<bool(HDC)>& draw);
