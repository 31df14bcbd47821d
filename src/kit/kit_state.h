// What the kit keeps for the whole process: the run time's hooks, GDI+ and the font family
// chosen at start. Everything runs on the UI thread.
#pragma once

#include "kit/gdiplus_inc.h"
#include "runtime/library.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace kit {

// Starts GDI+ and chooses the font family, once; false when GDI+ cannot start.
bool StartGraphics();
void StopGraphics();
// True between StartGraphics and StopGraphics: GDI+ objects may be made and used.
bool GraphicsRunning();

void SetHooks(const rt::RuntimeHooks* hooks);
// The run time's error road, for what reaches the kit's window procedures; null when the
// run time gave no hooks.
rt::FatalErrorRoad FatalErrorRoad();
// Raises a unit event through the run time; nothing when the run time gave no hooks.
std::optional<int32_t> RaiseEvent(rt::WindowId window, rt::UnitId unit, int32_t event,
                                  const uint32_t* args, size_t count);

// The chosen family, and a regular font of `pixels` in it, each made once and kept by the
// kit until ReleaseFonts; null when none can be made.
const Gdiplus::FontFamily* StyleFamily();
const Gdiplus::Font* StyleFont(float pixels);
// Frees the kept family and fonts; safe to call again and when none was made.
void ReleaseFonts();

// GBK (code page 936) to UTF-16 and back.
std::wstring Widen(std::string_view gbk);
std::string Narrow(std::wstring_view wide);
// Widen, with each "\r\n" as one "\n": GDI+ implementations disagree on how a CR is laid
// out and counted, never on a lone LF.
std::wstring WidenForLayout(std::string_view gbk);

}  // namespace kit
