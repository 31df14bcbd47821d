#include "core/frame_geometry.h"

#include <algorithm>

namespace core {

namespace {

// The edge zone at a point, corners first: read literally ("top band", then "top-right"),
// a band along a whole edge would leave the top-right and bottom-right corners unreachable.
EdgeZone ZoneAt(int x, int y, int w, int h) {
    const bool left = x < kEdgeBand;
    const bool right = x >= w - kEdgeBand;
    const bool top = y < kEdgeBand;
    const bool bottom = y >= h - kEdgeBand;
    if (top && left) return EdgeZone::TopLeft;
    if (top && !right) return EdgeZone::Top;
    if (top) return EdgeZone::TopRight;
    if (right && !bottom) return EdgeZone::Right;
    if (right) return EdgeZone::BottomRight;
    if (bottom && !left) return EdgeZone::Bottom;
    if (bottom) return EdgeZone::BottomLeft;
    if (left) return EdgeZone::Left;
    return EdgeZone::None;
}

}  // namespace

SizeCursor CursorFor(EdgeZone zone) {
    switch (zone) {
        case EdgeZone::TopLeft:
        case EdgeZone::BottomRight: return SizeCursor::NWSE;
        case EdgeZone::Top:
        case EdgeZone::Bottom: return SizeCursor::NS;
        case EdgeZone::TopRight:
        case EdgeZone::BottomLeft: return SizeCursor::NESW;
        case EdgeZone::Left:
        case EdgeZone::Right: return SizeCursor::WE;
        case EdgeZone::None: break;
    }
    return SizeCursor::None;
}

FrameHit HitFrame(int x, int y, int w, int h, bool maximised, const FrameMouseSettings& s,
                  const IntRect& strip) {
    if (x < 0 || y < 0 || x >= w || y >= h) return {};
    const bool sizing = !maximised && s.edgeSizing;
    const bool dragging = !maximised && s.dragMode > 0;
    if (sizing) {
        const EdgeZone zone = ZoneAt(x, y, w, h);
        if (zone != EdgeZone::None) return {FrameHitKind::Edge, zone};
    }
    if (strip.Contains(x, y)) return {FrameHitKind::Strip, EdgeZone::None};
    if (dragging && (y < kCaptionBand || s.dragMode == 3 || s.dragMode == 4))
        return {FrameHitKind::Drag, EdgeZone::None};
    return {};
}

StripLayout LayoutStrip(const std::vector<std::optional<PictureSize>>& picture1) {
    StripLayout layout;
    bool heightSet = false;
    int x = 0;  // never past kStripReach, so x + width cannot overflow
    for (const std::optional<PictureSize>& size : picture1) {
        const int width = size ? std::clamp(size->width, 0, kStripReach - x) : 0;
        layout.x.push_back(x);
        layout.width.push_back(width);
        x += width;
        if (size && !heightSet) {
            layout.height = std::clamp(size->height, 0, kStripReach);
            heightSet = true;
        }
    }
    layout.width_total = x;
    return layout;
}

IntRect PlaceStrip(const StripLayout& layout, int windowWidth, int rightOffset, int topOffset) {
    const auto within = [](int64_t v) {
        return static_cast<int>(std::clamp<int64_t>(v, -kStripReach, kStripReach));
    };
    const int width = std::clamp(layout.width_total, 0, kStripReach);
    const int64_t x = int64_t{windowWidth} - width - rightOffset;
    return {within(x), within(topOffset), width, std::clamp(layout.height, 0, kStripReach)};
}

void CaptionButtons::Move(int over) {
    hover_ = over >= 0 && over < count_ ? over : -1;
}

void CaptionButtons::Press(int over, bool doubleClick) {
    Move(over);
    if (doubleClick) return;
    pressed_ = hover_;
}

int CaptionButtons::Release(int over) {
    Move(over);
    const int clicked = pressed_ >= 0 && pressed_ == hover_ ? pressed_ : -1;
    pressed_ = -1;
    return clicked;
}

int CaptionButtons::State(int button) const {
    // The button that took the press shows it for as long as the press lasts, wherever
    // the pointer goes; the release puts it back.
    if (button >= 0 && button == pressed_) return 3;
    if (button >= 0 && button == hover_) return 2;
    return 1;
}

ShowRequest MaximiseClick(bool minimised, bool maximised, bool& flag) {
    if (minimised) return ShowRequest::ShowNormal;
    if (maximised) {
        flag = false;
        return ShowRequest::ShowNormal;
    }
    flag = true;
    return ShowRequest::ShowMaximized;
}

IntRect WorkAreaFromTaskbar(int screenWidth, int screenHeight, std::optional<uint32_t> edge,
                            const Edges& taskbar) {
    IntRect area{0, 0, screenWidth, screenHeight};
    if (!edge) return area;
    // A taskbar reported partly off the screen must not give a negative or oversized area.
    const auto clampX = [&](int v) { return std::clamp(v, 0, std::max(screenWidth, 0)); };
    const auto clampY = [&](int v) { return std::clamp(v, 0, std::max(screenHeight, 0)); };
    switch (*edge) {
        case 0:  // left: the area lies right of it
            area.x = clampX(taskbar.right);
            area.width = screenWidth - area.x;
            break;
        case 1:  // top: below it
            area.y = clampY(taskbar.bottom);
            area.height = screenHeight - area.y;
            break;
        case 2:  // right: left of it
            area.width = clampX(taskbar.left);
            break;
        case 3:  // bottom: above it
            area.height = clampY(taskbar.top);
            break;
        default:
            break;
    }
    return area;
}

}  // namespace core
