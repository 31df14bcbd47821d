#!/usr/bin/env bash
# Checks scripts/wine32.sh, the way the 32-bit program runs: where the emulator comes
# from (the mirror out of the machine's package sources, one on the PATH), the way chosen,
# that a signal to the script or to its whole process group ends all it started, and that
# the command runs as the caller's own user. Takes three to four minutes: it runs 32-bit
# Wine under the emulator and starts a fetch of it, so it needs what the test command
# needs, and network access to the machine's package mirror for the one fetch it
# interrupts.
#
#   tests/scripts/wine32_check.sh
#
# Leftovers are looked for by a mark in the environment of each run (every process a run
# starts inherits it), never by process name: other Wine runs may be going on here.
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
wine32=$root/scripts/wine32.sh
work=$(mktemp -d "${TMPDIR:-/tmp}/wine32-check.XXXXXX") || exit 1
chmod 755 "$work"
trap 'rm -rf "$work"' EXIT
passed=0
failed=0

check() {  # description, then a command that succeeds when it holds
  local what=$1
  shift
  if "$@"; then
    passed=$((passed + 1))
    echo "ok:   $what"
  else
    failed=$((failed + 1))
    echo "FAIL: $what"
  fi
}

same() {  # expected, actual: prints both when they differ
  [[ $1 == "$2" ]] && return 0
  echo "  expected: $1"
  echo "  got:      $2"
  return 1
}

# ---- The mirror, out of the package sources ---------------------------------------------

