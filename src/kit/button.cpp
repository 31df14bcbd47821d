// ButtonEx: a skin picture that follows the pointer and a caption on one line; a press and a
// release on the same button raise its event 0.
#include "core/button_state.h"
#include "core/unit_look.h"
#include "kit/draw_util.h"
#include "kit/kit_state.h"
#include "kit/skins.h"
#include "kit/surface.h"
#include "kit/text_style.h"
#include "kit/unit_props.h"
#include "kit/units.h"

namespace kit {

namespace {

// Own property indexes, in the order of the constructor's initial list.
enum ButtonProp : int32_t { kCaption, kSkin, kTextStyle, kTextColor, kShown, kTransparency };

// The return after the switch also covers values outside the enum.
SkinPicture PictureFor(core::ButtonLook look) {
    switch (look) {
        case core::ButtonLook::Hover: return SkinPicture::ButtonHover;
        case core::ButtonLook::Pressed: return SkinPicture::ButtonPressed;
        case core::ButtonLook::Normal: break;
    }
    return SkinPicture::ButtonNormal;
}

// The caption keeps clear of the face's border.
constexpr int kCaptionInset = 2;

// Drawn button: the pointer events drive a ButtonState, whose look picks the skin picture. A
// completed press and release makes Pointer answer true, after which RaiseClick raises event 0.
class Button final : public DrawnUnit {
public:
    // Initial values in kButtonProp order: an empty caption, a skin block of 101, an empty style
    // block, colour 0, shown, and transparency 0.
    explicit Button(const rt::UnitCreateParams& params)
        : DrawnUnit(params),
          props_({TextProp(""), BlockIntProp(101), BlockProp(), IntProp(0), BoolProp(true),
                  IntProp(0)}) {}

    // Runs before Create in CreateButton, so the stored properties are in place before the unit
    // exists.
    bool Load(const rt::UnitCreateParams& params) {
        return props_.Load(params.props, params.propsSize);
    }

    bool GetProperty(int32_t ownIndex, rt::PropertyAnswer& out) override {
        return props_.Get(ownIndex, out);
    }

    // Repaints only when props_.Set answers true; the caller always gets false.
    bool SetProperty(int32_t ownIndex, rt::PropertyValue value) override {
        if (props_.Set(ownIndex, value)) Repaint();
        return false;
    }

    bool Shown() const override { return props_.Bool(kShown); }
    bool WantsCapture() const override { return true; }

    // The look is compared before and after the event, so a repaint happens only when the button's
    // appearance changes.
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

    // Event 0, with no arguments.
    void RaiseClick() override { RaiseEvent(windowId_, unitId_, 0, nullptr, 0); }

    void Paint(Gdiplus::Graphics& g, const Gdiplus::Rect& rect, CaretSpot&) override {
        // For example, transparency 25 gives 255 * 75 / 100 = 191.
        const BYTE alpha = UnitAlpha(props_.Int(kTransparency));
        // Without the built-in skin number, only the caption is drawn.
        if (core::SkinFromBlock(props_.Block(kSkin), kButtonSkin) == kButtonSkin)
            DrawSkin(g, PictureFor(state_.look()), rect, alpha);
        // The same place in every state: a pressed button does not shift its caption.
        const Gdiplus::Rect area(rect.X + kCaptionInset, rect.Y + kCaptionInset,
                                 rect.Width - 2 * kCaptionInset, rect.Height - 2 * kCaptionInset);
        // The caption shares the skin's alpha.
        const Gdiplus::Color color = ColorRefWithAlpha(props_.Int(kTextColor), alpha);
        caption_.Draw(g, area, props_.Text(kCaption), StyleFromBlock(props_.Block(kTextStyle)),
                      color.GetValue(), CaptionLayout{1, 1, false});
    }

private:
    PropertyList props_;
    core::ButtonState state_;
    Caption caption_;
};

}  // namespace

// Answers null when the stored properties fail to load or creation fails, and the unique_ptr then
// frees the button.
std::unique_ptr<rt::Unit> CreateButton(const rt::UnitCreateParams& params) {
    auto button = std::make_unique<Button>(params);
    if (!button->Load(params) || !button->Create()) return nullptr;
    return button;
}

}  // namespace kit
