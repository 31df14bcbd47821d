#!/usr/bin/env bash
# Builds everything and runs every test: host unit tests, the fuzzer for a bounded time,
# the host tests and the fuzzers' inputs again as 32-bit code, then the Windows program
# and its tests under Wine on a virtual display.
#
# The Wine tests run the shipped 32-bit program: natively where the kernel runs 32-bit
# programs, elsewhere under an emulator (scripts/wine32.sh says how). For a quick local
# run on the 64-bit twin instead: CLICKER_WINE_ARCH=win64 bash scripts/test.sh
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
jobs=${JOBS:-$(nproc)}
failed=0
passed=0
export BUILD_DIR=$build

step() { echo; echo "=== $*"; }
record() {  # name, exit code
  if [ "$2" -eq 0 ]; then passed=$((passed + 1)); echo "PASS: $1"; else failed=$((failed + 1)); echo "FAIL: $1"; fi
}

source "$root/scripts/wine-arch.sh"
"$root/scripts/install-deps.sh" $([[ $(clicker_wine_arch) == win64 ]] && echo twin) || { echo "FAIL: installing dependencies"; exit 1; }

step "Build"
"$root/scripts/build.sh" || { echo "FAIL: build"; echo "0 passed, 1 failed"; exit 1; }

step "Host unit tests"
(cd "$build/host" && ctest --output-on-failure -j"$jobs")
record "host unit tests" $?

step "Host unit tests (ASan+UBSan)"
(
  set -e
  cmake -S "$root" -B "$build/host-san" -DCMAKE_BUILD_TYPE= -DCLICKER_SANITIZE=ON >/dev/null
  cmake --build "$build/host-san" -j"$jobs" --target unit_tests
  cd "$build/host-san" && UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j"$jobs"
)
record "host unit tests (ASan+UBSan)" $?

step "Fuzzing the window description reader"
FUZZ_OUT="$build/fuzz" FUZZ_TIME=${FUZZ_TIME:-60} sh "$root/tests/fuzz/run.sh" > "$build/fuzz.log" 2>&1
rc=$?; tail -5 "$build/fuzz.log"; [ $rc -eq 0 ] || echo "(full log: $build/fuzz.log)"; (exit $rc)
record "fuzz" $?

# The host tests and the fuzzers' inputs again as 32-bit code, with the shipped program's
# 32-bit size_t, under UBSan. They run where the shipped program's Wine runs: natively, or
# under the emulator. The 64-bit twin's quick runs take them only where the kernel runs
# 32-bit programs itself.
step "Host unit tests and fuzz replay, 32-bit (UBSan)"
host32_way=
if [[ $(clicker_wine_arch) == win64 ]] && ! clicker_native_i386; then
  echo "Not run: this kernel runs no 32-bit programs, and CLICKER_WINE_ARCH=win64 takes no emulator."
else
  host32_way_file=$build/host32.way
  rm -f "$host32_way_file"
  started=$SECONDS
  (
    set -e
    cmake -S "$root" -B "$build/host32" -DCMAKE_BUILD_TYPE= -DCLICKER_SANITIZE=undefined \
      -DCMAKE_TOOLCHAIN_FILE="$root/cmake/linux-i386.cmake" -DCLICKER_FUZZ_DIR="$build/fuzz" >/dev/null
    cmake --build "$build/host32" -j"$jobs"
    "$root/scripts/wine32.sh" bash -c '
      echo "$CLICKER_WINE32_WAY" >"$1"
      cd "$2" && UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j"$3"
    ' bash "$host32_way_file" "$build/host32" "$jobs"
  )
  rc=$?
  host32_way=$(cat "$host32_way_file" 2>/dev/null)
  echo "(32-bit host tests: $((SECONDS - started)) s)"
  record "host unit tests and fuzz replay, 32-bit" $rc
fi
case $host32_way in
  emulated) host32_how="32-bit host tests under the emulator qemu-i386" ;;
  native | twin) host32_how="32-bit host tests natively" ;;
  *) host32_how="32-bit host tests NOT RUN (see above)" ;;
esac

winbuild=$(clicker_wine_build)
step "Tests under Wine"
way_file=$build/wine32.way
shots=$build/$winbuild/tests/win/screenshots
rm -f "$way_file" "$shots"/*.png
started=$SECONDS
"$root/scripts/wine32.sh" bash -c '
  echo "$CLICKER_WINE32_WAY" >"$1"
  source "$2/scripts/wine-env.sh" || exit 1
  cd "$3" && ctest --output-on-failure
' bash "$way_file" "$root" "$build/$winbuild"
rc=$?
way=$(cat "$way_file" 2>/dev/null)
echo "(Wine tests: $((SECONDS - started)) s)"
case $way in
  native) how="Wine tests on the 32-bit program, natively" ;;
  emulated) how="Wine tests on the 32-bit program, under the emulator qemu-i386" ;;
  twin) how="Wine tests on the 64-bit twin (CLICKER_WINE_ARCH=win64), not the shipped program" ;;
  *) how="Wine tests NOT RUN: this machine runs 32-bit Wine neither natively nor under the emulator (see above)" ;;
esac
record "Wine tests" $rc

echo
[[ -n $way ]] && echo "Screenshots: $(ls "$shots"/*.png 2>/dev/null | tr '\n' ' ')"
echo "$host32_how; $how."
# The last line alone, in the plain form that CI reads.
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
