// Scenarios of the units' looks: the status label and its halo, the buttons' pictures,
// the edit box's pictures, caret and wrapping, the seams of the stretched skins, and the
// caret and pictures following the focus.

#include <windows.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "driver_support.h"
#include "scenarios.h"

namespace driver {

namespace {

constexpr UnitPlace kStatusLabel{40, 64, 96, 24};
// The edit box's text area: the box less 4 pixels on each side.
constexpr UnitPlace kEditText{kEditBox.left + 4, kEditBox.top + 4, kEditBox.width - 8,
                              kEditBox.height - 8};
// A delay long enough that no tick comes while a test looks at the window.
constexpr char kIdleDelay[] = "60000";

// The longest run of dark pixels down one column of `place`: a caret stands upright.
int LongestDarkColumn(const ScreenPixels& shot, const UnitPlace& place) {
  int longest = 0;
  for (int x = place.left; x < place.left + place.width; ++x) {
    int run = 0;
    for (int y = place.top; y < place.top + place.height; ++y) {
      run = Luma(shot.At(x, y)) < kDarkLuma ? run + 1 : 0;
      longest = std::max(longest, run);
    }
  }
  return longest;
}

bool CaretShownBy(HWND main) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  return GetGUIThreadInfo(GetWindowThreadProcessId(main, nullptr), &info) &&
         info.hwndCaret == main;
}

// The mean luma of `band` at `distance` pixels outside the text's bounds on one side,
// two pixels deep, along the text's whole extent on that side.
double BandOutside(const ScreenPixels& shot, const DarkPixels& text, int side, int distance) {
  const int width = text.right - text.left + 1, height = text.bottom - text.top + 1;
  switch (side) {
    case 0: return MeanLuma(shot, text.left, text.top - distance - 1, width, 2);
    case 1: return MeanLuma(shot, text.left, text.bottom + distance, width, 2);
    case 2: return MeanLuma(shot, text.left - distance - 1, text.top, 2, height);
    default: return MeanLuma(shot, text.right + distance, text.top, 2, height);
  }
}

// The sharpest step across rows (or columns) of `place`: how far one line's mean luma
// lies from the mean of its two neighbours. A line a skin leaves bare, or draws twice,
// stands out as a step; a smooth picture behind a smooth skin makes none.
double SharpestStep(const ScreenPixels& shot, const UnitPlace& place, bool rows, int* where) {
  std::vector<double> lines;
  const int count = rows ? place.height : place.width;
  for (int i = 0; i < count; ++i)
    lines.push_back(rows ? MeanLuma(shot, place.left, place.top + i, place.width, 1)
                         : MeanLuma(shot, place.left + i, place.top, 1, place.height));
  double sharpest = 0;
  for (size_t i = 1; i + 1 < lines.size(); ++i) {
    const double step = std::abs(lines[i] - (lines[i - 1] + lines[i + 1]) / 2);
    if (step > sharpest) {
      sharpest = step;
      *where = (rows ? place.top : place.left) + static_cast<int>(i);
    }
  }
  return sharpest;
}

// The border's top row: blue-grey in picture A, a stronger blue in picture B.
double EditBorderBlueness(const ScreenPixels& shot) {
  double rgb[3];
  shot.Mean(kEditBox.left + 8, kEditBox.top + 2, kEditBox.width - 16, 1, rgb);
  return rgb[2] - rgb[0];
}

// The longest upright dark line in the edit box's text area over two caret blinks (a
// caret blinks), or until one `enough` long is seen.
int CaretLine(HWND main, int enough = INT_MAX) {
  const UINT blink = GetCaretBlinkTime();
  const DWORD period = blink == INFINITE || blink == 0 ? 500 : blink;
  int longest = 0;
  for (DWORD waited = 0; waited <= period * 2 && longest < enough; waited += period / 3) {
    longest = std::max(longest, LongestDarkColumn(CaptureWindow(main), kEditText));
    PumpFor(period / 3);
  }
  return longest;
}

// Whether the edit box shows its caret: the system's caret and an upright dark line in
// the text area.
bool CaretSeen(HWND main) {
  return CaretLine(main, 8) >= 8 && CaretShownBy(main);
}

// The system caret's place in the program's window, as the program's thread holds it
// (client pixels, which are window pixels here); false while the window shows none.
bool CaretPlace(HWND main, RECT* place) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  if (!GetGUIThreadInfo(GetWindowThreadProcessId(main, nullptr), &info) ||
      info.hwndCaret != main)
    return false;
  *place = info.rcCaret;
  return true;
}

