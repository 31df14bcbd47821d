// ButtonEx: a face that follows the pointer and a caption on one line; a press and a
// release on the same button raise its event 0.
#include "core/button_state.h"
#include "kit/draw_util.h"
#include "kit/kit_state.h"
#include "kit/surface.h"
#include "kit/unit_props.h"
#include "kit/units.h"

namespace kit {

namespace {

enum ButtonProp : int32_t { kCaption, kSkin, kTextStyle, kTextColor, kShown, kTransparency };

struct FaceColors {
    Gdiplus::Color border, top, bottom;
};

// Plain faces until the skin pictures are drawn: grey, blue when hot, flat when pressed.
FaceColors FaceFor(core::ButtonLook look) {
    switch (look) {
        case core::ButtonLook::Hover:
            return {Gdiplus::Color(255, 0x3A, 0x67, 0xA6), Gdiplus::Color(255, 0xFA, 0xFC, 0xFD),
                    Gdiplus::Color(255, 0xC4, 0xE4, 0xF2)};
        case core::ButtonLook::Pressed:
            return {Gdiplus::Color(255, 0xA8, 0xA8, 0xA8), Gdiplus::Color(255, 0xD6, 0xD6, 0xD6),
                    Gdiplus::Color(255, 0xD6, 0xD6, 0xD6)};
        case core::ButtonLook::Normal:
            break;
    }
    return {Gdiplus::Color(255, 0x80, 0x80, 0x80), Gdiplus::Color(255, 0xFF, 0xFF, 0xFF),
            Gdiplus::Color(255, 0xE6, 0xE6, 0xE6)};
}

void AddRoundRect(Gdiplus::GraphicsPath& path, Gdiplus::RectF r, Gdiplus::REAL radius) {
    const Gdiplus::REAL d = radius * 2;
    path.AddArc(r.X, r.Y, d, d, 180, 90);
    path.AddArc(r.X + r.Width - d, r.Y, d, d, 270, 90);
    path.AddArc(r.X + r.Width - d, r.Y + r.Height - d, d, d, 0, 90);
    path.AddArc(r.X, r.Y + r.Height - d, d, d, 90, 90);
    path.CloseFigure();
}

class Button final : public DrawnUnit {
public:
    explicit Button(const rt::UnitCreateParams& params)
        : DrawnUnit(params),
          props_({TextProp(""), BlockIntProp(101), BlockProp(), IntProp(0), BoolProp(true),
                  IntProp(0)}) {}

    bool Load(const rt::UnitCreateParams& params) {
        return props_.Load(params.props, params.propsSize);
    }

    bool GetProperty(int32_t ownIndex, rt::PropertyAnswer& out) override {
        return props_.Get(ownIndex, out);
    }

    bool SetProperty(int32_t ownIndex, rt::PropertyValue value) override {
        if (props_.Set(ownIndex, value)) Repaint();
        return false;
    }

    bool Shown() const override { return props_.Bool(kShown); }
    bool WantsCapture() const override { return true; }

    bool Pointer(PointerEvent event, bool over, bool leftDown) override {
        const core::ButtonLook before = state_.look();
        bool click = false;
        switch (event) {
            case PointerEvent::Move: state_.Move(over, leftDown); break;
            case PointerEvent::Press: state_.Press(over); break;
            case PointerEvent::Release: click = state_.Release(over); break;
            case PointerEvent::Cancel: state_.Cancel(); break;
        }
        if (state_.look() != before) Repaint();
        return click;
    }

    void RaiseClick() override { RaiseEvent(windowId_, unitId_, 0, nullptr, 0); }

    void Paint(Gdiplus::Graphics& g, const Gdiplus::Rect& rect, CaretSpot&) override {
        const int32_t transparency = props_.Int(kTransparency);
        const FaceColors face = FaceFor(state_.look());
        const auto fade = [&](const Gdiplus::Color& c) {
            return Gdiplus::Color(UnitColor(0, transparency).GetA() * c.GetA() / 255, c.GetR(),
                                  c.GetG(), c.GetB());
        };
        // The outline is the border colour showing around the face: fills land on whole
        // pixels the same way in every GDI+, strokes of odd widths do not.
        Gdiplus::GraphicsPath outer;
        AddRoundRect(outer, ToRectF(rect), 3.0f);
        Gdiplus::SolidBrush border(fade(face.border));
        g.FillPath(&border, &outer);
        Gdiplus::GraphicsPath inner;
        AddRoundRect(inner, Gdiplus::RectF(rect.X + 1.0f, rect.Y + 1.0f, rect.Width - 2.0f,
                                           rect.Height - 2.0f), 2.0f);
        Gdiplus::LinearGradientBrush fill(ToRectF(rect), fade(face.top), fade(face.bottom),
                                          Gdiplus::LinearGradientModeVertical);
        g.FillPath(&fill, &inner);

        const std::wstring text = WidenForLayout(props_.Text(kCaption));
        auto font = MakeFont(StylePixels(props_.BlockNumber(kTextStyle)));
        if (text.empty() || font == nullptr) return;
        Gdiplus::StringFormat format(Gdiplus::StringFormatFlagsNoWrap);
        format.SetAlignment(Gdiplus::StringAlignmentCenter);
        format.SetLineAlignment(Gdiplus::StringAlignmentCenter);
        format.SetTrimming(Gdiplus::StringTrimmingNone);
        Gdiplus::SolidBrush brush(UnitColor(props_.Int(kTextColor), transparency));
        const Gdiplus::RectF area(rect.X + 2.0f, rect.Y + 2.0f, rect.Width - 4.0f,
                                  rect.Height - 4.0f);
        g.DrawString(text.c_str(), static_cast<INT>(text.size()), font.get(), area, &format,
                     &brush);
    }

private:
    PropertyList props_;
    core::ButtonState state_;
};

}  // namespace

std::unique_ptr<rt::Unit> CreateButton(const rt::UnitCreateParams& params) {
    auto button = std::make_unique<Button>(params);
    if (!button->Load(params) || !button->Create()) return nullptr;
    return button;
}

}  // namespace kit
