// Loaded windows: creating a window and its units from the description, event dispatch,
// property access and the message loop.
#include "core/runtime_rules.h"
#include "runtime/runtime_internal.h"

#include <algorithm>

namespace rt {
namespace {

constexpr char kWindowClass[] = "RtWindow";
// Event numbers of the window's own unit; event 0 is the load event raised by LoadStartupWindow.
constexpr uint32_t kOwnUnitEventClose = 1;
constexpr uint32_t kOwnUnitEventMoved = 3;
constexpr uint32_t kOwnUnitEventResized = 4;
// The outer size in pixels, frame included; CreateMainWindow enforces it after creation.
constexpr int kOuterWidth = 177;
constexpr int kOuterHeight = 156;
constexpr DWORD kWindowStyle = WS_CLIPCHILDREN | WS_CAPTION | WS_SYSMENU;  // 0x02C80000

// Units with these ids get no object: CreateWindowAndUnits skips them, leaving unit null.
bool IsMenuItem(UnitId id) { return (id >> 24) == 0x26; }

// Kinds whose own windows the run time keeps hidden: the timer and every kit unit.
bool KeptHidden(uint32_t kind) { return kind == 0x00010020 || (kind >> 16) == 2; }

// Finds nothing while CreateWindowExA runs, because hwnd is stored only after it returns, so the
// WM_MOVE and WM_SIZE sent during creation raise no events.
LoadedWindow* WindowByHandle(HWND hwnd) {
    for (auto& w : State().windows)
        if (w->hwnd == hwnd) return w.get();
    return nullptr;
}

void RaiseOwnEvent(HWND hwnd, uint32_t event) {
    // units[0] is the window's own unit; its record id is the unit part of the handler key.
    if (LoadedWindow* w = WindowByHandle(hwnd)) RaiseEvent(w->id, w->units[0].record->id, event, nullptr, 0);
}

// Showing or activating the window also sends WM_MOVE and WM_SIZE; only a change of place
// or size is a move or a resize.
void RaiseIfChanged(HWND hwnd) {
    LoadedWindow* w = WindowByHandle(hwnd);
    // Empty until CreateWindowAndUnits sizes the list.
    if (!w || w->units.empty()) return;
    RECT now{};
    GetWindowRect(hwnd, &now);
    // lastRect is updated before raising, so a handler that moves the window again is measured
    // against the new place. Example: 100,100 to 120,100 at the same size raises only moved.
    RECT before = w->lastRect;
    w->lastRect = now;
    if (now.left != before.left || now.top != before.top)
        RaiseOwnEvent(hwnd, kOwnUnitEventMoved);
    if (now.right - now.left != before.right - before.left ||
        now.bottom - now.top != before.bottom - before.top)
        RaiseOwnEvent(hwnd, kOwnUnitEventResized);
}

void DropWindow(HWND hwnd) {
    Runtime& r = State();
    auto it = std::find_if(r.windows.begin(), r.windows.end(),
                           [hwnd](const auto& w) { return w->hwnd == hwnd; });
    // Reached from WM_NCDESTROY, the window's last message, for windows that were never loaded
    // too.
    if (it == r.windows.end()) return;
    // The units go while the host window still exists; their own windows are gone already.
    std::unique_ptr<LoadedWindow> gone = std::move(*it);
    r.windows.erase(it);
    // Last unit first; units[0] holds no object and resets to nothing.
    for (auto unit = gone->units.rbegin(); unit != gone->units.rend(); ++unit) unit->unit.reset();
    // Only a loop already entered is ended; a window dropped during start-up failure posts no
    // WM_QUIT. The quit code is 0.
    if (r.windows.empty() && r.loopEntered) PostQuitMessage(0);
}

LRESULT HandleWindowMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_CLOSE:
        // The close event cannot stop the close: the window is destroyed after it whatever the
        // handler did, and returning 0 keeps DefWindowProc from destroying it a second time.
        RaiseOwnEvent(hwnd, kOwnUnitEventClose);
        DestroyWindow(hwnd);
        return 0;
    case WM_MOVE:
    case WM_SIZE:
        RaiseIfChanged(hwnd);
        break;
    case WM_NCDESTROY:
        DropWindow(hwnd);
        break;
    default:
        break;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Every message goes through AtSystemBoundary with FatalError as its error road.
    return AtSystemBoundary(FatalError, [&] { return HandleWindowMessage(hwnd, msg, wParam, lParam); });
}

void RegisterWindowClass() {
    static bool registered = false;
    if (registered) return;
    WNDCLASSA wc{};
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = Instance();
    wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    // The system colour plus one, as a class brush expects.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kWindowClass;
    registered = RegisterClassA(&wc) != 0;
}

void LoadIcons(Runtime& r) {
    // Loaded once and shared by every window; ExitStep destroys them.
    if (r.bigIcon) return;
    r.bigIcon = static_cast<HICON>(LoadImageA(Instance(), "DEFAULT_ICON", IMAGE_ICON, 32, 32, 0));
    r.smallIcon = static_cast<HICON>(LoadImageA(Instance(), "DEFAULT_ICON", IMAGE_ICON, 16, 16, 0));
}

HWND CreateMainWindow() {
    RegisterWindowClass();
    core::Point at = core::CenteredOrigin(GetSystemMetrics(SM_CXSCREEN),
                                          GetSystemMetrics(SM_CYSCREEN), kOuterWidth, kOuterHeight);
    HWND hwnd = CreateWindowExA(0, kWindowClass, "", kWindowStyle, at.x, at.y, kOuterWidth,
                                kOuterHeight, nullptr, nullptr, Instance(), nullptr);
    if (!hwnd) return nullptr;
    RECT rc{};
    GetWindowRect(hwnd, &rc);
    // If the window came out at another size, the outer size is set again at the same centred
    // origin.
    if (rc.right - rc.left != kOuterWidth || rc.bottom - rc.top != kOuterHeight)
        MoveWindow(hwnd, at.x, at.y, kOuterWidth, kOuterHeight, TRUE);
    Runtime& r = State();
    LoadIcons(r);
    SendMessageA(hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(r.bigIcon));
    SendMessageA(hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(r.smallIcon));
    SendMessageA(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    return hwnd;
}

std::unique_ptr<Unit> CreateUnit(const LoadedWindow& window, const core::UnitRecord& record) {
    const Runtime& r = State();
    // The high half picks the library, the low half the kind within it. Example: kind 0x00010020
    // uses libraries[0] and passes 0x20.
    uint32_t library = record.kind >> 16;  // counted from 1
    if (library == 0 || library > r.libraries.size()) return nullptr;
    const SupportLibrary* lib = r.libraries[library - 1];
    if (!lib || !lib->createUnit) return nullptr;
    UnitCreateParams params;
    params.host = window.hwnd;
    params.window = window.id;
    params.unit = record.id;
    params.left = record.left;
    params.top = record.top;
    params.width = record.width;
    params.height = record.height;
    params.props = record.props.data();
    params.propsSize = record.props.size();
    params.disabled = record.disabled();
    params.tabStop = record.tabStop();
    return lib->createUnit(static_cast<uint16_t>(record.kind & 0xFFFF), params);
}

// Holds nest by depth; while any is open RaiseEvent drops events rather than queuing them.
struct HoldEvents {
    HoldEvents() { ++State().holdDepth; }
    ~HoldEvents() { --State().holdDepth; }
    HoldEvents(const HoldEvents&) = delete;
    HoldEvents& operator=(const HoldEvents&) = delete;
};

// Steps up to releasing the hold: false when a unit could not be created.
bool CreateWindowAndUnits(LoadedWindow& window) {
    // Kept until return on every path, so no handler runs on a half-built window, failures
    // included.
    HoldEvents hold;
    const auto& records = window.description->units;
    // Without even a record for the window's own unit there is nothing to load.
    if (records.empty()) return false;
    window.hwnd = CreateMainWindow();
    if (!window.hwnd) return false;
    // units[i] pairs with records[i]; the record pointers point into the description, which must
    // not be moved while the window lives.
    window.units.resize(records.size());
    for (size_t i = 0; i < records.size(); ++i) window.units[i].record = &records[i];
    // Counts down from the last record to 1, leaving out 0, the window itself: with 3 records, i
    // is 2 then 1.
    for (size_t i = records.size(); i-- > 1;) {
        if (IsMenuItem(records[i].id)) continue;
        window.units[i].unit = CreateUnit(window, records[i]);
        // Units already created stay in the list; the caller's DestroyWindow drops them with the
        // window.
        if (!window.units[i].unit) return false;
        if (records[i].disabled() && !KeptHidden(records[i].kind))
            EnableWindow(window.units[i].unit->Window(), FALSE);
    }
    // Stored order becomes z-order: record 1 goes to the top and each later unit is placed just
    // beneath the one before.
    HWND above = HWND_TOP;
    for (size_t i = 1; i < records.size(); ++i) {
        if (!window.units[i].unit) continue;
        HWND own = window.units[i].unit->Window();
        SetWindowPos(own, above, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        above = own;
    }
    for (size_t i = records.size(); i-- > 1;) {
        if (!window.units[i].unit) continue;
        HWND own = window.units[i].unit->Window();
        // Kept-hidden kinds stay hidden whatever their visible flag; others are shown without
        // activation only when flagged visible.
        if (KeptHidden(records[i].kind))
            ShowWindow(own, SW_HIDE);
        else if (records[i].visible())
            ShowWindow(own, SW_SHOWNA);
    }
    return true;
}

}  // namespace

LoadedWindow* FindWindowById(WindowId id) {
    // 0 never names a loaded window, which is also the id of a fresh LoadedWindow.
    if (id == 0) return nullptr;
    for (auto& w : State().windows)
        if (w->id == id) return w.get();
    return nullptr;
}

LoadedUnit* FindUnit(LoadedWindow& window, UnitId unit) {
    for (auto& u : window.units)
        if (u.record && u.record->id == unit) return &u;
    return nullptr;
}

HWND UnitWindow(const LoadedWindow& window, const LoadedUnit& unit) {
    // The own unit is recognised by being units[0]; the list must not be empty.
    if (&unit == &window.units[0]) return window.hwnd;
    return unit.unit ? unit.unit->Window() : nullptr;
}

std::optional<int32_t> RaiseEvent(WindowId window, UnitId unit, int32_t event,
                                  const uint32_t* args, size_t count) {
    const Runtime& r = State();
    // Events raised while held are lost, not delayed.
    if (EventsHeld()) return std::nullopt;
    auto it = r.handlers.find({window, unit, static_cast<uint32_t>(event)});
    if (it == r.handlers.end()) return std::nullopt;
    it->second(args, count);
    return std::nullopt;
}

void LoadStartupWindow(WindowId id) {
    Runtime& r = State();
    const core::WindowDescription* description = nullptr;
    for (const auto& d : r.descriptions)
        if (d.id == id) description = &d;
    if (!description) FatalError(0, "载入启动窗口失败");

    // Listed before creation so that DropWindow can find and remove it once a handle exists.
    r.windows.push_back(std::make_unique<LoadedWindow>());
    LoadedWindow* window = r.windows.back().get();
    window->id = id;
    window->description = description;
    if (!CreateWindowAndUnits(*window)) {
        HWND hwnd = window->hwnd;
        // WM_NCDESTROY then removes the entry through DropWindow; with no window, the entry is
        // removed directly. The loop is not entered yet, so no WM_QUIT is posted.
        if (hwnd) {
            DestroyWindow(hwnd);  // drops the loaded window with it
        } else {
            r.windows.pop_back();
        }
        FatalError(0, "载入启动窗口失败");
    }

    HWND hwnd = window->hwnd;
    // The baseline for RaiseIfChanged: moved and resized are raised explicitly below, and the
    // WM_MOVE and WM_SIZE from showing the window then compare equal.
    GetWindowRect(hwnd, &window->lastRect);
    UnitId own = description->units[0].id;
    // Any handler may close the window, hence the IsWindow check before each further step.
    RaiseEvent(id, own, 0, nullptr, 0);
    if (IsWindow(hwnd)) RaiseEvent(id, own, kOwnUnitEventMoved, nullptr, 0);
    if (IsWindow(hwnd)) RaiseEvent(id, own, kOwnUnitEventResized, nullptr, 0);
    if (IsWindow(hwnd) && description->units[0].visible()) ShowWindow(hwnd, SW_SHOW);
    if (!IsWindow(hwnd)) return;

    // Remembered so that focus a unit takes while told it is loaded can be handed back.
    HWND focus = GetFocus();
    for (size_t i = window->units.size(); i-- > 1;) {
        if (window->units[i].unit) SendMessageA(window->units[i].unit->Window(), kUnitLoadedMessage, 0, 0);
        if (!IsWindow(hwnd)) return;  // a unit ended the window, and its units with it
    }
    if (focus && GetFocus() != focus && IsWindow(focus)) SetFocus(focus);
}

void RunMessageLoop() {
    Runtime& r = State();
    r.loopEntered = true;
    // loopEntered is set first so that a window closing later still ends a loop; with no windows
    // there is no loop and quitCode stays 0.
    if (r.windows.empty()) return;
    MSG msg;
    BOOL got;
    while ((got = GetMessageA(&msg, nullptr, 0, 0)) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    // 0 is WM_QUIT; -1 is a failed call, which fills nothing and ends the loop all the same.
    if (got == 0) r.quitCode = static_cast<int>(msg.wParam);
}

namespace {

struct Target {
    LoadedWindow* window;
    LoadedUnit* unit;
};

Target FindTarget(WindowId window, UnitId unit, int32_t index) {
    LoadedWindow* w = FindWindowById(window);
    if (!w) FatalError(0, "未载入欲访问窗口组件所在的窗口");
    LoadedUnit* u = FindUnit(*w, unit);
    if (!u) FatalError(0, "指定窗口或窗口组件不存在或尚未载入");
    // Indexes from 8 on are the kind's own properties and need the live window; 0 to 7 come from
    // the stored record.
    if (index >= 8 && !IsWindow(UnitWindow(*w, *u))) FatalError(0, "指定窗口尚未载入");
    return {w, u};
}

// The properties every unit has, answered from its window or its stored values.
PropertyAnswer CommonProperty(const LoadedWindow& w, const LoadedUnit& u, int32_t index) {
    const core::UnitRecord& rec = *u.record;
    PropertyAnswer a;
    switch (index) {
    case 0: a.integer = rec.left; break;
    case 1: a.integer = rec.top; break;
    case 2: a.integer = rec.width; break;
    case 3: a.integer = rec.height; break;
    case 4: a.type = PropertyType::Text; a.text = rec.tag.c_str(); break;
    // A visible window reads 1; a hidden one reads its stored flag, so a kept-hidden unit flagged
    // visible still reads 1.
    case 5: a.integer = IsWindowVisible(UnitWindow(w, u)) ? 1 : rec.visible(); break;
    case 6: a.integer = rec.disabled(); break;
    default: a.integer = 0; break;
    }
    return a;
}

// The window's own unit: its first own property is the title.
PropertyAnswer OwnWindowProperty(const LoadedWindow& w, int32_t ownIndex, std::string& keep) {
    PropertyAnswer a;
    if (ownIndex == 0) {
        // keep owns the title text, since a.text must stay valid until the caller copies it.
        char title[256] = {};
        GetWindowTextA(w.hwnd, title, sizeof title);
        keep = title;
        a.type = PropertyType::Text;
        a.text = keep.c_str();
    }
    return a;
}

}  // namespace

// Index 8 and up become own index minus 8: index 8 of a timer reads its period. Texts return as a
// CopyText block, null for the empty text; numbers return in the low 32 bits.
uint64_t ReadUnitProperty(WindowId window, UnitId unit, int32_t index, int32_t /*member*/) {
    Target t = FindTarget(window, unit, index);
    PropertyAnswer a;
    std::string keep;
    if (index < 8) {
        a = CommonProperty(*t.window, *t.unit, index);
    } else if (!t.unit->unit) {
        a = OwnWindowProperty(*t.window, index - 8, keep);
    } else if (!t.unit->unit->GetProperty(index - 8, a)) {
        // The kind does not know this index.
        return 0;
    }
    if (a.type == PropertyType::Text)
        return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(CopyText(a.text)));
    return static_cast<uint32_t>(a.integer);
}

void WriteUnitProperty(WindowId window, UnitId unit, int32_t index, int32_t /*member*/,
                       uint32_t low, uint32_t high) {
    Target t = FindTarget(window, unit, index);
    if (index < 8) return;  // the handlers never write the common properties
    if (!t.unit->unit) {
        // For the window's own unit only index 8, the title, can be written; low holds the text's
        // address.
        if (index == 8) SetWindowTextA(t.window->hwnd, reinterpret_cast<const char*>(low));
        return;
    }
    // true asks for a rebuild from the stored record; the old object goes only once the fresh one
    // replaces it.
    if (t.unit->unit->SetProperty(index - 8, {low, high})) {
        // The kind asks to be built anew: do it at the same place with events held.
        HoldEvents hold;
        std::unique_ptr<Unit> fresh = CreateUnit(*t.window, *t.unit->record);
        if (!fresh) FatalError(0, "指定窗口或窗口组件不存在或尚未载入");
        t.unit->unit = std::move(fresh);
    }
}

}  // namespace rt
