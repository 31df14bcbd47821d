// The run time's own library: the kinds `window` and `Timer` and the core commands.
#include "runtime/runtime_internal.h"

namespace rt {
namespace {

constexpr uint16_t kKindTimer = 0x20;

std::unique_ptr<Unit> CreateCoreUnit(uint16_t type, const UnitCreateParams& params) {
    // A `window` unit is the window itself, made by the load; only the timer is made here.
    if (type == kKindTimer) return CreateTimerUnit(params);
    return nullptr;
}

const Command kCoreCommands[] = {TextToNumberCommand, ShowMessageBoxCommand,
                                 GetUnitWindowHandleCommand};

const SupportLibrary kCoreLibrary{
    "GUI run time", 5, 0, nullptr, CreateCoreUnit, kCoreCommands,
    sizeof kCoreCommands / sizeof kCoreCommands[0]};

}  // namespace

const SupportLibrary& CoreLibrary() { return kCoreLibrary; }

}  // namespace rt
