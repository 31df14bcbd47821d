// The run time's roads, driven as a program drives them: this executable is its own small
// program on the run time. Run without arguments it is the test: it starts itself again
// once per scenario, reads what the child logged, answers any error box the child shows,
// and checks the child's exit code.
#include "app/clicker.h"
#include "check.h"
#include "core/text_rules.h"
#include "core/window_desc.h"
#include "runtime/runtime.h"
#include "../unit/typed_delays.h"

#include <shellapi.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace {

constexpr rt::WindowId kWindow = 0x52010001;
constexpr rt::UnitId kOwnUnit = 0x06010000;
constexpr rt::UnitId kTimer = 0x16010013;
constexpr rt::UnitId kProbeA = 0x16010002;
constexpr rt::UnitId kProbeB = 0x16010003;
constexpr rt::UnitId kDelayEdit = 0x16010009;   // the clicker's units, as probes
constexpr rt::UnitId kStatusLabel = 0x16010008;
constexpr uint32_t kKindWindow = 0x00010001;
constexpr uint32_t kKindTimer = 0x00010020;
constexpr uint32_t kKindProbe = 0x00020001;

// ---------------------------------------------------------------- the child program

FILE* g_log = nullptr;

__attribute__((format(printf, 1, 2))) void Log(const char* format, ...) {
    if (!g_log) return;
    va_list args;
    va_start(args, format);
    std::vfprintf(g_log, format, args);
    va_end(args);
    std::fputc('\n', g_log);
    std::fflush(g_log);
}

const rt::RuntimeHooks* g_hooks = nullptr;

