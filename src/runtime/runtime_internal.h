// The run time's process-wide state, shared by its source files. The run time is the one
// platform piece that must keep global state: the program addresses everything by ids.
#pragma once

#include "core/window_desc.h"
#include "runtime/runtime.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace rt {

struct LoadedUnit {
    const core::UnitRecord* record = nullptr;
    std::unique_ptr<Unit> unit;  // null for the window's own unit (the window is the unit)
};

struct LoadedWindow {
    WindowId id = 0;
    HWND hwnd = nullptr;
    const core::WindowDescription* description = nullptr;
    std::vector<LoadedUnit> units;  // stored order; [0] is the window's own unit
    RECT lastRect{};  // moved and resized are raised only for a real change of these
};

struct DllEntry {
    std::string library;
    std::string function;
    HMODULE module = nullptr;
    FARPROC address = nullptr;
};

struct Runtime {
    HANDLE heap = nullptr;
    int32_t buildKind = 0;
    uint32_t idSeed = 0;
    bool oleStarted = false;
    std::string folder;
    std::string fileName;
    HWND toolWindow = nullptr;
    DWORD uiThread = 0;
    const char* constants = nullptr;
    size_t constantsSize = 0;
    std::vector<DllEntry> functions;
    std::vector<const SupportLibrary*> libraries;
    std::vector<core::WindowDescription> descriptions;
    // Bound handlers by (window, unit, event).
    std::map<std::tuple<WindowId, UnitId, uint32_t>, EventHandler> handlers;
    std::vector<std::unique_ptr<LoadedWindow>> windows;
    void (*cleanup)() = nullptr;
    int holdDepth = 0;       // held while units are created
    bool heldForGood = false;  // from a run-time error or the exit step on
    bool loopEntered = false;
    int quitCode = 0;
    HICON bigIcon = nullptr;
    HICON smallIcon = nullptr;
};

Runtime& State();
HINSTANCE Instance();

// The run-time error road with an explicit message; never returns.
[[noreturn]] void FatalError(int32_t code, const char* message);

std::optional<int32_t> RaiseEvent(WindowId window, UnitId unit, int32_t event,
                                  const uint32_t* args, size_t count);
bool EventsHeld();

// Loaded windows and units; null when absent.
LoadedWindow* FindWindowById(WindowId id);
LoadedUnit* FindUnit(LoadedWindow& window, UnitId unit);
HWND UnitWindow(const LoadedWindow& window, const LoadedUnit& unit);

// Copies a text into run-time memory; null for the empty text.
char* CopyText(const char* text);

// The exit step: safe to run more than once. Entered off the UI thread, it has the UI
// thread run it and end the process with `exitCode`.
void ExitStep(int exitCode);

// The Timer kind of the core library.
std::unique_ptr<Unit> CreateTimerUnit(const UnitCreateParams& params);

// The core library's commands.
void TextToNumberCommand(ArgRecord* result, int32_t count, const ArgRecord* args);
void ShowMessageBoxCommand(ArgRecord* result, int32_t count, const ArgRecord* args);
void GetUnitWindowHandleCommand(ArgRecord* result, int32_t count, const ArgRecord* args);

// GBK (code page 936) to UTF-16, for the boundary with Windows.
std::wstring Widen(const char* gbk);

}  // namespace rt
