// WindowEx, the frame: takes over the whole outer window of its host. It paints the
// composed background, two rounded outlines and the caption band with the small icon,
// the title and the caption buttons beneath the units, gives the window its rounded
// region, drags the window by the band and asks for sizing at the edges.
#include "core/double_click.h"
#include "core/frame_data.h"
#include "core/frame_geometry.h"
#include "kit/kit_state.h"
#include "kit/picture_decode.h"
#include "kit/surface.h"
#include "kit/text_style.h"
#include "kit/units.h"
#include "kit/win_util.h"

#include <shellapi.h>
#include <windowsx.h>

#include <array>
#include <cstring>
#include <optional>
#include <string>

namespace kit {

namespace {

constexpr int kIconSize = 16;
constexpr int kIconX = 5;
constexpr int kTitleX = 26;  // the icon's x plus 21
constexpr int kBandMarginRight = 0;
constexpr int kBandMarginTop = 0;
constexpr int kBuiltinPicture = 100;
constexpr size_t kTitleLimit = 255;

unsigned g_canvasBuilds = 0;

// The kit's default caption-button block: a frame unit without stored data still shows
// its three buttons.
const std::vector<uint8_t>& DefaultCaptionButtons() {
    static const std::vector<uint8_t> bytes = ResourceBytes("FRAME_CAPTION_BUTTONS");
    return bytes;
}

Gdiplus::Color Argb(uint32_t argb) { return Gdiplus::Color(static_cast<Gdiplus::ARGB>(argb)); }

// A rounded rectangle as the frame outlines it: four arcs of diameter 2r clockwise from
// the top-left corner, joined by the sides.
void AddRoundRect(Gdiplus::GraphicsPath& path, float x, float y, float w, float h, float r) {
    const float d = 2 * r;
    path.StartFigure();
    path.AddArc(x, y, d, d, 180, 90);
    path.AddArc(x + w - d, y, d, d, 270, 90);
    path.AddArc(x + w - d, y + h - d, d, d, 0, 90);
    path.AddArc(x, y + h - d, d, d, 90, 90);
    path.CloseFigure();
}

void StrokeOutline(Gdiplus::Graphics& g, uint32_t argb, float x, float y, float w, float h,
                   float r1, float r2) {
    Gdiplus::GraphicsPath path;
    AddRoundRect(path, x, y, w, h, r1);
    AddRoundRect(path, x, y, w, h, r2);
    Gdiplus::Pen pen(Argb(argb), 1.0f);
    g.DrawPath(&pen, &path);
}

// The work area's size, measured from the taskbar once per process: the system keeps no
// notion of a maximised size for a window that draws its own frame.
core::IntRect WorkArea() {
    static const core::IntRect area = [] {
        APPBARDATA bar{};
        bar.cbSize = sizeof(bar);
        std::optional<uint32_t> edge;
        core::Edges rect;
        if (SHAppBarMessage(ABM_GETTASKBARPOS, &bar) != 0) {
            edge = bar.uEdge;
            rect = {bar.rc.left, bar.rc.top, bar.rc.right, bar.rc.bottom};
        }
        return core::WorkAreaFromTaskbar(GetSystemMetrics(SM_CXSCREEN),
                                         GetSystemMetrics(SM_CYSCREEN), edge, rect);
    }();
    return area;
}

LPCSTR CursorName(core::SizeCursor cursor) {
    switch (cursor) {
        case core::SizeCursor::NWSE: return IDC_SIZENWSE;
        case core::SizeCursor::NS: return IDC_SIZENS;
        case core::SizeCursor::NESW: return IDC_SIZENESW;
        case core::SizeCursor::WE: return IDC_SIZEWE;
        case core::SizeCursor::None: break;
    }
    return nullptr;
}

void ShowZoneCursor(core::EdgeZone zone) {
    if (LPCSTR name = CursorName(core::CursorFor(zone))) SetCursor(LoadCursorA(nullptr, name));
}

// The small icon's pixels with their alpha, as a 16 x 16 premultiplied bitmap.
std::unique_ptr<Gdiplus::Bitmap> IconBitmap(HICON icon) {
    if (icon == nullptr) return nullptr;
    ICONINFO info{};
    if (!GetIconInfo(icon, &info)) return nullptr;
    GdiObject<HBITMAP> colour(info.hbmColor), mask(info.hbmMask);
    if (colour.get() == nullptr) return nullptr;  // a monochrome icon: nothing worth a halo
    BITMAP bm{};
    if (!GetObjectA(colour.get(), sizeof(bm), &bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0)
        return nullptr;
    const int w = bm.bmWidth, h = bm.bmHeight;
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * h);
    std::vector<uint32_t> maskPixels(pixels.size());
    HDC screen = GetDC(nullptr);
    const bool read = GetDIBits(screen, colour.get(), 0, h, pixels.data(), &bi, DIB_RGB_COLORS) == h;
    const bool maskRead =
        mask.get() != nullptr &&
        GetDIBits(screen, mask.get(), 0, h, maskPixels.data(), &bi, DIB_RGB_COLORS) == h;
    ReleaseDC(nullptr, screen);
    if (!read) return nullptr;
    bool anyAlpha = false;
    for (uint32_t p : pixels) anyAlpha = anyAlpha || (p >> 24) != 0;
    if (!anyAlpha) {
        // An icon without alpha: its mask says which pixels show.
        for (size_t i = 0; i < pixels.size(); ++i) {
            const bool hidden = maskRead && (maskPixels[i] & 0xFFFFFF) != 0;
            pixels[i] = hidden ? 0 : (pixels[i] | 0xFF000000u);
        }
    }
    Gdiplus::Bitmap straight(w, h, w * 4, PixelFormat32bppARGB,
                             reinterpret_cast<BYTE*>(pixels.data()));
    if (straight.GetLastStatus() != Gdiplus::Ok) return nullptr;
    return ScaledCopy(straight, kIconSize, kIconSize);
}

// One caption button: its record and its decoded state pictures.
struct CaptionButton {
    core::CaptionButtonItem item;
    std::vector<std::unique_ptr<Gdiplus::Bitmap>> pictures;  // [n - 1]: picture number n
    // Ready-to-draw copies at the drawn size, built on first use.
    std::vector<std::unique_ptr<Gdiplus::Bitmap>> ready;
    bool maximised = false;

