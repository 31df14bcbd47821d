#include "kit/surface.h"

#include <windowsx.h>

#include <algorithm>

#include "kit/kit_state.h"

namespace kit {

namespace {

constexpr char kSurfaceProp[] = "SkinKit.Surface";
constexpr char kUnitClass[] = "SkinKit.Unit";

// The units' own windows get a class of the kit's own: with the common controls asked for
// in the manifest, a system class such as "Static" would load the controls library for
// windows that only receive messages. The frame's own window is the one exception: tools
// that look the window up by class expect a "Static" there.
bool UnitClassRegistered() {
    static bool registered = false;
    if (!registered) {
        WNDCLASSA wc{};
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = kUnitClass;
        registered = RegisterClassA(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    }
    return registered;
}

// Every live surface, so that the kit's end can make them drop their GDI+ objects.
std::vector<Surface*>& LiveSurfaces() {
    static std::vector<Surface*> surfaces;
    return surfaces;
}

bool Intersects(const RECT& a, const RECT& b) {
    RECT r{};
    return IntersectRect(&r, &a, &b) != FALSE;
}

}  // namespace

// --- DrawnUnit ---------------------------------------------------------------------------

DrawnUnit::DrawnUnit(const rt::UnitCreateParams& params)
    : windowId_(params.window),
      unitId_(params.unit),
      host_(params.host),
      place_{params.left, params.top, params.left + params.width, params.top + params.height} {}

DrawnUnit::~DrawnUnit() {
    if (surface_ != nullptr) surface_->Remove(this);
}

bool DrawnUnit::Create() {
    if (host_ == nullptr || !IsWindow(host_)) return false;
    window_ = Surface::CreateUnitWindow(host_, place_);
    if (window_.get() == nullptr) return false;
    surface_ = Surface::Attach(host_);
    if (surface_ == nullptr) return false;
    surface_->Add(this);
    return true;
}

bool DrawnUnit::Pointer(PointerEvent, bool, bool) { return false; }

void DrawnUnit::FocusChanged(bool) {}

bool DrawnUnit::Key(UINT, WPARAM, LPARAM) { return false; }

void DrawnUnit::Repaint(bool now) const {
    if (surface_ == nullptr) return;
    // The paint skips a hidden unit, and only the focused unit's paint moves or drops the
    // caret: left with the focus, a hidden edit box would keep its caret and its keys.
    if (!Shown()) surface_->Hidden(*this);
    surface_->Invalidate(*this, now);
}

// --- Surface -------------------------------------------------------------------------------

Surface* Surface::Attach(HWND host) {
    if (auto* existing = static_cast<Surface*>(GetPropA(host, kSurfaceProp))) return existing;
    auto* surface = new Surface(host, nullptr);
    if (!SetPropA(host, kSurfaceProp, surface)) {
        delete surface;
        return nullptr;
    }
    surface->previous_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(host, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Surface::Proc)));
    if (surface->previous_ == nullptr) {
        RemovePropA(host, kSurfaceProp);
        delete surface;
        return nullptr;
    }
    LiveSurfaces().push_back(surface);
    return surface;
}

Surface::~Surface() {
    std::erase(LiveSurfaces(), this);
    DropCaret();
    DropBuffer();
    for (DrawnUnit* unit : units_) unit->DetachSurface();
    if (layer_ != nullptr) layer_->SurfaceGone();
}

void Surface::ReleaseAllGraphics() {
    for (Surface* surface : LiveSurfaces()) {
        surface->DropBuffer();
        if (surface->layer_ != nullptr) surface->layer_->ReleaseGraphics();
    }
}

void Surface::SetLayer(SurfaceLayer* layer) {
    layer_ = layer;
    InvalidateRect(host_, nullptr, FALSE);
}

void Surface::DetachLayer(SurfaceLayer* layer) {
    if (layer_ != layer) return;
    layer_ = nullptr;
    if (IsWindow(host_)) InvalidateRect(host_, nullptr, FALSE);
}

