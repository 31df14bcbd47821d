#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/frame_geometry.h"

namespace core {
void PrintTo(const IntRect& r, std::ostream* os) {
    *os << "{" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << "}";
}
}  // namespace core

namespace {

using core::EdgeZone;
using core::FrameHitKind;
using core::SizeCursor;

constexpr int kW = 177, kH = 156;
const core::IntRect kStrip{82, 0, 95, 20};

core::FrameHit Hit(int x, int y, bool maximised = false, bool sizing = true, int dragMode = 1,
                   core::IntRect strip = kStrip) {
    return core::HitFrame(x, y, kW, kH, maximised, core::FrameMouseSettings{sizing, dragMode},
                          strip);
}

// Each zone at the corner pixels of its own area, with its cursor and sizing request. The
// strip is left out here so that only the edge band decides.
TEST(FrameHit, EdgeZonesAtTheirCorners) {
    struct Case {
        EdgeZone zone;
        SizeCursor cursor;
        uint32_t command;
        std::vector<std::array<int, 2>> points;
    };
    const std::vector<Case> cases = {
        {EdgeZone::TopLeft, SizeCursor::NWSE, 0xF004, {{0, 0}, {4, 0}, {0, 4}, {4, 4}}},
        {EdgeZone::Top, SizeCursor::NS, 0xF003, {{5, 0}, {171, 0}, {5, 4}, {171, 4}}},
        {EdgeZone::TopRight, SizeCursor::NESW, 0xF005, {{172, 0}, {176, 0}, {172, 4}, {176, 4}}},
        {EdgeZone::Right, SizeCursor::WE, 0xF002, {{172, 5}, {176, 5}, {172, 150}, {176, 150}}},
        {EdgeZone::BottomRight, SizeCursor::NWSE, 0xF008,
         {{172, 151}, {176, 151}, {172, 155}, {176, 155}}},
        {EdgeZone::Bottom, SizeCursor::NS, 0xF006, {{5, 151}, {171, 151}, {5, 155}, {171, 155}}},
        {EdgeZone::BottomLeft, SizeCursor::NESW, 0xF007, {{0, 151}, {4, 151}, {0, 155}, {4, 155}}},
        {EdgeZone::Left, SizeCursor::WE, 0xF001, {{0, 5}, {4, 5}, {0, 150}, {4, 150}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(core::CursorFor(c.zone), c.cursor) << int(c.zone);
        EXPECT_EQ(core::SizeCommand(c.zone), c.command) << int(c.zone);
        for (const auto& [x, y] : c.points) {
            const core::FrameHit hit = Hit(x, y, false, true, 0, {});
            EXPECT_EQ(hit.kind, FrameHitKind::Edge) << x << "," << y;
            EXPECT_EQ(hit.zone, c.zone) << x << "," << y;
        }
    }
    EXPECT_EQ(core::CursorFor(EdgeZone::None), SizeCursor::None);
}

// Just inside the band on every side, and outside the window, nothing sizes.
TEST(FrameHit, InsideTheEdgeBandIsNoZone) {
    const std::vector<std::array<int, 2>> points = {
        {5, 5}, {171, 5}, {5, 150}, {171, 150}, {88, 78}, {-1, 0}, {0, -1}, {177, 10}, {10, 156}};
    for (const auto& [x, y] : points) {
        const core::FrameHit hit = Hit(x, y, false, true, 0, {});
        EXPECT_EQ(hit.kind, FrameHitKind::Nothing) << x << "," << y;
        EXPECT_EQ(hit.zone, EdgeZone::None) << x << "," << y;
    }
}

TEST(FrameHit, Table) {
    struct Case {
        std::string name;
        core::FrameHit hit;
        FrameHitKind kind;
        EdgeZone zone = EdgeZone::None;
    };
    const std::vector<Case> cases = {
        // The edge band takes the event from the buttons under it.
        {"strip in the top band", Hit(100, 2), FrameHitKind::Edge, EdgeZone::Top},
        {"strip in the right band", Hit(174, 10), FrameHitKind::Edge, EdgeZone::Right},
        {"strip in the top-right corner", Hit(176, 0), FrameHitKind::Edge, EdgeZone::TopRight},
        {"strip below the band", Hit(100, 5), FrameHitKind::Strip},
        {"strip's last row", Hit(171, 19), FrameHitKind::Strip},
        {"below the strip, in the caption band", Hit(100, 20), FrameHitKind::Drag},
        {"left of the strip", Hit(81, 10), FrameHitKind::Drag},
        {"strip, sizing off", Hit(174, 2, false, false), FrameHitKind::Strip},
        // Drag modes: 0 none; 1 and 2 the band only; 3 and 4 below it as well.
        {"mode 0, band", Hit(40, 10, false, true, 0), FrameHitKind::Nothing},
        {"mode 1, band", Hit(40, 10, false, true, 1), FrameHitKind::Drag},
        {"mode 1, last band row", Hit(40, 29, false, true, 1), FrameHitKind::Drag},
        {"mode 1, below the band", Hit(40, 30, false, true, 1), FrameHitKind::Nothing},
        {"mode 2, below the band", Hit(40, 60, false, true, 2), FrameHitKind::Nothing},
        {"mode 3, band", Hit(40, 10, false, true, 3), FrameHitKind::Drag},
        {"mode 3, below the band", Hit(40, 60, false, true, 3), FrameHitKind::Drag},
        {"mode 4, below the band", Hit(40, 60, false, true, 4), FrameHitKind::Drag},
        {"mode 3, edge still sizes", Hit(0, 60, false, true, 3), FrameHitKind::Edge,
         EdgeZone::Left},
        {"negative mode, band", Hit(40, 10, false, true, -1), FrameHitKind::Nothing},
        // Sizing off, dragging on: the band drags right up to the edge.
        {"sizing off, top-left pixel", Hit(0, 0, false, false, 1), FrameHitKind::Drag},
        {"sizing off, left edge below band", Hit(0, 60, false, false, 1), FrameHitKind::Nothing},
        // Neither sizing nor dragging: only the strip answers.
        {"neither, corner", Hit(0, 0, false, false, 0), FrameHitKind::Nothing},
        {"neither, band", Hit(40, 10, false, false, 0), FrameHitKind::Nothing},
        {"neither, strip", Hit(100, 2, false, false, 0), FrameHitKind::Strip},
        // Maximised: no sizing, no dragging, the strip still works, even in the top rows.
        {"maximised, corner", Hit(0, 0, true), FrameHitKind::Nothing},
        {"maximised, band", Hit(40, 10, true, true, 3), FrameHitKind::Nothing},
        {"maximised, strip top row", Hit(100, 0, true), FrameHitKind::Strip},
        {"maximised, strip right column", Hit(176, 10, true), FrameHitKind::Strip},
        // No strip: the band drags where the buttons would be.
        {"no strip", Hit(100, 10, false, true, 1, {}), FrameHitKind::Drag},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.hit.kind, c.kind) << c.name;
        EXPECT_EQ(c.hit.zone, c.zone) << c.name;
    }
}

// A window narrower than two bands: the zones overlap and the first in order wins.
TEST(FrameHit, TinyWindowKeepsTheOrder) {
    const core::FrameMouseSettings s{true, 1};
    EXPECT_EQ(core::HitFrame(3, 3, 6, 6, false, s, {}).zone, EdgeZone::TopLeft);
    EXPECT_EQ(core::HitFrame(3, 5, 6, 6, false, s, {}).zone, EdgeZone::BottomRight);
    EXPECT_EQ(core::HitFrame(0, 0, 1, 1, false, s, {}).zone, EdgeZone::TopLeft);
}

TEST(CaptionStrip, LayoutAndPlace) {
    using core::PictureSize;
    struct Case {
        std::string name;
        std::vector<std::optional<PictureSize>> pictures;
        std::vector<int> x, width;
        int total, height;
    };
    const std::vector<Case> cases = {
        {"the three buttons", {PictureSize{28, 20}, PictureSize{28, 20}, PictureSize{39, 20}},
         {0, 28, 56}, {28, 28, 39}, 95, 20},
        {"none", {}, {}, {}, 0, 0},
        // A button without picture 1 is 0 wide and does not set the height.
        {"first without picture 1", {std::nullopt, PictureSize{10, 7}, PictureSize{12, 9}},
         {0, 0, 10}, {0, 10, 12}, 22, 7},
        {"last without picture 1", {PictureSize{10, 7}, std::nullopt}, {0, 10}, {10, 0}, 10, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const core::StripLayout l = core::LayoutStrip(c.pictures);
        EXPECT_EQ(l.x, c.x);
        EXPECT_EQ(l.width, c.width);
        EXPECT_EQ(l.width_total, c.total);
        EXPECT_EQ(l.height, c.height);
    }

    const core::StripLayout three = core::LayoutStrip(cases[0].pictures);
    EXPECT_EQ(core::PlaceStrip(three, 177, 0, 0), (core::IntRect{82, 0, 95, 20}));
    EXPECT_EQ(core::PlaceStrip(three, 1024, 0, 0), (core::IntRect{929, 0, 95, 20}));
    EXPECT_EQ(core::PlaceStrip(three, 177, 6, 3), (core::IntRect{76, 3, 95, 20}));
    EXPECT_EQ(core::PlaceStrip(core::LayoutStrip({}), 177, 0, 0), (core::IntRect{177, 0, 0, 0}));
}

// Sizes and offsets come from stored data, so any int may arrive: the strip's place and
// size stay where adding them (and a margin) cannot overflow, and a strip pushed far off
// the window is still off it.
TEST(CaptionStrip, ExtremeSizesAndOffsets) {
    using core::PictureSize;
    constexpr int R = core::kStripReach;
    const std::vector<std::optional<PictureSize>> three = {
        PictureSize{28, 20}, PictureSize{28, 20}, PictureSize{39, 20}};
    struct Case {
        std::string name;
        std::vector<std::optional<PictureSize>> pictures;
        int windowWidth, rightOffset, topOffset;
        std::vector<int> x, width;
        core::IntRect strip;
    };
    const std::vector<Case> cases = {
        {"offsets 0", three, 177, 0, 0, {0, 28, 56}, {28, 28, 39}, {82, 0, 95, 20}},
        {"offsets -1", three, 177, -1, -1, {0, 28, 56}, {28, 28, 39}, {83, -1, 95, 20}},
        {"right offset INT_MAX", three, 177, INT_MAX, 0, {0, 28, 56}, {28, 28, 39}, {-R, 0, 95, 20}},
        {"right offset INT_MIN", three, 177, INT_MIN, 0, {0, 28, 56}, {28, 28, 39}, {R, 0, 95, 20}},
        {"top offset INT_MAX", three, 177, 0, INT_MAX, {0, 28, 56}, {28, 28, 39}, {82, R, 95, 20}},
        {"top offset INT_MIN", three, 177, 0, INT_MIN, {0, 28, 56}, {28, 28, 39}, {82, -R, 95, 20}},
        {"window INT_MAX wide, right offset INT_MIN", three, INT_MAX, INT_MIN, 0, {0, 28, 56},
         {28, 28, 39}, {R, 0, 95, 20}},
        {"window INT_MIN wide, right offset INT_MAX", three, INT_MIN, INT_MAX, 0, {0, 28, 56},
         {28, 28, 39}, {-R, 0, 95, 20}},
        // Widths that sum past int: the strip ends at the reach, later buttons get nothing.
        {"two pictures INT_MAX wide", {PictureSize{INT_MAX, 20}, PictureSize{INT_MAX, 20}}, 177,
         0, 0, {0, R}, {R, 0}, {177 - R, 0, R, 20}},
        {"widths just over the reach", {PictureSize{R - 10, 5}, PictureSize{11, 5}, PictureSize{1, 5}},
         177, 0, 0, {0, R - 10, R}, {R - 10, 10, 0}, {177 - R, 0, R, 5}},
        {"widths up to the reach", {PictureSize{R - 10, 5}, PictureSize{10, 5}}, 0, 0, 0,
         {0, R - 10}, {R - 10, 10}, {-R, 0, R, 5}},
        {"negative sizes count as 0", {PictureSize{-5, INT_MIN}, PictureSize{10, 7}}, 177, 0, 0,
         {0, 0}, {0, 10}, {167, 0, 10, 0}},
        {"height INT_MAX", {PictureSize{10, INT_MAX}}, 177, 0, INT_MAX, {0}, {10}, {167, R, 10, R}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const core::StripLayout layout = core::LayoutStrip(c.pictures);
        EXPECT_EQ(layout.x, c.x);
        EXPECT_EQ(layout.width, c.width);
        const core::IntRect strip =
            core::PlaceStrip(layout, c.windowWidth, c.rightOffset, c.topOffset);
        EXPECT_EQ(strip, c.strip);
        // The kit adds a button's x and width to the strip's x, and its margins to y.
        EXPECT_LE(int64_t{strip.x} + layout.x.back() + layout.width.back(), INT_MAX / 2);
        EXPECT_LE(int64_t{strip.y} + strip.height, INT_MAX / 2);
        EXPECT_GE(strip.x, -R);
        EXPECT_GE(strip.y, -R);
    }
}

// A rectangle reaching past INT_MAX still holds the points inside it.
TEST(CaptionStrip, ContainsNearTheEndOfInt) {
    const core::IntRect far{INT_MAX - 10, INT_MAX - 10, 100, 100};
    EXPECT_TRUE(far.Contains(INT_MAX - 1, INT_MAX - 1));
    EXPECT_TRUE(far.Contains(INT_MAX - 10, INT_MAX));
    EXPECT_FALSE(far.Contains(INT_MAX - 11, INT_MAX - 1));
    EXPECT_FALSE(far.Contains(0, 0));
    const core::IntRect empty{INT_MAX, 0, 0, 10};
    EXPECT_FALSE(empty.Contains(INT_MAX, 5));
}

// Sequences of pointer events over a strip of three buttons. After each step: the button
// a release clicked (-1: none) and the state each button shows.
TEST(CaptionButtons, Sequences) {
    enum Op { Move, Press, DoublePress, Release, Leave };
    struct Step {
        Op op;
        int over;
        int clicked;  // for Release
        std::array<int, 3> states;
    };
    struct Case {
        std::string name;
        std::vector<Step> steps;
    };
    const std::vector<Case> cases = {
        {"hover, press, release: a click",
         {{Move, 2, -1, {1, 1, 2}}, {Press, 2, -1, {1, 1, 3}}, {Release, 2, 2, {1, 1, 2}},
          {Move, -1, -1, {1, 1, 1}}}},
        // The pressed picture stays while the press lasts; the release elsewhere runs
        // nothing and ends the press, and a later release over the button is no click.
        {"press, move off, release",
         {{Press, 2, -1, {1, 1, 3}}, {Move, -1, -1, {1, 1, 3}}, {Release, -1, -1, {1, 1, 1}},
          {Move, 2, -1, {1, 1, 2}}, {Release, 2, -1, {1, 1, 2}}}},
        {"press, move off and back, release",
         {{Press, 0, -1, {3, 1, 1}}, {Move, 1, -1, {3, 2, 1}}, {Move, 0, -1, {3, 1, 1}},
          {Release, 0, 0, {2, 1, 1}}}},
        {"press on one button, release on another",
         {{Press, 0, -1, {3, 1, 1}}, {Move, 1, -1, {3, 2, 1}}, {Release, 1, -1, {1, 2, 1}}}},
        {"release without press", {{Release, 1, -1, {1, 2, 1}}}},
        {"press beside the strip, release on a button",
         {{Press, -1, -1, {1, 1, 1}}, {Move, 0, -1, {2, 1, 1}}, {Release, 0, -1, {2, 1, 1}}}},
        // Down, up, double-click, up: the second press is not a press, so one click.
        {"double-click acts once",
         {{Press, 1, -1, {1, 3, 1}}, {Release, 1, 1, {1, 2, 1}}, {DoublePress, 1, -1, {1, 2, 1}},
          {Release, 1, -1, {1, 2, 1}}}},
        {"leaving drops the hover, not the press",
         {{Move, 0, -1, {2, 1, 1}}, {Leave, -1, -1, {1, 1, 1}}, {Press, 2, -1, {1, 1, 3}},
          {Leave, -1, -1, {1, 1, 3}}, {Release, -1, -1, {1, 1, 1}}}},
        {"a number beyond the strip is no button",
         {{Move, 3, -1, {1, 1, 1}}, {Press, 3, -1, {1, 1, 1}}, {Release, 3, -1, {1, 1, 1}}}},
    };
    for (const Case& c : cases) {
        core::CaptionButtons b(3);
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& s = c.steps[i];
            SCOPED_TRACE(c.name + ", step " + std::to_string(i + 1));
            int clicked = -1;
            switch (s.op) {
                case Move: b.Move(s.over); break;
                case Press: b.Press(s.over, false); break;
                case DoublePress: b.Press(s.over, true); break;
                case Release: clicked = b.Release(s.over); break;
                case Leave: b.Leave(); break;
            }
            EXPECT_EQ(clicked, s.clicked);
            EXPECT_EQ((std::array<int, 3>{b.State(0), b.State(1), b.State(2)}), s.states);
        }
    }
}

TEST(MaximiseClick, Table) {
    using core::ShowRequest;
    struct Case {
        bool minimised, maximised, flagBefore;
        ShowRequest request;
        bool flagAfter;
    };
    const std::vector<Case> cases = {
        {false, false, false, ShowRequest::ShowMaximized, true},
        {false, true, true, ShowRequest::ShowNormal, false},
        // Maximised by other means: the click restores and the flag is cleared all the same.
        {false, true, false, ShowRequest::ShowNormal, false},
        // Restored by other means while the flag is still set: the click maximises.
        {false, false, true, ShowRequest::ShowMaximized, true},
        // Minimised: restored, the flag as it was.
        {true, false, true, ShowRequest::ShowNormal, true},
        {true, false, false, ShowRequest::ShowNormal, false},
        {true, true, true, ShowRequest::ShowNormal, true},
    };
    for (const Case& c : cases) {
        bool flag = c.flagBefore;
        EXPECT_EQ(core::MaximiseClick(c.minimised, c.maximised, flag), c.request)
            << c.minimised << c.maximised << c.flagBefore;
        EXPECT_EQ(flag, c.flagAfter) << c.minimised << c.maximised << c.flagBefore;
    }
}

TEST(WorkArea, FromTaskbar) {
    struct Case {
        std::string name;
        std::optional<uint32_t> edge;
        core::Edges taskbar;
        core::IntRect area;
    };
    const std::vector<Case> cases = {
        {"left", 0u, {0, 0, 60, 768}, {60, 0, 964, 768}},
        {"top", 1u, {0, 0, 1024, 40}, {0, 40, 1024, 728}},
        {"right", 2u, {964, 0, 1024, 768}, {0, 0, 964, 768}},
        {"bottom", 3u, {0, 728, 1024, 768}, {0, 0, 1024, 728}},
        {"Wine's one-pixel taskbar", 3u, {0, 767, 1024, 768}, {0, 0, 1024, 767}},
        {"no taskbar", std::nullopt, {}, {0, 0, 1024, 768}},
        {"unknown edge", 7u, {0, 0, 60, 768}, {0, 0, 1024, 768}},
        // Reported partly off the screen: the area stays within it.
        {"left, wider than the screen", 0u, {-10, 0, 2000, 768}, {1024, 0, 0, 768}},
        {"bottom, above the screen", 3u, {0, -50, 1024, -10}, {0, 0, 1024, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(core::WorkAreaFromTaskbar(1024, 768, c.edge, c.taskbar), c.area) << c.name;
    }
}

}  // namespace
