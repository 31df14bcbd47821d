// The frame under the pointer: edge zones and their cursors, dragging by the band, and
// the caption buttons' hover, press and click.
#include "kit/frame.h"

namespace kit::frame {

namespace {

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

}  // namespace

void ShowZoneCursor(core::EdgeZone zone) {
    if (LPCSTR name = CursorName(core::CursorFor(zone))) SetCursor(LoadCursorA(nullptr, name));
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
            // Compared on the screen, as the system compares double-clicks: the window may
            // have moved or maximised between the two presses.
            POINT screen = at;
            ClientToScreen(host_, &screen);
            const bool second =
                msg == WM_LBUTTONDBLCLK ||
                doubleClicks_.SecondPress(static_cast<uint32_t>(GetMessageTime()), screen.x,
                                          screen.y, GetDoubleClickTime(),
                                          GetSystemMetrics(SM_CXDOUBLECLK),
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

}  // namespace kit::frame