// In the focused, empty box: each typed digit moves the caret right, in all by the width
// of the digits typed, and Backspace brings it back to the start. The box is left empty,
// so that later looks for the caret see no digit's stroke.
void CheckCaretFollowsTyping(Report& report, HWND main) {
  RECT place{};
  const bool shown = CaretPlace(main, &place);
  const long start = place.left;
  report.Check(shown && std::abs(start - kEditText.left) <= 1,
               Format("in the empty box the caret stands at the text's start: x %ld (area from %d)",
                      start, kEditText.left));
  std::string xs;
  long last = start;
  bool growing = shown;
  for (const char* digit = "12345"; *digit != 0; ++digit) {
    PressKey(static_cast<WORD>(*digit));
    Settle(main);
    const bool placed = CaretPlace(main, &place);
    growing = growing && placed && place.left > last;
    last = placed ? place.left : -1;
    xs += Format(" %ld", last);
  }
  report.Check(growing, Format("each typed digit moves the caret right: x %ld, then%s", start,
                               xs.c_str()));
  // The digits' ink runs from the text's start to within a pixel or two of their width;
  // the caret's own column, dark while it blinks on, is no digit's.
  const ScreenPixels shot = CaptureWindow(main);
  int right = -1;
  for (int x = kEditText.left; x < kEditText.left + kEditText.width; ++x)
    for (int y = kEditText.top; y < kEditText.top + kEditText.height; ++y)
      if ((x < place.left || x >= place.right) && Luma(shot.At(x, y)) < kDarkLuma) right = x;
  const long inked = right + 1 - start;
  report.Check(right >= 0 && last - start > 10 && std::abs(last - start - inked) <= 3,
               Format("after 12345 the caret stands %ld pixels right of the start, the digits' "
                      "ink %ld pixels wide",
                      last - start, inked));
  for (int i = 0; i < 5; ++i) PressKey(VK_BACK);
  Settle(main);
  const bool back = CaretPlace(main, &place);
  report.Check(back && place.left == start,
               Format("rubbed out, the caret is back at the start: x %ld", back ? place.left : -1L));
}

}  // namespace

// The status label shows its caption: its pixels change with "当前状态：开启" and come back
// with "当前状态：关闭".
int TestLookStatus(const std::wstring& path, const std::wstring& screenshot) {
  Report report("look-status");
  Program program;
  ClickTarget target;
  HWND main = StartBesideTarget(report, program, path, target);
  if (!main) return report.Finish();
  target.MovePointerHere();
  Settle(main);
  const ScreenPixels off = CaptureWindow(main);
  if (!report.Check(!off.empty(), "the window can be captured")) return report.Finish();

  const DarkPixels text = FindDark(off, kStatusLabel);
  // The halo round it is look-halo's, measured against the picture behind it.
  report.Check(text.count > 30, Format("the caption shows: %d text pixels", text.count));

  TypeDelay(main, kIdleDelay);
  ClickAt(UnitPoint(main, kStartButton));
  target.MovePointerHere();
  Settle(main);
  const ScreenPixels on = CaptureWindow(main);
  const int changed = DifferingPixels(off, on, kStatusLabel);
  report.Check(changed > 20, Format("the caption for on changes %d pixels of the label", changed));
  report.Check(VisibleDialogs(program.Id()).empty(), "the start is taken without a box");
  CheckScreenshot(report, main, screenshot, "while on");

  ClickAt(UnitPoint(main, kStopButton));
  target.MovePointerHere();
  Settle(main);
  const ScreenPixels back = CaptureWindow(main);
  const int left = DifferingPixels(off, back, kStatusLabel);
  report.Check(left == 0, Format("after the stop the label is as at start (%d pixels differ)", left));

  CloseProgram(report, program, main, "main window");
  return report.Finish();
}

