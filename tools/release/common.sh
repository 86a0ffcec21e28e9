# What the release scripts share; each sources this first thing.
#
#   fail MESSAGE                 says MESSAGE as this script's and exits with status 1
#   step WHAT                    names the step that follows: a command that fails unexpectedly
#                                is reported with it, its line and the command itself
#   need_root WHY                stops at once, saying how to run it, unless run as root
#   need_writable FOLDER VAR     stops at once unless FOLDER (set by the variable VAR) can be
#                                made and written
#   compare WHAT EXPECTED GOT    fails unless GOT is EXPECTED, showing both
#   start_group NAME CMD...      runs CMD in the background, in a session (and so a process group)
#                                of its own, at this script's priority
#   wait_group NAME              waits for it and gives its exit status
#   stop_groups                  stops every group started and not yet waited for, and waits for it:
#                                for the exit trap; a group's id is forgotten once waited for, as
#                                it may be another process's by then
#   cmake_build FOLDER TARGET OPTIONS...
#                                configures (afresh when the options differ from the last time's)
#                                and builds quietly; on failure shows the end of what went wrong
#   copy_licence TEXT DEST       copies a licence text into the archive, failing if there is none
#   main_licence COPYRIGHT       the licence a Debian copyright file names for its main files
#   foreign_libraries EXECUTABLE prints each library EXECUTABLE loads, as this machine resolves it,
#                                that is neither the system's (listed in system-libraries.txt) nor
#                                one beside it in its folder ("SONAME PATH"), and each that does
#                                not resolve ("SONAME not found"); nothing when all is well
#   newest_glibc FOLDER          the newest GNU C library symbol version any ELF file in FOLDER
#                                asks for
#   deps_cache                   the release libraries' cache folder (DEMO_DEPS_CACHE)

release_tools=$(cd "$(dirname -- "${BASH_SOURCE[0]}")" && pwd)
release_script=$(basename -- "$0" .sh)
# shellcheck disable=SC2034  # used by those who source this
deps_cache=${DEMO_DEPS_CACHE:-/var/cache/demo-release-deps}

fail() {
  echo "$release_script: $*" >&2
  exit 1
}

current_step=
step() { current_step=$*; }
trap 'echo "$release_script: ${current_step:+$current_step: }failed at line $LINENO: $BASH_COMMAND" >&2' ERR

need_root() {
  [[ $(id -u) -eq 0 ]] || fail "needs root $1: run it as root, e.g. sudo $0"
}

need_writable() {
  { mkdir -p -- "$1" && [[ -w $1 ]]; } 2>/dev/null ||
    fail "cannot write $1: run it as root, or set $2 to a folder you can write"
}

compare() {
  local what=$1 expected=$2 got=$3
  [[ $got == "$expected" ]] || fail "$what: expected
$expected
but got
$got"
  echo "  $what: as the native show ($(tail -n1 <<<"$got"))"
}

declare -A started_groups=()
# A session is a scheduling group of its own too, which would not keep this script's priority
# (CI runs some at the lowest) unless given it.
start_group() {
  local name=$1
  shift
  setsid bash -c '{ echo "$1" >/proc/self/autogroup; } 2>/dev/null; shift; exec "$@"' sh "$(nice)" "$@" &
  started_groups[$name]=$!
}

wait_group() {
  local status=0
  wait "${started_groups[$1]}" || status=$?
  unset "started_groups[$1]"
  return "$status"
}

stop_groups() {
  local pid
  # A group not made yet is its first process, about to make it.
  for pid in "${started_groups[@]}"; do kill -TERM -- "-$pid" 2>/dev/null || kill -TERM "$pid" 2>/dev/null || true; done
  for pid in "${started_groups[@]}"; do wait "$pid" 2>/dev/null || true; done
  started_groups=()
}

# What a release build links is named by its options (the libraries' prefix, the sysroot): when
# they change, cached findings such as pkg-config's must not outlive them, so the folder is
# configured afresh.
cmake_build() {
  local folder=$1 what=$2 log options fresh=()
  shift 2
  log=$folder.log
  options=$(printf '%s\n' "$@")
  mkdir -p "$(dirname -- "$folder")"
  [[ -f $folder/CMakeCache.txt && $(cat -- "$folder.options" 2>/dev/null) == "$options" ]] || fresh=(--fresh)
  rm -f -- "$folder.options"
  { cmake "${fresh[@]}" -S . -B "$folder" -DCMAKE_BUILD_TYPE=Release -DDEMO_TESTS=OFF "$@" &&
    cmake --build "$folder" -j"$(nproc)" --target "$what"; } >"$log" 2>&1 ||
    fail "building $what in $folder failed (log: $log):
$(tail -n 20 -- "$log")"
  printf '%s\n' "$options" >"$folder.options"
}

copy_licence() {
  [[ -f $1 ]] || fail "no licence text $1"
  cp -- "$1" "$2"
}

main_licence() {
  awk '/^Files: \*/ { main = 1 } main && /^License:/ { print $2; exit }' "$1"
}

is_system_library() {
  local pattern
  while read -r pattern; do
    [[ -z $pattern || $pattern == \#* ]] && continue
    # shellcheck disable=SC2053
    [[ $1 == $pattern ]] && return 0
  done <"$release_tools/system-libraries.txt"
  return 1
}

foreign_libraries() {
  local listing line soname path folder
  listing=$(ldd "$1") || return
  folder=$(cd "$(dirname -- "$1")" && pwd -P)
  # ldd's lines: "SONAME => PATH (ADDRESS)" or "SONAME => not found"; a path may hold spaces.
  while IFS= read -r line; do
    if [[ $line =~ ^[[:space:]]*([^[:space:]]+)\ =\>\ not\ found ]]; then
      echo "${BASH_REMATCH[1]} not found"
    elif [[ $line =~ ^[[:space:]]*([^[:space:]]+)\ =\>\ (/.*)\ \(0x[0-9a-f]+\)$ ]]; then
      soname=${BASH_REMATCH[1]}
      path=${BASH_REMATCH[2]}
      ! is_system_library "$soname" && [[ $(dirname -- "$(realpath -- "$path")") != "$folder" ]] &&
        echo "$soname $path"
    fi
  done <<<"$listing"
  return 0
}

newest_glibc() {
  local file elves=() magic
  while IFS= read -r -d '' file; do
    magic=$(head -c4 -- "$file" | od -An -tx1 | tr -d ' \n')
    [[ $magic != 7f454c46 ]] || elves+=("$file")
  done < <(find "$1" -type f -print0)
  [[ ${#elves[@]} -gt 0 ]] || return 1
  objdump -T "${elves[@]}" | awk 'match($0, /GLIBC_[0-9.]+/) { print substr($0, RSTART + 6, RLENGTH - 6) }' | sort -uV | tail -n1
}