void Surface::Add(DrawnUnit* unit) {
    units_.push_back(unit);
    Invalidate(*unit, false);
}

void Surface::Remove(DrawnUnit* unit) {
    std::erase(units_, unit);
    if (focus_ == unit) focus_ = nullptr;
    Invalidate(*unit, false);
}

void Surface::Hidden(const DrawnUnit& unit) {
    if (focus_ == &unit) SetFocusUnit(nullptr);
}

POINT Surface::ClientOffset(HWND host) {
    POINT origin{0, 0};
    ClientToScreen(host, &origin);
    RECT window{};
    GetWindowRect(host, &window);
    return {origin.x - window.left, origin.y - window.top};
}

UniqueWindow Surface::CreateUnitWindow(HWND host, const RECT& place) {
    const POINT offset = ClientOffset(host);
    // Hidden: the kit draws the unit on the host.
    if (!UnitClassRegistered()) return UniqueWindow();
    return UniqueWindow(CreateWindowExA(0, kUnitClass, "", WS_CHILD, place.left - offset.x,
                                        place.top - offset.y, place.right - place.left,
                                        place.bottom - place.top, host, nullptr,
                                        GetModuleHandleA(nullptr), nullptr));
}

UniqueWindow Surface::CreateStaticWindow(HWND host, const RECT& place) {
    return UniqueWindow(CreateWindowExA(0, "Static", "", WS_CHILD, place.left, place.top,
                                        place.right - place.left, place.bottom - place.top, host,
                                        nullptr, GetModuleHandleA(nullptr), nullptr));
}

RECT Surface::ClientRect(const DrawnUnit& unit, POINT offset) const {
    RECT r = unit.place();
    OffsetRect(&r, -offset.x, -offset.y);
    return r;
}

void Surface::Invalidate(const DrawnUnit& unit, bool now) {
    const RECT r = ClientRect(unit, ClientOffset(host_));
    if (now)
        RedrawWindow(host_, &r, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    else
        InvalidateRect(host_, &r, FALSE);
}

DrawnUnit* Surface::HitTest(POINT client) const {
    const POINT offset = ClientOffset(host_);
    // The last painted unit lies on top.
    for (auto it = units_.rbegin(); it != units_.rend(); ++it) {
        const RECT r = ClientRect(**it, offset);
        if ((*it)->Shown() && PtInRect(&r, client)) return *it;
    }
    return nullptr;
}

LRESULT CALLBACK Surface::Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return rt::AtSystemBoundary(FatalErrorRoad(), [&] {
        auto* surface = static_cast<Surface*>(GetPropA(hwnd, kSurfaceProp));
        if (surface == nullptr) return DefWindowProcA(hwnd, msg, wParam, lParam);
        if (msg == WM_NCDESTROY) {
            const LRESULT result = surface->PassOn(msg, wParam, lParam);
            RemovePropA(hwnd, kSurfaceProp);
            delete surface;
            return result;
        }
        return surface->Handle(msg, wParam, lParam);
    });
}

LRESULT Surface::Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
    LRESULT answer = 0;
    if (layer_ != nullptr && layer_->Message(msg, wParam, lParam, answer)) return answer;
    switch (msg) {
        case WM_PAINT:
            Paint();
            return 0;
        case WM_ERASEBKGND:
            return 1;  // the paint covers the whole client area
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_LBUTTONUP:
            return Mouse(msg, wParam, lParam);
        case WM_MOUSELEAVE:
            trackingLeave_ = false;
            // While captured the moves keep coming and tell where the pointer is.
            if (!captureHeld_) Broadcast(PointerEvent::Move, nullptr, leftDown_);
            if (layer_ != nullptr && !layer_->HoldsCapture()) layer_->PointerGone();
            return PassOn(msg, wParam, lParam);
        case WM_CAPTURECHANGED:
            if (captureHeld_ && reinterpret_cast<HWND>(lParam) != host_) {
                captureHeld_ = false;
                Broadcast(PointerEvent::Cancel, nullptr, leftDown_);
            }
            return PassOn(msg, wParam, lParam);
        case WM_SETFOCUS: {
            const LRESULT result = PassOn(msg, wParam, lParam);
            // The focused edit box's next paint brings the caret back.
            if (focus_ != nullptr) Invalidate(*focus_, false);
            return result;
        }
        case WM_KILLFOCUS:
            DropCaret();
            return PassOn(msg, wParam, lParam);
        case WM_CHAR:
        case WM_KEYDOWN:
        case WM_IME_COMPOSITION:
        case WM_IME_CHAR:
            if (focus_ != nullptr && focus_->Key(msg, wParam, lParam)) return 0;
            return PassOn(msg, wParam, lParam);
        default:
            return PassOn(msg, wParam, lParam);
    }
}

