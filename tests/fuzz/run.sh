#!/bin/sh
# Builds the window-data fuzzer with clang's libFuzzer and runs it for a bounded time,
# seeded with the real packed window and its damaged twin. Exits non-zero on a crash.
#
#   FUZZ_TIME   seconds to run (default 30)
#   FUZZ_OUT    work folder: binaries, corpus, crash files (default build/fuzz)
#   FUZZ_M32=1  build for 32 bits, as the program runs (needs the 32-bit C++ library)
set -eu

root=$(cd "$(dirname "$0")/../.." && pwd)
out=${FUZZ_OUT:-$root/build/fuzz}
time=${FUZZ_TIME:-30}
cxx=${CLANGXX:-clang++}
arch=
if [ "${FUZZ_M32:-0}" = 1 ]; then arch=-m32; fi

mkdir -p "$out/corpus" "$out/seed"
core="$root/src/core"
# No GBK execution charset in clang; none of these files holds a non-ASCII literal.
common="-std=c++20 $arch -I$root/src -Wall -Wextra -Wshadow"

$cxx $common -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
    "$root/tests/fuzz/window_data_fuzz.cpp" "$core/window_desc.cpp" "$core/prop_data.cpp" \
    -o "$out/window_data_fuzz"

# The packer, built here as well so that the script needs no other build.
$cxx $common -O1 "$root/tools/pack_window/pack_window.cpp" \
    "$core/desc_source.cpp" "$core/window_desc.cpp" "$core/prop_data.cpp" -o "$out/pack_window"
"$out/pack_window" --raw "$root/src/app/main_window.desc" "$out/seed/main_window.bin"
"$out/pack_window" --raw "$root/src/app/main_window.desc" "$out/seed/main_window_damaged.bin" --damage

"$out/window_data_fuzz" -max_total_time="$time" -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$out/" "$out/corpus" "$out/seed"