// A probe's own window takes the keyboard focus when the load tells it that the window is
// up, which the load must then give back.
LRESULT CALLBACK ProbeWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == rt::kUnitLoadedMessage) {
        SetFocus(hwnd);
        Log("unit took the focus %d", GetFocus() == hwnd ? 1 : 0);
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// A unit kind of a stand-in support library: logs its creation and tries to raise an event
// while the run time is still creating units, which must be dropped.
class Probe final : public rt::Unit {
public:
    Probe(HWND host, rt::UnitId id) : id_(id) {
        WNDCLASSA wc{};
        wc.lpfnWndProc = ProbeWindowProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "RuntimeTestProbe";
        RegisterClassA(&wc);  // fails harmlessly once registered
        hwnd_ = CreateWindowExA(0, wc.lpszClassName, "", WS_CHILD | WS_VISIBLE, 0, 0, 5, 5, host,
                                nullptr, wc.hInstance, nullptr);
        Log("create %08X", static_cast<unsigned>(id));
        g_hooks->raiseEvent(kWindow, id, 0, nullptr, 0);
    }
    ~Probe() override { Log("destroy %08X", static_cast<unsigned>(id_)); }
    HWND Window() const override { return hwnd_; }
    bool GetProperty(int32_t index, rt::PropertyAnswer& out) override {
        if (index != 0) return false;
        out.type = rt::PropertyType::Text;
        out.text = text_.c_str();
        return true;
    }
    bool SetProperty(int32_t index, rt::PropertyValue v) override {
        if (index == 0) text_ = v.low ? reinterpret_cast<const char*>(v.low) : "";
        return false;
    }
    const std::string& text() const { return text_; }

private:
    rt::UnitId id_;
    HWND hwnd_ = nullptr;
    std::string text_;
};

DWORD g_uiThread = 0;

void ProbeNotify(int code, const rt::RuntimeHooks* hooks) {
    if (code == rt::kNotifyStart) g_hooks = hooks;
    if (code == rt::kNotifyEnd) {
        Log("library end");
        Log("exit step on the ui thread %d", GetCurrentThreadId() == g_uiThread ? 1 : 0);
    }
}

std::unique_ptr<rt::Unit> CreateProbe(uint16_t type, const rt::UnitCreateParams& p) {
    if (type != 1) return nullptr;
    return std::make_unique<Probe>(p.host, p.unit);
}

const rt::SupportLibrary kProbeLibrary{"probe", 1, 0, ProbeNotify, CreateProbe, nullptr, 0};

int g_ticks = 0;

HWND HandleOf(rt::UnitId unit, uint32_t kind) {
    const rt::ArgRecord ref{(uint64_t{unit} << 32) | kWindow, kind};
    return reinterpret_cast<HWND>(static_cast<uintptr_t>(
        rt::CallCoreCommand(rt::CoreCommand::GetUnitWindowHandle, 1, &ref).value));
}

void Handler(const char* what, const uint32_t*, size_t count) {
    Log("event %s args %u visible %d", what, static_cast<unsigned>(count),
        IsWindowVisible(HandleOf(kOwnUnit, kKindWindow)) ? 1 : 0);
}

// The close handler runs inside the run time's window procedure: in scenario "throw" it
// throws there, as a failed allocation would.
bool g_closeThrows = false;

const rt::EventHandler kHandlers[] = {
    [](const uint32_t* a, size_t n) { Handler("created", a, n); },
    [](const uint32_t* a, size_t n) { Handler("moved", a, n); },
    [](const uint32_t* a, size_t n) { Handler("resized", a, n); },
    [](const uint32_t*, size_t) { ++g_ticks; },
    [](const uint32_t* a, size_t n) { Handler("probe", a, n); },
    [](const uint32_t* a, size_t n) {
        if (g_closeThrows) throw std::bad_alloc();
        Handler("close", a, n);
    },
    [](const uint32_t*, size_t) { clicker::OnTimerTick(); },
};
constexpr int32_t kClickerTick = 6;

core::UnitRecord Unit(uint32_t id, uint32_t kind, std::vector<core::EventBinding> events) {
    core::UnitRecord u;
    u.id = id;
    u.kind = kind;
    u.width = u.height = 16;
    u.cursor = {0, 0, 0, 0};
    u.events = std::move(events);
    return u;
}

std::vector<uint8_t> WindowData(uint32_t unknownKind, int32_t badHandler) {
    core::WindowDescription w;
    w.id = kWindow;
    w.word1 = 0x1901000A;
    core::UnitRecord own = Unit(kOwnUnit, kKindWindow, {{0, 0}, {1, 5}, {3, 1}, {4, 2}});
    own.flags = 1;
    own.width = 177;
    own.height = 156;
    w.units = {own, Unit(kTimer, kKindTimer, {{0, 3}}), Unit(kProbeA, kKindProbe, {{0, 4}}),
               Unit(kProbeB, unknownKind ? unknownKind : kKindProbe, {{0, badHandler}})};
    return core::WriteWindowData({w});
}

// The clicker's window as far as its start request and tick reach: the delay edit box and
// the status label are probes with a text property; the timer is the real one.
std::vector<uint8_t> ClickerWindowData() {
    core::WindowDescription w;
    w.id = kWindow;
    w.word1 = 0x1901000A;
    core::UnitRecord own = Unit(kOwnUnit, kKindWindow, {});
    own.flags = 1;
    own.width = 177;
    own.height = 156;
    w.units = {own, Unit(kTimer, kKindTimer, {{0, kClickerTick}}),
               Unit(kDelayEdit, kKindProbe, {}), Unit(kStatusLabel, kKindProbe, {})};
    return core::WriteWindowData({w});
}

// The core library with its message box replaced by a recorder, so that the start
// request's refusal can be seen without a box to answer. The other commands are the
// run time's own.
struct BoxCall {
    int count = 0;
    std::string message;
    uint32_t flags = 0;
    uint32_t captionTag = 0;
};
BoxCall g_box;

void RecordBox(rt::ArgRecord*, int32_t count, const rt::ArgRecord* args) {
    ++g_box.count;
    const auto* text = reinterpret_cast<const char*>(static_cast<uintptr_t>(args[0].value));
    g_box.message = count >= 1 && text ? text : "";
    g_box.flags = count >= 2 ? static_cast<uint32_t>(args[1].value) : 0xFFFFFFFF;
    g_box.captionTag = count >= 3 ? args[2].tag : 0xFFFFFFFF;
}

const rt::SupportLibrary& CoreWithRecordedBox() {
    static rt::Command commands[3];
    static rt::SupportLibrary library = rt::CoreLibrary();
    for (size_t i = 0; i < 3; ++i) commands[i] = rt::CoreLibrary().commands[i];
    commands[static_cast<int>(rt::CoreCommand::ShowMessageBox)] = RecordBox;
    library.commands = commands;
    return library;
}

uint32_t Low(const char* text) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(text)); }