DrawnUnit* Surface::Broadcast(PointerEvent event, const DrawnUnit* hit, bool leftDown) {
    DrawnUnit* clicked = nullptr;
    for (DrawnUnit* unit : units_)
        if (unit->Pointer(event, unit == hit, leftDown)) clicked = unit;
    return clicked;
}

LRESULT Surface::Mouse(UINT msg, WPARAM wParam, LPARAM lParam) {
    const POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    if (msg == WM_MOUSEMOVE && !trackingLeave_) {
        TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, host_, 0};
        trackingLeave_ = TrackMouseEvent(&track) != FALSE;
    }
    // A press the frame took (a caption button) stays the frame's until its release.
    if (layer_ != nullptr && layer_->HoldsCapture()) {
        layer_->Pointer(msg, pt, wParam);
        return 0;
    }
    DrawnUnit* hit = HitTest(pt);
    const bool wasCaptured = captureHeld_;
    DrawnUnit* clicked = nullptr;
    switch (msg) {
        case WM_MOUSEMOVE:
            leftDown_ = (wParam & MK_LBUTTON) != 0;
            Broadcast(PointerEvent::Move, hit, leftDown_);
            break;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            leftDown_ = true;
            // A press beside the units leaves the kit's focus where it was.
            if (hit != nullptr) {
                SetFocusUnit(hit);
                if (GetFocus() != host_) SetFocus(host_);
            }
            Broadcast(PointerEvent::Press, hit, true);
            if (hit != nullptr && hit->WantsCapture()) {
                SetCapture(host_);
                captureHeld_ = true;
            }
            break;
        case WM_LBUTTONUP:
            leftDown_ = false;
            clicked = Broadcast(PointerEvent::Release, hit, false);
            if (captureHeld_) {
                captureHeld_ = false;
                ReleaseCapture();
            }
            break;
        default:
            break;
    }
    if (hit == nullptr && !wasCaptured) {
        if (layer_ != nullptr) {
            // The frame may start a move or size loop here, which returns only when the
            // button is up: nothing of this surface is used after the call.
            layer_->Pointer(msg, pt, wParam);
            return 0;
        }
        return PassOn(msg, wParam, lParam);
    }
    if (layer_ != nullptr) layer_->PointerGone();
    // The handler may do anything, down to destroying the host and this surface.
    if (clicked != nullptr) clicked->RaiseClick();
    return 0;
}

void Surface::SetFocusUnit(DrawnUnit* unit) {
    if (unit == focus_) return;
    DrawnUnit* old = focus_;
    focus_ = unit;
    // The caret was the old unit's; the new one's paint places its own.
    DropCaret();
    if (old != nullptr) old->FocusChanged(false);
    if (unit != nullptr) unit->FocusChanged(true);
}

