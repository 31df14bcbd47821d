// The 64-bit twin's system-library call. There is one calling convention on x64 and the
// caller owns the stack, so a callee cannot leave it unbalanced: the delta is always 0.
#include <windows.h>

#include <cstdint>

namespace {
// Up to eight 32-bit arguments, each widened into its 64-bit slot, as on the 32-bit stack.
using Call8 = uint64_t (*)(uint64_t, uint64_t, uint64_t, uint64_t, uint64_t, uint64_t,
                           uint64_t, uint64_t);
}  // namespace

extern "C" uint32_t rt_call_measured(FARPROC function, const uint32_t* args, uint32_t count,
                                     int32_t* stackDelta) {
    uint64_t a[8] = {};
    for (uint32_t i = 0; i < count && i < 8; ++i) a[i] = args[i];
    *stackDelta = 0;
    const auto call = reinterpret_cast<Call8>(reinterpret_cast<void*>(function));
    return static_cast<uint32_t>(call(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]));
}
