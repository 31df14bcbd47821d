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
# with the command's last process. Inside, the command runs as the caller's own user and
# group, so what it leaves in shared places (Wine's /tmp/.wine-<uid>) belongs to the
# right user.
#
# CLICKER_WINE32=emulated takes the emulator way even where the kernel runs 32-bit
# programs; unset or auto decides by the kernel.
#
# The emulator is the first of: CLICKER_QEMU_I386; a qemu-i386 of version 10 or later on
# the PATH; $BUILD_DIR/emulator/qemu-i386, fetched there once from the backports suite of
# this release (the qemu-user package alone), from the mirror that the machine's own
# package sources name for the release (with the keys they name for it), through apt with
# a private package list, lists and cache; apt's own configuration, proxies included,
# applies as usual.
#
# The command runs in a PID namespace of its own: it and everything it starts, daemons
# included, end when it ends. TERM, INT or HUP to this script, or to its whole process
# group, ends them all (the command gets TERM or HUP first, once, so its own clean-up can
# run) and this script exits with 128 + the signal's number; KILL to it ends them at once.
#
# The command learns the way in CLICKER_WINE32_WAY: native, emulated or twin (the 64-bit
# twin for quick local runs, CLICKER_WINE_ARCH=win64: no 32-bit Wine is needed).
# Where neither way can be had, this prints what is missing and what to install or
# enable, and exits with 3 without running the command.
#
# Sourced, it only defines its functions (scripts and checks use them).

wine32_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$wine32_root/scripts/wine-arch.sh"

wine32_loader=/usr/lib/wine/wine
# How long the command may take to end after the signal is passed on, before it and
# everything in its namespace is killed outright. Wine's servers and Xvfb end in a second.
wine32_grace=20

wine32_unavailable() {
  echo "wine32: $*" >&2
  echo "wine32: the 32-bit program cannot run on this machine." >&2
  exit 3
}

# ---- Where the emulator comes from -----------------------------------------------------

