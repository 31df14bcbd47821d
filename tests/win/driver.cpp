// End-to-end driver: starts the clicker under Wine and uses it the way a person
// would (mouse, keys, the global hotkeys), then reports what it saw. One subcommand
// per test; each prints one line per check and exits with 0 only when all passed.
//
//   clicker_driver COMMAND PROGRAM [SCREENSHOT.png]
//
// Two more measure instead of test (bench/run.sh uses them); they end in a RESULT line:
//
//   clicker_driver bench-rate PROGRAM PERIOD_MS SECONDS [--minimal]
//   clicker_driver bench-start PROGRAM
//
// --minimal: PROGRAM is bench's minimal_clicker, which takes the period on its
// command line and clicks from the start, instead of the clicker's edit box and F5.
//
// The clicks the program makes are counted on a window of the driver's own that
// lies under the pointer, away from the program's window.

// The scenarios live in scenarios_*.cpp and the measurements in bench_commands.cpp;
// what they share is in driver_support.h.

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "driver_support.h"
#include "scenarios.h"

using namespace driver;

namespace {

struct Command {
  const wchar_t* name;
  Scenario* run;
};

constexpr Command kCommands[] = {
    {L"geometry", TestGeometry},
    {L"damaged", TestDamaged},
    {L"f5-rate", TestF5Rate},
    {L"buttons", TestButtons},
    {L"refusal", TestRefusal},
    {L"second-instance", TestSecondInstance},
    {L"close-while-clicking", TestCloseWhileClicking},
    {L"own-buttons", TestOwnButtons},
    {L"held-f5", TestHeldF5},
    {L"look-status", TestLookStatus},
    {L"look-button", TestLookButton},
    {L"look-edit", TestLookEdit},
    {L"refusal-modal", TestRefusalModal},
    {L"runtime-error", TestRuntimeError},
    {L"frame-look", TestFrameLook},
    {L"frame-buttons", TestFrameButtons},
    {L"frame-drag", TestFrameDrag},
    {L"frame-sizing", TestFrameSizing},
    {L"edit-focus-loss", TestEditFocusLoss},
    {L"frame-leave", TestFrameLeave},
    {L"frame-region", TestFrameRegion},
    {L"frame-pressed", TestFramePressed},
    {L"destroy-on-created", TestDestroyOnCreated},
    {L"look-halo", TestLookHalo},
    {L"look-seams", TestLookSeams},
    {L"look-caret", TestLookCaret},
    {L"frame-mean", TestFrameMean},
    {L"huge-picture", TestHugePicture},
    {L"bound-button-pictures", TestBoundButtonPictures},
    {L"frame-unit-window", TestFrameUnitWindow},
    {L"frame-band-resize", TestFrameBandResize},
    {L"frame-icon", TestFrameIcon},
};

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const std::wstring name = argc >= 2 ? argv[1] : L"";
  if (name == L"bench-rate" && (argc == 5 || argc == 6)) {
    const bool minimal = argc == 6 && std::wstring(argv[5]) == L"--minimal";
    const std::wstring period = argv[3];
    const int seconds = _wtoi(argv[4]);
    // The period is typed into the edit box key by key: digits only.
    if ((argc == 5 || minimal) && period.find_first_not_of(L"0123456789") == period.npos &&
        _wtoi(argv[3]) > 0 && seconds >= 3) {
      return BenchRate(DosPath(argv[2]), period, seconds, minimal);
    }
  }
  if (name == L"bench-start" && argc == 3) return BenchStart(DosPath(argv[2]));
  if (argc == 3 || argc == 4) {
    for (const Command& command : kCommands) {
      if (command.name == std::wstring(argv[1])) {
        const std::wstring screenshot = argc == 4 ? argv[3] : std::wstring(command.name) + L".png";
        return command.run(DosPath(argv[2]), screenshot);
      }
    }
  }
  std::fprintf(stderr, "usage: clicker_driver COMMAND PROGRAM [SCREENSHOT.png]\ncommands:");
  for (const Command& command : kCommands) std::fprintf(stderr, " %s", Utf8(command.name).c_str());
  std::fprintf(stderr,
               "\n       clicker_driver bench-rate PROGRAM PERIOD_MS SECONDS(>=3) [--minimal]"
               "\n       clicker_driver bench-start PROGRAM\n");
  return 2;
}
