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
  # The loader is started where no binfmt_misc handler applies: in a user and mount
  # namespace with an empty binfmt_misc instance of its own (Linux 6.7 and later), so an
  # emulator registered system-wide cannot answer for the kernel (it may be one too old
  # for Wine, and it is slow). There only the kernel's own i386 support can start it.
  # Costs a few milliseconds. Where no such namespace can be had, the emulator way cannot
  # run either, so then whatever starts the loader here is the way to take.
  local loader=/usr/lib/wine/wine out
  [[ -x $loader ]] || return 1
  out=$(unshare --user --map-root-user --mount sh -c \
    'mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc && echo private && exec "$1" --version' \
    sh "$loader" 2>/dev/null)
  case $out in
    private) return 1 ;;
    private$'\n'wine-*) return 0 ;;
  esac
  "$loader" --version >/dev/null 2>&1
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
