// LabelEx: a caption drawn on the host. Its own window carries the hotkey feedback
// message, which the label reports as its event 0.
#include "core/unit_look.h"
#include "kit/draw_util.h"
#include "kit/kit_state.h"
#include "kit/surface.h"
#include "kit/text_style.h"
#include "kit/unit_props.h"
#include "kit/units.h"

namespace kit {

namespace {

constexpr UINT kFeedbackMessage = 0x8075;
// Window property holding the Label pointer, so that the static Proc finds its instance.
constexpr char kLabelProp[] = "SkinKit.Label";

// Indices follow the order of the defaults given to props_ in the constructor.
enum LabelProp : int32_t {
    kCaption, kAlignment, kWordWrap, kElementMode, kTextStyle, kTextColor, kBackground,
    kShown, kTransparency,
};

class Label final : public DrawnUnit {
public:
    explicit Label(const rt::UnitCreateParams& params)
        : DrawnUnit(params),
          props_({TextProp(""), IntProp(4), BoolProp(true), IntProp(0), BlockProp(), IntProp(0),
                  IntProp(0), BoolProp(true), IntProp(0)}) {}

    ~Label() override { Unhook(); }

    bool Load(const rt::UnitCreateParams& params) {
        return props_.Load(params.props, params.propsSize);
    }

    bool Hook() {
        HWND hwnd = Window();
        // The property is set before the procedure is swapped, so Proc finds the label from its
        // first message. A null previous procedure counts as failure.
        if (!SetPropA(hwnd, kLabelProp, this)) return false;
        previous_ = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Label::Proc)));
        return previous_ != nullptr;
    }

    bool GetProperty(int32_t ownIndex, rt::PropertyAnswer& out) override {
        return props_.Get(ownIndex, out);
    }

    bool SetProperty(int32_t ownIndex, rt::PropertyValue value) override {
        if (!props_.Set(ownIndex, value)) return false;
        // A caption shows before the write returns, even when it did not change.
        Repaint(ownIndex == kCaption);
        return false;
    }

    bool Shown() const override { return props_.Bool(kShown); }

    void Paint(Gdiplus::Graphics& g, const Gdiplus::Rect& rect, CaretSpot&) override {
        // Blended, not copied: a clear background leaves the frame beneath showing.
        const auto background = static_cast<Gdiplus::ARGB>(props_.Int(kBackground));
        // The top byte is alpha: with 0x80FFFFFF the fill is drawn half covering, with 0x00FFFFFF
        // nothing is filled.
        if ((background >> 24) != 0) {
            Gdiplus::SolidBrush fill{Gdiplus::Color(background)};
            g.FillRectangle(&fill, rect);
        }
        const core::TextAlignment alignment = core::AlignmentFromValue(props_.Int(kAlignment));
        const CaptionLayout layout{alignment.horizontal, alignment.vertical,
                                   props_.Bool(kWordWrap)};
        const Gdiplus::Color color =
            ColorRefWithAlpha(props_.Int(kTextColor), UnitAlpha(props_.Int(kTransparency)));
        caption_.Draw(g, rect, props_.Text(kCaption), StyleFromBlock(props_.Block(kTextStyle)),
                      color.GetValue(), layout);
    }

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
        return rt::AtSystemBoundary(FatalErrorRoad(), [&]() -> LRESULT {
            auto* label = static_cast<Label*>(GetPropA(hwnd, kLabelProp));
            // Once Unhook has removed the property, messages go to the default procedure.
            if (label == nullptr) return DefWindowProcA(hwnd, msg, wParam, lParam);
            // Read before WM_NCDESTROY runs Unhook, which clears previous_, so that message still
            // reaches the original procedure.
            const WNDPROC previous = label->previous_;
            if (msg == kFeedbackMessage) {
                // Answered here and not passed on: the handler's result, or 0 without one.
                const uint32_t args[2] = {static_cast<uint32_t>(wParam),
                                          static_cast<uint32_t>(lParam)};
                // Event 0 gets two arguments, wParam and lParam cut to 32 bits.
                return RaiseEvent(label->windowId_, label->unitId_, 0, args, 2).value_or(0);
            }
            if (msg == WM_NCDESTROY) label->Unhook();
            return CallWindowProcA(previous, hwnd, msg, wParam, lParam);
        });
    }

    void Unhook() {
        HWND hwnd = Window();
        // Runs from WM_NCDESTROY and from the destructor; after the first run previous_ is null,
        // so the second does nothing.
        if (previous_ == nullptr || hwnd == nullptr || !IsWindow(hwnd)) return;
        SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous_));
        RemovePropA(hwnd, kLabelProp);
        previous_ = nullptr;
    }

    PropertyList props_;
    Caption caption_;
    WNDPROC previous_ = nullptr;
};

}  // namespace

std::unique_ptr<rt::Unit> CreateLabel(const rt::UnitCreateParams& params) {
    auto label = std::make_unique<Label>(params);
    // Properties load first, then the window is made, then hooked; any failure drops the label,
    // and its destructor unhooks.
    if (!label->Load(params) || !label->Create() || !label->Hook()) return nullptr;
    return label;
}

}  // namespace kit