const char kConstants[] = "constant";

void Cleanup() { Log("cleanup"); }

rt::ProgramHeader Header(const std::vector<uint8_t>& data, const rt::DllFunction* function,
                         const rt::SupportLibrary* core) {
    static const rt::SupportLibrary* libraries[] = {core, &kProbeLibrary};
    return {3, 0, 0x0001002A, kHandlers, std::size(kHandlers), kConstants, sizeof kConstants,
            data.data(), data.size(), libraries, 2, function, 1};
}

uint16_t ControlWord() {
    uint16_t word = 0;
    asm volatile("fnstcw %0" : "=m"(word));
    return word;
}

std::string TextOf(rt::UnitId unit) {
    auto* text = reinterpret_cast<char*>(static_cast<uintptr_t>(rt::ReadUnitProperty(kWindow, unit, 8, -1)));
    std::string out = text ? text : "";
    rt::FreeRuntimeMemory(text);
    return out;
}

// Every typed delay of the shared table through the start request, in the floating-point
// state that the program's start routine leaves: the refusal, the caption, the number that
// the run time's command reads, its truncation and the period the timer keeps.
void TypedDelays() {
    using typed_delays::kTypedDelays;
    Log("fpu control %04X before", ControlWord());
    int mismatches = 0;
    auto expect = [&](bool ok, size_t row, const char* what) {
        if (ok) return;
        ++mismatches;
        Log("row %u: %s", static_cast<unsigned>(row), what);
    };
    for (size_t i = 0; i < std::size(kTypedDelays); ++i) {
        const typed_delays::TypedDelay& row = kTypedDelays[i];
        rt::WriteUnitProperty(kWindow, kTimer, 8, -1, 0, 0);
        rt::WriteUnitProperty(kWindow, kStatusLabel, 8, -1, Low(clicker::kTexts.statusOff), 0);
        rt::WriteUnitProperty(kWindow, kDelayEdit, 8, -1, Low(row.content), 0);
        g_box = {};

        const rt::ArgRecord text = rt::TextArg(row.content);
        const rt::ArgRecord number = rt::CallCoreCommand(rt::CoreCommand::TextToNumber, 1, &text);
        double value;
        std::memcpy(&value, &number.value, sizeof value);
        clicker::OnStartClicked();
        const auto period = static_cast<int32_t>(rt::ReadUnitProperty(kWindow, kTimer, 8, -1));
        const std::string caption = TextOf(kStatusLabel);

        if (row.refused) {
            expect(g_box.count == 1 && g_box.message == clicker::kTexts.askForDelay &&
                       g_box.flags == 0 && g_box.captionTag == 0,
                   i, "refused: one box, its text, flags 0, no caption");
            expect(caption == clicker::kTexts.statusOff && period == 0, i, "refused: nothing written");
            continue;
        }
        expect(g_box.count == 0, i, "accepted: no box");
        expect(caption == clicker::kTexts.statusOn, i, "accepted: the caption reads on");
        expect(value == row.value, i, "the number read");
        expect(static_cast<int32_t>(static_cast<uint32_t>(core::TruncateToInt64(value))) == row.period,
               i, "the truncated low half");
        expect(period == (row.running ? row.period : 0), i, "the timer's period");
        if (value != row.value) Log("row %u: read %.17g, want %.17g", static_cast<unsigned>(i), value, row.value);
    }
    Log("fpu control %04X after", ControlWord());
    Log("typed delays: %u rows, %d mismatches", static_cast<unsigned>(std::size(kTypedDelays)), mismatches);
    rt::WriteUnitProperty(kWindow, kTimer, 8, -1, 0, 0);
}