# Prints the first archive URI that the package sources under an apt configuration
# folder (sources.list, then sources.list.d/*.list and *.sources, in apt's order) give
# for the release's own suite with its main component and this machine's architecture;
# then, where the entry names the keys its mirror is signed by, that as a deb822
# Signed-By field (keyrings and fingerprints, or an embedded key block). Both the
# one-line form ("deb [options] URI SUITE COMPONENT...") and the deb822 form (Types,
# URIs, Suites, Components, Enabled, Architectures, Signed-By) are read; files apt would
# not read (other endings) are not.
wine32_release_mirror() {  # apt configuration folder, release code name[, architecture]
  local etc=$1 release=$2 arch=${3:-} file files=()
  local LC_ALL=C
  [[ -n $arch ]] || arch=$(dpkg --print-architecture) || return 1
  [[ -f $etc/sources.list ]] && files+=("$etc/sources.list")
  for file in "$etc"/sources.list.d/*; do
    [[ -f $file && ( $file == *.list || $file == *.sources ) ]] && files+=("$file")
  done
  ((${#files[@]})) || return 1
  awk -v release="$release" -v arch="$arch" '
    function has(list, word,   n, i, w) {
      n = split(list, w, /[ \t\n,]+/)
      for (i = 1; i <= n; i++) if (w[i] == word) return 1
      return 0
    }
    # apt takes the architectures given (else its own, which hold this one), adds and
    # removes those named.
    function for_arch(given, set, add, remove) {
      return (!given || has(set, arch) || has(add, arch)) && !has(remove, arch)
    }
    # What apt takes for false; anything else leaves the entry on.
    function off(value) {
      value = tolower(value)
      return value == "no" || value == "false" || value == "off" || value == "without" ||
        value == "disable" || value == "0"
    }
    function take(uri, keys) {
      print uri
      if (keys != "") print "Signed-By:" keys
      found = 1
      exit
    }
    function stanza_done(   given, keys, u, n, i) {
      given = "architectures" in f
      if (!off(f["enabled"]) && has(f["types"], "deb") && has(f["suites"], release) &&
          has(f["components"], "main") &&
          for_arch(given, f["architectures"], f["architectures-add"], f["architectures-remove"])) {
        n = split(f["uris"], u, /[ \t\n]+/)
        keys = f["signed-by"]
        if (keys != "" && keys !~ /^\n/) keys = " " keys
        for (i = 1; i <= n; i++) if (u[i] != "") take(u[i], keys)
      }
      delete f
      field = ""
    }
    FNR == 1 { if (deb822) stanza_done(); deb822 = FILENAME ~ /\.sources$/ }
    deb822 {
      if ($0 ~ /^#/) next
      if ($0 ~ /^[ \t]*$/) { stanza_done(); next }
      # Continuation lines are kept as they are: an embedded key is passed on in its form.
      if ($0 ~ /^[ \t]/) { if (field != "") f[field] = f[field] "\n" $0; next }
      field = tolower($0); sub(/:.*/, "", field)
      value = $0; sub(/^[^:]*:[ \t]*/, "", value); sub(/[ \t]+$/, "", value)
      f[field] = value
      next
    }
    {
      line = $0; sub(/#.*/, "", line)
      if (line !~ /^[ \t]*deb[ \t]/) next
      sub(/^[ \t]*deb[ \t]+/, "", line)
      delete o
      if (line ~ /^\[/) {
        end = index(line, "]")
        if (!end) next
        n = split(substr(line, 2, end - 2), w, /[ \t]+/)
        for (i = 1; i <= n; i++) if ((eq = index(w[i], "=")) > 1) o[substr(w[i], 1, eq - 1)] = substr(w[i], eq + 1)
        line = substr(line, end + 1); sub(/^[ \t]+/, "", line)
      }
      n = split(line, w, /[ \t]+/)
      given = "arch" in o
      if (w[2] != release || !for_arch(given, o["arch"], o["arch+"], o["arch-"])) next
      keys = o["signed-by"]
      gsub(/,/, " ", keys)
      for (i = 3; i <= n; i++) if (w[i] == "main") take(w[1], keys == "" ? "" : " " keys)
    }
    END { if (!found && deb822) stanza_done(); exit !found }
  ' "${files[@]}"
}

# Writes the package source the fetch reads, for the suite at the mirror of an entry as
# wine32_release_mirror prints it. The keys the entry names go with it: the mirror may be
# signed by one that apt does not trust by default.
wine32_private_source() {  # file, suite, entry
  {
    printf 'Types: deb\nURIs: %s\nSuites: %s\nComponents: main\n' "${3%%$'\n'*}" "$2"
    if [[ $3 == *$'\n'* ]]; then printf '%s\n' "${3#*$'\n'}"; fi
  } >"$1"
}

wine32_emulator_version() {  # path -> major version, empty when it does not run
  [[ -f $1 && -x $1 ]] || return 0
  "$1" --version 2>/dev/null | sed -n '1s/^qemu-i386 version \([0-9]*\)\..*/\1/p'
}

# Prints the emulator to use: CLICKER_QEMU_I386 whatever it is (it is judged later, so
# that a wrong one is reported rather than passed over), else the first qemu-i386 of
# version 10 or later on the PATH or in the build folder. Nothing when one must be
# fetched.
wine32_find_emulator() {  # build folder
  local candidate major candidates
  if [[ -n ${CLICKER_QEMU_I386:-} ]]; then
    realpath -m "$CLICKER_QEMU_I386"
    return 0
  fi
  # Every one on the PATH, in its order: an old one early on it does not hide a new one.
  mapfile -t candidates < <(type -ap qemu-i386)
  for candidate in "${candidates[@]}" "$1/emulator/qemu-i386"; do
    major=$(wine32_emulator_version "$candidate")
    if ((${major:-0} >= 10)); then
      realpath -m "$candidate"
      return 0
    fi
  done
  return 1
}

# ---- Running the command, and ending it on a signal ----------------------------------

wine32_child=        # the one process this script waits for at a time
wine32_child_ns=0    # 1: it is unshare, with the command's namespace under it
wine32_state=        # what the namespace's set-up got to
wine32_cleanup_paths=()

wine32_running() {  # pid: alive and not yet a zombie
  local stat
  read -r stat 2>/dev/null <"/proc/$1/stat" || return 1
  stat=${stat##*) }
  [[ ${stat:0:1} != Z ]]
}

wine32_on_signal() {  # signal name
  local sig=$1 number pid init
  number=$(kill -l "$sig")
  trap '' TERM INT HUP
  # Programs started in the background of a script ignore INT, so INT is passed on as TERM.
  [[ $sig == INT ]] && sig=TERM
  # A signal that comes just after a start, before the pid is noted, finds it as a job.
  pid=${wine32_child:-$(jobs -p | tail -n 1)}
  if [[ -n $pid ]] && wine32_running "$pid"; then
    if ((wine32_child_ns)); then
      # The namespace's first process passes the signal to everything in it. Before the
      # command has started there is nothing to clean up: the namespace is ended at once.
      init=$(cat "/proc/$pid/task/$pid/children" 2>/dev/null)
      init=${init%% *}
      if [[ -n $init && $(cat "$wine32_state" 2>/dev/null) == ready ]]; then
        kill -s "$sig" "$init" 2>/dev/null
      else
        kill -s KILL "$pid" 2>/dev/null
      fi
    else
      kill -s "$sig" "$pid" 2>/dev/null
    fi
    local deadline=$((SECONDS + wine32_grace))
    while ((SECONDS < deadline)) && wine32_running "$pid"; do
      sleep 0.1
    done
    # unshare's --kill-child takes the namespace's first process with it, and with that
    # process the kernel ends every other one in the namespace.
    kill -s KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  fi
  echo "wine32: stopped by SIG$1." >&"${wine32_stderr:-2}"
  exit $((128 + number))
}

wine32_cleanup() {
  [[ -n $wine32_state ]] && rm -f "$wine32_state"
  ((${#wine32_cleanup_paths[@]})) && rm -rf "${wine32_cleanup_paths[@]}"
}

# Runs a command in the background and waits for it, so that a signal to this script is
# handled at once and passed on; prints nothing, returns its status. The command runs in
# a session of its own: a signal to this script's whole process group (a terminal closed,
# Ctrl-C, a supervisor ending a job) then reaches it only as passed on, once. Otherwise
# unshare would die of HUP and take the namespace with it before the command's clean-up
# ran, and a repeated TERM would cut the clean-up short. KILL cannot be passed on: when
# this script is killed outright, the command is killed with it.
wine32_wait_for() {  # 0|1 (whether it is unshare over a namespace), command...
  wine32_child_ns=$1
  shift
  # setsid forks only for a process group leader, which a background child here never is,
  # so the pid noted is the command's own.
  setsid setpriv --pdeathsig KILL "$@" <&0 {wine32_stderr}>&- &
  wine32_child=$!
  local status
  wait "$wine32_child"
  status=$?
  wine32_child=
  return "$status"
}

wine32_traps() {
  # The script's own standard error, kept for the word on a signal: the signal may come
  # while a step's output goes to a log.
  [[ -n ${wine32_stderr:-} ]] || exec {wine32_stderr}>&2
  trap 'wine32_on_signal TERM' TERM
  trap 'wine32_on_signal INT' INT
  trap 'wine32_on_signal HUP' HUP
  trap wine32_cleanup EXIT
}

# The namespace's first process (PID 1 there). It sets the namespace up, runs the command
# as its child and passes TERM and HUP to every process in the namespace; when the
# command ends it ends too, and the kernel with it ends whatever the command left behind.
# It tells through the state file how far it got, so that a refused step is told apart
# from the command's own failure.
# shellcheck disable=SC2016
wine32_init='
  way=$1 state=$2 emulator=$3 magic=$4 mask=$5 loader=$6 uid=$7 gid=$8 note=$9; shift 9
  pending= command=
  pass_on() { if [[ -n $command ]]; then kill -s "$1" -1 2>/dev/null; else pending=$1; fi; }
  trap "pass_on TERM" TERM
  trap "pass_on HUP" HUP
  as_caller=()
  if [[ $way == emulated ]]; then
    binfmt=/proc/sys/fs/binfmt_misc
    mount -t binfmt_misc binfmt_misc "$binfmt" 2>/dev/null || { echo mount >"$state"; exit 3; }
    printf "%s" ":clicker-i386:M::$magic:$mask:$emulator:F" >"$binfmt/register" 2>/dev/null ||
      { echo register >"$state"; exit 3; }
    # Root here only to set up binfmt_misc; the command runs as the caller, in a namespace
    # nested in this one, which the registration reaches too.
    as_caller=(unshare --user --map-user="$uid" --map-group="$gid" --)
    "${as_caller[@]}" true 2>/dev/null || { echo map >"$state"; exit 3; }
    timeout 120 "${as_caller[@]}" "$loader" --version >/dev/null 2>&1 || { echo loader >"$state"; exit 3; }
  fi
  echo ready >"$state"
  [[ -n $note ]] && echo "$note" >&2
  "${as_caller[@]}" "$@" <&0 &
  command=$!
  [[ -n $pending ]] && pass_on "$pending"
  wait "$command"
  status=$?
  while kill -0 "$command" 2>/dev/null; do
    wait "$command"
    status=$?
  done
  exit "$status"
'

# What unshare needs for the command's own PID namespace (with /proc to match, which
# Wine's server reads by process id). Root needs no user namespace for it, and keeps its
# rights outside the namespace; others get one where they are themselves.
wine32_pid_ns() {  # way
  local common=(--mount --pid --fork --kill-child --mount-proc)
  if [[ $1 == emulated ]]; then
    echo --user --map-root-user "${common[@]}"
  elif (($(id -u) == 0)); then
    echo "${common[@]}"
  else
    echo --user --map-current-user "${common[@]}"
  fi
}

# Runs the command the given way, exits with its status.
wine32_run() {  # native|twin|emulated, command...
  local way=$1 note=
  shift
  export CLICKER_WINE32_WAY=$way
  wine32_traps
  local -a ns
  read -ra ns <<<"$(wine32_pid_ns "$way")"
  if [[ $way != emulated ]] && ! timeout 20 unshare "${ns[@]}" true 2>/dev/null; then
    # No namespace for it here: the command still runs, and is ended by a signal; what it
    # starts in the background is its own to end.
    echo "wine32: no PID namespace can be had here (unshare ${ns[*]}); a daemon the command starts may outlive it." >&2
    wine32_wait_for 0 "$@"
    exit $?
  fi
  [[ $way == emulated ]] && note="wine32: this kernel runs no 32-bit programs: 32-bit Wine runs under qemu-i386 $("$wine32_emulator" --version | sed -n '1s/.*version \([^ ]*\).*/\1/p') ($wine32_emulator), in a private namespace."
  [[ ${CLICKER_WINE32:-} == emulated && $way == emulated ]] && note="wine32: CLICKER_WINE32=emulated: 32-bit Wine runs under qemu-i386 ($wine32_emulator), in a private namespace."
  wine32_state=$(mktemp "${TMPDIR:-/tmp}/clicker-wine32.XXXXXX") || wine32_unavailable "cannot write ${TMPDIR:-/tmp}"
  # The i386 ELF header that the kernel hands to the emulator, with the mask Debian's own
  # registration uses (any Linux-compatible ABI byte, executables and shared objects).
  # Flag F opens the emulator now, so it need not be reachable from the programs' view.
  local magic='\x7f\x45\x4c\x46\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00'
  local mask='\xff\xff\xff\xff\xff\xfe\xfe\xfc\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'
  wine32_wait_for 1 unshare "${ns[@]}" -- bash -c "$wine32_init" bash "$way" "$wine32_state" \
    "${wine32_emulator:-}" "$magic" "$mask" "$wine32_loader" "$(id -u)" "$(id -g)" "$note" "$@"
  local status=$?
  case $(cat "$wine32_state" 2>/dev/null) in
    ready) exit $status ;;
    mount) wine32_unavailable "no binfmt_misc of its own in a user namespace: this needs Linux 6.7 or later with binfmt_misc (CONFIG_BINFMT_MISC); this kernel is $(uname -r)." ;;
    register) wine32_unavailable "the namespace's binfmt_misc refused to register $wine32_emulator for i386 programs." ;;
    map) wine32_unavailable "a user namespace as user $(id -u), group $(id -g) could not be nested in the emulator's namespace (unshare --map-user, util-linux 2.38 or later)." ;;
    loader) wine32_unavailable "32-bit Wine's loader ($wine32_loader) did not start under $wine32_emulator within 2 minutes." ;;
    *) wine32_unavailable "the private namespace for the command could not be set up (unshare ${ns[*]} ended with $status)." ;;
  esac
}

