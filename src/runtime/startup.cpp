// Application start-up, the exit step, the run-time error road, run-time memory, and the
// process entry that calls the program's start routine.
#include "core/runtime_rules.h"
#include "runtime/runtime_internal.h"

#include <ole2.h>

#include <cstring>

namespace rt {
namespace {

constexpr UINT kEndRequest = 0x83E7;  // exit step entered off the UI thread
constexpr char kToolClass[] = "RtHiddenToolWindow";

Runtime g_runtime;

LRESULT CALLBACK ToolWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == kEndRequest) {
        const UINT exitCode = static_cast<UINT>(wParam);
        AtSystemBoundary(FatalError, [exitCode] { ExitStep(static_cast<int>(exitCode)); });
        ExitProcess(exitCode);
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

void CreateToolWindow(Runtime& r) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = ToolWindowProc;
    wc.hInstance = Instance();
    wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    wc.lpszClassName = kToolClass;
    RegisterClassA(&wc);
    r.toolWindow = CreateWindowExA(WS_EX_TOOLWINDOW, kToolClass, "", 0, 0, 0, 0, 0, nullptr,
                                   nullptr, Instance(), nullptr);
}

void TakeExecutablePlace(Runtime& r) {
    char path[MAX_PATH + 1] = {};
    DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string full(path, n);
    size_t cut = full.find_last_of('\\');
    if (cut == std::string::npos) {
        r.fileName = full;
        return;
    }
    r.folder = full.substr(0, cut);
    r.fileName = full.substr(cut + 1);
    // A drive root needs its backslash to stay the root rather than the drive's current folder.
    std::string dir = r.folder.size() == 2 && r.folder[1] == ':' ? r.folder + "\\" : r.folder;
    SetCurrentDirectoryA(dir.c_str());
}

bool ReadWindowDescriptions(Runtime& r, const ProgramHeader& header) {
    if (!core::ReadWindowData(header.windowData, header.windowDataSize, r.descriptions))
        return false;
    for (const auto& window : r.descriptions) {
        for (const auto& unit : window.units) {
            for (const auto& binding : unit.events) {
                if (binding.handler == -1) continue;
                // A reference outside the handler table is damage, not a place to jump to.
                if (binding.handler < 0 ||
                    static_cast<size_t>(binding.handler) >= header.handlerCount)
                    return false;
                r.handlers[{window.id, unit.id, binding.event}] = header.codeBase[binding.handler];
            }
        }
    }
    return true;
}

void StartApplication(const ProgramHeader& header) {
    Runtime& r = g_runtime;
    r.heap = GetProcessHeap();
    r.buildKind = header.buildKind;
    r.idSeed = header.idSeed;
    if (!r.oleStarted) r.oleStarted = SUCCEEDED(OleInitialize(nullptr));
    TakeExecutablePlace(r);
    CreateToolWindow(r);
    r.uiThread = GetCurrentThreadId();
    r.constants = header.constants;
    r.constantsSize = header.constantsSize;
    for (size_t i = 0; i < header.functionCount; ++i)
        r.functions.push_back({header.functions[i].library, header.functions[i].function});
    r.libraries.assign(header.libraries, header.libraries + header.libraryCount);
    static const RuntimeHooks hooks{RaiseEvent, FatalError};
    for (const SupportLibrary* library : r.libraries) {
        if (library && library->notify) library->notify(kNotifyStart, &hooks);
    }
    if (!ReadWindowDescriptions(r, header)) FatalError(0, "载入窗口模板数据段出错!");
}

// Runs the exit step once more when the process's static objects go, as the class
// library's application object does; by then there is nothing left to do.
struct ApplicationObject {
    ApplicationObject() = default;
    ApplicationObject(const ApplicationObject&) = delete;
    ApplicationObject& operator=(const ApplicationObject&) = delete;
    ~ApplicationObject() {
        AtSystemBoundary(FatalError, [] { ExitStep(0); });
    }
};
ApplicationObject g_application;

}  // namespace

Runtime& State() { return g_runtime; }

