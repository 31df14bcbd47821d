// Small drawing helpers shared by the units.
#pragma once

#include "kit/gdiplus_inc.h"

#include <algorithm>
#include <cstdint>

namespace kit {

// Built-in text styles by number: style 2 is the small one; anything else draws at 12 px.
inline float StylePixels(int32_t style) { return style == 2 ? 10.0f : 12.0f; }

// A Windows colour value (red in the lowest byte) with the unit's transparency in percent.
inline Gdiplus::Color UnitColor(int32_t colorRef, int32_t transparency) {
    const int alpha = 255 * (100 - std::clamp(transparency, 0, 100)) / 100;
    const auto c = static_cast<uint32_t>(colorRef);
    return Gdiplus::Color(static_cast<BYTE>(alpha), static_cast<BYTE>(c & 0xFF),
                          static_cast<BYTE>((c >> 8) & 0xFF),
                          static_cast<BYTE>((c >> 16) & 0xFF));
}

inline Gdiplus::RectF ToRectF(const Gdiplus::Rect& r) {
    using Gdiplus::REAL;
    return Gdiplus::RectF(static_cast<REAL>(r.X), static_cast<REAL>(r.Y),
                          static_cast<REAL>(r.Width), static_cast<REAL>(r.Height));
}

inline Gdiplus::StringAlignment ToAlignment(int32_t position) {
    switch (position) {
        case 1: return Gdiplus::StringAlignmentCenter;
        case 2: return Gdiplus::StringAlignmentFar;
        default: return Gdiplus::StringAlignmentNear;
    }
}

}  // namespace kit
