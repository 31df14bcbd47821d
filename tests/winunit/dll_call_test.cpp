// The stack check around system-library calls must tell a function that removes its own
// arguments from one that leaves them on the stack.
#include "check.h"

#include <windows.h>

#include <cstdint>

extern "C" uint32_t rt_call_measured(FARPROC function, const uint32_t* args, uint32_t count,
                                     int32_t* stackDelta);

namespace {

uint32_t g_seen[5];

uint32_t __stdcall CalleeCleans(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t e) {
    g_seen[0] = a, g_seen[1] = b, g_seen[2] = c, g_seen[3] = d, g_seen[4] = e;
    return a + e;
}

uint32_t __cdecl CallerCleans(uint32_t a, uint32_t b, uint32_t, uint32_t, uint32_t) {
    return a * b;
}

FARPROC Address(auto* f) { return reinterpret_cast<FARPROC>(reinterpret_cast<void*>(f)); }

}  // namespace

int main() {
    const uint32_t args[] = {2, 3, 5, 7, 11};
    int32_t delta = 99;
    CHECK_EQ(rt_call_measured(Address(CalleeCleans), args, 5, &delta), 13u);
    CHECK_EQ(delta, 0);
    CHECK(g_seen[0] == 2 && g_seen[1] == 3 && g_seen[2] == 5 && g_seen[3] == 7 && g_seen[4] == 11);

    delta = 99;
    CHECK_EQ(rt_call_measured(Address(CallerCleans), args, 5, &delta), 6u);
#ifdef _WIN64
    CHECK_EQ(delta, 0);  // the 64-bit twin: the caller owns the stack whatever the callee
#else
    CHECK_EQ(delta, -20);  // five arguments left behind
#endif

    // The real target: mouse_event removes its five arguments.
    HMODULE user32 = LoadLibraryA("user32");
    FARPROC mouseEvent = GetProcAddress(user32, "mouse_event");
    CHECK(mouseEvent != nullptr);
    const uint32_t none[] = {0, 0, 0, 0, 0};  // no flags: moves nothing, clicks nothing
    delta = 99;
    rt_call_measured(mouseEvent, none, 5, &delta);
    CHECK_EQ(delta, 0);
    return Finish("dll_call_test");
}
