// The contract between the GUI run time and the support libraries (the skin kit, the
// hotkey library) and the run time's own unit kinds. Everything here runs on the UI thread.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

namespace rt {

using WindowId = uint32_t;
using UnitId = uint32_t;

// One argument or result of a command: a 64-bit value (low half first) and a type tag.
#pragma pack(push, 4)
struct ArgRecord {
    uint64_t value = 0;
    uint32_t tag = 0;
};
#pragma pack(pop)
static_assert(sizeof(ArgRecord) == 12, "records lie back to back, 12 bytes each");

inline constexpr uint32_t kTagText = 0x80000004;
inline constexpr uint32_t kTagInt = 0x80000301;
inline constexpr uint32_t kTagByte = 0x80000101;
inline constexpr uint32_t kTagShort = 0x80000201;
inline constexpr uint32_t kTagLong = 0x80000401;
inline constexpr uint32_t kTagFloat = 0x80000501;
inline constexpr uint32_t kTagDouble = 0x80000601;
inline constexpr uint32_t kTagBool = 0x80000002;
inline constexpr uint32_t kTagSubprogram = 0x80000006;

inline ArgRecord IntArg(int32_t v) { return {static_cast<uint32_t>(v), kTagInt}; }
inline ArgRecord TextArg(const char* t) {
    return {static_cast<uint32_t>(reinterpret_cast<uintptr_t>(t)), kTagText};
}

// A unit property's value: an integer in the low 32 bits, or a text's address in the
// low 32 bits (null = the empty text).
struct PropertyValue {
    uint32_t low = 0;
    uint32_t high = 0;
};

enum class PropertyType { Integer, Text };

// What a unit kind answers for one of its own properties (index counted from the kind's
// first property, i.e. the run time's index - 8). A text stays owned by the unit and is
// valid until the unit next changes; the run time copies it at once.
struct PropertyAnswer {
    PropertyType type = PropertyType::Integer;
    int32_t integer = 0;
    const char* text = nullptr;
};

// A live unit. Owned by the run time's loaded window; destroyed before the host window.
class Unit {
public:
    virtual ~Unit() = default;
    // The unit's own window (hidden for every kind this system uses).
    virtual HWND Window() const = 0;
    // False when the kind has no such property.
    virtual bool GetProperty(int32_t ownIndex, PropertyAnswer& out) = 0;
    // Returns true when the unit must be built anew (no kind of this system asks for it).
    virtual bool SetProperty(int32_t ownIndex, PropertyValue value) = 0;
};

// What a kind needs to create a unit.
struct UnitCreateParams {
    HWND host = nullptr;  // the main window: parent of the unit's own window, drawing surface
    WindowId window = 0;
    UnitId unit = 0;
    int left = 0, top = 0, width = 0, height = 0;  // outer-window pixels
    const uint8_t* props = nullptr;  // the kind's own property data, from index 8 on
    size_t propsSize = 0;
    bool disabled = false;
    bool tabStop = false;
};

// Services the run time offers a support library, handed over with notification 1.
struct RuntimeHooks {
    // Raises a unit event; runs the bound handler at once. Answers the handler's result,
    // or nothing when events are held back, no handler is bound or it gives no result.
    std::optional<int32_t> (*raiseEvent)(WindowId window, UnitId unit, int32_t event,
                                         const uint32_t* args, size_t count);
    // Ends the process through the run-time error road; never returns.
    [[noreturn]] void (*fatalError)(int32_t code, const char* message);
};

// The run-time error's text for memory that ran out where the size asked for is not known.
inline constexpr char kMemoryExhausted[] = "分配内存失败!";

using FatalErrorRoad = void (*)(int32_t code, const char* message);

// Runs the work of a window procedure or of the start-up, so that no exception crosses
// into the system, which cannot carry one: nothing here throws on purpose, so one that
// gets this far is memory that ran out, and the process ends on the run time's road for
// it (its error box, exit code -1) through `fatalError`, or at once without it.
template <typename Work>
auto AtSystemBoundary(FatalErrorRoad fatalError, Work&& work) noexcept
    -> decltype(work()) {
    try {
        return work();
    } catch (...) {
        if (fatalError != nullptr) fatalError(0, kMemoryExhausted);
        ExitProcess(static_cast<UINT>(-1));
    }
}

// Sent to every unit's own window at the end of its window's load, once the window shows
// (last stored unit first); wParam and lParam are 0. A kind may ignore it. Whatever it does
// with the keyboard focus, the load gives the focus back afterwards.
inline constexpr UINT kUnitLoadedMessage = 0x83E8;

inline constexpr int kNotifyStart = 1;  // payload: const RuntimeHooks*
inline constexpr int kNotifyEnd = 6;    // payload: null

// A command of a support library (or of the core): fills `result`, which the caller cleared.
using Command = void (*)(ArgRecord* result, int32_t count, const ArgRecord* args);

// One support library, as the program header lists it.
struct SupportLibrary {
    const char* name;
    uint16_t versionMajor;
    uint16_t versionMinor;
    void (*notify)(int code, const RuntimeHooks* hooks);  // may be null
    // Creates a unit of the library's kind `type`; null when it cannot be created.
    std::unique_ptr<Unit> (*createUnit)(uint16_t type, const UnitCreateParams& params);
    const Command* commands;
    size_t commandCount;
};

}  // namespace rt
