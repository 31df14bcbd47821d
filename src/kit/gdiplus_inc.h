// GDI+ needs <windows.h> first; the kit builds with NOMINMAX so that std::min/std::max
// stay usable, and the GDI+ headers find min/max through these using-declarations.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <algorithm>
using std::max;
using std::min;

#include <gdiplus.h>
