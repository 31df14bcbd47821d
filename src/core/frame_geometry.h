// Where things are on the frame of border type 0 and what the pointer does there: the
// edge zones and the drag area, the caption-button strip and its press / hover rules, the
// work area, the canvas fades. Window pixels, counted from the outer top-left corner.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace core {

inline constexpr int kCaptionBand = 30;  // rows 0 to 29
inline constexpr int kEdgeBand = 5;

struct IntRect {
    int x = 0, y = 0, width = 0, height = 0;
    // Far edges summed wider than int: a rectangle from stored numbers may reach past it.
    bool Contains(int px, int py) const {
        return px >= x && py >= y && px < int64_t{x} + width && py < int64_t{y} + height;
    }
    bool operator==(const IntRect&) const = default;
};

// The sizing zones in the order they are tested, each with its SC_SIZE edge code.
enum class EdgeZone { None = 0, Left = 1, Right = 2, Top = 3, TopLeft = 4, TopRight = 5,
                      Bottom = 6, BottomLeft = 7, BottomRight = 8 };

// The sizing request that a press in the zone sends: SC_SIZE (0xF000) plus the edge code.
inline uint32_t SizeCommand(EdgeZone zone) { return 0xF000u + static_cast<uint32_t>(zone); }

enum class SizeCursor { None, NWSE, NS, NESW, WE };
SizeCursor CursorFor(EdgeZone zone);

struct FrameMouseSettings {
    bool edgeSizing = true;  // property 18
    int32_t dragMode = 1;    // property 19
};

enum class FrameHitKind { Nothing, Edge, Drag, Strip };

struct FrameHit {
    FrameHitKind kind = FrameHitKind::Nothing;
    EdgeZone zone = EdgeZone::None;  // with kind Edge
};

// What a point of the frame (one no unit covers) is, for a w x h window. Maximised, or
// with neither sizing nor dragging on, the frame neither sizes nor drags: points of the
// strip still go to the strip. `strip` is the button strip's rectangle (empty: none).
// Each band zone stops where a corner zone begins; points outside the window are Nothing.
FrameHit HitFrame(int x, int y, int w, int h, bool maximised, const FrameMouseSettings& s,
                  const IntRect& strip);

// The caption-button strip's sizes and place come from stored numbers (the pictures' sizes,
// the last item's offsets), so any int may arrive. Each of them is kept within this many
// pixels of the window's top-left corner, far beyond any screen: a strip placed farther
// is off the window either way, and a place plus a size, plus a few of the caller's
// margins, still fits in an int.
inline constexpr int kStripReach = 1 << 28;

// Caption buttons laid out in a strip, from the size of each item's picture 1 (nullopt
// when the item has none: width 0, and it sets no strip height). A negative size counts
// as 0; buttons past kStripReach get no width.
struct StripLayout {
    std::vector<int> x;      // each button's left edge within the strip
    std::vector<int> width;  // each button's width
    int width_total = 0;
    int height = 0;
};
struct PictureSize {
    int width = 0, height = 0;
};
StripLayout LayoutStrip(const std::vector<std::optional<PictureSize>>& picture1);

// The strip's place for a window `windowWidth` wide, given the last item's offsets. Its x
// and y lie within kStripReach either side of 0.
IntRect PlaceStrip(const StripLayout& layout, int windowWidth, int rightOffset, int topOffset);

// Press / hover / click rules of the caption buttons. Buttons are numbered by their place
// in the strip; -1 means no button.
class CaptionButtons {
public:
    explicit CaptionButtons(int count = 0) : count_(count) {}
    // The pointer moved to the button `over` (or -1).
    void Move(int over);
    // A left press; `doubleClick` marks the second press of a double-click, which is not
    // a press. The press is taken only by a button under the pointer.
    void Press(int over, bool doubleClick);
    // A left release anywhere; answers the button that was clicked (pressed and released
    // over the same button), else -1. Every release ends the press.
    int Release(int over);
    // The pointer left the window, or an edge zone took the event: no hover.
    void Leave() { hover_ = -1; }
    // Picture state of a button: 3 pressed (it took the current press), 2 hover, 1 normal.
    int State(int button) const;
    int pressed() const { return pressed_; }
    int hover() const { return hover_; }

private:
    int count_;
    int hover_ = -1;
    int pressed_ = -1;
};

// The picture number a button shows: state + 4 x maximised flag.
inline int PictureNumber(int state, bool maximisedFlag) { return state + (maximisedFlag ? 4 : 0); }

// What the maximise button does, from the window's show state; `flag` is the button's
// maximised flag, changed here.
enum class ShowRequest { ShowNormal, ShowMaximized };
ShowRequest MaximiseClick(bool minimised, bool maximised, bool& flag);

// The work area measured from the taskbar: the screen less the taskbar at its edge
// (ABE_LEFT 0, ABE_TOP 1, ABE_RIGHT 2, ABE_BOTTOM 3). `taskbar` is its rectangle as left,
// top, right, bottom; nullopt when there is no taskbar (the whole screen).
struct Edges {
    int left = 0, top = 0, right = 0, bottom = 0;
};
IntRect WorkAreaFromTaskbar(int screenWidth, int screenHeight, std::optional<uint32_t> edge,
                            const Edges& taskbar);

// The width of the right and bottom fades over a picture W wide: W / 5, at least 50.
inline int FadeWidth(int pictureWidth) {
    const int c = pictureWidth / 5;
    return c < 50 ? 50 : c;
}

}  // namespace core
