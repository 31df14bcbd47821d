// The frame's creation and the host window's messages it answers itself.
#include "kit/frame.h"
#include "kit/picture_decode.h"
#include "kit/units.h"

#include <shellapi.h>

#include <optional>

namespace kit {

namespace frame {

namespace {

// The kit's default caption-button block: a frame unit without stored data still shows
// its three buttons.
const std::vector<uint8_t>& DefaultCaptionButtons() {
    static const std::vector<uint8_t> bytes = ResourceBytes("FRAME_CAPTION_BUTTONS");
    return bytes;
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

}  // namespace

Frame::Frame(const rt::UnitCreateParams& params) : host_(params.host) {
    settings_ = core::ReadFrameSettings(params.props, params.propsSize, DefaultCaptionButtons());
}

Frame::~Frame() {
    if (surface_ != nullptr) surface_->DetachLayer(this);
    ReleaseGraphics();
    // The frame's pictures were the bulk of what the process held.
    SetProcessWorkingSetSize(GetCurrentProcess(), static_cast<SIZE_T>(-1),
                             static_cast<SIZE_T>(-1));
}

bool Frame::Create(const rt::UnitCreateParams& params) {
    if (host_ == nullptr || !IsWindow(host_)) return false;
    // Its own window only carries the unit's place; the frame draws on the host. Made
    // while the host still has the system's frame, at the place in client pixels: once the
    // frame takes the whole window, client pixels are outer-window pixels and it stays there.
    window_ = Surface::CreateStaticWindow(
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

}  // namespace frame

std::unique_ptr<rt::Unit> CreateFrame(const rt::UnitCreateParams& params) {
    auto frame = std::make_unique<frame::Frame>(params);
    if (!frame->Create(params)) return nullptr;
    return frame;
}

}  // namespace kit