DWORD WINAPI FailOffTheUiThread(void*) { rt::ReportRuntimeError(6); }

void PumpFor(DWORD ms) {
    DWORD end = GetTickCount() + ms;
    MSG msg;
    while (static_cast<int32_t>(GetTickCount() - end) < 0) {
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
        Sleep(5);
    }
}



int Child(const std::string& scenario, const std::string& logPath) {
    g_uiThread = GetCurrentThreadId();
    const bool clickerWindow = scenario == "delays" || scenario == "tick-stack";
    static std::vector<uint8_t> data =
        clickerWindow ? ClickerWindowData()
                : WindowData(scenario == "unit-fails" ? 0x00020063 : 0, scenario == "bad-handler" ? 99 : 4);
    static const rt::DllFunction function =
        scenario == "tick-stack" ? rt::DllFunction{"stack_probe", "leaves_args"}
                                 : rt::DllFunction{"user32", scenario == "dll" ? "no_such_export" : "mouse_event"};
    static rt::ProgramHeader header =
        Header(data, &function, scenario == "delays" ? &CoreWithRecordedBox() : &rt::CoreLibrary());
    // The stand-in for mouse_event writes down each call here.
    SetEnvironmentVariableA("STACK_PROBE_LOG", (logPath + ".calls").c_str());
    rt::RuntimeService(rt::kServiceStart, &header);
    clicker::ResetProcessorState();
    rt::RuntimeService(rt::kServiceCleanup, reinterpret_cast<const void*>(&Cleanup));

    g_closeThrows = scenario == "throw";
    if (scenario == "not-loaded") rt::ReadUnitProperty(kWindow, kTimer, 8, -1);
    if (scenario == "stack") rt::ReportRuntimeError(6);
    if (scenario == "empty-loop") {
        rt::RunMessageLoop();  // no window: returns at once
        Log("loop returned");
        return 0;
    }
    char cwd[MAX_PATH] = {}, exe[MAX_PATH] = {};
    GetCurrentDirectoryA(MAX_PATH, cwd);
    GetModuleFileNameA(nullptr, exe, MAX_PATH);
    *std::strrchr(exe, '\\') = '\0';
    Log("cwd is the executable's folder %d", lstrcmpiA(cwd, exe) == 0 ? 1 : 0);
    rt::LoadStartupWindow(kWindow);
    Log("loaded");
    Log("focus after the load on the window %d", GetFocus() == HandleOf(kOwnUnit, kKindWindow) ? 1 : 0);
    if (scenario == "delays") TypedDelays();
    if (scenario == "tick-stack") {
        rt::WriteUnitProperty(kWindow, kTimer, 8, -1, 20, 0);
        rt::RunMessageLoop();  // the first tick ends the process
        Log("loop returned");
        return 0;
    }
    if (scenario == "off-thread-error") {
        CloseHandle(CreateThread(nullptr, 0, FailOffTheUiThread, nullptr, 0, nullptr));
        rt::RunMessageLoop();  // the end request arrives here
        Log("loop returned");
        return 0;
    }
    if (scenario == "dll") {
        const uint32_t args[] = {0, 0, 0, 0, 0};
        rt::CallDllCommand(0, args, 5);
    }

    if (clickerWindow) {
        PostMessageA(HandleOf(kOwnUnit, kKindWindow), WM_CLOSE, 0, 0);
        rt::RunMessageLoop();
        Log("loop returned");
        return 0;
    }

    // Stacking follows the stored order: timer, then A, then B.
    HWND timer = HandleOf(kTimer, kKindTimer);
    HWND a = HandleOf(kProbeA, kKindProbe);
    HWND b = HandleOf(kProbeB, kKindProbe);
    Log("stack hidden %d in-order %d",
        !IsWindowVisible(timer) && !IsWindowVisible(a) && !IsWindowVisible(b) ? 1 : 0,
        GetWindow(timer, GW_HWNDNEXT) == a && GetWindow(a, GW_HWNDNEXT) == b ? 1 : 0);

    // A text read is a fresh copy in run-time memory; the empty text reads as null.
    uint64_t empty = rt::ReadUnitProperty(kWindow, kProbeA, 8, -1);
    rt::WriteUnitProperty(kWindow, kProbeA, 8, -1, Low("abc"), 0);
    auto* copy = reinterpret_cast<char*>(static_cast<uintptr_t>(rt::ReadUnitProperty(kWindow, kProbeA, 8, -1)));
    Log("text empty-null %d copy %s", empty == 0 ? 1 : 0, copy ? copy : "(null)");
    rt::FreeRuntimeMemory(copy);
    rt::FreeRuntimeMemory(const_cast<char*>(kConstants + 2));  // ignored: inside the constants

    // The timer clamps, keeps an equal period, and ticks while it runs.
    rt::WriteUnitProperty(kWindow, kTimer, 8, -1, static_cast<uint32_t>(-5), 0);
    Log("period after -5: %d", static_cast<int>(rt::ReadUnitProperty(kWindow, kTimer, 8, -1)));
    rt::WriteUnitProperty(kWindow, kTimer, 8, -1, 20, 0);
    PumpFor(500);
    int ticksRunning = g_ticks;
    rt::WriteUnitProperty(kWindow, kTimer, 8, -1, 0, 0);
    PumpFor(50);  // at most one queued tick may follow the stop
    int ticksAtStop = g_ticks;
    PumpFor(300);
    Log("ticks running %d after-stop %d", ticksRunning > 5 ? 1 : 0, g_ticks - ticksAtStop);

    PostMessageA(GetParent(timer), WM_CLOSE, 0, 0);
    rt::RunMessageLoop();
    Log("loop returned");
    return 0;
}