# Each fixture is an apt configuration folder: FILE lines name the file the lines below
# them go to. The hosts are not real ones; nothing is fetched from them.
fixture() {  # name; the fixture on standard input
  local dir=$work/apt-$1 file='' line
  mkdir -p "$dir/sources.list.d"
  while IFS= read -r line; do
    if [[ $line == FILE\ * ]]; then file=$dir/${line#FILE }; : >"$file"; continue; fi
    printf '%s\n' "$line" >>"$file"
  done
  echo "$dir"
}

mirror_of() {  # fixture folder, release, architecture: the lines printed, joined by |
  local out
  out=$(source "$wine32" && wine32_release_mirror "$1" "$2" "$3") || out="(none)"
  paste -sd '|' <<<"$out"
}

one_line=$(fixture one-line <<'EOF'
FILE sources.list
# deb http://commented.invalid/debian bookworm main
deb-src http://source.invalid/debian bookworm main
deb http://security.invalid/debian-security bookworm-security main
deb http://contrib.invalid/debian bookworm contrib
deb [ arch=amd64 signed-by=/usr/share/keyrings/debian-archive-keyring.gpg ] http://mirror.invalid/debian bookworm contrib main # the machine's own
deb http://second.invalid/debian bookworm main
EOF
)
list_d=$(fixture list-d <<'EOF'
FILE sources.list
deb http://security.invalid/debian-security bookworm-security main
FILE sources.list.d/00-old.list.disabled
deb http://disabled.invalid/debian bookworm main
FILE sources.list.d/10-proxy.list
	deb	[trusted=yes]	http://proxy.invalid:3142/debian	bookworm	main
FILE sources.list.d/20-later.list
deb http://later.invalid/debian bookworm main
EOF
)
deb822=$(fixture deb822 <<'EOF'
FILE sources.list.d/debian.sources
# a mirror switched off
Types: deb
URIs: http://off.invalid/debian
Suites: bookworm
Components: main
Enabled: no

Types: deb-src
URIs: http://source.invalid/debian
Suites: bookworm
Components: main

Types: deb
URIs: http://security.invalid/debian-security
Suites: bookworm-security
Components: main

types: deb deb-src
# several mirrors, several suites
uris: http://one.invalid/debian http://two.invalid/debian
suites: bookworm bookworm-updates
components: contrib main
Signed-By:
 -----BEGIN PGP PUBLIC KEY BLOCK-----
 .
 mQINBGPL0BUBEAC bookworm main
 -----END PGP PUBLIC KEY BLOCK-----
EOF
)
continued=$(fixture continued <<'EOF'
FILE sources.list.d/a.sources
Types: deb
URIs: http://trixie.invalid/debian
Suites: trixie
Components: main
FILE sources.list.d/a.sources.disabled
Types: deb
URIs: http://disabled.invalid/debian
Suites: bookworm
Components: main
FILE sources.list.d/b.list
deb http://contrib.invalid/debian bookworm contrib
FILE sources.list.d/c.sources
Types: deb
URIs:
 http://continued.invalid/debian
Suites: bookworm
Components:
 main
EOF
)
enabled=$(fixture enabled <<'EOF'
FILE sources.list.d/debian.sources
Types: deb
URIs: http://false.invalid/debian
Suites: bookworm
Components: main
Enabled: false

Types: deb
URIs: http://off.invalid/debian
Suites: bookworm
Components: main
Enabled: OFF

Types: deb
URIs: http://on.invalid/debian
Suites: bookworm trixie
Components: main
Enabled: On
EOF
)
arch_one_line=$(fixture arch-one-line <<'EOF'
FILE sources.list
deb [arch=i386,arm64] http://other.invalid/debian bookworm main
deb [arch-=amd64] http://removed.invalid/debian bookworm main
deb [arch=arm64 arch+=amd64] http://added.invalid/debian bookworm main
deb [arch=amd64] http://amd64.invalid/debian trixie main
EOF
)
arch_deb822=$(fixture arch-deb822 <<'EOF'
FILE sources.list.d/debian.sources
Types: deb
URIs: http://other.invalid/debian
Suites: bookworm
Components: main
Architectures: i386 arm64

Types: deb
URIs: http://removed.invalid/debian
Suites: bookworm
Components: main
Architectures-Remove: amd64

Types: deb
URIs: http://amd64.invalid/debian
Suites: bookworm
Components: main
Architectures: amd64
EOF
)
keys=$(fixture keys <<'EOF'
FILE sources.list.d/a.list
deb [signed-by=/etc/apt/keyrings/one.gpg,/etc/apt/keyrings/two.asc] http://keys.invalid/debian trixie main
FILE sources.list.d/b.sources
Types: deb
URIs: http://keys.invalid/debian
Suites: bookworm
Components: main
Signed-By: /etc/apt/keyrings/three.gpg
EOF
)
none=$(fixture none <<'EOF'
FILE sources.list
deb http://backports.invalid/debian bookworm-backports main
# deb http://commented.invalid/debian bookworm main
FILE sources.list.d/debian.sources
Types: deb
URIs: http://off.invalid/debian
Suites: bookworm
Components: main
Enabled: no
EOF
)
mkdir -p "$work/apt-empty"

# The mirror's line, then the keys its entry names as a deb822 field (an embedded key
# keeps its lines); | joins the lines.
key_block='Signed-By:| -----BEGIN PGP PUBLIC KEY BLOCK-----| .| mQINBGPL0BUBEAC bookworm main| -----END PGP PUBLIC KEY BLOCK-----'
while read -r name dir release arch expected; do
  check "mirror from $name package sources ($release, $arch)" same "$expected" "$(mirror_of "$dir" "$release" "$arch")"
done <<EOF
one-line      $one_line       bookworm amd64   http://mirror.invalid/debian|Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
one-line      $one_line       bookworm arm64   http://second.invalid/debian
list.d        $list_d         bookworm amd64   http://proxy.invalid:3142/debian
deb822        $deb822         bookworm amd64   http://one.invalid/debian|$key_block
deb822-other  $deb822         trixie   amd64   (none)
continued     $continued      bookworm amd64   http://continued.invalid/debian
continued     $continued      trixie   amd64   http://trixie.invalid/debian
enabled       $enabled        bookworm amd64   http://on.invalid/debian
arch-one-line $arch_one_line  bookworm amd64   http://added.invalid/debian
arch-one-line $arch_one_line  bookworm arm64   http://other.invalid/debian
arch-one-line $arch_one_line  trixie   arm64   (none)
arch-deb822   $arch_deb822    bookworm amd64   http://amd64.invalid/debian
arch-deb822   $arch_deb822    bookworm arm64   http://other.invalid/debian
arch-deb822   $arch_deb822    bookworm riscv64 http://removed.invalid/debian
keys          $keys           trixie   amd64   http://keys.invalid/debian|Signed-By: /etc/apt/keyrings/one.gpg /etc/apt/keyrings/two.asc
keys          $keys           bookworm amd64   http://keys.invalid/debian|Signed-By: /etc/apt/keyrings/three.gpg
none          $none           bookworm amd64   (none)
empty         $work/apt-empty bookworm amd64   (none)
EOF

# The package source the fetch reads carries the keys on.
private_source() {  # fixture folder, release, suite: the file, lines joined by |
  (source "$wine32" && wine32_private_source "$work/private.sources" "$3" "$(wine32_release_mirror "$1" "$2" amd64)") &&
    paste -sd '|' "$work/private.sources"
}
while read -r what dir release expected; do
  check "the fetch's package source: $what" same "$expected" "$(private_source "$dir" "$release" "$release-backports")"
done <<EOF
an-embedded-key  $deb822     bookworm  Types: deb|URIs: http://one.invalid/debian|Suites: bookworm-backports|Components: main|$key_block
keyrings         $keys       trixie    Types: deb|URIs: http://keys.invalid/debian|Suites: trixie-backports|Components: main|Signed-By: /etc/apt/keyrings/one.gpg /etc/apt/keyrings/two.asc
no-keys-named    $continued  bookworm  Types: deb|URIs: http://continued.invalid/debian|Suites: bookworm-backports|Components: main
EOF

# No address may be written into the scripts, not even as a default.
check "no address outside comments in wine32.sh and wine-arch.sh" \
  bash -c '! grep -nE "^[^#]*[a-z]+://" "$@"' _ "$wine32" "$root/scripts/wine-arch.sh"

# ---- The emulator: CLICKER_QEMU_I386, then the PATH, then the build folder -------------

stand_in() {  # folder, version line
  mkdir -p "$1"
  printf '#!/bin/sh\necho "%s"\n' "$2" >"$1/qemu-i386"
  chmod 755 "$1/qemu-i386"
}
stand_in "$work/path10" "qemu-i386 version 10.0.2"
stand_in "$work/path7" "qemu-i386 version 7.2.17 (Debian 1:7.2+dfsg-7+deb12u13)"
stand_in "$work/build10/emulator" "qemu-i386 version 10.1.0"
mkdir -p "$work/broken/emulator"
printf '\177ELF\001\001' >"$work/broken/emulator/qemu-i386"   # a fetch cut short
chmod 755 "$work/broken/emulator/qemu-i386"
mkdir -p "$work/nothing"
plain_path=$(tr ':' '\n' <<<"$PATH" | while read -r d; do [[ -e $d/qemu-i386 ]] || printf '%s:' "$d"; done)
plain_path=${plain_path%:}

chosen() {  # PATH, build folder, CLICKER_QEMU_I386
  (export PATH=$1 CLICKER_QEMU_I386=$3; source "$wine32" && wine32_find_emulator "$2") || echo "(fetch)"
}
while read -r what path build explicit expected; do
  [[ $explicit == - ]] && explicit=
  check "emulator choice: $what" same "$expected" "$(chosen "$path" "$build" "$explicit")"
done <<EOF
version-10-on-PATH          $work/path10:$plain_path  $work/build10  -                      $work/path10/qemu-i386
version-7-on-PATH           $work/path7:$plain_path   $work/nothing  -                      (fetch)
version-7-on-PATH,build-10  $work/path7:$plain_path   $work/build10  -                      $work/build10/emulator/qemu-i386
version-7-then-10-on-PATH   $work/path7:$work/path10:$plain_path  $work/build10  -          $work/path10/qemu-i386
cut-short-in-build          $plain_path               $work/broken   -                      (fetch)
CLICKER_QEMU_I386-first     $work/path10:$plain_path  $work/build10  $work/path7/qemu-i386  $work/path7/qemu-i386
EOF

# ---- The way ----------------------------------------------------------------------------

out=$(CLICKER_WINE32=qemu "$wine32" true 2>&1)
check "CLICKER_WINE32=qemu is refused with exit 2 and a message" \
  bash -c '[[ $1 == 2 && $2 == *CLICKER_WINE32* ]]' _ "$?" "$out"

# Make sure the emulator is at hand (fetched into the build folder the first time).
way=$(CLICKER_WINE32=emulated "$wine32" sh -c 'echo "$CLICKER_WINE32_WAY"')
check "CLICKER_WINE32=emulated takes the emulator way" same emulated "$way"
emulator=$(source "$wine32" && wine32_find_emulator "$(realpath -m "${BUILD_DIR:-$root/build}")")
[[ -n $emulator ]] || { echo "FAIL: no emulator to go on with"; echo "$passed passed, $((failed + 1)) failed"; exit 1; }

# The kernel decides, not a handler registered for i386 programs: with the emulator
# registered around it (as a system-wide one would be), the answer is the same as without.
decide='source "$1/scripts/wine-arch.sh"; clicker_native_i386 && echo native || echo not-native'
bare=$(bash -c "$decide" _ "$root")
registered=$(unshare --user --map-root-user --mount bash -c '
  mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc || exit 1
  printf "%s" ":qemu-i386:M::\x7f\x45\x4c\x46\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00:\xff\xff\xff\xff\xff\xfe\xfe\xfc\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff:$2:F" \
    >/proc/sys/fs/binfmt_misc/register || exit 1
  /usr/lib/wine/wine --version >/dev/null || exit 1
  bash -c "$3" _ "$1"' _ "$root" "$emulator" "$decide")
check "an i386 handler that runs Wine does not change the kernel's answer ($bare)" same "$bare" "$registered"

# ---- Signals ----------------------------------------------------------------------------

leftovers() {  # mark: the processes still running that carry it
  local p
  for p in /proc/[0-9]*; do
    grep -qsz "^WINE32_CHECK_RUN=$1\$" "$p/environ" && printf '%s ' "$(tr '\0' ' ' <"$p/cmdline")"
  done
}

alive() {  # pid of a child: running, not yet a zombie
  local stat
  stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
  stat=${stat##*) }
  [[ ${stat:0:1} != Z ]]
}

mark_id() { echo "$(basename "$work")-$(basename "$1")"; }

end_marked() {  # mark file: ends what its run left running
  local p
  for p in /proc/[0-9]*; do
    grep -qsz "^WINE32_CHECK_RUN=$(mark_id "$1")\$" "$p/environ" && kill -s KILL "${p#/proc/}" 2>/dev/null
  done
}

# Starts a run in the background as a supervisor would (the signals at their defaults),
# in a process group of its own with a temporary folder of its own, waits for its mark
# file, signals the run's own process alone (script) or its whole process group (group:
# as a closed terminal, Ctrl-C or a supervisor ending a job does) and waits for its end.
# Sets run_status, run_seconds, run_left (processes), run_tmp_left (files).
run_signalled() {  # script|group, signal, mark file, wait limit for the mark, command...
  local to=$1 sig=$2 mark=$3 limit=$4 pid i mark_id started
  shift 4
  mark_id=$(mark_id "$mark")
  mkdir -p "$mark.tmp"
  # setsid forks only for a process group leader, which a background child is not: the
  # pid is the run's own, and its process group's.
  setsid env --default-signal=INT,TERM,HUP WINE32_CHECK_RUN="$mark_id" TMPDIR="$mark.tmp" "$@" \
    </dev/null >"$mark.log" 2>&1 &
  pid=$!
  for ((i = 0; i < limit * 10; i++)); do
    [[ -s $mark ]] && break
    alive "$pid" || break
    sleep 0.1
  done
  started=$SECONDS
  if [[ $to == group ]]; then kill -s "$sig" -- "-$pid"; else kill -s "$sig" "$pid"; fi
  for ((i = 0; i < 600; i++)); do
    alive "$pid" || break
    sleep 0.1
  done
  alive "$pid" && { echo "  still running a minute after SIG$sig"; kill -s KILL "$pid"; }
  wait "$pid"
  run_status=$?
  run_seconds=$((SECONDS - started))
  run_left=$(leftovers "$mark_id")
  # Wine's server leaves its socket folder (wine-XXXXXX) after any run, ended or not.
  run_tmp_left=$(ls -A "$mark.tmp" | grep -v '^wine-......$')
  [[ -s $mark ]] || { echo "  the run never got going:"; sed 's/^/    /' "$mark.log"; }
}

signal_number() { kill -l "$1"; }

# The command ends on the signal as Wine's throw-away world does: its trap exits, and the
# clean-up on the way out takes a moment, which a second signal would cut short. It
# starts a daemon of its own in a new session (as Wine's server does) and a child that
# ignores the signal.
long_command='
  trap "got=TERM; exit 1" TERM
  trap "got=HUP; exit 1" HUP
  trap "sleep 1; echo \$got >\"\$1.cleanup\"" EXIT
  setsid sleep 1000 &
  (trap "" TERM HUP; exec sleep 1000) &
  echo started >"$1"
  wait'

# The native way is taken through the script's own function: this kernel may run no
# 32-bit programs, but the way's supervision is the same for any command.
native_run=(bash -c 'source "$1"; shift; wine32_run native "$@"' _ "$wine32")
emulated_run=(env CLICKER_WINE32=emulated "$wine32")

to_what() { if [[ $1 == group ]]; then echo "its process group"; else echo "the script"; fi; }

for way in native emulated; do
  if [[ $way == native ]]; then run=("${native_run[@]}"); else run=("${emulated_run[@]}"); fi
  for to in script group; do
    for sig in TERM INT HUP; do
      mark=$work/$way-$to-$sig
      what="$way way, SIG$sig to $(to_what "$to")"
      run_signalled "$to" "$sig" "$mark" 60 "${run[@]}" bash -c "$long_command" _ "$mark"
      expected_cleanup=TERM
      [[ $sig == HUP ]] && expected_cleanup=HUP
      check "$what: exit $((128 + $(signal_number "$sig")))" same "$((128 + $(signal_number "$sig")))" "$run_status"
      check "$what: nothing left" same "" "$run_left"
      check "$what: nothing left in the temporary folder" same "" "$run_tmp_left"
      check "$what: the command's clean-up ran, got $expected_cleanup" \
        same "$expected_cleanup" "$(cat "$mark.cleanup" 2>/dev/null)"
      check "$what: ended without waiting out the grace ($run_seconds s)" test "$run_seconds" -lt 10
    done
  done
done

# KILL cannot be passed on, and no clean-up runs: still, what the run started ends with
# the script (the kernel's part: give it a moment).
for way in native emulated; do
  if [[ $way == native ]]; then run=("${native_run[@]}"); else run=("${emulated_run[@]}"); fi
  for to in script group; do
    mark=$work/$way-$to-KILL
    # (The shell's own word on a job killed is not wanted here.)
    run_signalled "$to" KILL "$mark" 60 "${run[@]}" bash -c "$long_command" _ "$mark" 2>/dev/null
    deadline=$((SECONDS + 5))
    while [[ -n $run_left ]] && ((SECONDS < deadline)); do
      sleep 0.2
      run_left=$(leftovers "$(mark_id "$mark")")
    done
    check "$way way, SIGKILL to $(to_what "$to"): nothing left" same "" "$run_left"
    end_marked "$mark"
  done
done

# Where no PID namespace can be had, the command still gets the signal once, and its
# clean-up runs; what it started in the background is its own to end (here, the check's).
mkdir -p "$work/no-unshare"
printf '#!/bin/sh\nexit 1\n' >"$work/no-unshare/unshare"
chmod 755 "$work/no-unshare/unshare"
for to in script group; do
  for sig in TERM HUP; do
    mark=$work/no-namespace-$to-$sig
    what="no PID namespace, SIG$sig to $(to_what "$to")"
    run_signalled "$to" "$sig" "$mark" 60 env PATH="$work/no-unshare:$PATH" "${native_run[@]}" \
      bash -c "$long_command" _ "$mark"
    check "$what: exit $((128 + $(signal_number "$sig")))" same "$((128 + $(signal_number "$sig")))" "$run_status"
    check "$what: the command's clean-up ran, got $sig" same "$sig" "$(cat "$mark.cleanup" 2>/dev/null)"
    end_marked "$mark"
  done
done

# A command that ignores the signal is given the grace, then ended with all it started.
mark=$work/deaf
run_signalled script TERM "$mark" 60 "${native_run[@]}" bash -c 'trap "" TERM HUP; setsid sleep 1000 & echo started >"$1"; sleep 1000' _ "$mark"
check "a command deaf to TERM: exit 143" same 143 "$run_status"
check "a command deaf to TERM: nothing left" same "" "$run_left"
check "a command deaf to TERM: ended after the grace ($run_seconds s)" \
  bash -c '(($1 >= 15 && $1 < 30))' _ "$run_seconds"

# Wine's throw-away world under the emulator: its Xvfb, Wine's servers and Wine's own
# programs end, and its clean-up removes its folder; a closed terminal (HUP to the whole
# process group) likewise.
while read -r to sig; do
  mark=$work/wine-env-$to-$sig
  what="Wine under the emulator, SIG$sig to $(to_what "$to")"
  run_signalled "$to" "$sig" "$mark" 300 "${emulated_run[@]}" "$root/scripts/wine-env.sh" \
    bash -c '"$CLICKER_WINE" cmd /c exit && echo "$CLICKER_ENV_DIR" >"$1" && sleep 1000' _ "$mark"
  env_dir=$(cat "$mark" 2>/dev/null)
  check "$what: exit $((128 + $(signal_number "$sig")))" same "$((128 + $(signal_number "$sig")))" "$run_status"
  check "$what: nothing left" same "" "$run_left"
  check "$what: wine-env.sh removed its folder ($env_dir)" bash -c '[[ -n $1 && ! -e $1 ]]' _ "$env_dir"
  check "$what: nothing left in the temporary folder" same "" "$run_tmp_left"
done <<EOF
script TERM
group  HUP
EOF

# A signal in the middle of fetching the emulator: apt ends with the script, and nothing
# of the fetch is left to be taken for an emulator later.
fetch_build=$work/fetch-build
mark=$work/fetch
watch_fetch() {  # writes the mark once apt-get of this run is at work
  local i
  for ((i = 0; i < 6000; i++)); do
    pgrep -f -- "Dir::State::Lists=$fetch_build/" >/dev/null && { echo apt >"$mark"; return; }
    sleep 0.01
  done
}
watch_fetch &
run_signalled script TERM "$mark" 60 env -u CLICKER_QEMU_I386 PATH="$plain_path" BUILD_DIR="$fetch_build" \
  CLICKER_WINE32=emulated "$wine32" true
wait
check "SIGTERM during the fetch: exit 143" same 143 "$run_status"
check "SIGTERM during the fetch: apt-get and the rest ended" same "" "$run_left"
check "SIGTERM during the fetch: nothing of it left in the build folder" \
  same "" "$(ls -A "$fetch_build/emulator" 2>/dev/null)"

# ---- The caller's own user ----------------------------------------------------------------

user_check() {  # label, expected uid:gid, prefix command...
  local label=$1 expected=$2 out file
  shift 2
  out=$("$@" env CLICKER_WINE32=emulated "$wine32" sh -c 'echo "$(id -u):$(id -g)"; mktemp; /usr/lib/wine/wine --version' 2>/dev/null)
  file=$(sed -n 2p <<<"$out")
  check "$label: runs as $expected" same "$expected" "$(sed -n 1p <<<"$out")"
  check "$label: a file it makes in the temporary folder is its own" same "$expected" "$(stat -c %u:%g "$file" 2>/dev/null)"
  check "$label: 32-bit Wine's loader starts" bash -c '[[ $1 == wine-* ]]' _ "$(sed -n 3p <<<"$out")"
  [[ -n $file ]] && rm -f "$file"
}
user_check "the caller" "$(id -u):$(id -g)"
if (($(id -u) == 0)) && command -v setpriv >/dev/null; then
  # Another user, then root again: what one leaves in the temporary folder does not
  # stand in the other's way.
  user_check "user nobody" "65534:65534" setpriv --reuid=65534 --regid=65534 --clear-groups
  user_check "root after user nobody" "0:0"
fi

echo "$passed passed, $failed failed"
((failed == 0))