// The start button's three looks: hover and pressed differ from normal and from each other;
// the caption stays where it is when pressed.
int TestLookButton(const std::wstring& path, const std::wstring& screenshot) {
  Report report("look-button");
  Program program;
  ClickTarget target;
  HWND main = StartBesideTarget(report, program, path, target);
  if (!main) return report.Finish();
  target.MovePointerHere();
  Settle(main);
  const ScreenPixels normal = CaptureWindow(main);

  // Near the right end, clear of the caption, in case a capture shows the pointer.
  const RECT rect = WindowRectOf(main);
  const POINT onButton{rect.left + kStartButton.left + kStartButton.width - 3,
                       rect.top + kStartButton.top + kStartButton.height - 4};
  MovePointer(onButton);
  Settle(main);
  const ScreenPixels hover = CaptureWindow(main);
  SendMouse(MOUSEEVENTF_LEFTDOWN);
  Settle(main);
  const ScreenPixels pressed = CaptureWindow(main);
  CheckScreenshot(report, main, screenshot, "while pressed");
  // Let go beside the button: no click, so no refusal box for the empty delay.
  target.MovePointerHere();
  SendMouse(MOUSEEVENTF_LEFTUP);
  PumpFor(kSettleMs);

  struct Pair {
    const char* what;
    const ScreenPixels &a, &b;
  };
  const Pair pairs[] = {{"hover and normal", hover, normal},
                        {"pressed and normal", pressed, normal},
                        {"pressed and hover", pressed, hover}};
  for (const Pair& pair : pairs) {
    const int differ = DifferingPixels(pair.a, pair.b, kStartButton);
    report.Check(differ > 100, Format("%s differ in %d pixels", pair.what, differ));
  }

  const UnitPlace captionArea{kStartButton.left + 2, kStartButton.top + 2,
                              kStartButton.width - 4, kStartButton.height - 4};
  const DarkPixels up = FindDark(normal, captionArea);
  const DarkPixels down = FindDark(pressed, captionArea);
  report.Check(up.count > 20 && down.count > 20,
               Format("the caption shows: %d and %d text pixels", up.count, down.count));
  report.Check(std::abs(up.cx - down.cx) < 0.5 && std::abs(up.cy - down.cy) < 0.5 &&
                   std::abs(up.count - down.count) * 5 <= up.count,
               Format("the caption stays in place: centre (%.2f, %.2f) then (%.2f, %.2f)", up.cx,
                      up.cy, down.cx, down.cy));
  report.Check(VisibleDialogs(program.Id()).empty(), "a release beside the button does not click");

  CloseProgram(report, program, main, "main window");
  return report.Finish();
}

// The edit box: no caret until clicked, then the hot picture (kept while focused) and a
// caret; a long delay wraps onto a new line instead of running out of the box.
int TestLookEdit(const std::wstring& path, const std::wstring& screenshot) {
  Report report("look-edit");
  Program program;
  ClickTarget target;
  HWND main = StartBesideTarget(report, program, path, target);
  if (!main) return report.Finish();
  target.MovePointerHere();
  Settle(main);

  const int idleCaret = CaretLine(main);
  const ScreenPixels idle = CaptureWindow(main);
  report.Check(idleCaret < 6 && !CaretShownBy(main),
               Format("no caret before a click (longest dark column %d)", idleCaret));

  ClickAt(UnitPoint(main, kEditBox));
  target.MovePointerHere();
  Settle(main);
  const int focusedCaret = CaretLine(main);
  const ScreenPixels focused = CaptureWindow(main);
  report.Check(focusedCaret >= 8 && CaretShownBy(main),
               Format("a caret once clicked (longest dark column %d)", focusedCaret));
  report.Check(EditBorderBlueness(focused) > EditBorderBlueness(idle) + 10,
               Format("the focused box's border is bluer (blue - red %.1f, idle %.1f)",
                      EditBorderBlueness(focused), EditBorderBlueness(idle)));

  // Digit by digit, the text's right end moves right until the line is full, then jumps
  // back to the area's left edge on a new line.
  int before = -1;
  bool wrapped = false;
  DarkPixels text;
  for (int i = 0; i < 20 && !wrapped; ++i) {
    PressKey(static_cast<WORD>('0' + (i + 1) % 10));
    PumpFor(150);
    WaitForPaint(main);
    text = FindDark(CaptureWindow(main), kEditText);
    if (text.count == 0) continue;
    if (before >= 0 && text.right < before - 20) wrapped = true;
    before = text.right;
  }
  report.Check(wrapped && text.left < kEditText.left + 4,
               Format("a long delay goes on at the start of a new line (text from x %d to %d)",
                      text.left, text.right));
  CheckScreenshot(report, main, screenshot);

  CloseProgram(report, program, main, "main window");
  return report.Finish();
}

