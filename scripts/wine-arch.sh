#!/bin/bash
# Which Wine the tests run on. The program ships as a 32-bit executable and is tested as
# such on every machine: scripts/wine32.sh runs 32-bit Wine natively or under an emulator.
# A 64-bit twin built from the same sources runs natively under 64-bit Wine everywhere;
# it is there for native speed where the kernel runs no 32-bit programs (the benchmarks)
# and for quick local runs (CLICKER_WINE_ARCH=win64).
#
#   clicker_native_i386  whether this kernel itself runs 32-bit Wine
#   clicker_wine_arch    prints win32, or win64 when CLICKER_WINE_ARCH says so
#   clicker_wine_build   the Windows build folder that goes with it: win or win64
#   clicker_wine         the Wine loader to start programs with

clicker_native_i386() {
  # An emulator registered system-wide would answer too, but it is not the kernel's own
  # support (and may be one too old for Wine): only the kernel counts.
  local entry
  for entry in /proc/sys/fs/binfmt_misc/*i386*; do
    [[ -f "$entry" ]] && head -n 1 "$entry" | grep -qx enabled && return 1
  done
  [[ -x /usr/lib/wine/wine ]] && /usr/lib/wine/wine --version >/dev/null 2>&1
}

clicker_wine_arch() {
  if [[ "${CLICKER_WINE_ARCH:-}" == win64 ]]; then echo win64; else echo win32; fi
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