// ---------------------------------------------------------------- the test

struct Outcome {
    DWORD exitCode = 0;
    std::string log;
    std::string calls;  // what the stand-in for mouse_event was called with
    std::wstring box;  // text of the error box, if one was shown
};

struct FindBox {
    DWORD pid;
    HWND box;
};

BOOL CALLBACK FindBoxProc(HWND h, LPARAM p) {
    auto* f = reinterpret_cast<FindBox*>(p);
    DWORD owner = 0;
    GetWindowThreadProcessId(h, &owner);
    char cls[16] = {};
    GetClassNameA(h, cls, sizeof cls);
    if (owner == f->pid && std::strcmp(cls, "#32770") == 0 && IsWindowVisible(h)) {
        f->box = h;
        return FALSE;
    }
    return TRUE;
}

// Reads the error box of process `pid`, if it shows one, and answers it with OK.
std::wstring BoxText(DWORD pid) {
    FindBox find{pid, nullptr};
    EnumWindows(FindBoxProc, reinterpret_cast<LPARAM>(&find));
    if (!find.box) return {};
    wchar_t text[512] = {};
    GetDlgItemTextW(find.box, 0xFFFF, text, 512);
    wchar_t caption[64] = {};
    GetWindowTextW(find.box, caption, 64);
    PostMessageW(find.box, WM_COMMAND, IDOK, 0);
    return std::wstring(caption) + L"|" + text;
}

std::string ReadWhole(const std::string& path) {
    std::string text;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
        std::fclose(f);
    }
    return text;
}

