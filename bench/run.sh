#!/bin/bash
# The clicker against the least a GDI+ program needs to do the same (minimal_clicker):
# clicks per second at four periods, start-up time and working set, each beside its
# target. It prints figures and judges nothing by its exit code, which is non-zero
# only when a run itself failed (no window, no clicks, a build that broke).
#
#   bench/run.sh
#
# BUILD_DIR   build folder, as for scripts/build.sh (default build): the Windows build
#             is its win/ (the 64-bit twin's win64/ where this kernel runs no 32-bit
#             programs); when that is missing, scripts/build.sh makes it (Release)
# SECONDS_PER_RATE   length of each click count, at least 3 (default 5)
# START_RUNS         start-up runs of each program, the median counts (default 5)
set -uo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
seconds=${SECONDS_PER_RATE:-5}
start_runs=${START_RUNS:-5}
periods=(1 10 50 100)

source "$root/scripts/wine-arch.sh"
if [[ -z "${BENCH_BUILD:-}" ]]; then
  # The ratios need native speed: where this kernel runs no 32-bit programs, 32-bit Wine
  # would run under an emulator, so the figures are the 64-bit twin's, natively.
  if [[ $(clicker_wine_arch) != win64 ]] && ! clicker_native_i386; then
    echo "bench: this kernel runs no 32-bit programs; measuring the program's 64-bit twin" \
      "under 64-bit Wine, at native speed (the emulator would measure itself)."
    export CLICKER_WINE_ARCH=win64
  fi
  build=$(realpath -m "${BUILD_DIR:-$root/build}")/$(clicker_wine_build)
  (
    if [[ ! -f "$build/CMakeCache.txt" ]]; then
      if [[ $(clicker_wine_arch) == win64 ]]; then "$root/scripts/install-deps.sh" twin || exit 1; fi
      BUILD_DIR=$(dirname "$build") "$root/scripts/build.sh" || exit 1
    fi
    cmake --build "$build" -j"$(nproc)" --target clicker clicker_driver minimal_clicker look_bench frame_bench || exit 1
  ) >&2 || { echo "bench: the build failed" >&2; exit 1; }
  export BENCH_BUILD=$build
fi

# The runs need the throw-away Wine world; a shell that has it already keeps it.
if [[ -z "${CLICKER_ENV_DIR:-}" ]]; then
  exec "$root/scripts/wine-env.sh" "$0" "$@"
fi

build=$BENCH_BUILD
driver=$build/tests/win/clicker_driver.exe
clicker=$build/src/app/clicker.exe
minimal=$build/bench/minimal_clicker.exe
log=$build/bench/run.log
: >"$log"
failed=0

# run LABEL DRIVER-ARGS...: sets `result` to the driver's RESULT line, empty after a
# failed run.
run() {
  local label=$1 out status
  shift
  out=$("${CLICKER_WINE:-wine}" "$driver" "$@" 2>&1)
  status=$?
  printf '== %s (exit %d)\n%s\n' "$label" "$status" "$out" >>"$log"
  result=$(grep -m1 '^RESULT' <<<"$out")
  if ((status != 0)) || [[ -z "$result" ]]; then
    echo "bench: run failed: $label (see $log)" >&2
    result=
    failed=1
  fi
}

field() {  # field WORD LINE: the number after WORD in a RESULT line
  sed -n "s/.*\b$1 \([0-9.]*\).*/\1/p" <<<"$2"
}

median() {
  sort -g | awk '{ v[NR] = $1 } END { if (NR) print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# verdict A B LIMIT CMP: A/B, and whether it meets the target "A/B CMP LIMIT".
verdict() {
  awk -v a="$1" -v b="$2" -v limit="$3" -v cmp="$4" 'BEGIN {
    if (a == "" || b == "" || b == 0) { printf "%7s  %-8s", "-", "no data"; exit }
    r = a / b
    met = (cmp == ">=") ? (r >= limit) : (r <= limit)
    printf "%7.3f  %-8s", r, met ? "met" : "MISSED"
  }'
}

declare -A rate_clicker rate_minimal
for period in "${periods[@]}"; do
  run "clicker rate at $period ms" bench-rate "$clicker" "$period" "$seconds"
  rate_clicker[$period]=$(field rate "$result")
  run "minimal rate at $period ms" bench-rate "$minimal" "$period" "$seconds" --minimal
  rate_minimal[$period]=$(field rate "$result")
done

# One start of each first, not counted: the first start of a program in a fresh
# prefix pays for loading its DLLs from disk. Then the two take turns.
run "clicker start-up, warm-up" bench-start "$clicker"
run "minimal start-up, warm-up" bench-start "$minimal"
start_clicker=() start_minimal=() ws_clicker=() ws_minimal=()
for ((i = 1; i <= start_runs; i++)); do
  run "clicker start-up $i" bench-start "$clicker"
  start_clicker+=("$(field start "$result")")
  ws_clicker+=("$(field set "$result")")
  run "minimal start-up $i" bench-start "$minimal"
  start_minimal+=("$(field start "$result")")
  ws_minimal+=("$(field set "$result")")
done
med() { printf '%s\n' "$@" | grep . | median; }
sc=$(med "${start_clicker[@]}") sm=$(med "${start_minimal[@]}")
wc=$(med "${ws_clicker[@]}") wm=$(med "${ws_minimal[@]}")

