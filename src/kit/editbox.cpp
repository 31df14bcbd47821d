// EditboxEx: the kit's own edit element, drawn on the host. It takes typed characters and
// input-method results while it has the kit's focus; its content is GBK bytes.
#include "core/edit_text.h"
#include "core/line_wrap.h"
#include "core/unit_look.h"
#include "kit/draw_util.h"
#include "kit/kit_state.h"
#include "kit/skins.h"
#include "kit/surface.h"
#include "kit/text_style.h"
#include "kit/unit_props.h"
#include "kit/units.h"

#include <cmath>
#include <unordered_map>
#include <vector>

namespace kit {

namespace {

enum EditProp : int32_t {
    kContent, kLineBreaks, kWordWrap, kAlignment, kScrollMode, kInputFlags, kPasswordChar,
    kSkin, kMarginLeft, kMarginRight, kMaxLength, kTextStyle, kTextColor, kShown, kTransparency,
};

constexpr int kTextInset = 4;

// The content as shown: its lines, laid out again only after the content, the font or the
// width changed, and the widths of the characters met so far. A paint then costs the lines
// that show, however long the content is.
class TextView {
public:
    TextView() {
        format_.SetFormatFlags(Gdiplus::StringFormatFlagsMeasureTrailingSpaces |
                               Gdiplus::StringFormatFlagsNoWrap |
                               Gdiplus::StringFormatFlagsNoClip);
        format_.SetTrimming(Gdiplus::StringTrimmingNone);
    }

    void Changed() { laidOut_ = false; }

    // Lays the content out for `width` pixels in `font` if anything changed since last time.
    void Update(Gdiplus::Graphics& g, const std::string& text, const Gdiplus::Font* font,
                float width) {
        if (font != font_) {
            font_ = font;
            widths_.clear();
            lineHeight_ = font != nullptr ? font->GetHeight(&g) : 0;
            laidOut_ = false;
        }
        if (laidOut_ && width == width_) return;
        width_ = width;
        lines_ = core::WrapLines(text, width, [&](std::string_view ch) { return Width(g, ch); });
        laidOut_ = true;
    }

    const std::vector<core::TextLine>& lines() const { return lines_; }
    float lineHeight() const { return lineHeight_; }

    // Width of the bytes [start, end) of `text`, which lie on one line.
    float Span(Gdiplus::Graphics& g, const std::string& text, size_t start, size_t end) {
        float sum = 0;
        for (size_t pos = start; pos < end;) {
            const size_t length = std::max<size_t>(core::GbkCharLength(text, pos), 1);
            sum += Width(g, std::string_view(text).substr(pos, length));
            pos += length;
        }
        return sum;
    }

    void DrawLine(Gdiplus::Graphics& g, const std::string& text, const core::TextLine& line,
                  Gdiplus::PointF at, const Gdiplus::Brush& brush) const {
        const std::wstring wide =
            Widen(std::string_view(text).substr(line.start, line.end - line.start));
        if (wide.empty() || font_ == nullptr) return;
        g.DrawString(wide.c_str(), static_cast<INT>(wide.size()), font_, at, &format_, &brush);
    }

private:
    float Width(Gdiplus::Graphics& g, std::string_view ch) {
        uint32_t code = 0;
        for (char c : ch) code = code << 8 | static_cast<unsigned char>(c);
        if (auto found = widths_.find(code); found != widths_.end()) return found->second;
        std::wstring wide = Widen(ch);
        if (wide.empty()) wide = L"?";  // a byte that is no character on its own
        Gdiplus::RectF box;
        float width = 0;
        if (font_ != nullptr &&
            g.MeasureString(wide.c_str(), static_cast<INT>(wide.size()), font_,
                            Gdiplus::PointF(0, 0), &format_, &box) == Gdiplus::Ok)
            width = box.Width;
        widths_[code] = width;
        return width;
    }

    // Typographic: no padding around a measured or drawn string, so the widths of the
    // characters add up to the width of the line they make.
    Gdiplus::StringFormat format_{Gdiplus::StringFormat::GenericTypographic()};
    const Gdiplus::Font* font_ = nullptr;
    std::unordered_map<uint32_t, float> widths_;  // by the character's GBK bytes
    float lineHeight_ = 0;
    float width_ = 0;
    bool laidOut_ = false;
    std::vector<core::TextLine> lines_;
};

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
            view_.Changed();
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
                // A move of the caret keeps the lines as they are.
                if (wParam == VK_DELETE) view_.Changed();
                Repaint();
                return true;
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
        view_.Changed();
        Repaint();
        return true;
    }

