/*
 * Keeps one process-wide KitState, reached through State(), for everything the kit shares across
 * units. StartGraphics starts GDI+ once and picks a font family name by trying candidate faces in
 * order, then the system's generic sans-serif. StyleFamily and StyleFont build GDI+ objects from
 * that name on first use and keep them until ReleaseFonts. StopGraphics has the look caches freed
 * before GDI+ shuts down. Hooks stored by SetHooks carry errors and unit events back to the run
 * time; Widen and Narrow convert between code page 936 and UTF-16.
 */
#include "kit/kit_state.h"

#include "kit/skins.h"

#include <climits>
#include <map>

namespace kit {

namespace {

struct KitState {
    const rt::RuntimeHooks* hooks = nullptr;
    ULONG_PTR gdiplusToken = 0;
    bool graphicsStarted = false;
    std::wstring family;  // empty when not even a generic family exists
    std::unique_ptr<Gdiplus::FontFamily> familyObject;
    // Keyed by the exact float, so 12.0f and 12.5f are two separate fonts, and only an equal float
    // finds a kept one.
    std::map<float, std::unique_ptr<Gdiplus::Font>> fonts;  // by size in pixels
};

KitState& State() {
    static KitState state;
    return state;
}

// A family counts only if a regular 12-pixel font can be made from it; both test objects go when
// the function returns.
bool FamilyMakesFont(const wchar_t* name) {
    Gdiplus::FontFamily family(name);
    if (family.GetLastStatus() != Gdiplus::Ok) return false;
    Gdiplus::Font font(&family, 12.0f, Gdiplus::FontStyleRegular, Gdiplus::UnitPixel);
    return font.GetLastStatus() == Gdiplus::Ok;
}

std::wstring GenericSansSerifName() {
    Gdiplus::GpFontFamily* generic = nullptr;
    if (Gdiplus::DllExports::GdipGetGenericFontFamilySansSerif(&generic) != Gdiplus::Ok ||
        generic == nullptr)
        return {};
    WCHAR name[LF_FACESIZE] = {};
    const bool named =
        Gdiplus::DllExports::GdipGetFamilyName(generic, name, LANG_NEUTRAL) == Gdiplus::Ok;
    // Deleted whether or not the name was read, since the generic family is the caller's to free.
    Gdiplus::DllExports::GdipDeleteFontFamily(generic);
    return named ? std::wstring(name) : std::wstring();
}

std::wstring ChooseFamily() {
    // Tried in the listed order; the first that makes a font wins.
    for (const wchar_t* name : {L"微软雅黑", L"黑体", L"宋体"})
        if (FamilyMakesFont(name)) return name;
    // Not a Chinese system: any sans-serif face still shows the ASCII parts, where naming a
    // missing family would leave every text of the window blank.
    std::wstring generic = GenericSansSerifName();
    // An empty result makes StyleFamily and StyleFont return null.
    return !generic.empty() && FamilyMakesFont(generic.c_str()) ? generic : std::wstring();
}

}  // namespace

bool StartGraphics() {
    KitState& s = State();
    // A second call starts nothing and keeps the first token.
    if (s.graphicsStarted) return true;
    Gdiplus::GdiplusStartupInput input;
    if (Gdiplus::GdiplusStartup(&s.gdiplusToken, &input, nullptr) != Gdiplus::Ok) return false;
    s.graphicsStarted = true;
    // Chosen only once GDI+ runs, because FamilyMakesFont needs it.
    s.family = ChooseFamily();
    return true;
}

void StopGraphics() {
    KitState& s = State();
    if (!s.graphicsStarted) return;
    ReleaseLookCaches();  // GDI+ objects must go before GDI+ itself
    Gdiplus::GdiplusShutdown(s.gdiplusToken);
    s.graphicsStarted = false;
    // Cleared so that a later StartGraphics chooses afresh.
    s.family.clear();
}

bool GraphicsRunning() { return State().graphicsStarted; }

void SetHooks(const rt::RuntimeHooks* hooks) { State().hooks = hooks; }

rt::FatalErrorRoad FatalErrorRoad() {
    const rt::RuntimeHooks* hooks = State().hooks;
    return hooks != nullptr ? hooks->fatalError : nullptr;
}

std::optional<int32_t> RaiseEvent(rt::WindowId window, rt::UnitId unit, int32_t event,
                                  const uint32_t* args, size_t count) {
    const rt::RuntimeHooks* hooks = State().hooks;
    if (hooks == nullptr || hooks->raiseEvent == nullptr) return std::nullopt;
    return hooks->raiseEvent(window, unit, event, args, count);
}

const Gdiplus::FontFamily* StyleFamily() {
    KitState& s = State();
    if (!s.graphicsStarted || s.family.empty()) return nullptr;
    if (s.familyObject == nullptr) {
        auto family = std::make_unique<Gdiplus::FontFamily>(s.family.c_str());
        // A failed family is not kept, so the next call tries again.
        if (family->GetLastStatus() != Gdiplus::Ok) return nullptr;
        s.familyObject = std::move(family);
    }
    return s.familyObject.get();
}

const Gdiplus::Font* StyleFont(float pixels) {
    KitState& s = State();
    if (auto found = s.fonts.find(pixels); found != s.fonts.end()) return found->second.get();
    const Gdiplus::FontFamily* family = StyleFamily();
    if (family == nullptr) return nullptr;
    auto font = std::make_unique<Gdiplus::Font>(family, pixels, Gdiplus::FontStyleRegular,
                                                Gdiplus::UnitPixel);
    // A failed font is not stored; the next request for the same size retries.
    if (font->GetLastStatus() != Gdiplus::Ok) return nullptr;
    return (s.fonts[pixels] = std::move(font)).get();
}

void ReleaseFonts() {
    KitState& s = State();
    s.fonts.clear();
    s.familyObject.reset();
}

std::wstring Widen(std::string_view gbk) {
    // Both conversion calls take int lengths, so a longer input cannot be passed.
    if (gbk.empty() || gbk.size() > INT_MAX) return {};
    const int size = static_cast<int>(gbk.size());
    // The first call only measures; for "ab" it returns 2 and the second call fills those two
    // characters. The explicit length means no terminator is counted.
    const int n = MultiByteToWideChar(936, 0, gbk.data(), size, nullptr, 0);
    if (n <= 0) return {};
    std::wstring wide(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(936, 0, gbk.data(), size, wide.data(), n);
    return wide;
}

std::wstring WidenForLayout(std::string_view gbk) {
    std::wstring wide = Widen(gbk);
    size_t out = 0;
    for (size_t i = 0; i < wide.size(); ++i) {
        // Drops the CR of each CR LF pair and compacts in place, which works because out never
        // passes i: "a\r\nb" becomes "a\nb", while a lone CR stays.
        if (wide[i] == L'\r' && i + 1 < wide.size() && wide[i + 1] == L'\n') continue;
        wide[out++] = wide[i];
    }
    wide.resize(out);
    return wide;
}

std::string Narrow(std::wstring_view wide) {
    if (wide.empty() || wide.size() > INT_MAX) return {};
    const int size = static_cast<int>(wide.size());
    // Same measure-then-fill pattern as Widen; a failed measure gives an empty string.
    const int n = WideCharToMultiByte(936, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    if (n <= 0) return {};
    std::string gbk(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(936, 0, wide.data(), size, gbk.data(), n, nullptr, nullptr);
    return gbk;
}

}  // namespace kit
