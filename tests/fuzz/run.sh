#!/bin/sh
# Builds the fuzzers with clang's libFuzzer and runs each for a share of a bounded time:
# the window-data reader, seeded with the real packed window and its damaged twin, and the
# frame's readers (property data, caption-button skin items), seeded with small hand-made
# data, the units' property data of the packed window and the real caption-button block.
# Exits non-zero on a crash.
#
#   FUZZ_TIME       seconds for both fuzzers together (default 30)
#   FUZZ_OUT        work folder: binaries, corpus, crash files (default build/fuzz)
#   FUZZ_M32=1      build for 32 bits, as the program runs (needs the 32-bit C++ library)
#   HOST_TOOLS_DIR  pack_window and make_pictures of a host build (default: $BUILD_DIR/host/bin
#                   when BUILD_DIR is set); built here when missing
set -eu

root=$(cd "$(dirname "$0")/../.." && pwd)
out=${FUZZ_OUT:-$root/build/fuzz}
time=${FUZZ_TIME:-30}
cxx=${CLANGXX:-clang++}
arch=
if [ "${FUZZ_M32:-0}" = 1 ]; then arch=-m32; fi
tools=${HOST_TOOLS_DIR:-}
if [ -z "$tools" ] && [ -n "${BUILD_DIR:-}" ]; then tools=$BUILD_DIR/host/bin; fi

# The two fuzzers share the budget; each runs at least a second.
frame_time=$((time / 2))
window_time=$((time - frame_time))
[ "$frame_time" -ge 1 ] || frame_time=1
[ "$window_time" -ge 1 ] || window_time=1

mkdir -p "$out/corpus" "$out/seed" "$out/frame_corpus" "$out/frame_seed"
core="$root/src/core"
# No GBK execution charset in clang; none of these files holds a non-ASCII literal.
common="-std=c++20 $arch -I$root/src -Wall -Wextra -Wshadow"
sanitize="-g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all"

$cxx $common $sanitize \
    "$root/tests/fuzz/window_data_fuzz.cpp" "$core/window_desc.cpp" "$core/prop_data.cpp" \
    -o "$out/window_data_fuzz"
$cxx $common $sanitize \
    "$root/tests/fuzz/frame_data_fuzz.cpp" "$core/frame_data.cpp" "$core/prop_data.cpp" \
    -o "$out/frame_data_fuzz"
$cxx $common -O1 "$root/tests/fuzz/frame_seeds.cpp" "$core/window_desc.cpp" \
    "$core/prop_data.cpp" -o "$out/frame_seeds"

# The packer and the picture maker: the host build's when there is one, else built here.
if [ -n "$tools" ] && [ -x "$tools/pack_window" ]; then
    pack="$tools/pack_window"
else
    pack="$out/pack_window"
    $cxx $common -O1 "$root/tools/pack_window/pack_window.cpp" \
        "$core/desc_source.cpp" "$core/window_desc.cpp" "$core/prop_data.cpp" -o "$pack"
fi
make_pictures() {
    if [ -n "$tools" ] && [ -x "$tools/make_pictures" ]; then
        "$tools/make_pictures" "$1"
    else
        $cxx $common -O1 "$root"/tools/make_pictures/*.cpp -lpng -ljpeg -o "$out/make_pictures"
        "$out/make_pictures" "$1"
    fi
}

# A packer that knows --data-dir reads the pictures the description names from that folder.
desc="$root/src/app/main_window.desc"
if "$pack" 2>&1 | grep -q -- --data-dir; then
    make_pictures "$out/data"
    "$pack" --raw --data-dir "$out/data" "$desc" "$out/seed/main_window.bin" kWindowData
    "$pack" --raw --data-dir "$out/data" "$desc" "$out/seed/main_window_damaged.bin" kWindowData \
        --damage
else
    "$pack" --raw "$desc" "$out/seed/main_window.bin"
    "$pack" --raw "$desc" "$out/seed/main_window_damaged.bin" --damage
fi

"$out/frame_seeds" "$out/frame_seed" "$out/seed/main_window.bin"
if [ -f "$out/data/caption_buttons.bin" ]; then
    cp "$out/data/caption_buttons.bin" "$out/frame_seed/"
fi

"$out/window_data_fuzz" -max_total_time="$window_time" -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$out/" "$out/corpus" "$out/seed"
"$out/frame_data_fuzz" -max_total_time="$frame_time" -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$out/frame-" "$out/frame_corpus" "$out/frame_seed"