# ---- Fetching the emulator -----------------------------------------------------------

wine32_fetch_emulator() {  # emulator folder, suite
  local dir=$1 suite=$2 apt_dir=$1/apt release entry mirror arch
  command -v apt-get >/dev/null && command -v dpkg-deb >/dev/null && command -v dpkg >/dev/null ||
    wine32_unavailable "qemu-i386 10 is needed and apt-get or dpkg-deb is missing to fetch it; put a qemu-i386 of version 10 or later on the PATH or set CLICKER_QEMU_I386 to one."
  [[ $suite == [a-z]*-backports ]] ||
    wine32_unavailable "this is not a Debian release with a backports suite; set CLICKER_QEMU_SUITE, or put a qemu-i386 of version 10 or later on the PATH or set CLICKER_QEMU_I386 to one."
  release=${suite%-backports}
  arch=$(dpkg --print-architecture) || wine32_unavailable "dpkg --print-architecture failed."
  entry=$(wine32_release_mirror /etc/apt "$release" "$arch") ||
    wine32_unavailable "the package sources in /etc/apt name no mirror for $release (main, $arch); add one, or put a qemu-i386 of version 10 or later on the PATH or set CLICKER_QEMU_I386 to one."
  mirror=${entry%%$'\n'*}
  echo "wine32: fetching the emulator, qemu-user from $suite at $mirror, into $dir" >&2
  # Whatever a signal interrupts here is removed: only a whole emulator is ever moved into
  # place, under its own name.
  wine32_cleanup_paths=("$apt_dir" "$dir/qemu-i386.new")
  rm -rf "$apt_dir"
  mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" || wine32_unavailable "cannot write $apt_dir"
  wine32_private_source "$apt_dir/mirror.sources" "$suite" "$entry"
  # Private sources, lists and cache: the system's package state is only read. As root,
  # apt would hand the download to its own user, which cannot write the build folder.
  local apt=(-qq -o Dir::Etc::SourceList="$apt_dir/mirror.sources" -o Dir::Etc::SourceParts=/dev/null
             -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache="$apt_dir/cache"
             -o APT::Architecture="$arch" -o APT::Architectures="$arch"
             -o Debug::NoLocking=1 -o APT::Sandbox::User="$(id -un)"
             -o Acquire::Retries=2 -o Acquire::http::Timeout=30)
  wine32_wait_for 0 timeout 300 apt-get "${apt[@]}" update >"$apt_dir/update.log" 2>&1 ||
    wine32_unavailable "could not read the package list of $suite from $mirror ($(tail -n 1 "$apt_dir/update.log")); allow access to it, or put a qemu-i386 of version 10 or later on the PATH or set CLICKER_QEMU_I386 to one."
  wine32_wait_for 0 env -C "$apt_dir" timeout 600 apt-get "${apt[@]}" download "qemu-user/$suite" >"$apt_dir/download.log" 2>&1 ||
    wine32_unavailable "could not download qemu-user from $suite ($(tail -n 1 "$apt_dir/download.log")); put a qemu-i386 of version 10 or later on the PATH or set CLICKER_QEMU_I386 to one."
  # Only the one emulator out of the package; it is linked statically.
  dpkg-deb --fsys-tarfile "$apt_dir"/qemu-user_*.deb | tar -xO ./usr/bin/qemu-i386 >"$dir/qemu-i386.new" &&
    chmod 755 "$dir/qemu-i386.new" && mv "$dir/qemu-i386.new" "$dir/qemu-i386" ||
    wine32_unavailable "the qemu-user package from $suite holds no usable qemu-i386 (see $apt_dir)."
  rm -rf "$apt_dir"
  wine32_cleanup_paths=()
}

