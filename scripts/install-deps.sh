#!/usr/bin/env bash
# Installs what building and testing need on Debian 12; quiet when all is there. Only
# installing needs root: as root it installs directly, as another user through sudo, and
# without sudo it names what is missing and stops.
#
#   scripts/install-deps.sh          what the build and the tests need
#   scripts/install-deps.sh twin     also the 64-bit cross compiler, for the 64-bit twin
set -euo pipefail
# 32-bit Wine runs the program; wine64 brings the native wineserver it talks to.
# The i386 compiler and libraries build the host tests as 32-bit code as well.
packages=(cmake g++ libgtest-dev libpng-dev libjpeg-dev clang libclang-rt-14-dev g++-mingw-w64-i686
          wine wine64 wine32:i386 xvfb x11-utils fonts-wqy-microhei
          g++-multilib libgtest-dev:i386 libpng-dev:i386 libjpeg-dev:i386 zlib1g-dev:i386)
[[ "${1:-}" == twin ]] && packages+=(g++-mingw-w64-x86-64)
# Installed for this machine's own architecture unless the name gives one: a library
# installed for both is two packages to dpkg, and the bare name alone is ambiguous.
native=$(dpkg --print-architecture)
installed() {  # package or package:arch
  local arch=$native
  [[ $1 == *:* ]] && arch=${1#*:}
  dpkg-query -W -f='${Architecture} ${db:Status-Abbrev}\n' "$1" 2>/dev/null | grep -Eq "^($arch|all) ii"
}
missing=()
for p in "${packages[@]}"; do
  installed "$p" || missing+=("$p")
done
((${#missing[@]})) || exit 0

as_root=()
if [[ $(id -u) -ne 0 ]]; then
  if ! command -v sudo >/dev/null 2>&1; then
    echo "install-deps: not running as root, and sudo is not installed." >&2
    echo "install-deps: missing packages: ${missing[*]}" >&2
    echo "install-deps: run this command again as root to install them." >&2
    exit 1
  fi
  echo "install-deps: not running as root; installing through sudo."
  as_root=(sudo)
fi
echo "Installing: ${missing[*]}"
# 32-bit Wine comes from the i386 architecture.
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  "${as_root[@]}" dpkg --add-architecture i386
fi
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
