// Measurements instead of tests, for bench/run.sh: the clicking rate at a period and the
// time to the first window. Each ends in a RESULT line.

#include <windows.h>
#include <psapi.h>

#include <cstdio>
#include <memory>

#include "driver_support.h"
#include "scenarios.h"

namespace driver {

// Clicks per second at `period`, taken from click to click: from the first click to
// the first one after `seconds` have passed. A stall anywhere in between counts, and
// neither end cuts a period in two.
int BenchRate(const std::wstring& path, const std::wstring& period, int seconds, bool minimal) {
  Report report("bench-rate");
  ClickTarget target;
  if (!report.Check(target.Exists(), "the driver's target window exists")) return report.Finish();
  Program program;
  HWND main = nullptr;
  if (minimal) {
    // It clicks wherever the pointer is from its first tick on.
    report.Check(target.TakeForeground(), "the driver's window is in front");
    if (!report.Check(program.Start(path, period), "the program starts: " + Utf8(path))) {
      return report.Finish();
    }
    main = WaitForMainWindow(program);
    if (!report.Check(main != nullptr, "its main window appears")) return report.Finish();
  } else {
    main = StartProgram(report, program, path);
    if (!main) return report.Finish();
    TypeDelay(main, Utf8(period).c_str());
    report.Check(target.TakeForeground(), "the driver's window is in front");
    PressKey(VK_F5);
  }
  if (!report.Check(PumpUntil([&] { return target.Releases() > 0; }, kBoxTimeoutMs),
                    "a first click arrives")) {
    return report.Finish();
  }
  const int first = target.Releases();
  const DWORD first_time = target.LastReleaseTime();
  PumpFor(static_cast<DWORD>(seconds) * 1000);
  const int before_end = target.Releases();
  if (!report.Check(PumpUntil([&] { return target.Releases() > before_end; }, kBoxTimeoutMs),
                    "it still clicks at the end")) {
    return report.Finish();
  }
  const int clicks = target.Releases() - first;
  const DWORD span_ms = target.LastReleaseTime() - first_time;
  std::printf("RESULT rate %.3f clicks/s (%d clicks in %lu ms at period %s ms)\n",
              clicks * 1000.0 / span_ms, clicks, span_ms, Utf8(period).c_str());
  CloseProgram(report, program, main, "after the count");
  return report.Finish();
}

// Time from CreateProcess to the program's first visible window, and its working set
// a second later, once the first paint and whatever follows it are done.
int BenchStart(const std::wstring& path) {
  Report report("bench-start");
  Program program;
  LARGE_INTEGER frequency, started, shown;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&started);
  if (!report.Check(program.Start(path), "the program starts: " + Utf8(path))) {
    return report.Finish();
  }
  HWND main = WaitForMainWindow(program);
  QueryPerformanceCounter(&shown);
  if (!report.Check(main != nullptr, "its main window appears")) return report.Finish();
  PumpFor(1000);

  std::unique_ptr<void, decltype(&CloseHandle)> process(
      OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, program.Id()), &CloseHandle);
  PROCESS_MEMORY_COUNTERS memory{};
  memory.cb = sizeof memory;
  if (!report.Check(process && GetProcessMemoryInfo(process.get(), &memory, sizeof memory),
                    "its working set can be read")) {
    return report.Finish();
  }
  std::printf("RESULT start %.1f ms, working set %lu KiB\n",
              (shown.QuadPart - started.QuadPart) * 1000.0 / frequency.QuadPart,
              static_cast<unsigned long>(memory.WorkingSetSize / 1024));
  CloseProgram(report, program, main, "after the measurement");
  return report.Finish();
}

}  // namespace driver