# ---- The way -------------------------------------------------------------------------

wine32_main() {
  set -uo pipefail
  (($#)) || { echo "usage: $0 COMMAND [ARG...]" >&2; exit 2; }
  case ${CLICKER_WINE32:-auto} in
    auto | emulated) ;;
    *) echo "wine32: CLICKER_WINE32 is \"$CLICKER_WINE32\": it may be auto (or unset: the kernel decides) or emulated (the emulator even where the kernel runs 32-bit programs)." >&2
       exit 2 ;;
  esac
  wine32_traps
  command -v setsid >/dev/null && command -v setpriv >/dev/null ||
    wine32_unavailable "setsid or setpriv is missing: install util-linux."

  if [[ $(clicker_wine_arch) == win64 ]]; then
    echo "wine32: CLICKER_WINE_ARCH=win64: the 64-bit twin runs, not the shipped 32-bit program." >&2
    wine32_run twin "$@"
  fi

  [[ -f $wine32_loader ]] ||
    wine32_unavailable "32-bit Wine is not installed ($wine32_loader): install wine32:i386 (scripts/install-deps.sh does)."
  if [[ ${CLICKER_WINE32:-auto} != emulated ]] && clicker_native_i386; then
    wine32_run native "$@"
  fi

  local build major suite
  build=$(realpath -m "${BUILD_DIR:-$wine32_root/build}")
  if ! wine32_emulator=$(wine32_find_emulator "$build"); then
    # The suite that carries qemu-user 10 for this release.
    suite=${CLICKER_QEMU_SUITE:-$(. /etc/os-release 2>/dev/null && echo "${VERSION_CODENAME:-}-backports")}
    wine32_fetch_emulator "$build/emulator" "$suite"
    wine32_emulator=$build/emulator/qemu-i386
  fi
  [[ $wine32_emulator != *:* ]] || wine32_unavailable "the emulator's path may not hold a colon: $wine32_emulator"
  major=$(wine32_emulator_version "$wine32_emulator")
  ((${major:-0} >= 10)) ||
    wine32_unavailable "$wine32_emulator is not qemu-i386 of version 10 or later (got ${major:-none}): 32-bit Wine needs qemu-user 10 (Debian: the backports suite)."

  command -v unshare >/dev/null || wine32_unavailable "unshare is missing: install util-linux."
  timeout 20 unshare --user --map-root-user --mount true 2>/dev/null ||
    wine32_unavailable "user namespaces are refused here (unshare --user --map-root-user --mount failed): enable them (sysctl user.max_user_namespaces=10000, and kernel.unprivileged_userns_clone=1 where that exists), or in a container allow the unshare system call."
  wine32_run emulated "$@"
}

if [[ ${BASH_SOURCE[0]} == "$0" ]]; then
  wine32_main "$@"
fi
