// A stand-in for mouse_event that takes the same five arguments but leaves them on the
// stack, as a function of the wrong calling convention would. It writes each call's flags
// to the file named by STACK_PROBE_LOG, so a test can see which calls were made before
// the process ended.
#include <windows.h>

#include <cstdint>
#include <cstdio>

extern "C" __declspec(dllexport) void __cdecl leaves_args(uint32_t flags, uint32_t, uint32_t,
                                                          uint32_t, uint32_t) {
    char path[MAX_PATH] = {};
    if (!GetEnvironmentVariableA("STACK_PROBE_LOG", path, MAX_PATH)) return;
    if (FILE* f = std::fopen(path, "ab")) {
        std::fprintf(f, "flags %u\n", static_cast<unsigned>(flags));
        std::fclose(f);
    }
}
