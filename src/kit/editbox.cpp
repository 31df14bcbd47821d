// EditboxEx: the kit's own edit element, drawn on the host. It takes typed characters and
// input-method results while it has the kit's focus; its content is GBK bytes.
#include "core/edit_text.h"
#include "kit/draw_util.h"
#include "kit/kit_state.h"
#include "kit/surface.h"
#include "kit/unit_props.h"
#include "kit/units.h"

#include <cmath>

namespace kit {

namespace {

enum EditProp : int32_t {
    kContent, kLineBreaks, kWordWrap, kAlignment, kScrollMode, kInputFlags, kPasswordChar,
    kSkin, kMarginLeft, kMarginRight, kMaxLength, kTextStyle, kTextColor, kShown, kTransparency,
};

constexpr int kTextInset = 4;

bool IsLineBreak(wchar_t c) { return c == L'\r' || c == L'\n'; }

// Layout bounds of one character as GDI+ places it; false when it has none.
bool CharBounds(Gdiplus::Graphics& g, const std::wstring& text, size_t index,
                const Gdiplus::Font& font, const Gdiplus::RectF& layout,
                Gdiplus::StringFormat& format, Gdiplus::RectF& out) {
    const Gdiplus::CharacterRange range(static_cast<INT>(index), 1);
    format.SetMeasurableCharacterRanges(1, &range);
    Gdiplus::Region region;
    if (g.MeasureCharacterRanges(text.c_str(), static_cast<INT>(text.size()), &font, layout,
                                 &format, 1, &region) != Gdiplus::Ok)
        return false;
    if (region.GetBounds(&out, &g) != Gdiplus::Ok) return false;
    return out.Width > 0 || out.Height > 0;
}

// Top-left of the caret before character `index`, in the same layout as the drawn text.
Gdiplus::PointF CaretPoint(Gdiplus::Graphics& g, const std::wstring& text, size_t index,
                           const Gdiplus::Font& font, const Gdiplus::RectF& layout,
                           Gdiplus::StringFormat& format) {
    Gdiplus::RectF b;
    if (index < text.size() && !IsLineBreak(text[index]) &&
        CharBounds(g, text, index, font, layout, format, b))
        return {b.X, b.Y};
    if (index > 0 && !IsLineBreak(text[index - 1]) &&
        CharBounds(g, text, index - 1, font, layout, format, b))
        return {b.X + b.Width, b.Y};
    // An empty line (or text): a narrow stand-in put there shows where the line starts.
    std::wstring probe = text;
    probe.insert(index, 1, L'|');
    if (CharBounds(g, probe, index, font, layout, format, b)) return {b.X, b.Y};
    return {layout.X, layout.Y};
}

class Editbox final : public DrawnUnit {
public:
    explicit Editbox(const rt::UnitCreateParams& params)
        : DrawnUnit(params),
          props_({TextProp(""), BoolProp(true), BoolProp(true), IntProp(0), IntProp(0), IntProp(0),
                  TextProp("*"), BlockIntProp(103), IntProp(0), IntProp(0), IntProp(0),
                  BlockIntProp(3), IntProp(0), BoolProp(true), IntProp(0)}) {}

    bool Load(const rt::UnitCreateParams& params) {
        if (!props_.Load(params.props, params.propsSize)) return false;
        edit_.SetText(props_.Text(kContent));
        return true;
    }

    // The content lives in the edit element, not in the property list.
    bool GetProperty(int32_t ownIndex, rt::PropertyAnswer& out) override {
        if (ownIndex != kContent) return props_.Get(ownIndex, out);
        out.type = rt::PropertyType::Text;
        out.text = edit_.text().c_str();
        return true;
    }

    bool SetProperty(int32_t ownIndex, rt::PropertyValue value) override {
        if (ownIndex == kContent) {
            const char* text = reinterpret_cast<const char*>(static_cast<uintptr_t>(value.low));
            edit_.SetText(text != nullptr ? text : "");
            Repaint();
        } else if (props_.Set(ownIndex, value)) {
            Repaint();
        }
        return false;
    }

    bool Shown() const override { return props_.Bool(kShown); }

    bool Pointer(PointerEvent event, bool over, bool) override {
        if (event != PointerEvent::Cancel && over != hovered_) {
            hovered_ = over;
            Repaint();
        }
        return false;
    }

    void FocusChanged(bool focused) override {
        focused_ = focused;
        Repaint();
    }

    bool Key(UINT msg, WPARAM wParam, LPARAM lParam) override {
        switch (msg) {
            case WM_CHAR:
                if (wParam == VK_BACK) {
                    edit_.Backspace();
                } else if (wParam == VK_RETURN) {
                    if (props_.Bool(kLineBreaks)) edit_.Insert("\r\n");
                } else if (wParam >= 30 && wParam <= 126) {
                    const char c = static_cast<char>(wParam);
                    edit_.Insert(std::string_view(&c, 1));
                } else {
                    return false;
                }
                break;
            case WM_KEYDOWN:
                switch (wParam) {
                    case VK_LEFT: edit_.MoveLeft(); break;
                    case VK_RIGHT: edit_.MoveRight(); break;
                    case VK_HOME: edit_.MoveHome(); break;
                    case VK_END: edit_.MoveEnd(); break;
                    case VK_DELETE: edit_.Delete(); break;
                    default: return false;
                }
                break;
            case WM_IME_COMPOSITION:
                if ((lParam & GCS_RESULTSTR) != 0) InsertImeResult();
                // The composition itself stays the input method's business.
                return false;
            case WM_IME_CHAR:
                // The same characters as the result string taken above.
                return true;
            default:
                return false;
        }
        Repaint();
        return true;
    }

