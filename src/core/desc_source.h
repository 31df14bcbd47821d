// The readable source of window descriptions, which the packer turns into the stored form.
//
// Line based, UTF-8; '#' outside quotes starts a comment; tokens are separated by blanks;
// texts are in double quotes (\" and \\ escape). Numbers are decimal (may be negative) or
// 0x hexadecimal and must fit 32 bits. Lines, in order:
//
//   window ID                         starts a window
//   header WORD0 WORD1 "TEXT0" "TEXT1"
//   unit ID KIND "NAME"               starts a unit record; KIND is a kind name (window,
//                                     Timer, WindowEx, ButtonEx, LabelEx, EditboxEx) or a code
//     place LEFT TOP WIDTH HEIGHT     required
//     flags none | FLAG...            visible, disabled, tabstop
//     cursor INDEX                    4-byte cursor data; without it the data is empty
//     event INDEX HANDLER             HANDLER is a name from core/handler_refs.h
//     prop INDEX TYPE VALUE           property data, indexes consecutive from 8; TYPE is
//                                     text "T" | bool 0|1 | int N | colour N | block (empty)
//                                     | block int N (a block holding one integer)
//                                     | block file "NAME" (the bytes of a file in the data
//                                     folder; NAME is a plain file name, see IsPlainFileName)
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/window_desc.h"

namespace core {

// Turns a UTF-8 text of the source into the stored text (GBK); false when it cannot.
using TextConverter = std::function<bool(std::string_view utf8, std::string& out)>;

// Reads the data file NAME (already checked with IsPlainFileName) into `out`; false when it
// cannot be read.
using FileReader = std::function<bool(const std::string& name, std::vector<uint8_t>& out)>;

// True for a name that can only mean a file directly inside the data folder: not empty, no
// path separator, drive colon or control character, and no "..".
bool IsPlainFileName(std::string_view name);

// False with `error` set to "line N: what" when the source is not well formed. Without a
// `readFile`, a source that names a data file is refused.
bool ParseWindowSource(std::string_view source, const TextConverter& convert,
                       std::vector<WindowDescription>& out, std::string& error,
                       const FileReader& readFile = nullptr);

}  // namespace core