Outcome Run(const char* scenario) {
    Outcome out;
    char exe[MAX_PATH];
    GetModuleFileNameA(nullptr, exe, MAX_PATH);
    char logPath[MAX_PATH];
    char here[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, here);
    // The child starts elsewhere (and moves to its own folder), so the log path is absolute.
    std::snprintf(logPath, sizeof logPath, "%s\\runtime_test_%s.log", here, scenario);
    DeleteFileA(logPath);
    DeleteFileA((std::string(logPath) + ".calls").c_str());
    std::string cmd = std::string("\"") + exe + "\" " + scenario + " " + logPath;
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, "C:\\", &si, &pi)) {
        out.exitCode = 12345;
        return out;
    }
    for (int i = 0; i < 600; ++i) {  // up to a minute
        if (WaitForSingleObject(pi.hProcess, 100) == WAIT_OBJECT_0) break;
        if (out.box.empty()) out.box = BoxText(pi.dwProcessId);
    }
    if (WaitForSingleObject(pi.hProcess, 0) != WAIT_OBJECT_0) TerminateProcess(pi.hProcess, 999);
    WaitForSingleObject(pi.hProcess, INFINITE);
    GetExitCodeProcess(pi.hProcess, &out.exitCode);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
    out.log = ReadWhole(logPath);
    out.calls = ReadWhole(std::string(logPath) + ".calls");
    return out;
}

bool Has(const std::string& log, const char* line) { return log.find(line) != std::string::npos; }
bool Has(const std::wstring& text, const wchar_t* part) { return text.find(part) != std::wstring::npos; }

size_t Count(const std::string& log, const char* line) {
    size_t n = 0;
    for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1)) ++n;
    return n;
}

