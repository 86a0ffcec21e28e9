# Minimal Debian roots made with debootstrap and kept in one cache folder outside the clone (CI
# clones afresh, a root takes minutes to make): sourced by the test roots (tools/test-in-root.sh)
# and the release (tools/release/roots.sh). Needs root (debootstrap, chroot).
#
#   debian_root VAR SUITE KIND PACKAGES [--sysroot]
#                   sets VAR to the path of SUITE's root of KIND with PACKAGES installed, making it
#                   first if needed, and holds it (below) for the rest of the calling shell's life;
#                   --sysroot makes its absolute symbolic links relative, so it works as a sysroot
#   in_root [--src DIR] ROOT CMD...
#                   runs CMD in ROOT as root, in mount and process namespaces of its own, with DIR
#                   at /src and a fresh /tmp: ROOT itself stays untouched
#
# The cache, DEMO_ROOTS_CACHE (default /var/cache/demo-debian-roots), holds each root as
# SUITE-KIND-KEY, KEY made from what it is made of, so a changed package list makes a new root; the
# packages debootstrap downloads are kept per suite in .debs-SUITE. A root is made under a temporary
# name (.SUITE-KIND-KEY-XXXXXX) and renamed when complete. Each entry has a lock of its own,
# .NAME.lock: its maker holds it alone, and whoever uses the entry holds it shared while running.
# Making an entry prunes the others of its suite and kind (no key reaches them any more) that
# nobody holds, with what killed makers left of them. The release libraries' cache (deps.sh) is
# kept the same way, with hold_entry and prune_entries.

