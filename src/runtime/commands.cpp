// Commands: the core commands, the calls into support libraries and into system libraries.
#include "core/runtime_rules.h"
#include "core/text_rules.h"
#include "runtime/runtime_internal.h"

#include <cstring>

// Calls `function` with `count` 32-bit arguments and reports in `stackDelta` how far the stack
// moved; the 64-bit definition passes at most eight arguments and always reports 0.
extern "C" uint32_t rt_call_measured(FARPROC function, const uint32_t* args, uint32_t count,
                                     int32_t* stackDelta);

namespace rt {
namespace {

// Nested message boxes each hold a modal loop on the one UI thread; a held key could
// otherwise stack them until the thread's stack runs out.
constexpr int kMaxNestedMessageBoxes = 16;
// Holds the number of boxes open right now, so a command run inside a box's modal loop sees how
// deep the nesting already is.
int g_openMessageBoxes = 0;

// Only the low 32 bits are used, which is where TextArg stores a text's address.
uint32_t Low(const ArgRecord& a) { return static_cast<uint32_t>(a.value); }
const char* TextOf(const ArgRecord& a) { return reinterpret_cast<const char*>(Low(a)); }

double NumberOf(const ArgRecord& a) {
    switch (a.tag) {
    case kTagText: return core::TextToNumber(TextOf(a));
    // A Byte is zero-extended, while Short and Int are sign-extended from their low bits: a Short
    // holding 0xFFFF gives -1.
    case kTagByte: return static_cast<uint8_t>(a.value);
    case kTagShort: return static_cast<int16_t>(a.value);
    case kTagInt: return static_cast<int32_t>(a.value);
    case kTagLong: return static_cast<double>(static_cast<int64_t>(a.value));
    // A Float's bits sit in the low half and are reinterpreted as a float, not converted from an
    // integer.
    case kTagFloat: {
        float f;
        uint32_t bits = Low(a);
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }
    case kTagDouble: {
        double d;
        std::memcpy(&d, &a.value, sizeof d);
        return d;
    }
    case kTagBool: return static_cast<int32_t>(a.value);
    case kTagSubprogram: return Low(a);
    default: return 0.0;
    }
}

}  // namespace

void TextToNumberCommand(ArgRecord* result, int32_t, const ArgRecord* args) {
    double x = NumberOf(args[0]);
    // The double's bits fill the 64-bit value, and the tag stays as the caller cleared it.
    std::memcpy(&result->value, &x, sizeof x);
}

void ShowMessageBoxCommand(ArgRecord* result, int32_t, const ArgRecord* args) {
    if (g_openMessageBoxes >= kMaxNestedMessageBoxes) return;  // answers 0, as OK would
    const char* message = TextOf(args[0]);
    uint32_t flags = Low(args[1]);
    // A zero tag marks an omitted caption, which then takes the built-in default.
    const char* caption = args[2].tag != 0 ? TextOf(args[2]) : "信息：";
    // MessageBoxW returns only when the box closes, so the count covers every command that runs
    // inside its loop.
    ++g_openMessageBoxes;
    int answer = MessageBoxW(nullptr, Widen(message).c_str(), Widen(caption).c_str(),
                             core::MessageBoxStyle(flags));
    --g_openMessageBoxes;
    result->value = static_cast<uint32_t>(core::MessageBoxAnswer(answer));
}

void GetUnitWindowHandleCommand(ArgRecord* result, int32_t, const ArgRecord* args) {
    // One argument carries both ids: the window in the low 32 bits, the unit in the high 32 bits.
    auto window = static_cast<WindowId>(args[0].value);
    auto unit = static_cast<UnitId>(args[0].value >> 32);
    LoadedWindow* w = FindWindowById(window);
    LoadedUnit* u = w ? FindUnit(*w, unit) : nullptr;
    HWND hwnd = u ? UnitWindow(*w, *u) : nullptr;
    if (!hwnd || !IsWindow(hwnd)) FatalError(0, "指定窗口或窗口组件不存在或尚未载入");
    result->value = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(hwnd));
}

ArgRecord CallCoreCommand(CoreCommand command, int32_t count, const ArgRecord* records) {
    // The core is library 0 in the run time's list.
    return CallLibraryCommand(0, static_cast<int>(command), count, records);
}

ArgRecord CallLibraryCommand(int library, int command, int32_t count, const ArgRecord* records) {
    ArgRecord result;
    const Runtime& r = State();
    // A bad library or command number, or an empty library slot, answers the cleared record: value
    // 0, tag 0.
    if (library < 0 || static_cast<size_t>(library) >= r.libraries.size()) return result;
    const SupportLibrary* lib = r.libraries[static_cast<size_t>(library)];
    if (!lib || command < 0 || static_cast<size_t>(command) >= lib->commandCount) return result;
    lib->commands[command](&result, count, records);
    return result;
}

DllCallResult CallDllCommand(uint32_t index, const uint32_t* args, uint32_t count) {
    Runtime& r = State();
    DllCallResult out{0, 0};
    if (index >= r.functions.size()) return out;
    DllEntry& entry = r.functions[index];
    // The function is resolved on its first call and cached in the entry, with its module kept
    // loaded in `entry.module`.
    if (!entry.address) {
        HMODULE module = LoadLibraryA(entry.library.c_str());
        FARPROC address = module ? GetProcAddress(module, entry.function.c_str()) : nullptr;
        if (!address) {
            // On failure the module is freed before the error is reported.
            if (module) FreeLibrary(module);
            std::string message = "无法找到指定DLL库文件“" + entry.library + "”中的输出命令“" +
                                  entry.function + "”";
            FatalError(0, message.c_str());
        }
        entry.module = module;
        entry.address = address;
    }
    // Every later call goes straight to the cached address.
    out.value = rt_call_measured(entry.address, args, count, &out.stackDelta);
    return out;
}

}  // namespace rt