    Gdiplus::Bitmap* Picture(int number) const {
        if (number < 1 || static_cast<size_t>(number) > pictures.size()) return nullptr;
        return pictures[static_cast<size_t>(number) - 1].get();
    }
};

class Frame final : public rt::Unit, public SurfaceLayer {
public:
    explicit Frame(const rt::UnitCreateParams& params) : host_(params.host) {
        settings_ = core::ReadFrameSettings(params.props, params.propsSize, DefaultCaptionButtons());
    }

    ~Frame() override {
        if (surface_ != nullptr) surface_->DetachLayer(this);
        ReleaseGraphics();
        // The frame's pictures were the bulk of what the process held.
        SetProcessWorkingSetSize(GetCurrentProcess(), static_cast<SIZE_T>(-1),
                                 static_cast<SIZE_T>(-1));
    }

    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;

    bool Create(const rt::UnitCreateParams& params) {
        if (host_ == nullptr || !IsWindow(host_)) return false;
        // Its own window only carries the unit's place; the frame draws on the host.
        window_ = Surface::CreateUnitWindow(
            host_, RECT{params.left, params.top, params.left + params.width, params.top + params.height});
        if (window_.get() == nullptr) return false;
        surface_ = Surface::Attach(host_);
        if (surface_ == nullptr) return false;
        surface_->SetLayer(this);
        // From here the client area is the whole outer window: the system draws no caption
        // and no border, and outer-window pixels are client pixels.
        SetWindowPos(host_, nullptr, 0, 0, 0, 0,
                     SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        ReadCaptionButtons();
        icon_ = IconBitmap(reinterpret_cast<HICON>(SendMessageA(host_, WM_GETICON, ICON_SMALL, 0)));
        ReadTitle();
        RECT outer{};
        GetWindowRect(host_, &outer);
        Resized(outer.right - outer.left, outer.bottom - outer.top);
        return true;
    }

    // rt::Unit: the frame's settings are not read or written by the program.
    HWND Window() const override { return window_.get(); }
    bool GetProperty(int32_t, rt::PropertyAnswer&) override { return false; }
    bool SetProperty(int32_t, rt::PropertyValue) override { return false; }

    // SurfaceLayer
    bool Message(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    void PaintBeneath(Gdiplus::Graphics& g, int width, int height) override;
    RECT UnitArea(int width, int height) const override {
        if (settings_.unitsInCaption) return RECT{0, 0, width, height};
        return RECT{2, core::kCaptionBand, width - 2, height - 2};
    }
    void Pointer(UINT msg, POINT at, WPARAM keys) override;
    void PointerGone() override {
        const int before = buttons_.hover();
        buttons_.Leave();
        if (before != buttons_.hover()) InvalidateStrip();
    }
    bool HoldsCapture() const override { return captured_; }
    void ReleaseGraphics() override {
        picture_.reset();
        canvas_.reset();
        icon_.reset();
        titleCaption_.reset();
        for (CaptionButton& b : captionButtons_) {
            b.pictures.clear();
            b.ready.clear();
        }
        graphicsReleased_ = true;
    }
    void SurfaceGone() override { surface_ = nullptr; }

private:
    void ReadCaptionButtons();
    void ReadTitle() {
        std::array<char, kTitleLimit + 1> text{};
        const int n = GetWindowTextA(host_, text.data(), static_cast<int>(text.size()));
        title_.assign(text.data(), n > 0 ? static_cast<size_t>(n) : 0);
    }
    Gdiplus::Bitmap* Picture();
    void BuildCanvas();
    void Resized(int width, int height);
    void PlaceStrip();
    void PaintBand(Gdiplus::Graphics& g);
    Gdiplus::Bitmap* ReadyPicture(CaptionButton& button, int number);
    core::FrameHit Hit(POINT at) const {
        const core::FrameMouseSettings mouse{settings_.edgeSizing, settings_.dragMode};
        return core::HitFrame(at.x, at.y, width_, height_, IsZoomed(host_) != FALSE, mouse,
                              StripShown() ? strip_ : core::IntRect{});
    }
    bool StripShown() const { return settings_.showCaptionButtons && !captionButtons_.empty(); }
    int ButtonAt(POINT at) const;
    void InvalidateBand() {
        const RECT band{0, 0, width_, core::kCaptionBand};
        InvalidateRect(host_, &band, FALSE);
    }
    void InvalidateStrip() {
        const RECT r{strip_.x, strip_.y, strip_.x + strip_.width, strip_.y + strip_.height};
        InvalidateRect(host_, &r, FALSE);
    }
    void Act(int button);

    HWND host_;
    UniqueWindow window_;
    Surface* surface_ = nullptr;
    core::FrameSettings settings_;
    bool pictureTried_ = false;
    bool graphicsReleased_ = false;
    std::unique_ptr<Gdiplus::Bitmap> picture_;  // decoded once
    std::unique_ptr<Gdiplus::Bitmap> canvas_;   // the composed background, as painted at (1, 1)
    std::unique_ptr<Gdiplus::Bitmap> icon_;
    std::string title_;
    std::unique_ptr<Caption> titleCaption_ = std::make_unique<Caption>();
    int width_ = 0, height_ = 0;
    std::vector<CaptionButton> captionButtons_;
    core::StripLayout layout_;
    core::IntRect strip_;
    core::CaptionButtons buttons_;
    core::DoubleClickFilter doubleClicks_;
    bool captured_ = false;
};

void Frame::ReadCaptionButtons() {
    captionButtons_.clear();
    const std::vector<uint8_t>& block = settings_.captionButtons;
    std::vector<std::optional<core::PictureSize>> firstPictures;
    for (core::CaptionButtonItem& item : core::ReadSkinItems(block.data(), block.size())) {
        CaptionButton button;
        for (const core::PictureBytes& p : item.pictures)
            button.pictures.push_back(p.empty() ? nullptr
                                                : DecodePicture(block.data() + p.offset, p.size));
        button.ready.resize(button.pictures.size());
        button.maximised = item.action == core::CaptionAction::MaximiseRestore &&
                           IsZoomed(host_) != FALSE;
        std::optional<core::PictureSize> first;
        if (Gdiplus::Bitmap* p1 = button.Picture(1))
            first = core::PictureSize{static_cast<int>(p1->GetWidth()),
                                      static_cast<int>(p1->GetHeight())};
        firstPictures.push_back(first);
        button.item = std::move(item);
        captionButtons_.push_back(std::move(button));
    }
    layout_ = core::LayoutStrip(firstPictures);
    buttons_ = core::CaptionButtons(static_cast<int>(captionButtons_.size()));
}

Gdiplus::Bitmap* Frame::Picture() {
    if (pictureTried_ || graphicsReleased_) return picture_.get();
    pictureTried_ = true;
    const std::vector<uint8_t>& block = settings_.background;
    if (block.empty()) return nullptr;
    int32_t number = 0;
    if (block.size() == 4) std::memcpy(&number, block.data(), 4);
    if (block.size() == 4 && number == kBuiltinPicture) {
        const std::vector<uint8_t> builtin = ResourceBytes("FRAME_PICTURE_100");
        picture_ = DecodePicture(builtin.data(), builtin.size());
    } else {
        picture_ = DecodePicture(block.data(), block.size());
    }
    return picture_.get();
}

// The background at the window's size: the picture at its natural size over its average
// colour, fading into that colour at its right and bottom edges, so that a window larger
// than the picture shows no seam.
void Frame::BuildCanvas() {
    canvas_.reset();
    Gdiplus::Bitmap* picture = Picture();
    if (picture == nullptr || width_ <= 0 || height_ <= 0 || settings_.backgroundMode != 0)
        return;
    const int w = static_cast<int>(picture->GetWidth());
    const int h = static_cast<int>(picture->GetHeight());

    Gdiplus::Bitmap dot(1, 1, PixelFormat32bppARGB);
    {
        Gdiplus::Graphics g(&dot);
        g.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
        g.DrawImage(picture, Gdiplus::Rect(0, 0, 1, 1), 0, 0, w, h, Gdiplus::UnitPixel);
    }
    Gdiplus::Color mean;
    dot.GetPixel(0, 0, &mean);
    const BYTE r = mean.GetR(), gr = mean.GetG(), b = mean.GetB();

    auto canvas = std::make_unique<Gdiplus::Bitmap>(width_, height_, PixelFormat32bppPARGB);
    if (canvas->GetLastStatus() != Gdiplus::Ok) return;
    Gdiplus::Graphics g(canvas.get());
    g.Clear(Gdiplus::Color(255, r, gr, b));
    g.SetInterpolationMode(Gdiplus::InterpolationModeNearestNeighbor);
    g.DrawImage(picture, Gdiplus::Rect(0, 0, w, h), 0, 0, w, h, Gdiplus::UnitPixel);
    const int c = core::FadeWidth(w);
    const Gdiplus::Color from(20, r, gr, b), to(250, r, gr, b);
    Gdiplus::LinearGradientBrush right(Gdiplus::Rect(w - c, 0, c, h), from, to,
                                       Gdiplus::LinearGradientModeHorizontal);
    g.FillRectangle(&right, w - c + 1, 0, c, h);
    Gdiplus::LinearGradientBrush bottom(Gdiplus::Rect(0, h - c, w, c), from, to,
                                        Gdiplus::LinearGradientModeVertical);
    g.FillRectangle(&bottom, 0, h - c + 1, w, c);
    // Each paint shows the canvas inset by one pixel: scaled once here, so that a paint
    // only copies it.
    canvas_ = ScaledCopy(*canvas, width_ - 2, height_ - 2);
    ++g_canvasBuilds;
}

void Frame::Resized(int width, int height) {
    if (width != width_ || height != height_ || (canvas_ == nullptr && !pictureTried_)) {
        width_ = width;
        height_ = height;
        if (!graphicsReleased_) BuildCanvas();
    }
    PlaceStrip();
    InvalidateRect(host_, nullptr, FALSE);
}

// The strip keeps its place at the right end of the band.
void Frame::PlaceStrip() {
    const core::CaptionButtonItem* last =
        captionButtons_.empty() ? nullptr : &captionButtons_.back().item;
    strip_ = core::PlaceStrip(layout_, width_ - kBandMarginRight, last ? last->rightOffset : 0,
                              last ? last->topOffset : 0);
    strip_.y += kBandMarginTop;
}

bool Frame::Message(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (msg) {
        case WM_NCCALCSIZE:
            // The client area keeps the whole window rectangle.
            result = 0;
            return true;
        case WM_NCPAINT:
            result = 0;
            return true;
        case WM_NCACTIVATE:
            // Nothing of the system's caption is left to show the change.
            result = TRUE;
            return true;
        case WM_SIZE:
            if (wParam != SIZE_MINIMIZED) {
                const int w = LOWORD(lParam), h = HIWORD(lParam);
                SetWindowRgn(host_, CreateRoundRectRgn(0, 0, w + 1, h + 1, 2, 2), FALSE);
                Resized(w, h);
            }
            return false;
        case WM_GETMINMAXINFO: {
            auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
            const core::IntRect area = WorkArea();
            info->ptMaxSize = {area.width, area.height};
            info->ptMaxPosition = {area.x, area.y};
            info->ptMaxTrackSize = {area.width, area.height};
            info->ptMinTrackSize = {0, 0};
            result = surface_->PassOn(msg, wParam, lParam);
            return true;
        }
        case WM_SETICON:
            result = surface_->PassOn(msg, wParam, lParam);
            if (wParam == ICON_SMALL && !graphicsReleased_) {
                icon_ = IconBitmap(reinterpret_cast<HICON>(lParam));
                InvalidateBand();
            }
            return true;
        case WM_SETTEXT:
            result = surface_->PassOn(msg, wParam, lParam);
            if (result) {
                const char* text = reinterpret_cast<const char*>(lParam);
                title_ = text != nullptr ? std::string(text).substr(0, kTitleLimit) : std::string();
                InvalidateBand();
            }
            return true;
        case WM_SETCURSOR: {
            if (LOWORD(lParam) != HTCLIENT || reinterpret_cast<HWND>(wParam) != host_) return false;
            POINT at{};
            GetCursorPos(&at);
            ScreenToClient(host_, &at);
            const core::FrameHit hit = Hit(at);
            if (hit.kind != core::FrameHitKind::Edge) return false;
            ShowZoneCursor(hit.zone);
            result = TRUE;
            return true;
        }
        case WM_CAPTURECHANGED:
            if (captured_ && reinterpret_cast<HWND>(lParam) != host_) {
                // Another window took the mouse: the press is over without a click.
                captured_ = false;
                buttons_.Release(-1);
                InvalidateStrip();
            }
            return false;
        default:
            return false;
    }
}

int Frame::ButtonAt(POINT at) const {
    if (!StripShown() || !strip_.Contains(at.x, at.y)) return -1;
    const int x = at.x - strip_.x;
    for (size_t i = 0; i < layout_.x.size(); ++i)
        if (x >= layout_.x[i] && x < layout_.x[i] + layout_.width[i]) return static_cast<int>(i);
    return -1;
}

void Frame::Pointer(UINT msg, POINT at, WPARAM) {
    const core::FrameHit hit = Hit(at);
    const bool edge = hit.kind == core::FrameHitKind::Edge;
    // An edge zone takes the event from a caption button beneath it.
    const int under = edge ? -1 : ButtonAt(at);
    const int hoverBefore = buttons_.hover(), pressedBefore = buttons_.pressed();
    int clicked = -1;
    switch (msg) {
        case WM_MOUSEMOVE:
            if (edge) {
                ShowZoneCursor(hit.zone);
                buttons_.Leave();
            } else {
                buttons_.Move(under);
            }
            break;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: {
            const bool second =
                msg == WM_LBUTTONDBLCLK ||
                doubleClicks_.SecondPress(static_cast<uint32_t>(GetMessageTime()), at.x, at.y,
                                          GetDoubleClickTime(), GetSystemMetrics(SM_CXDOUBLECLK),
                                          GetSystemMetrics(SM_CYDOUBLECLK));
            if (edge) {
                buttons_.Leave();
                ShowZoneCursor(hit.zone);
                if (!second) {
                    InvalidateStrip();
                    SendMessageA(host_, WM_SYSCOMMAND, core::SizeCommand(hit.zone), 0);
                }
                return;
            }
            buttons_.Press(under, second);
            if (buttons_.pressed() >= 0 && !captured_) {
                // The release may come anywhere; it ends the press all the same.
                captured_ = true;
                SetCapture(host_);
            }
            if (hit.kind == core::FrameHitKind::Drag && !second) {
                InvalidateStrip();
                // The system's move loop follows the pointer until the button is up.
                POINT screen = at;
                ClientToScreen(host_, &screen);
                SendMessageA(host_, WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(screen.x, screen.y));
                return;
            }
            break;
        }
        case WM_LBUTTONUP:
            if (edge) ShowZoneCursor(hit.zone);
            clicked = buttons_.Release(under);
            if (captured_) {
                captured_ = false;
                ReleaseCapture();
            }
            break;
        default:
            break;
    }
    if (hoverBefore != buttons_.hover() || pressedBefore != buttons_.pressed() || clicked >= 0)
        InvalidateStrip();
    // Last: closing the window ends this frame.
    if (clicked >= 0) Act(clicked);
}

void Frame::Act(int index) {
    CaptionButton& button = captionButtons_[static_cast<size_t>(index)];
    switch (button.item.action) {
        case core::CaptionAction::Close:
            SendMessageA(host_, WM_CLOSE, 0, 0);
            break;
        case core::CaptionAction::MaximiseRestore: {
            const core::ShowRequest show = core::MaximiseClick(
                IsIconic(host_) != FALSE, IsZoomed(host_) != FALSE, button.maximised);
            ShowWindowAsync(host_, show == core::ShowRequest::ShowMaximized ? SW_SHOWMAXIMIZED
                                                                            : SW_SHOWNORMAL);
            InvalidateStrip();
            break;
        }
        case core::CaptionAction::Minimise:
            ShowWindowAsync(host_, SW_SHOWMINIMIZED);
            break;
        case core::CaptionAction::Reference:
        case core::CaptionAction::None:
            break;
    }
}

Gdiplus::Bitmap* Frame::ReadyPicture(CaptionButton& button, int number) {
    Gdiplus::Bitmap* source = button.Picture(number);
    if (source == nullptr) return nullptr;
    const size_t i = static_cast<size_t>(number) - 1;
    const int index = static_cast<int>(&button - captionButtons_.data());
    const int w = layout_.width[static_cast<size_t>(index)], h = layout_.height;
    std::unique_ptr<Gdiplus::Bitmap>& ready = button.ready[i];
    if (ready == nullptr || static_cast<int>(ready->GetWidth()) != w ||
        static_cast<int>(ready->GetHeight()) != h)
        ready = ScaledCopy(*source, w, h);
    return ready.get();
}

void Frame::PaintBand(Gdiplus::Graphics& g) {
    if (settings_.showIcon && icon_ != nullptr) g.DrawImage(icon_.get(), kIconX, kIconX);
    if (settings_.showTitle && !title_.empty() && titleCaption_ != nullptr) {
        const COLORREF c = settings_.titleColour;
        const Gdiplus::Color colour(255, GetRValue(c), GetGValue(c), GetBValue(c));
        // The title sits beside the icon, centred against it, up to the button strip.
        const Gdiplus::Rect area(kTitleX, kIconX, std::max(0, strip_.x - kTitleX), kIconSize);
        titleCaption_->Draw(g, area, title_, StyleFromBlock(settings_.titleStyle),
                            colour.GetValue(), CaptionLayout{0, 1, false});
    }
    if (!StripShown()) return;
    for (size_t i = 0; i < captionButtons_.size(); ++i) {
        CaptionButton& button = captionButtons_[i];
        const int number =
            core::PictureNumber(buttons_.State(static_cast<int>(i)), button.maximised);
        if (Gdiplus::Bitmap* picture = ReadyPicture(button, number))
            g.DrawImage(picture, strip_.x + layout_.x[i], strip_.y);
    }
}

void Frame::PaintBeneath(Gdiplus::Graphics& g, int width, int height) {
    g.Clear(Gdiplus::Color(0, 0, 0, 0));
    if (!settings_.shown || graphicsReleased_) return;
    if (canvas_ != nullptr) {
        g.DrawImage(canvas_.get(), 1, 1);  // already at the inset size
    } else if (settings_.backgroundMode != 0 && Picture() != nullptr) {
        g.SetInterpolationMode(Gdiplus::InterpolationModeBilinear);
        g.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
        g.DrawImage(picture_.get(), Gdiplus::Rect(1, 1, width - 2, height - 2));
        g.SetPixelOffsetMode(Gdiplus::PixelOffsetModeDefault);
    }
    g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    StrokeOutline(g, settings_.outerOutline, 0, 0, w - 1, h - 1, 2.5f, 3.5f);
    StrokeOutline(g, settings_.innerOutline, 1, 1, w - 3, h - 3, 1.5f, 3.0f);
    g.SetSmoothingMode(Gdiplus::SmoothingModeDefault);
    PaintBand(g);
}

}  // namespace

unsigned FrameCanvasBuilds() { return g_canvasBuilds; }

std::unique_ptr<rt::Unit> CreateFrame(const rt::UnitCreateParams& params) {
    auto frame = std::make_unique<Frame>(params);
    if (!frame->Create(params)) return nullptr;
    return frame;
}

}  // namespace kit
