// The kit's unit kinds.
#pragma once

#include "runtime/library.h"

#include <memory>

namespace kit {

// Each answers null when the property data is malformed or the unit's window cannot be made.
std::unique_ptr<rt::Unit> CreateFrame(const rt::UnitCreateParams& params);
std::unique_ptr<rt::Unit> CreateButton(const rt::UnitCreateParams& params);
std::unique_ptr<rt::Unit> CreateLabel(const rt::UnitCreateParams& params);
std::unique_ptr<rt::Unit> CreateEditbox(const rt::UnitCreateParams& params);

// How many times, in this process, a frame composed its background canvas: once per
// window size. The benchmark reports it.
unsigned FrameCanvasBuilds();

}  // namespace kit
