// The host window as the kit's drawing surface: the kit subclasses the host once, paints
// all its units there and routes the pointer and keys to them. A frame may attach itself
// as the surface's layer: it paints beneath the units, owns the whole outer window and
// takes the pointer wherever no unit lies. One Surface per host; it lives until the
// host's WM_NCDESTROY.
#pragma once

#include "kit/gdiplus_inc.h"
#include "kit/win_util.h"
#include "runtime/library.h"

#include <memory>
#include <vector>

namespace kit {

class Surface;

// What paints beneath the units and handles the host's frame: the WindowEx unit.
class SurfaceLayer {
public:
    virtual ~SurfaceLayer() = default;
    // Sees every host message first; true when it answered the message with `result`.
    virtual bool Message(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) = 0;
    // Paints the whole w x h surface beneath the units (the caller clips to what is due).
    virtual void PaintBeneath(Gdiplus::Graphics& g, int width, int height) = 0;
    // Where units may draw, in surface pixels.
    virtual RECT UnitArea(int width, int height) const = 0;
    // The pointer where no unit lies (WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP,
    // WM_LBUTTONDBLCLK); true while the layer holds the mouse capture.
    virtual void Pointer(UINT msg, POINT at, WPARAM keys) = 0;
    // The pointer went onto a unit or left the host.
    virtual void PointerGone() = 0;
    virtual bool HoldsCapture() const = 0;
    // Drops every GDI+ object now: the kit is ending and GDI+ goes next.
    virtual void ReleaseGraphics() = 0;
    // The host and its surface are gone; the layer must not call the surface again.
    virtual void SurfaceGone() = 0;
};

// Where the focused edit box wants the caret, in client pixels, found while painting.
struct CaretSpot {
    bool wanted = false;
    int x = 0, y = 0, height = 0;
};

// What the pointer did; each unit hears of it with `over` telling whether the pointer is
// on that unit.
enum class PointerEvent { Move, Press, Release, Cancel };

// A kit unit that the kit draws on its host. It also owns a hidden child window of the
// host, which the run time hands out as the unit's window.
class DrawnUnit : public rt::Unit {
public:
    explicit DrawnUnit(const rt::UnitCreateParams& params);
    ~DrawnUnit() override;
    DrawnUnit(const DrawnUnit&) = delete;
    DrawnUnit& operator=(const DrawnUnit&) = delete;

    // Creates the unit's own window and joins the host's surface; false on failure.
    bool Create();
    HWND Window() const override { return window_.get(); }
    // The host went away first.
    void DetachSurface() { surface_ = nullptr; }

    // The unit's place in outer-window pixels.
    const RECT& place() const { return place_; }

    virtual bool Shown() const = 0;
    virtual void Paint(Gdiplus::Graphics& g, const Gdiplus::Rect& rect, CaretSpot& caret) = 0;
    // Answers true when the event completes a click of this unit.
    virtual bool Pointer(PointerEvent event, bool over, bool leftDown);
    // A press on this unit keeps the mouse captured until the release.
    virtual bool WantsCapture() const { return false; }
    virtual void FocusChanged(bool focused);
    // Keyboard and input-method messages while the unit has the kit's focus; true when
    // the unit consumed the message.
    virtual bool Key(UINT msg, WPARAM wParam, LPARAM lParam);
    // Raises the click event; the last thing the surface does for a message.
    virtual void RaiseClick() {}

protected:
    // Paints the unit's rectangle again: later, or before returning when `now`. Every
    // change of the unit's look comes this way, its being hidden too.
    void Repaint(bool now = false) const;
    HWND host() const { return host_; }

    const rt::WindowId windowId_;
    const rt::UnitId unitId_;

private:
    HWND host_;
    RECT place_;
    UniqueWindow window_;
    Surface* surface_ = nullptr;
};

class Surface {
public:
    // The host's surface, made (and the host subclassed) by the first unit; null on failure.
    static Surface* Attach(HWND host);

    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    void Add(DrawnUnit* unit);
    void Remove(DrawnUnit* unit);
    void Invalidate(const DrawnUnit& unit, bool now);
    // The unit is no longer shown: if it held the kit's focus, the focus goes with its caret,
    // and keys no longer reach it.
    void Hidden(const DrawnUnit& unit);
    // The layer paints beneath the units until it detaches (or the host goes).
    void SetLayer(SurfaceLayer* layer);
    void DetachLayer(SurfaceLayer* layer);
    LRESULT PassOn(UINT msg, WPARAM wParam, LPARAM lParam) {
        return CallWindowProcA(previous_, host_, msg, wParam, lParam);
    }

    // Outer-window pixels minus this offset give client pixels.
    static POINT ClientOffset(HWND host);
    // A kit unit's own window: a hidden child of the host at the unit's place (outer-window
    // pixels), which only receives messages; null on failure.
    static UniqueWindow CreateUnitWindow(HWND host, const RECT& place);
    // The frame unit's own window: a hidden child of the system's class "Static" with an
    // empty text at `place` in the host's client pixels, as the host stands when it is
    // made; null on failure.
    static UniqueWindow CreateStaticWindow(HWND host, const RECT& place);
    // The kit is ending: every surface and layer lets go of its GDI+ objects.
    static void ReleaseAllGraphics();

private:
    Surface(HWND host, WNDPROC previous) : host_(host), previous_(previous) {}
    ~Surface();

    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam);

    RECT ClientRect(const DrawnUnit& unit, POINT offset) const;
    DrawnUnit* HitTest(POINT client) const;
    LRESULT Mouse(UINT msg, WPARAM wParam, LPARAM lParam);
    // Tells every unit; answers the unit that reported a click, if any.
    DrawnUnit* Broadcast(PointerEvent event, const DrawnUnit* hit, bool leftDown);
    void SetFocusUnit(DrawnUnit* unit);
    void Paint();
    // The back buffer: a 32-bit premultiplied DIB that GDI+ draws into and GDI copies out.
    bool EnsureBuffer(HDC reference, int width, int height);
    void DropBuffer();
    void PlaceCaret(const CaretSpot& spot);
    void DropCaret();

    HWND host_;
    WNDPROC previous_;
    SurfaceLayer* layer_ = nullptr;
    std::vector<DrawnUnit*> units_;  // painted in this order
    HBITMAP bufferBitmap_ = nullptr;
    std::unique_ptr<Gdiplus::Bitmap> buffer_;  // over bufferBitmap_'s bits
    int bufferWidth_ = 0, bufferHeight_ = 0;
    DrawnUnit* focus_ = nullptr;
    bool captureHeld_ = false;
    bool trackingLeave_ = false;
    bool leftDown_ = false;
    bool caretMade_ = false;
    int caretHeight_ = 0;
};

}  // namespace kit