// The status label's halo: two to three pixels from the text, on every side, the window
// is lighter than the frame's picture there, which is all that would show without the
// text. The picture file comes from CLICKER_FRAME_PICTURE.
int TestLookHalo(const std::wstring& path, const std::wstring& screenshot) {
  Report report("look-halo");
  // Placed as the window shows it at its normal size: one pixel in from the window's edge.
  const ScreenPixels photo = FramePicture(1);
  if (!report.Check(!photo.empty(), "the frame's picture file can be decoded (CLICKER_FRAME_PICTURE)"))
    return report.Finish();
  Program program;
  ClickTarget target;
  HWND main = StartBesideTarget(report, program, path, target);
  if (!main) return report.Finish();
  target.MovePointerHere();
  Settle(main);
  const ScreenPixels shot = CaptureWindow(main);
  if (!report.Check(!shot.empty(), "the window can be captured")) return report.Finish();
  const DarkPixels text = FindDark(shot, kStatusLabel);
  if (!report.Check(text.count > 30, Format("the caption shows: %d text pixels", text.count)))
    return report.Finish();
  const char* sides[] = {"above", "below", "left of", "right of"};
  for (int side = 0; side < 4; ++side) {
    const double halo = BandOutside(shot, text, side, 2);
    const double bare = BandOutside(photo, text, side, 2);
    report.Check(halo > bare + 4, Format("%s the text the window (luma %.1f) is lighter than the "
                                         "picture there (luma %.1f)",
                                         sides[side], halo, bare));
  }
  CheckScreenshot(report, main, screenshot);
  CloseProgram(report, program, main, "main window");
  return report.Finish();
}

// The skins' insides, stretched from their pictures: every row and every column of the
// edit box (idle and hovered) and of the buttons' faces beside their captions steps no
// more sharply than the photograph does where no unit lies.
int TestLookSeams(const std::wstring& path, const std::wstring& screenshot) {
  Report report("look-seams");
  Program program;
  ClickTarget target;
  HWND main = StartBesideTarget(report, program, path, target);
  if (!main) return report.Finish();
  target.MovePointerHere();
  Settle(main);
  const ScreenPixels idle = CaptureWindow(main);
  // On the box, not clicked: picture B without a caret.
  const RECT rect = WindowRectOf(main);
  MovePointer({rect.left + kEditBox.left + kEditBox.width - 3, rect.top + kEditBox.top + 12});
  Settle(main);
  const ScreenPixels hovered = CaptureWindow(main);
  if (!report.Check(!idle.empty() && !hovered.empty(), "the window can be captured"))
    return report.Finish();
  report.Check(DifferingPixels(idle, hovered, kEditBox) > 50, "the hovered box shows picture B");

  // The photograph alone, beside every unit, sets the measure.
  int at = 0;
  const double photo = std::max(SharpestStep(idle, kFreeArea, true, &at),
                                SharpestStep(idle, kFreeArea, false, &at));
  const double allowed = photo + 8;

  struct Inside {
    const char* what;
    const ScreenPixels& shot;
    UnitPlace place;
    bool rows;
  };
  // The box's inside: within its 2-pixel clear margin, 1-pixel border and inner line.
  const UnitPlace boxInside{kEditBox.left + 4, kEditBox.top + 4, kEditBox.width - 8,
                            kEditBox.height - 8};
  std::vector<Inside> insides = {{"edit box A", idle, boxInside, true},
                                 {"edit box A", idle, boxInside, false},
                                 {"edit box B", hovered, boxInside, true},
                                 {"edit box B", hovered, boxInside, false}};
  // A button's face beside its caption: rows left and right of the text, columns above
  // and below it, clear of the 1-pixel border.
  for (const UnitPlace& button : {kStartButton, kStopButton}) {
    const UnitPlace face{button.left + 2, button.top + 2, button.width - 4, button.height - 4};
    const DarkPixels text = FindDark(idle, face);
    if (!report.Check(text.count > 20, "a button's caption shows")) continue;
    insides.push_back({"button beside its caption", idle,
                       {face.left, face.top, text.left - 1 - face.left, face.height}, true});
    insides.push_back({"button beside its caption", idle,
                       {text.right + 2, face.top, face.left + face.width - text.right - 2,
                        face.height},
                       true});
    insides.push_back({"button above its caption", idle,
                       {face.left, face.top, face.width, text.top - 1 - face.top}, false});
    insides.push_back({"button below its caption", idle,
                       {face.left, text.bottom + 2, face.width,
                        face.top + face.height - text.bottom - 2},
                       false});
  }
  for (const Inside& inside : insides) {
    if (inside.place.width <= 0 || inside.place.height <= 0) continue;
    const double step = SharpestStep(inside.shot, inside.place, inside.rows, &at);
    report.Check(step <= allowed, Format("%s: the sharpest step across %s is %.1f at window %s %d "
                                         "(the photograph's %.1f)",
                                         inside.what, inside.rows ? "rows" : "columns", step,
                                         inside.rows ? "row" : "column", at, photo));
  }
  CheckScreenshot(report, main, screenshot);
  CloseProgram(report, program, main, "main window");
  return report.Finish();
}

