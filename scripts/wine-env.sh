#!/bin/bash
# A throw-away Wine world for the end-to-end tests: a fresh prefix and two virtual
# screens, 1920x1080 and 1024x767. On the second both free spans around the 177x156
# window are odd, so a centring that rounds the half the wrong way shows.
#
#   source scripts/wine-env.sh && ctest --test-dir build/win     (cleans up when the shell exits)
#   scripts/wine-env.sh ctest --test-dir build/win               (runs the command, then cleans up)
#
# 32-bit Wine needs scripts/wine32.sh around either where the kernel runs no 32-bit
# programs: scripts/wine32.sh scripts/wine-env.sh ctest --test-dir build/win
#
# Exports WINEPREFIX, WINEDEBUG, WINEDLLOVERRIDES, DISPLAY (the 1920x1080 screen),
# CLICKER_DISPLAY_FULLHD, and CLICKER_DISPLAY_ODD with CLICKER_WINEPREFIX_ODD, the
# prefix to use with it.

_clicker_env_sourced=0
[[ "${BASH_SOURCE[0]}" != "$0" ]] && _clicker_env_sourced=1
if (( ! _clicker_env_sourced && $# == 0 )); then
  echo "usage: $0 COMMAND [ARG...]   or   source $0" >&2
  exit 2
fi

_clicker_env_fail() {
  echo "wine-env: $*" >&2
  clicker_env_cleanup
  if (( _clicker_env_sourced )); then return 1; else exit 1; fi
}

clicker_env_cleanup() {
  if [[ -n "${CLICKER_ENV_DIR:-}" ]]; then
    # The servers are persistent, so -w alone would wait forever: end them, then wait.
    local prefix
    for prefix in "$CLICKER_ENV_DIR/prefix" "$CLICKER_ENV_DIR/prefix-odd"; do
      if [[ -d "$prefix" ]]; then
        WINEPREFIX=$prefix wineserver -k >/dev/null 2>&1 || true
        WINEPREFIX=$prefix timeout 20 wineserver -w >/dev/null 2>&1 || true
      fi
    done
    local pid
    for pid in ${_clicker_env_xvfb_pids:-}; do
      kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null || true
    done
    rm -rf "$CLICKER_ENV_DIR"
  fi
  _clicker_env_xvfb_pids=
  unset CLICKER_ENV_DIR
}

# Starts Xvfb on a free display number (Xvfb picks it and reports it through
# -displayfd) and gives the work area a 32-pixel band at the bottom, as a taskbar
# would, so that maximising has something to respect.
_clicker_env_xvfb() {  # width height -> sets _clicker_env_display
  local w=$1 h=$2 fifo="$CLICKER_ENV_DIR/displayfd.$1x$2" num= i
  : >"$fifo"
  Xvfb -displayfd 9 -screen 0 "${w}x${h}x24" -noreset -nolisten tcp \
    9>>"$fifo" </dev/null >"$CLICKER_ENV_DIR/xvfb-${w}x${h}.log" 2>&1 &
  _clicker_env_xvfb_pids+=" $!"
  for ((i = 0; i < 100; i++)); do
    num=$(tr -dc 0-9 <"$fifo" 2>/dev/null)
    [[ -n "$num" ]] && break
    sleep 0.1
  done
  [[ -n "$num" ]] || return 1
  DISPLAY=":$num" xprop -root -f _NET_WORKAREA 32c \
    -set _NET_WORKAREA "0, 0, $w, $((h - 32))" || return 1
  _clicker_env_display=":$num"
}

source "$(dirname "${BASH_SOURCE[0]}")/wine-registry.sh"
source "$(dirname "${BASH_SOURCE[0]}")/wine-arch.sh"

clicker_env_setup() {
  local cmd
  for cmd in wine wineserver Xvfb xprop iconv; do
    command -v "$cmd" >/dev/null || { echo "wine-env: $cmd not found" >&2; return 1; }
  done
  CLICKER_ENV_DIR=$(mktemp -d "${TMPDIR:-/tmp}/clicker-wine.XXXXXX") || return 1
  export CLICKER_ENV_DIR
  _clicker_env_xvfb_pids=

  _clicker_env_xvfb 1920 1080 || { echo "wine-env: Xvfb 1920x1080 failed" >&2; return 1; }
  CLICKER_DISPLAY_FULLHD=$_clicker_env_display
  _clicker_env_xvfb 1024 767 || { echo "wine-env: Xvfb 1024x767 failed" >&2; return 1; }
  CLICKER_DISPLAY_ODD=$_clicker_env_display
  export CLICKER_DISPLAY_FULLHD CLICKER_DISPLAY_ODD
  export DISPLAY=$CLICKER_DISPLAY_FULLHD

  export WINEPREFIX="$CLICKER_ENV_DIR/prefix"
  export WINEDEBUG=-all
  export WINEARCH
  WINEARCH=$(clicker_wine_arch)
  CLICKER_WINE=$(clicker_wine)
  export CLICKER_WINE
  # No Mono or Gecko: their installers would ask questions nobody answers.
  export WINEDLLOVERRIDES="mscoree=;mshtml="
  "$CLICKER_WINE" wineboot -i </dev/null >"$CLICKER_ENV_DIR/wineboot.log" 2>&1 || { echo "wine-env: wineboot failed" >&2; return 1; }

  clicker_env_registry "$CLICKER_ENV_DIR" unmanaged >>"$CLICKER_ENV_DIR/wineboot.log" 2>&1 || { echo "wine-env: regedit failed" >&2; return 1; }
  # Let the server write the registry out before the prefix is copied.
  timeout 60 wineserver -w || { echo "wine-env: wineserver did not end" >&2; return 1; }

  # A wineserver keeps the screen size of the display its first desktop opened on,
  # so the second screen gets a prefix (and server) of its own: a copy of the first.
  export CLICKER_WINEPREFIX_ODD="$CLICKER_ENV_DIR/prefix-odd"
  cp -a "$WINEPREFIX" "$CLICKER_WINEPREFIX_ODD" || return 1

  # Persistent servers: each test then starts in about a second instead of paying
  # for the server and its services again.
  wineserver -p || { echo "wine-env: wineserver failed" >&2; return 1; }
  WINEPREFIX=$CLICKER_WINEPREFIX_ODD wineserver -p || { echo "wine-env: wineserver failed" >&2; return 1; }
  # Bring up each prefix's services and desktop process now, on its own screen and
  # with its output going nowhere: started later by a test, they would inherit the
  # test's output pipe and keep CTest waiting for it to close.
  "$CLICKER_WINE" cmd /c exit </dev/null >/dev/null 2>&1
  DISPLAY=$CLICKER_DISPLAY_ODD WINEPREFIX=$CLICKER_WINEPREFIX_ODD "$CLICKER_WINE" cmd /c exit </dev/null >/dev/null 2>&1
}

if clicker_env_setup; then
  # Sourced, this replaces the shell's own EXIT trap.
  trap clicker_env_cleanup EXIT
  if (( ! _clicker_env_sourced )); then
    # A CI job that is cancelled still gets its Xvfb and wineservers ended.
    trap 'exit 130' INT TERM HUP
    "$@"
    exit $?
  fi
else
  [[ -n "${CLICKER_ENV_DIR:-}" ]] && tail -n 20 "$CLICKER_ENV_DIR"/*.log >&2
  _clicker_env_fail "setup failed"
fi
