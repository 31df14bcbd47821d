#!/bin/bash
# Font replacements that make the program readable under Wine, for the prefix in
# WINEPREFIX: the font families the program asks for do not exist in a fresh prefix, and
# Wine's dialog font has no CJK glyphs. With "unmanaged", windows are also kept from the
# window manager: on a bare virtual screen there is none, and Wine would otherwise wait
# for it after every closed message box.
clicker_env_registry() {  # work-folder [unmanaged]
  local reg="$1/clicker.reg"
  # regedit reads non-ASCII value names only from UTF-16LE with a byte-order mark.
  {
    printf '\xff\xfe'
    sed 's/$/\r/' <<'REG' | iconv -f UTF-8 -t UTF-16LE
Windows Registry Editor Version 5.00

[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]
"微软雅黑"="WenQuanYi Micro Hei"
"黑体"="WenQuanYi Micro Hei"
"宋体"="WenQuanYi Micro Hei"
; Message boxes and captions draw with the dialog font, which has no CJK glyphs.
"Tahoma"="WenQuanYi Micro Hei"
"MS Shell Dlg"="WenQuanYi Micro Hei"
"MS Shell Dlg 2"="WenQuanYi Micro Hei"
REG
    if [[ "${2:-}" == unmanaged ]]; then
      printf '\n[HKEY_CURRENT_USER\\Software\\Wine\\X11 Driver]\n"Managed"="N"\n' |
        sed 's/$/\r/' | iconv -f UTF-8 -t UTF-16LE
    fi
  } >"$reg"
  "${CLICKER_WINE:-wine}" regedit /S "$reg" </dev/null
}