echo "Click rate, clicks/s over ${seconds} s after the first click"
printf '%-10s %10s %10s %7s  %-8s %s\n' "period" "clicker" "minimal" "ratio" "" "target"
for period in "${periods[@]}"; do
  c=${rate_clicker[$period]} m=${rate_minimal[$period]}
  printf '%-10s %10s %10s %s %s\n' "$period ms" "${c:--}" "${m:--}" \
    "$(verdict "$c" "$m" 0.99 '>=')" "ratio >= 0.99"
done
echo
echo "Start-up and memory, median of $start_runs runs each (after one uncounted start)"
printf '%-18s %10s %10s %7s  %-8s %s\n' "" "clicker" "minimal" "ratio" "" "target"
printf '%-18s %10s %10s %s %s\n' "start-up, ms" "${sc:--}" "${sm:--}" \
  "$(verdict "$sc" "$sm" 1.3 '<=')" "ratio <= 1.3"
printf '%-18s %10s %10s %s %s\n' "working set, KiB" "${wc:--}" "${wm:--}" \
  "$(verdict "$wc" "$wm" 1.5 '<=')" "ratio <= 1.5"
echo
# The kit's look: a status caption write (with its repaint) and a whole window paint, each
# beside a plain GDI+ drawing of the same area, with an empty and a 20,000-character box.
look_out=$("${CLICKER_WINE:-wine}" "$build/bench/look_bench.exe" 2>&1)
look_status=$?
printf '== look (exit %d)\n%s\n' "$look_status" "$look_out" >>"$log"
look_empty=$(grep -m1 '^RESULT box empty' <<<"$look_out")
look_full=$(grep -m1 '^RESULT box 20000' <<<"$look_out")
if ((look_status != 0)) || [[ -z "$look_empty" || -z "$look_full" ]]; then
  echo "bench: run failed: look (see $log)" >&2
  failed=1
fi
look_field() {  # look_field WORD LINE: the first number after WORD
  sed -n "s/.*\b$1 \([0-9.]*\) us.*/\1/p" <<<"$2"
}
plain_after() {  # plain_after WORD LINE: the plain figure that follows WORD's
  sed -n "s/.*\b$1 [0-9.]* us plain \([0-9.]*\) us.*/\1/p" <<<"$2"
}
echo "The kit's look, microseconds per operation"
printf '%-28s %10s %10s %7s\n' "" "kit" "plain" "ratio"
for what in status-write window-paint; do
  for box in empty full; do
    line=$look_empty label="$what, empty box"
    [[ $box == full ]] && line=$look_full label="$what, 20,000 chars"
    k=$(look_field "$what" "$line") p=$(plain_after "$what" "$line")
    printf '%-28s %10s %10s %7s\n' "$label" "${k:--}" "${p:--}" \
      "$(awk -v a="$k" -v b="$p" 'BEGIN { if (a == "" || b == "" || b == 0) print "-"; else printf "%.2f", a / b }')"
  done
  e=$(look_field "$what" "$look_empty") f=$(look_field "$what" "$look_full")
  printf '%-28s %10s %10s %s %s\n' "$what, 20,000 / empty" "$f" "$e" \
    "$(verdict "$f" "$e" 1.5 '<=')" "ratio <= 1.5"
done
grep -m1 '^RESULT first paint' <<<"$look_out" | sed 's/^RESULT //'
echo
# The frame: a whole repaint of the window beside the same repaint of a window of the
# same kind that paints a plain 177 x 156 bitmap, and the background compositions over
# 1,000 paints at one size.
frame_out=$("${CLICKER_WINE:-wine}" "$build/bench/frame_bench.exe" 1000 2>&1)
frame_status=$?
printf '== frame (exit %d)\n%s\n' "$frame_status" "$frame_out" >>"$log"
frame=$(grep -m1 '^RESULT frame-paint' <<<"$frame_out")
if ((frame_status != 0)) || [[ -z "$frame" ]]; then
  echo "bench: run failed: frame (see $log)" >&2
  failed=1
fi
fp=$(sed -n 's/.*frame-paint \([0-9.]*\) us.*/\1/p' <<<"$frame")
bp=$(sed -n 's/.*plain-bitmap \([0-9.]*\) us.*/\1/p' <<<"$frame")
builds=$(sed -n 's/.*canvas-builds \([0-9]*\).*/\1/p' <<<"$frame")
echo "The frame, microseconds per whole repaint (target: ratio <= 1.5)"
printf '%-28s %10s %10s  %-8s %7s\n' "" "frame" "bitmap" "" "ratio"
# The ratio stays the line's last field.
printf '%-28s %10s %10s  %s\n' "window paint" "${fp:--}" "${bp:--}" \
  "$(awk -v a="$fp" -v b="$bp" 'BEGIN {
    if (a == "" || b == "" || b == 0) { printf "%-8s %7s", "no data", "-"; exit }
    printf "%-8s %7.3f", (a / b <= 1.5) ? "met" : "MISSED", a / b
  }')"
printf '%-28s %10s %-8s %s\n' "canvas builds, 1,000 paints" "${builds:--}" \
  "$([[ "$builds" == 0 ]] && echo met || echo MISSED)" "target: 0 after the first"
echo
echo "Runs logged in $log"
if ((failed)); then
  echo "bench: at least one run failed; its figures are missing" >&2
  exit 1
fi
