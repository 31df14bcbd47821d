// Screenshots for a person to look at after a run.
#pragma once

#include <windows.h>

#include <string>

// Copies what the screen shows inside `area` (screen coordinates) and writes it to
// `path` as an 8-bit RGB PNG. Returns false when the capture or the write failed;
// nothing is left behind then except possibly a truncated file.
bool SaveScreenshot(const RECT& area, const std::wstring& path);
