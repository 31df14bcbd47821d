#!/usr/bin/env bash
# Installs what building and testing need on Debian 12 (as root); quiet when all is there.
set -euo pipefail
packages=(cmake g++ libgtest-dev libpng-dev clang libclang-rt-14-dev g++-mingw-w64-i686
          wine wine32:i386 xvfb x11-utils xdotool imagemagick fonts-wqy-microhei)
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  dpkg --add-architecture i386
fi
missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq "${missing[@]}"
fi
