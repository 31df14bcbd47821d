#!/bin/bash
# Which Wine the tests run on. The program ships as a 32-bit executable and is tested as
# such wherever this machine runs 32-bit Linux programs (32-bit Wine needs them). Some
# kernels have that switched off ("32-bit emulation disabled"); there the tests run the
# program's 64-bit twin, built from the same sources, under 64-bit Wine instead.
#
#   clicker_wine_arch    prints win32 or win64 (CLICKER_WINE_ARCH overrides)
#   clicker_wine_build   the Windows build folder the tests use: win or win64
#   clicker_wine         the Wine loader to start programs with

clicker_native_i386() {
  # A user-mode emulator registered for i386 would answer too, but far too slowly for
  # the timing of the tests: only the kernel's own support counts.
  local entry
  for entry in /proc/sys/fs/binfmt_misc/*i386*; do
    [[ -f "$entry" ]] && head -n 1 "$entry" | grep -qx enabled && return 1
  done
  [[ -x /usr/lib/wine/wine ]] && /usr/lib/wine/wine --version >/dev/null 2>&1
}

clicker_wine_arch() {
  if [[ -n "${CLICKER_WINE_ARCH:-}" ]]; then echo "$CLICKER_WINE_ARCH"; return; fi
  if clicker_native_i386; then echo win32; else echo win64; fi
}

clicker_wine_build() {
  if [[ $(clicker_wine_arch) == win64 ]]; then echo win64; else echo win; fi
}

clicker_wine() {
  if [[ $(clicker_wine_arch) == win64 && -x /usr/lib/wine/wine64 ]]; then
    echo /usr/lib/wine/wine64
  else
    echo wine
  fi
}