roots_cache=${DEMO_ROOTS_CACHE:-/var/cache/demo-debian-roots}
debian_mirror=${DEBIAN_MIRROR:-http://deb.debian.org/debian}
debian_roots_module=${BASH_SOURCE[0]}

entry_lock() { echo "${1%/*}/.${1##*/}.lock"; }

# hold_entry ENTRY: waits until nobody makes ENTRY, then holds it shared until this shell ends (the
# lock's descriptor stays open, inherited by what the shell starts), so no pruning removes it. The
# descriptor is left in $held_fd, for a maker to make ENTRY under it alone.
hold_entry() {
  exec {held_fd}>>"$(entry_lock "$1")"
  flock -s "$held_fd"
}

# prune_entries ENTRY: removes the entries beside ENTRY of its kind (its name up to its last '-')
# that nobody holds, and what killed makers of them left. Their empty lock files stay: removing
# one could let two makers of that entry in at once.
prune_entries() {
  local folder=${1%/*} name=${1##*/} other fd
  for other in "$folder/${name%-*}"-* "$folder/.${name%-*}"-*.lock; do
    other=${other##*/}
    other=${other#.}
    other=$folder/${other%.lock}
    [[ -e $other || -e $(entry_lock "$other") ]] && [[ $other != "$1" ]] || continue
    exec {fd}>>"$(entry_lock "$other")"
    if flock -n -x "$fd"; then
      rm -rf --one-file-system -- "$other" "$folder/.${other##*/}"-*
    fi
    exec {fd}>&-
  done
}

in_root() {
  local src=
  if [[ $1 == --src ]]; then
    src=$2
    shift 2
  fi
  local root=$1
  shift
  # The mounts vanish with the namespaces and every process started inside ends with them, so an
  # interrupted run leaves nothing mounted or running. /dev/shm is the root's own: process ids
  # start again at 1 here, and a name made from one (as faketime's are) must not meet what a host
  # process of that id left there.
  unshare --mount --pid --fork --propagation private --kill-child sh -c '
    root=$1 src=$2; shift 2
    mount -t proc proc "$root/proc" && mount --rbind /dev "$root/dev" &&
      mount -t tmpfs tmpfs "$root/dev/shm" && mount -t tmpfs tmpfs "$root/tmp" &&
      { [ -z "$src" ] || { mkdir -p "$root/src" && mount --bind "$src" "$root/src"; }; } &&
      exec chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
        CI="${CI:-}" DEMO_TEST_RUN="${DEMO_TEST_RUN:-}" "$@"
  ' sh "$root" "$src" "$@"
}

# Absolute symbolic links inside ROOT point at the host once ROOT is used from outside as a
# sysroot: each becomes the relative link to the same place inside ROOT.
relative_links() {
  local root=$1 link target
  while IFS= read -r -d '' link; do
    target=$(readlink -- "$link")
    ln -sfn -- "$(realpath -s -m --relative-to="$(dirname -- "$link")" -- "$root$target")" "$link"
  done < <(find "$root" -xdev -type l -lname '/*' -print0)
}

# make_root ROOT SUITE KIND PACKAGES SYSROOT: makes ROOT under a temporary name; what it did is in
# the temporary name's .log, kept if it fails.
make_root() {
  local root=$1 suite=$2 kind=$3 packages=$4 sysroot=$5 tmp log
  tmp=$(mktemp -d "${root%/*}/.${root##*/}-XXXXXX")
  log=$tmp.log
  unfinished_root=$tmp
  trap 'rm -rf --one-file-system -- "$unfinished_root"' EXIT
  # Stopped, it keeps nothing; failed, its log.
  trap 'rm -f -- "$unfinished_root.log"; exit 130' INT
  trap 'rm -f -- "$unfinished_root.log"; exit 143' TERM
  chmod 755 "$tmp"
  echo "Making a minimal Debian $suite $kind root in $root (once; a few minutes; log: $log)" >&2
  # One debootstrap at a time per suite, since two would unpack into the same package cache.
  mkdir -p "$roots_cache/.debs-$suite"
  flock "$roots_cache/.debs-$suite.lock" \
    debootstrap --variant=minbase --cache-dir="$roots_cache/.debs-$suite" "$suite" "$tmp" "$debian_mirror" >"$log" 2>&1 ||
    { echo "debootstrap of Debian $suite failed, see $log" >&2; return 1; }
  # shellcheck disable=SC2086
  in_root "$tmp" sh -c "DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $packages && apt-get clean" \
    >>"$log" 2>&1 || { echo "installing into the Debian $suite $kind root failed, see $log" >&2; return 1; }
  [[ -z $sysroot ]] || relative_links "$tmp" >>"$log" 2>&1 ||
    { echo "making the links of the Debian $suite $kind root relative failed, see $log" >&2; return 1; }
  mv -T -- "$tmp" "$root"
  rm -f -- "$log"
}

debian_root() {
  find_root "${@:2}" || return
  printf -v "$1" %s "$found_root"
}

# find_root SUITE KIND PACKAGES [--sysroot]: debian_root, leaving the path in $found_root (as its
# own locals would hide the caller's variable).
find_root() {
  local suite=$1 kind=$2 packages=$3 sysroot=${4:-} key root maker status=0 saved_traps
  [[ -z $sysroot || $sysroot == --sysroot ]] || { echo "debian_root: unknown option $sysroot" >&2; return 2; }
  key=$(sha256sum <<<"$suite $kind $packages ${sysroot:+relative_links}" | cut -c1-12)
  root=$roots_cache/$suite-$kind-$key
  mkdir -p "$roots_cache"
  hold_entry "$root"
  if [[ ! -d $root ]]; then
    flock -x "$held_fd"
    if [[ ! -d $root ]]; then
      rm -rf --one-file-system -- "${root%/*}/.${root##*/}"-*
      # In a session of its own, waited for in the background: a signal here stops it at once, and
      # debootstrap and apt within it, with the temporary root. A session is a scheduling group of
      # its own too, given this shell's priority (CI makes roots at the lowest).
      setsid bash -c '{ echo "$2" >/proc/self/autogroup; } 2>/dev/null; source "$1" && shift 2 && make_root "$@"' \
        sh "$debian_roots_module" "$(nice)" "$root" "$suite" "$kind" "$packages" "$sysroot" &
      maker=$!
      saved_traps=$(trap -p INT TERM)
      # (A session not made yet is its first process, about to make it.)
      trap 'kill -TERM -- "-$maker" 2>/dev/null || kill -TERM "$maker"; wait "$maker"; exit 130' INT
      trap 'kill -TERM -- "-$maker" 2>/dev/null || kill -TERM "$maker"; wait "$maker"; exit 143' TERM
      wait "$maker" || status=$?
      trap - INT TERM
      eval "$saved_traps"
      if [[ $status -ne 0 ]]; then
        exec {held_fd}>&-
        return "$status"
      fi
      prune_entries "$root"
    fi
    flock -s "$held_fd"
  fi
  found_root=$root
}
