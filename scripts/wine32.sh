#!/usr/bin/env bash
# Runs a command where 32-bit Wine, and with it the shipped 32-bit program, can run.
#
#   scripts/wine32.sh COMMAND [ARG...]
#
# Where the kernel runs 32-bit (i386) programs, the command just runs. Where it does not,
# 32-bit Wine runs under the user-mode emulator qemu-i386 (version 10 or later; older ones
# fail to map Wine's fixed-address memory). Wine starts 32-bit programs of its own, so
# the kernel itself must hand every i386 program to the emulator: the command runs in a
# private user and mount namespace with a binfmt_misc instance of its own (Linux 6.7 and
# later), where the emulator is registered. Nothing changes outside it, and it goes away
# with the command's last process.
#
# The emulator is taken from Debian's backports suite of this release, that one package,
# fetched with a private package list into $BUILD_DIR/emulator; the system's package
# sources stay as they are. CLICKER_QEMU_I386 names an emulator to use instead.
#
# The command learns the way in CLICKER_WINE32_WAY: native, emulated or twin (the 64-bit
# twin for quick local runs, CLICKER_WINE_ARCH=win64: no 32-bit Wine is needed).
# Where neither way can be had, this prints what is missing and what to install or
# enable, and exits with 3 without running the command.
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(realpath -m "${BUILD_DIR:-$root/build}")
source "$root/scripts/wine-arch.sh"