int Parent() {
    Outcome normal = Run("normal");
    std::printf("--- normal\n%s", normal.log.c_str());
    CHECK_EQ(normal.exitCode, 0u);
    // Units are created in the reverse of the stored order, with events held meanwhile.
    CHECK(Has(normal.log, "cwd is the executable's folder 1\n"));
    CHECK(Has(normal.log, "create 16010003\ncreate 16010002\nevent created args 0 visible 0\n"));
    CHECK(!Has(normal.log, "event probe"));
    // Moved and resized come once each after created, all before the window shows.
    CHECK(Has(normal.log, "event created args 0 visible 0\nevent moved args 0 visible 0\n"
                          "event resized args 0 visible 0\nunit took the focus 1\n"));
    // Showing the window moves and sizes nothing: neither event comes back.
    CHECK_EQ(Count(normal.log, "event moved"), 1u);
    CHECK_EQ(Count(normal.log, "event resized"), 1u);
    // A unit that takes the focus at the end of the load has it taken back by the load.
    CHECK_EQ(Count(normal.log, "unit took the focus 1\n"), 2u);
    CHECK(Has(normal.log, "loaded\nfocus after the load on the window 1\n"));
    CHECK(Has(normal.log, "stack hidden 1 in-order 1\n"));
    CHECK(Has(normal.log, "text empty-null 1 copy abc\n"));
    CHECK(Has(normal.log, "period after -5: 0\n"));
    CHECK(Has(normal.log, "ticks running 1 after-stop 0\n"));
    // Close raises event 1, units go with the window, the exit step calls the clean-up
    // routine once although it runs twice, then tells the libraries.
    CHECK(Has(normal.log, "event close args 0 visible 1\n"));
    CHECK(Has(normal.log, "loop returned\ncleanup\nlibrary end\n"));
    CHECK(normal.log.find("cleanup") == normal.log.rfind("cleanup"));
    CHECK(normal.box.empty());

    Outcome delays = Run("delays");
    std::printf("--- delays\n%s", delays.log.c_str());
    CHECK_EQ(delays.exitCode, 0u);
    CHECK(Has(delays.log, "fpu control 037F before\n"));
    CHECK(Has(delays.log, "fpu control 037F after\n"));
    CHECK(Has(delays.log, "typed delays: 45 rows, 0 mismatches\n"));
    CHECK(delays.box.empty());

#ifndef _WIN64  // the 64-bit twin's calls leave no stack to measure
    // The tick's press goes to a function that leaves its five arguments on the stack.
    Outcome tick = Run("tick-stack");
    std::printf("--- tick-stack: exit %08lX\n%s", tick.exitCode, tick.log.c_str());
    CHECK_EQ(tick.exitCode, 0xFFFFFFFFu);
    CHECK(Has(tick.box, L"错误|运行时出错!\r\n\r\n错误代码：6\r\n\r\n错误信息：调用DLL命令后发现堆栈错误\r\n"));
    CHECK(!Has(tick.log, "cleanup"));
    CHECK(!Has(tick.log, "loop returned"));
    // One press; no release after it, and no tick while the box was open.
    CHECK(tick.calls == "flags 2\n");
    std::printf("calls: %s\n", tick.calls.c_str());
#else
    std::printf("--- tick-stack: not run, the 64-bit twin's calls leave no stack to measure\n");
#endif

    // A run-time error on another thread: the UI thread runs the exit step, and the
    // process still ends with -1.
    Outcome off = Run("off-thread-error");
    std::printf("--- off-thread-error: exit %08lX\n%s", off.exitCode, off.log.c_str());
    CHECK_EQ(off.exitCode, 0xFFFFFFFFu);
    CHECK(Has(off.box, L"错误代码：6\r\n"));
    CHECK(!Has(off.log, "cleanup"));
    CHECK(Has(off.log, "library end\nexit step on the ui thread 1\n"));
    CHECK_EQ(Count(off.log, "library end"), 1u);

    Outcome empty = Run("empty-loop");
    CHECK_EQ(empty.exitCode, 0u);
    CHECK(Has(empty.log, "loop returned\ncleanup\n"));

    struct ErrorCase {
        const char* scenario;
        const wchar_t* message;
        bool codeLine;
    };
    const ErrorCase errors[] = {
        {"not-loaded", L"错误信息：未载入欲访问窗口组件所在的窗口\r\n", false},
        {"stack", L"错误代码：6\r\n\r\n错误信息：调用DLL命令后发现堆栈错误\r\n", true},
        {"dll", L"错误信息：无法找到指定DLL库文件“user32”中的输出命令“no_such_export”\r\n", false},
        // A handler reference outside the program's table is damaged data.
        {"bad-handler", L"错误信息：载入窗口模板数据段出错!\r\n", false},
        // The created units are destroyed again before the error is reported.
        {"unit-fails", L"错误信息：载入启动窗口失败\r\n", false},
        // An exception that reaches a window procedure: memory that ran out.
        {"throw", L"错误信息：分配内存失败!\r\n", false},
    };
    for (const ErrorCase& e : errors) {
        Outcome o = Run(e.scenario);
        std::printf("--- %s: exit %08lX\n%s", e.scenario, o.exitCode, o.log.c_str());
        CHECK_EQ(o.exitCode, 0xFFFFFFFFu);
        CHECK(Has(o.box, L"错误|运行时出错!\r\n\r\n"));
        CHECK(Has(o.box, e.message));
        CHECK(Has(o.box, L"错误代码") == e.codeLine);
        CHECK(!Has(o.log, "cleanup"));
        if (g_failures) {
            char text[1024] = {};
            WideCharToMultiByte(CP_UTF8, 0, o.box.c_str(), -1, text, sizeof text, nullptr, nullptr);
            std::printf("box: %s\n", text);
        }
    }
    return Finish("runtime_test");
}

}  // namespace

int ProgramMain() {
    int argc = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (argc < 3) std::exit(Parent());
    char scenario[64] = {};
    char log[MAX_PATH] = {};
    WideCharToMultiByte(CP_ACP, 0, argv[1], -1, scenario, sizeof scenario, nullptr, nullptr);
    WideCharToMultiByte(CP_ACP, 0, argv[2], -1, log, sizeof log, nullptr, nullptr);
    g_log = std::fopen(log, "wb");
    return Child(scenario, log);
}
