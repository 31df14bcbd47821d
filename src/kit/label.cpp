// LabelEx: a caption drawn on the host. Its own window carries the hotkey feedback
// message, which the label reports as its event 0.
#include "kit/draw_util.h"
#include "kit/kit_state.h"
#include "kit/surface.h"
#include "kit/unit_props.h"
#include "kit/units.h"

namespace kit {

namespace {

constexpr UINT kFeedbackMessage = 0x8075;
constexpr char kLabelProp[] = "SkinKit.Label";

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
        const auto background = static_cast<Gdiplus::ARGB>(props_.Int(kBackground));
        if ((background >> 24) != 0) {
            Gdiplus::SolidBrush fill{Gdiplus::Color(background)};
            g.FillRectangle(&fill, rect);
        }
        const std::wstring text = WidenForLayout(props_.Text(kCaption));
        auto font = MakeFont(StylePixels(props_.BlockNumber(kTextStyle)));
        if (text.empty() || font == nullptr) return;
        const int32_t alignment = std::clamp(props_.Int(kAlignment), 0, 8);
        Gdiplus::StringFormat format;
        format.SetAlignment(ToAlignment(alignment / 3));
        format.SetLineAlignment(ToAlignment(alignment % 3));
        format.SetTrimming(Gdiplus::StringTrimmingNone);
        if (!props_.Bool(kWordWrap)) format.SetFormatFlags(Gdiplus::StringFormatFlagsNoWrap);
        Gdiplus::SolidBrush brush(UnitColor(props_.Int(kTextColor), props_.Int(kTransparency)));
        g.DrawString(text.c_str(), static_cast<INT>(text.size()), font.get(), ToRectF(rect),
                     &format, &brush);
    }

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
        auto* label = static_cast<Label*>(GetPropA(hwnd, kLabelProp));
        if (label == nullptr) return DefWindowProcA(hwnd, msg, wParam, lParam);
        const WNDPROC previous = label->previous_;
        if (msg == kFeedbackMessage) {
            // Answered here and not passed on: the handler's result, or 0 without one.
            const uint32_t args[2] = {static_cast<uint32_t>(wParam), static_cast<uint32_t>(lParam)};
            return RaiseEvent(label->windowId_, label->unitId_, 0, args, 2).value_or(0);
        }
        if (msg == WM_NCDESTROY) label->Unhook();
        return CallWindowProcA(previous, hwnd, msg, wParam, lParam);
    }

    void Unhook() {
        HWND hwnd = Window();
        if (previous_ == nullptr || hwnd == nullptr || !IsWindow(hwnd)) return;
        SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous_));
        RemovePropA(hwnd, kLabelProp);
        previous_ = nullptr;
    }

    PropertyList props_;
    WNDPROC previous_ = nullptr;
};

}  // namespace

std::unique_ptr<rt::Unit> CreateLabel(const rt::UnitCreateParams& params) {
    auto label = std::make_unique<Label>(params);
    if (!label->Load(params) || !label->Create() || !label->Hook()) return nullptr;
    return label;
}

}  // namespace kit