(($#)) || { echo "usage: $0 COMMAND [ARG...]" >&2; exit 2; }

unavailable() {
  echo "wine32: $*" >&2
  echo "wine32: the 32-bit program cannot run on this machine." >&2
  exit 3
}

if [[ $(clicker_wine_arch) == win64 ]]; then
  echo "wine32: CLICKER_WINE_ARCH=win64: the 64-bit twin runs, not the shipped 32-bit program." >&2
  export CLICKER_WINE32_WAY=twin
  exec "$@"
fi

loader=/usr/lib/wine/wine
[[ -f $loader ]] || unavailable "32-bit Wine is not installed ($loader): install wine32:i386 (scripts/install-deps.sh does)."

if clicker_native_i386; then
  export CLICKER_WINE32_WAY=native
  exec "$@"
fi

# ---- The emulator ---------------------------------------------------------------

emulator_version() {  # path -> major version, empty when it does not run
  "$1" --version 2>/dev/null | sed -n '1s/^qemu-i386 version \([0-9]*\)\..*/\1/p'
}

emulator_dir=$build/emulator
# The suite that carries qemu-user 10 for this release.
suite=${CLICKER_QEMU_SUITE:-$(. /etc/os-release 2>/dev/null && echo "${VERSION_CODENAME:-}-backports")}

fetch_emulator() {
  local apt_dir=$emulator_dir/apt
  command -v apt-get >/dev/null && command -v dpkg-deb >/dev/null ||
    unavailable "qemu-i386 10 is needed and apt-get or dpkg-deb is missing to fetch it; set CLICKER_QEMU_I386 to a qemu-i386 of version 10 or later."
  [[ $suite == [a-z]*-backports ]] ||
    unavailable "this is not a Debian release with a backports suite; set CLICKER_QEMU_SUITE or CLICKER_QEMU_I386 (a qemu-i386 of version 10 or later)."
  echo "wine32: fetching the emulator, qemu-user from $suite, into $emulator_dir" >&2
  rm -rf "$apt_dir"
  mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" || unavailable "cannot write $apt_dir"
  echo "deb http://deb.debian.org/debian $suite main" >"$apt_dir/sources.list"
  # Private sources, lists and cache: the system's package state is only read. As root,
  # apt would hand the download to its own user, which cannot write the build folder.
  local apt=(-qq -o Dir::Etc::SourceList="$apt_dir/sources.list" -o Dir::Etc::SourceParts=/dev/null
             -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache="$apt_dir/cache"
             -o APT::Architectures::=amd64 -o Debug::NoLocking=1 -o APT::Sandbox::User="$(id -un)"
             -o Acquire::Retries=2 -o Acquire::http::Timeout=30)
  timeout 300 apt-get "${apt[@]}" update >"$apt_dir/update.log" 2>&1 ||
    unavailable "could not read the package list of $suite from deb.debian.org ($(tail -n 1 "$apt_dir/update.log")); allow access to it, or set CLICKER_QEMU_I386 to a qemu-i386 of version 10 or later."
  (cd "$apt_dir" && timeout 600 apt-get "${apt[@]}" download "qemu-user/$suite") >"$apt_dir/download.log" 2>&1 ||
    unavailable "could not download qemu-user from $suite ($(tail -n 1 "$apt_dir/download.log")); set CLICKER_QEMU_I386 to a qemu-i386 of version 10 or later."
  # Only the one emulator out of the package; it is linked statically.
  dpkg-deb --fsys-tarfile "$apt_dir"/qemu-user_*.deb | tar -xO ./usr/bin/qemu-i386 >"$emulator_dir/qemu-i386.new" &&
    chmod 755 "$emulator_dir/qemu-i386.new" && mv "$emulator_dir/qemu-i386.new" "$emulator_dir/qemu-i386" ||
    unavailable "the qemu-user package from $suite holds no usable qemu-i386 (see $apt_dir)."
  rm -rf "$apt_dir"
}

if [[ -n ${CLICKER_QEMU_I386:-} ]]; then
  emulator=$(realpath -m "$CLICKER_QEMU_I386")
else
  emulator=$emulator_dir/qemu-i386
  major=$([[ -x $emulator ]] && emulator_version "$emulator")
  ((${major:-0} >= 10)) || fetch_emulator
fi
[[ $emulator != *:* ]] || unavailable "the emulator's path may not hold a colon: $emulator"
major=$([[ -x $emulator ]] && emulator_version "$emulator")
((${major:-0} >= 10)) ||
  unavailable "$emulator is not qemu-i386 of version 10 or later (got ${major:-none}): 32-bit Wine needs qemu-user 10 (Debian: the backports suite)."

# ---- The private namespace --------------------------------------------------------

command -v unshare >/dev/null || unavailable "unshare is missing: install util-linux."
timeout 20 unshare --user --map-root-user --mount true 2>/dev/null ||
  unavailable "user namespaces are refused here (unshare --user --map-root-user --mount failed): enable them (sysctl user.max_user_namespaces=10000, and kernel.unprivileged_userns_clone=1 where that exists), or in a container allow the unshare system call."

# The i386 ELF header that the kernel hands to the emulator, with the mask Debian's own
# registration uses (any Linux-compatible ABI byte, executables and shared objects).
magic='\x7f\x45\x4c\x46\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00'
mask='\xff\xff\xff\xff\xff\xfe\xfe\xfc\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'
# The setup inside the namespace tells how far it got through this file, so that a
# refused step is told apart from the command's own failure.
state=$(mktemp "${TMPDIR:-/tmp}/clicker-wine32.XXXXXX") || unavailable "cannot write ${TMPDIR:-/tmp}"
trap 'rm -f "$state"' EXIT

export CLICKER_WINE32_WAY=emulated
note="wine32: this kernel runs no 32-bit programs: 32-bit Wine runs under qemu-i386 $("$emulator" --version | sed -n '1s/.*version \([^ ]*\).*/\1/p'), in a private namespace."
# Not exec: the trap above removes the state file. Flag F opens the emulator now, so it
# need not be reachable from inside the programs' own view of the files.
unshare --user --map-root-user --mount -- bash -c '
  state=$1 emulator=$2 magic=$3 mask=$4 loader=$5 note=$6; shift 6
  binfmt=/proc/sys/fs/binfmt_misc
  mount -t binfmt_misc binfmt_misc "$binfmt" 2>/dev/null || { echo mount >"$state"; exit 3; }
  printf "%s" ":clicker-i386:M::$magic:$mask:$emulator:F" >"$binfmt/register" 2>/dev/null ||
    { echo register >"$state"; exit 3; }
  timeout 120 "$loader" --version >/dev/null 2>&1 || { echo loader >"$state"; exit 3; }
  echo ready >"$state"
  echo "$note" >&2
  exec "$@"
' bash "$state" "$emulator" "$magic" "$mask" "$loader" "$note" "$@"
status=$?
case $(cat "$state" 2>/dev/null) in
  ready) exit $status ;;
  mount) unavailable "no binfmt_misc of its own in a user namespace: this needs Linux 6.7 or later with binfmt_misc (CONFIG_BINFMT_MISC); this kernel is $(uname -r)." ;;
  register) unavailable "the namespace's binfmt_misc refused to register $emulator for i386 programs." ;;
  loader) unavailable "32-bit Wine's loader ($loader) did not start under $emulator within 2 minutes." ;;
  *) unavailable "the private namespace for the emulator could not be set up (unshare ended with $status)." ;;
esac
