#!/usr/bin/env bash
# Builds everything and runs every test: host unit tests, the fuzzer for a bounded time,
# then the Windows program and its tests under Wine on a virtual display.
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

"$root/scripts/install-deps.sh" || { echo "FAIL: installing dependencies"; exit 1; }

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

source "$root/scripts/wine-arch.sh"
winbuild=$(clicker_wine_build)
step "Tests under Wine ($(clicker_wine_arch))"
if [[ $winbuild == win64 ]]; then
  echo "This machine cannot run 32-bit programs: the tests run the program's 64-bit twin."
fi
(
  source "$root/scripts/wine-env.sh" || exit 1
  cd "$build/$winbuild" && ctest --output-on-failure
)
record "Wine tests" $?

echo
echo "Screenshots: $(ls "$build/$winbuild"/tests/win/screenshots/*.png 2>/dev/null | tr '\n' ' ')"
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