// The caret stays while the box has the focus, whatever else is painted: a hovered
// button, a hovered caption button, the status label written by F6. It goes with the
// focus, to 停止 or to another window. It stands where the typing goes on.
int TestLookCaret(const std::wstring& path, const std::wstring&) {
  Report report("look-caret");
  Program program;
  ClickTarget target;
  HWND main = StartBesideTarget(report, program, path, target);
  if (!main) return report.Finish();
  ClickAt(UnitPoint(main, kEditBox));
  Settle(main);
  report.Check(CaretSeen(main), "a caret once the box is clicked");
  CheckCaretFollowsTyping(report, main);

  const RECT rect = WindowRectOf(main);
  MovePointer({rect.left + kStartButton.left + kStartButton.width - 3,
               rect.top + kStartButton.top + kStartButton.height - 4});
  Settle(main);
  report.Check(CaretSeen(main), "the caret stays while 开始 shows its hover picture");
  MovePointer(CaptionButtonPoint(main, kMinimiseX, 28));
  Settle(main);
  report.Check(CaretSeen(main), "the caret stays while a caption button is hovered");
  MovePointer(WindowPoint(main, kFreeArea.left + 10, kFreeArea.top + 10));
  PressKey(VK_F6);
  Settle(main);
  report.Check(CaretSeen(main), "the caret stays after F6 writes the status label");

  target.TakeForeground();
  Settle(main);
  report.Check(!CaretSeen(main), "no caret while another window has the keyboard");
  ClickAt(UnitPoint(main, kEditBox));
  Settle(main);
  report.Check(CaretSeen(main), "the caret is back once the box is clicked again");
  ClickAt(UnitPoint(main, kStopButton));
  Settle(main);
  report.Check(!CaretSeen(main), "no caret once 停止 takes the focus");
  CloseProgram(report, program, main, "main window");
  return report.Finish();
}

// A click on 停止 takes the focus from the edit box: its caret goes, picture A comes back
// and typed digits no longer reach it, so 开始 finds the delay empty.
int TestEditFocusLoss(const std::wstring& path, const std::wstring& screenshot) {
  Report report("edit-focus-loss");
  Program program;
  HWND main = StartProgram(report, program, path);
  if (!main) return report.Finish();
  const POINT away = WindowPoint(main, kFreeArea.left, kFreeArea.top);
  MovePointer(away);
  Settle(main);
  const ScreenPixels idle = CaptureWindow(main);

  ClickAt(UnitPoint(main, kEditBox));
  MovePointer(away);
  Settle(main);
  const int focusedCaret = CaretLine(main);
  const ScreenPixels focused = CaptureWindow(main);
  if (!report.Check(CaretShownBy(main) && focusedCaret >= 8 &&
                        EditBorderBlueness(focused) > EditBorderBlueness(idle) + 10,
                    Format("clicked, the box shows a caret (dark column %d) and picture B "
                           "(blue - red %.1f, idle %.1f)",
                           focusedCaret, EditBorderBlueness(focused), EditBorderBlueness(idle)))) {
    return report.Finish();
  }

  ClickAt(UnitPoint(main, kStopButton));
  MovePointer(away);
  Settle(main);
  const int caret = CaretLine(main);
  report.Check(!CaretShownBy(main) && caret < 6,
               Format("after a click on the stop button the caret is gone (dark column %d)", caret));
  const ScreenPixels unfocused = CaptureWindow(main);
  report.Check(DifferingPixels(idle, unfocused, kEditBox) == 0,
               Format("the box shows picture A again, as before the click (%d pixels differ)",
                      DifferingPixels(idle, unfocused, kEditBox)));
  CheckScreenshot(report, main, screenshot);

  PressKey('7');
  Settle(main);
  report.Check(DifferingPixels(idle, CaptureWindow(main), kEditBox) == 0,
               "a typed 7 does not show in the box");
  ClickAt(UnitPoint(main, kStartButton));
  HWND box = WaitForDialog(program, kBoxTimeoutMs);
  if (CheckRefusalBox(report, box, "start after the typed 7 (the delay is still empty)"))
    report.Check(DismissBox(box), "OK closes the box");
  CloseProgram(report, program, main, "main window");
  return report.Finish();
}

}  // namespace driver
