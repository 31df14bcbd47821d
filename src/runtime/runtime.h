// The GUI run time as the program sees it: start-up and exit, loaded windows and their
// units, property access, commands and the run-time error road. UI thread only.
#pragma once

#include "runtime/library.h"

#include <cstddef>
#include <cstdint>

namespace rt {

// A handler of a unit event: the event's 32-bit arguments; no result.
using EventHandler = void (*)(const uint32_t* args, size_t count);

struct DllFunction {
    const char* library;
    const char* function;
};

// The program's declarations to the run time, read once by the application start-up.
struct ProgramHeader {
    int32_t buildKind;  // 3: a run-time error ends the process right after its box
    int32_t reserved;
    uint32_t idSeed;
    // Handler references in the window data index this table; -1 means no handler.
    const EventHandler* codeBase;
    size_t handlerCount;
    const char* constants;  // the fixed texts, which FreeRuntimeMemory leaves alone
    size_t constantsSize;
    const uint8_t* windowData;
    size_t windowDataSize;
    const SupportLibrary* const* libraries;  // numbered from 1 in unit kinds
    size_t libraryCount;
    const DllFunction* functions;
    size_t functionCount;
};

inline constexpr int kServiceStart = 6;     // argument: const ProgramHeader*
inline constexpr int kServiceCleanup = 3;   // argument: void (*)()

// Service 6 starts the application (on failure the process ends inside the call);
// service 3 stores the clean-up routine.
void RuntimeService(int service, const void* argument);

// Creates the window and its units, raises its created event, shows it. Ends the process
// with the run-time error "载入启动窗口失败" when it cannot.
void LoadStartupWindow(WindowId window);

// Gets and dispatches messages until WM_QUIT; returns at once when no window is loaded.
void RunMessageLoop();

// Texts read from properties are new blocks of run-time memory (null for the empty text);
// the caller gives them back with FreeRuntimeMemory.
uint64_t ReadUnitProperty(WindowId window, UnitId unit, int32_t index, int32_t member);
void WriteUnitProperty(WindowId window, UnitId unit, int32_t index, int32_t member,
                       uint32_t low, uint32_t high);
// Null and addresses inside the constant texts are ignored.
void FreeRuntimeMemory(void* block);

// The core commands, in their declared order.
enum class CoreCommand { TextToNumber = 0, ShowMessageBox = 1, GetUnitWindowHandle = 2 };

ArgRecord CallCoreCommand(CoreCommand command, int32_t count, const ArgRecord* records);
// `library` counts the program's library list from 0.
ArgRecord CallLibraryCommand(int library, int command, int32_t count, const ArgRecord* records);

// Calls entry `index` of the system-library function table with 32-bit arguments, resolving
// it on first use. `stackDelta` is how far the stack moved across the call: 0 for a function
// that removes its own arguments.
struct DllCallResult {
    uint32_t value;
    int32_t stackDelta;
};
DllCallResult CallDllCommand(uint32_t index, const uint32_t* args, uint32_t count);

// Reports the run-time error with this code's message; the process ends with -1.
[[noreturn]] void ReportRuntimeError(int32_t code);

// The run time's own library: unit kinds `window` and `Timer`, the core commands.
const SupportLibrary& CoreLibrary();

}  // namespace rt

// The program's start routine, called once by the run time's application object.
int ProgramMain();