    void Paint(Gdiplus::Graphics& g, const Gdiplus::Rect& rect, CaretSpot& caret) override {
        const BYTE alpha = UnitAlpha(props_.Int(kTransparency));
        if (core::SkinFromBlock(props_.Block(kSkin), kEditSkin) == kEditSkin)
            DrawSkin(g, hovered_ || focused_ ? SkinPicture::EditHot : SkinPicture::EditIdle, rect,
                     alpha);

        const int left = rect.X + kTextInset + props_.Int(kMarginLeft);
        const int width =
            rect.Width - 2 * kTextInset - props_.Int(kMarginLeft) - props_.Int(kMarginRight);
        const Gdiplus::Rect area(left, rect.Y + kTextInset, width, rect.Height - 2 * kTextInset);
        const Gdiplus::Font* font = StyleFont(StyleFromBlock(props_.Block(kTextStyle)).pixels);
        if (area.Width <= 0 || area.Height <= 0 || font == nullptr) return;

        const std::string& text = edit_.text();
        // Without word wrap a line runs on past the area's edge.
        const float wrapWidth = props_.Bool(kWordWrap) ? static_cast<float>(area.Width) : 1e30f;
        view_.Update(g, text, font, wrapWidth);
        const auto& lines = view_.lines();
        const float lineHeight = std::max(view_.lineHeight(), 1.0f);

        // The area shows whole lines from first_ on, keeping the caret's line in view.
        const size_t caretLine = core::LineOfCaret(lines, edit_.caret());
        const size_t shown =
            std::max<size_t>(1, static_cast<size_t>(static_cast<float>(area.Height) / lineHeight));
        if (caretLine < first_) first_ = caretLine;
        if (caretLine >= first_ + shown) first_ = caretLine + 1 - shown;
        first_ = std::min(first_, lines.size() - 1);

        SavedGraphics saved(g);
        g.SetClip(area, Gdiplus::CombineModeIntersect);
        g.SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAlias);
        Gdiplus::SolidBrush brush(ColorRefWithAlpha(props_.Int(kTextColor), alpha));
        const int horizontal = std::clamp(props_.Int(kAlignment), 0, 2);
        const auto lineLeft = [&](const core::TextLine& line) {
            if (horizontal == 0) return static_cast<float>(area.X);
            const float span = view_.Span(g, text, line.start, line.end);
            return area.X + (horizontal == 1 ? (area.Width - span) / 2 : area.Width - span);
        };
        float y = static_cast<float>(area.Y);
        for (size_t i = first_; i < lines.size() && y < area.Y + area.Height; ++i) {
            view_.DrawLine(g, text, lines[i], Gdiplus::PointF(lineLeft(lines[i]), y), brush);
            y += lineHeight;
        }

        if (focused_) {
            const core::TextLine& line = lines[caretLine];
            const float x = lineLeft(line) + view_.Span(g, text, line.start, edit_.caret());
            caret.wanted = true;
            caret.x = std::min(static_cast<int>(std::lround(x)), area.X + area.Width - 1);
            caret.y = static_cast<int>(
                std::lround(area.Y + static_cast<float>(caretLine - first_) * lineHeight));
            caret.height = std::max(1, static_cast<int>(std::lround(
                                           std::min(lineHeight, static_cast<float>(area.Height)))));
        }
    }

private:
    void InsertImeResult() {
        ImeContext ime(host());
        if (ime.get() == nullptr) return;
        const LONG bytes = ImmGetCompositionStringW(ime.get(), GCS_RESULTSTR, nullptr, 0);
        if (bytes <= 0) return;
        std::wstring result(static_cast<size_t>(bytes) / sizeof(wchar_t), L'\0');
        ImmGetCompositionStringW(ime.get(), GCS_RESULTSTR, result.data(),
                                 static_cast<DWORD>(result.size() * sizeof(wchar_t)));
        edit_.Insert(Narrow(result));
        view_.Changed();
        Repaint();
    }

    PropertyList props_;
    core::EditText edit_;
    TextView view_;
    bool hovered_ = false;
    bool focused_ = false;
    size_t first_ = 0;  // the line shown at the area's top
};

}  // namespace

std::unique_ptr<rt::Unit> CreateEditbox(const rt::UnitCreateParams& params) {
    auto box = std::make_unique<Editbox>(params);
    if (!box->Load(params) || !box->Create()) return nullptr;
    return box;
}

}  // namespace kit
