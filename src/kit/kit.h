// The skin kit: the skinned unit kinds WindowEx (1), ButtonEx (2), LabelEx (3) and
// EditboxEx (0x0E), drawn with GDI+ on the window that hosts them.
#pragma once

#include "runtime/library.h"

namespace kit {

// The kit's library table. Its version 201402.22 does not fit two 16-bit fields, so it is
// kept as year 2014 (versionMajor) and month and revision 02.22 as 222 (versionMinor).
const rt::SupportLibrary& Library();

}  // namespace kit
