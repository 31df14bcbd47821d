// The kit's built-in skins: button skin 101 (normal, hover, pressed) and edit-box skin 103
// (A idle, B hot), loaded once from the program's resources and drawn by nine-grid
// stretching.
#pragma once

#include "kit/gdiplus_inc.h"

namespace kit {

enum class SkinPicture { ButtonNormal, ButtonHover, ButtonPressed, EditIdle, EditHot };

inline constexpr int kButtonSkin = 101;
inline constexpr int kEditSkin = 103;
inline constexpr int kButtonSkinMargin = 8;
inline constexpr int kEditSkinMargin = 5;

// Draws `picture` stretched over `rect` with its margins kept, at `alpha` (255 = as the
// picture is). Draws nothing when the picture cannot be loaded.
void DrawSkin(Gdiplus::Graphics& g, SkinPicture picture, const Gdiplus::Rect& rect, BYTE alpha);

// Frees the loaded skin pictures, the kit's fonts and what decoding keeps. Call before
// GDI+ and COM stop; safe to call twice and when nothing was loaded.
void ReleaseLookCaches();

}  // namespace kit
