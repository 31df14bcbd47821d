// Small drawing helpers shared by the units.
#pragma once

#include "kit/gdiplus_inc.h"

#include <algorithm>
#include <cstdint>

namespace kit {

// The alpha a unit's transparency in percent leaves to what it draws.
inline BYTE UnitAlpha(int32_t transparency) {
    return static_cast<BYTE>(255 * (100 - std::clamp(transparency, 0, 100)) / 100);
}

// A Windows colour value (red in the lowest byte) with an alpha.
inline Gdiplus::Color ColorRefWithAlpha(int32_t colorRef, BYTE alpha) {
    const auto c = static_cast<uint32_t>(colorRef);
    return Gdiplus::Color(alpha, static_cast<BYTE>(c & 0xFF), static_cast<BYTE>((c >> 8) & 0xFF),
                          static_cast<BYTE>((c >> 16) & 0xFF));
}

inline Gdiplus::RectF ToRectF(const Gdiplus::Rect& r) {
    using Gdiplus::REAL;
    return Gdiplus::RectF(static_cast<REAL>(r.X), static_cast<REAL>(r.Y),
                          static_cast<REAL>(r.Width), static_cast<REAL>(r.Height));
}

inline Gdiplus::StringAlignment ToAlignment(int position) {
    switch (position) {
        case 1: return Gdiplus::StringAlignmentCenter;
        case 2: return Gdiplus::StringAlignmentFar;
        default: return Gdiplus::StringAlignmentNear;
    }
}

// Saves the graphics state on entry and restores it on exit.
class SavedGraphics {
public:
    explicit SavedGraphics(Gdiplus::Graphics& g) : g_(g), state_(g.Save()) {}
    SavedGraphics(const SavedGraphics&) = delete;
    SavedGraphics& operator=(const SavedGraphics&) = delete;
    ~SavedGraphics() { g_.Restore(state_); }

private:
    Gdiplus::Graphics& g_;
    Gdiplus::GraphicsState state_;
};

}  // namespace kit