bool Surface::EnsureBuffer(HDC reference, int width, int height) {
    if (buffer_ != nullptr && bufferWidth_ == width && bufferHeight_ == height) return true;
    DropBuffer();
    const BITMAPINFO info = TopDownInfo(width, height);
    void* bits = nullptr;
    bufferBitmap_ = CreateDIBSection(reference, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bufferBitmap_ == nullptr || bits == nullptr) {
        DropBuffer();
        return false;
    }
    // Premultiplied, so translucent skins, halos and outlines compose over what lies beneath.
    buffer_ = std::make_unique<Gdiplus::Bitmap>(width, height, width * 4,
                                                PixelFormat32bppPARGB, static_cast<BYTE*>(bits));
    if (buffer_->GetLastStatus() != Gdiplus::Ok) {
        DropBuffer();
        return false;
    }
    bufferWidth_ = width;
    bufferHeight_ = height;
    return true;
}

void Surface::DropBuffer() {
    buffer_.reset();
    if (bufferBitmap_ != nullptr) DeleteObject(bufferBitmap_);
    bufferBitmap_ = nullptr;
    bufferWidth_ = bufferHeight_ = 0;
}

void Surface::Paint() {
    CaretSpot caret;
    // Only the focused unit's own paint tells where its caret goes; a paint beside it
    // leaves the caret as it stands.
    bool focusPainted = false;
    {
        PaintScope paint(host_);
        RECT client{};
        GetClientRect(host_, &client);
        const int width = client.right - client.left;
        const int height = client.bottom - client.top;
        // After the kit's end GDI+ is gone: paint nothing rather than touch it.
        if (width <= 0 || height <= 0 || !GraphicsRunning()) return;
        if (!EnsureBuffer(paint.dc(), width, height)) return;

        const RECT due = paint.area();
        const Gdiplus::Rect dueRect(due.left, due.top, due.right - due.left, due.bottom - due.top);
        {
            Gdiplus::Graphics g(buffer_.get());
            g.SetClip(dueRect);
            if (layer_ != nullptr) {
                layer_->PaintBeneath(g, width, height);
            } else {
                const COLORREF face = GetSysColor(COLOR_BTNFACE);
                g.Clear(Gdiplus::Color(255, GetRValue(face), GetGValue(face), GetBValue(face)));
            }
            g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
            g.SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAliasGridFit);
            const RECT area = layer_ != nullptr ? layer_->UnitArea(width, height) : client;
            const POINT offset = ClientOffset(host_);
            for (DrawnUnit* unit : units_) {
                if (!unit->Shown()) continue;
                const RECT r = ClientRect(*unit, offset);
                // A unit outside what is due is not painted at all: a caption write
                // never lays out the edit box's text.
                RECT clip{};
                if (!Intersects(r, due) || !IntersectRect(&clip, &r, &area)) continue;
                const Gdiplus::Rect rect(r.left, r.top, r.right - r.left, r.bottom - r.top);
                g.SetClip(Gdiplus::Rect(clip.left, clip.top, clip.right - clip.left,
                                        clip.bottom - clip.top));
                g.IntersectClip(dueRect);
                unit->Paint(g, rect, caret);
                focusPainted = focusPainted || unit == focus_;
            }
        }
        MemoryDC memory(paint.dc());
        if (memory.get() == nullptr) return;
        memory.Select(bufferBitmap_);
        BitBlt(paint.dc(), due.left, due.top, due.right - due.left, due.bottom - due.top,
               memory.get(), due.left, due.top, SRCCOPY);
    }
    // After EndPaint, which shows a caret that BeginPaint hid.
    if (focusPainted || focus_ == nullptr) PlaceCaret(caret);
}

void Surface::PlaceCaret(const CaretSpot& spot) {
    if (!spot.wanted || GetFocus() != host_) {
        DropCaret();
        return;
    }
    if (caretMade_ && caretHeight_ != spot.height) DropCaret();
    if (!caretMade_) {
        if (!CreateCaret(host_, nullptr, 1, spot.height)) return;
        caretMade_ = true;
        caretHeight_ = spot.height;
        SetCaretPos(spot.x, spot.y);
        ShowCaret(host_);
        return;
    }
    SetCaretPos(spot.x, spot.y);
}

void Surface::DropCaret() {
    if (!caretMade_) return;
    DestroyCaret();
    caretMade_ = false;
}

}  // namespace kit
