#!/usr/bin/env bash
# Builds the clicker and starts it under Wine on your display. Without a display it starts
# a virtual one, shows the program clicking for a few seconds (a driver types a delay,
# presses F5 and counts the clicks that land on its own window, then presses F6) and
# saves a screenshot.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
export BUILD_DIR=${BUILD_DIR:-$root/build}

"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" >/dev/null
# The shipped 32-bit program, under 32-bit Wine: natively, or under an emulator where
# this kernel runs no 32-bit programs (scripts/wine32.sh). CLICKER_WINE_ARCH=win64 starts
# the 64-bit twin instead.
source "$root/scripts/wine-arch.sh"
winbuild=$BUILD_DIR/$(clicker_wine_build)
program="$winbuild/src/app/clicker.exe"
if [[ $(clicker_wine_arch) == win64 && ! -f "$program" ]]; then
  "$root/scripts/install-deps.sh" twin && "$root/scripts/build.sh" >/dev/null
fi

if [[ -n "${DISPLAY:-}" ]] && xdpyinfo >/dev/null 2>&1; then
  # A prefix of the program's own, kept between runs, with the CJK fonts it draws with.
  data=${XDG_DATA_HOME:-$HOME/.local/share}/vellory-clicker
  if [[ $(clicker_wine_arch) == win64 ]]; then prefix=$data/wine64; else prefix=$data/wine; fi
  export WINEPREFIX=${WINEPREFIX:-$prefix}
  export WINEDEBUG=-all WINEARCH=$(clicker_wine_arch) WINEDLLOVERRIDES="mscoree=;mshtml="
  export CLICKER_WINE=$(clicker_wine)
  exec "$root/scripts/wine32.sh" bash -c '
    if [[ ! -d "$WINEPREFIX" ]]; then
      mkdir -p "$WINEPREFIX"
      echo "Preparing a Wine prefix in $WINEPREFIX (once)..."
      "$CLICKER_WINE" wineboot -i </dev/null >/dev/null 2>&1
      source "$1/scripts/wine-registry.sh"
      clicker_env_registry "$WINEPREFIX" >/dev/null 2>&1
    fi
    exec "$CLICKER_WINE" "$2"' bash "$root" "$program"
fi

echo "No display: showing the clicker on a virtual screen."
out="$BUILD_DIR/run"
mkdir -p "$out"
# The driver's F5 run is the demonstration: it reports the clicks it counted.
"$root/scripts/wine32.sh" "$root/scripts/wine-env.sh" sh -c 'cd "$1" && "$CLICKER_WINE" "$2" f5-rate "$3" clicker.png' sh \
  "$out" "$winbuild/tests/win/clicker_driver.exe" "$program"
echo "Screenshot of the clicker while it clicked: $out/clicker.png"