    void Paint(Gdiplus::Graphics& g, const Gdiplus::Rect& rect, CaretSpot& caret) override {
        PaintBox(g, rect);

        const Gdiplus::RectF area(
            static_cast<Gdiplus::REAL>(rect.X + kTextInset + props_.Int(kMarginLeft)),
            static_cast<Gdiplus::REAL>(rect.Y + kTextInset),
            static_cast<Gdiplus::REAL>(rect.Width - 2 * kTextInset - props_.Int(kMarginLeft) -
                                       props_.Int(kMarginRight)),
            static_cast<Gdiplus::REAL>(rect.Height - 2 * kTextInset));
        auto font = MakeFont(StylePixels(props_.BlockNumber(kTextStyle)));
        if (area.Width <= 0 || area.Height <= 0 || font == nullptr) return;

        const std::string& bytes = edit_.text();
        const std::wstring text = WidenForLayout(bytes);
        // The caret never splits a "\r\n", so the prefix lays out like the start of the text.
        const size_t caretIndex =
            WidenForLayout(std::string_view(bytes).substr(0, edit_.caret())).size();
        const INT wrap = props_.Bool(kWordWrap) ? 0 : Gdiplus::StringFormatFlagsNoWrap;
        Gdiplus::StringFormat format(Gdiplus::StringFormatFlagsMeasureTrailingSpaces | wrap);
        format.SetAlignment(ToAlignment(props_.Int(kAlignment)));
        format.SetTrimming(Gdiplus::StringTrimmingNone);
        const Gdiplus::REAL lineHeight = font->GetHeight(&g);

        // Laid out without a height limit; the area shows the part around the caret.
        Gdiplus::RectF layout(area.X, area.Y, area.Width, 1e6f);
        const Gdiplus::PointF at = CaretPoint(g, text, caretIndex, *font, layout, format);
        const Gdiplus::REAL top = at.Y - area.Y;
        if (top < scroll_)
            scroll_ = top;
        else if (top + lineHeight > scroll_ + area.Height + 1)
            scroll_ = std::min(top, top + lineHeight - area.Height);
        scroll_ = std::max(scroll_, 0.0f);
        layout.Y -= scroll_;

        g.SetClip(area, Gdiplus::CombineModeIntersect);
        Gdiplus::SolidBrush brush(UnitColor(props_.Int(kTextColor), props_.Int(kTransparency)));
        g.DrawString(text.c_str(), static_cast<INT>(text.size()), font.get(), layout, &format,
                     &brush);

        if (focused_) {
            caret.wanted = true;
            caret.x = static_cast<int>(std::lround(at.X));
            caret.y = static_cast<int>(std::lround(at.Y - scroll_));
            const Gdiplus::REAL height = std::min(lineHeight, area.Height);
            caret.height = std::max(1, static_cast<int>(std::lround(height)));
        }
    }

private:
    // Plain box until the skin pictures are drawn: blue-grey, bright blue with a glow when hot.
    void PaintBox(Gdiplus::Graphics& g, const Gdiplus::Rect& rect) const {
        const int alpha = UnitColor(0, props_.Int(kTransparency)).GetA();
        const auto faded = [alpha](BYTE a, BYTE r, BYTE gr, BYTE b) {
            return Gdiplus::Color(static_cast<BYTE>(a * alpha / 255), r, gr, b);
        };
        // Without smoothing a 1-pixel outline of (x, y, w, h) covers pixels x to x + w.
        const auto inset = [&rect](int by) {
            return Gdiplus::Rect(rect.X + by, rect.Y + by, rect.Width - 2 * by - 1,
                                 rect.Height - 2 * by - 1);
        };
        const bool hot = hovered_ || focused_;
        const Gdiplus::SmoothingMode smoothing = g.GetSmoothingMode();
        g.SetSmoothingMode(Gdiplus::SmoothingModeNone);
        Gdiplus::SolidBrush interior(faded(230, 0xFF, 0xFF, 0xFF));
        g.FillRectangle(&interior, Gdiplus::Rect(rect.X + 2, rect.Y + 2, rect.Width - 4,
                                                 rect.Height - 4));
        if (hot) {
            Gdiplus::Pen glow(faded(160, 0x3A, 0xA9, 0xFF), 1.0f);
            g.DrawRectangle(&glow, inset(0));
        }
        Gdiplus::Pen border(hot ? faded(255, 0x36, 0x88, 0xB9) : faded(255, 0x79, 0xA0, 0xB8),
                            1.0f);
        g.DrawRectangle(&border, inset(1));
        g.SetSmoothingMode(smoothing);
    }

    void InsertImeResult() {
        ImeContext ime(host());
        if (ime.get() == nullptr) return;
        const LONG bytes = ImmGetCompositionStringW(ime.get(), GCS_RESULTSTR, nullptr, 0);
        if (bytes <= 0) return;
        std::wstring result(static_cast<size_t>(bytes) / sizeof(wchar_t), L'\0');
        ImmGetCompositionStringW(ime.get(), GCS_RESULTSTR, result.data(),
                                 static_cast<DWORD>(result.size() * sizeof(wchar_t)));
        edit_.Insert(Narrow(result));
        Repaint();
    }

    PropertyList props_;
    core::EditText edit_;
    bool hovered_ = false;
    bool focused_ = false;
    Gdiplus::REAL scroll_ = 0;  // pixels of text above the area's top
};

}  // namespace

std::unique_ptr<rt::Unit> CreateEditbox(const rt::UnitCreateParams& params) {
    auto box = std::make_unique<Editbox>(params);
    if (!box->Load(params) || !box->Create()) return nullptr;
    return box;
}

}  // namespace kit