HINSTANCE Instance() { return GetModuleHandleA(nullptr); }

void RuntimeService(int service, const void* argument) {
    if (service == kServiceStart) {
        StartApplication(*static_cast<const ProgramHeader*>(argument));
    } else if (service == kServiceCleanup) {
        g_runtime.cleanup = reinterpret_cast<void (*)()>(const_cast<void*>(argument));
    }
}

bool EventsHeld() { return g_runtime.heldForGood || g_runtime.holdDepth > 0; }

void ExitStep(int exitCode) {
    Runtime& r = g_runtime;
    r.heldForGood = true;
    if (r.uiThread != 0 && GetCurrentThreadId() != r.uiThread && r.toolWindow) {
        // The UI thread ends the process with this code; the send does not come back.
        SendMessageA(r.toolWindow, kEndRequest, static_cast<WPARAM>(exitCode), 0);
        return;
    }
    if (r.cleanup) {
        auto cleanup = r.cleanup;
        r.cleanup = nullptr;
        cleanup();
    }
    for (const SupportLibrary* library : r.libraries) {
        if (library && library->notify) library->notify(kNotifyEnd, nullptr);
    }
    r.libraries.clear();
    for (DllEntry& entry : r.functions) {
        if (entry.module) FreeLibrary(entry.module);
    }
    r.functions.clear();
    if (r.bigIcon) DestroyIcon(r.bigIcon);
    if (r.smallIcon) DestroyIcon(r.smallIcon);
    r.bigIcon = r.smallIcon = nullptr;
    if (r.toolWindow) DestroyWindow(r.toolWindow);
    r.toolWindow = nullptr;
    if (r.oleStarted) OleUninitialize();
    r.oleStarted = false;
}

std::wstring Widen(const char* gbk) {
    if (!gbk || !*gbk) return {};
    int n = MultiByteToWideChar(936, 0, gbk, -1, nullptr, 0);
    if (n <= 0) return {};
    std::wstring out(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(936, 0, gbk, -1, out.data(), n);
    out.resize(static_cast<size_t>(n - 1));
    return out;
}

void FatalError(int32_t code, const char* message) {
    Runtime& r = g_runtime;
    r.heldForGood = true;
    std::string text = core::RuntimeErrorText(code, message);
    // The W function with the texts converted from GBK, so that the box reads right
    // whatever the system's own code page is.
    MessageBoxW(nullptr, Widen(text.c_str()).c_str(), Widen("错误").c_str(),
                MB_ICONERROR | MB_OK);
    r.cleanup = nullptr;
    ExitStep(-1);
    ExitProcess(static_cast<UINT>(-1));
}

void ReportRuntimeError(int32_t code) {
    const char* message = code == 6 ? "调用DLL命令后发现堆栈错误" : "";
    FatalError(code, message);
}

char* CopyText(const char* text) {
    if (!text || !*text) return nullptr;
    size_t n = std::strlen(text) + 1;
    HANDLE heap = g_runtime.heap ? g_runtime.heap : GetProcessHeap();
    auto* block = static_cast<char*>(HeapAlloc(heap, 0, n));
    if (!block) {
        char message[64];
        wsprintfA(message, "分配 %d 字节内存失败!", static_cast<int>(n));
        FatalError(0, message);
    }
    std::memcpy(block, text, n);
    return block;
}

void FreeRuntimeMemory(void* block) {
    if (!block) return;
    const char* p = static_cast<const char*>(block);
    const Runtime& r = g_runtime;
    if (r.constants && p >= r.constants && p < r.constants + r.constantsSize) return;
    HeapFree(r.heap ? r.heap : GetProcessHeap(), 0, block);
}

}  // namespace rt

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    return rt::AtSystemBoundary(rt::FatalError, [] {
        ProgramMain();
        // The start routine's 0 counts as a failed initialisation: no loop of our own
        // follows, only the exit step; the process answers the code of the WM_QUIT that
        // ended the loop.
        rt::ExitStep(rt::State().quitCode);
        return rt::State().quitCode;
    });
}
