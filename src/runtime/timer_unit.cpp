// The Timer kind: a period property driving a system timer on the unit's own window, and
// a period event for every WM_TIMER that window receives.
#include "core/timer_rule.h"
#include "runtime/runtime_internal.h"

#include <cstring>

namespace rt {
namespace {

// The one timer id on each unit's own window; Start and Kill both use it, so starting again with a
// new period replaces the running timer rather than adding a second one.
constexpr UINT_PTR kTimerId = 1000;
constexpr char kTimerClass[] = "RtTimerUnit";

// Each object is reachable from its window through GWLP_USERDATA, which is how Proc finds it;
// period_ drives the system timer through the Start and Kill below.
class TimerUnit final : public Unit, private core::SystemTimer {
public:
    TimerUnit(HWND hwnd, WindowId window, UnitId unit) : hwnd_(hwnd), window_(window), unit_(unit) {
        // Until this pointer is stored, Proc finds no object and gives every message default
        // handling.
        SetWindowLongPtrA(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    TimerUnit(const TimerUnit&) = delete;
    TimerUnit& operator=(const TimerUnit&) = delete;
    ~TimerUnit() override {
        // Clearing the pointer before DestroyWindow means WM_DESTROY reaches no object here, so
        // period_.Destroy runs only when the window is destroyed from outside, for instance with
        // its host.
        if (IsWindow(hwnd_)) {
            SetWindowLongPtrA(hwnd_, GWLP_USERDATA, 0);
            DestroyWindow(hwnd_);
        }
    }

    HWND Window() const override { return hwnd_; }

    bool GetProperty(int32_t ownIndex, PropertyAnswer& out) override {
        if (ownIndex != 0) return false;
        out.type = PropertyType::Integer;
        out.integer = period_.period();
        return true;
    }

    bool SetProperty(int32_t ownIndex, PropertyValue value) override {
        // Only own index 0, the period, can be written, from the low 32 bits; returning false
        // tells WriteUnitProperty not to rebuild the unit.
        if (ownIndex == 0) period_.WritePeriod(static_cast<int32_t>(value.low), *this);
        return false;
    }

    void WritePeriod(int32_t period) { period_.WritePeriod(period, *this); }

    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
        return AtSystemBoundary(FatalError, [&]() -> LRESULT {
            // Null before the constructor stores the pointer and after the destructor clears it.
            auto* self = reinterpret_cast<TimerUnit*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
            if (self && msg == WM_TIMER) {
                // Every WM_TIMER counts, also one queued before a stop.
                RaiseEvent(self->window_, self->unit_, 0, nullptr, 0);
                return 0;
            }
            if (self && msg == WM_DESTROY) self->period_.Destroy(*self);
            return DefWindowProcA(hwnd, msg, wParam, lParam);
        });
    }

private:
    void Start(uint32_t periodMs) override { SetTimer(hwnd_, kTimerId, periodMs, nullptr); }
    void Kill() override { KillTimer(hwnd_, kTimerId); }

    HWND hwnd_;
    WindowId window_;
    UnitId unit_;
    core::PeriodTimer period_;
};

}  // namespace

std::unique_ptr<Unit> CreateTimerUnit(const UnitCreateParams& p) {
    static bool registered = false;
    if (!registered) {
        WNDCLASSA wc{};
        wc.lpfnWndProc = TimerUnit::Proc;
        wc.hInstance = Instance();
        wc.lpszClassName = kTimerClass;
        registered = RegisterClassA(&wc) != 0;
    }
    // Stored data: a version (at most 1), then the starting period.
    int32_t period = 0;
    // No data gives period 0. Otherwise exactly 8 bytes: version 1 with period 500 starts a 500 ms
    // timer, while 4 bytes or version 2 return null and fail the window's load.
    if (p.propsSize != 0) {
        uint32_t version = 0;
        if (p.propsSize != 8) return nullptr;
        std::memcpy(&version, p.props, 4);
        std::memcpy(&period, p.props + 4, 4);
        if (version > 1) return nullptr;
    }
    HWND hwnd = CreateWindowExA(0, kTimerClass, "", WS_CHILD, p.left, p.top, p.width, p.height,
                                p.host, nullptr, Instance(), nullptr);
    if (!hwnd) return nullptr;
    auto unit = std::make_unique<TimerUnit>(hwnd, p.window, p.unit);
    // Set only after construction, once Proc can route WM_TIMER to this object.
    unit->WritePeriod(period);
    return unit;
}

}  // namespace rt
