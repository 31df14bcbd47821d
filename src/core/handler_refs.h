// The program's event handlers as the window description refers to them: a handler
// reference is the index of the handler in this table. The packer turns the names in the
// description source into these indexes, and the program binds each index to its routine.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace core {

inline constexpr std::array<std::string_view, 5> kHandlerNames = {
    "OnWindowCreated",        // 0
    "OnTimerTick",            // 1
    "OnStartClicked",         // 2
    "OnStopClicked",          // 3
    "OnStatusLabelFeedback",  // 4
};

// The reference of a handler by name; -1 when the program has no handler of that name.
constexpr int32_t HandlerRef(std::string_view name) {
    for (size_t i = 0; i < kHandlerNames.size(); ++i)
        if (kHandlerNames[i] == name) return static_cast<int32_t>(i);
    return -1;
}

}  // namespace core
