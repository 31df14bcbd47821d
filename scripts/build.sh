#!/usr/bin/env bash
# Builds the host part (portable rules, unit tests, the tools that pack the window
# description and draw the pictures) and then the Windows program, which embeds the
# tools' output. BUILD_DIR names the build folder (default: build).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
jobs=${JOBS:-$(nproc)}

cmake -S "$root" -B "$build/host" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build/host" -j"$jobs"
cmake -S "$root" -B "$build/win" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" -DHOST_TOOLS_DIR="$build/host/bin" >/dev/null
cmake --build "$build/win" -j"$jobs"

# The 64-bit twin only when asked for (CLICKER_WINE_ARCH=win64): see scripts/wine-arch.sh.
source "$root/scripts/wine-arch.sh"
if [[ $(clicker_wine_arch) == win64 ]]; then
  cmake -S "$root" -B "$build/win64" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-x86_64.cmake" -DHOST_TOOLS_DIR="$build/host/bin" >/dev/null
  cmake --build "$build/win64" -j"$jobs"
fi
