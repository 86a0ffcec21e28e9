#!/usr/bin/env bash
# tools/debian-roots.sh's cache, with stand-ins for debootstrap and the namespaces (unshare):
#   - a root is made once, under its suite, kind and a key from its packages, and found again;
#   - another package list makes another root and prunes the old one, unless someone holds it;
#   - a failed making leaves no root and no temporary one, only its log, and the next call tries
#     again;
#   - a stopped making (SIGTERM) ends at once with status 143 and leaves nothing, debootstrap
#     included;
#   - a sysroot's absolute links become relative.
set -euo pipefail
module=$(realpath "$(dirname "$0")/../../tools/debian-roots.sh")
work=$(mktemp -d)
cleanup() {
  [[ -z ${holder:-} ]] || { kill "$holder" 2>/dev/null; wait "$holder" 2>/dev/null || true; }
  rm -rf -- "$work"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# debootstrap makes a little tree (or fails, or waits, as STANDIN says), recording its pid;
# unshare, as in_root uses it, records what was to be installed in the root.
mkdir "$work/bin"
cat >"$work/bin/debootstrap" <<EOF
#!/bin/bash
echo \$\$ >>"$work/debootstraps"
target=\${@: -2:1}
case \${STANDIN:-} in
  fail) echo "no such suite" >&2; exit 1 ;;
  wait) sleep 60 ;;
esac
mkdir -p "\$target/usr/lib" "\$target/etc"
ln -s /usr/lib "\$target/lib"
EOF
cat >"$work/bin/unshare" <<'EOF'
#!/bin/bash
while [[ $1 == --* ]]; do [[ $1 == --propagation ]] && shift; shift; done
# sh -c SCRIPT sh ROOT SRC COMMAND...
echo "${@: -1}" >"$5/installed"
EOF
chmod +x "$work"/bin/*
export PATH="$work/bin:$PATH" DEMO_ROOTS_CACHE="$work/cache"
cache=$work/cache

# Runs debian_root in a shell of its own; prints the root's path.
root_of() { bash -c 'source "$1" && shift && debian_root root "$@" && echo "$root"' sh "$module" "$@" 2>>"$work/said"; }
makings() { [[ -f $work/debootstraps ]] && wc -l <"$work/debootstraps" || echo 0; }

first=$(root_of bookworm viewer "libgl1 xvfb") || fail "making a root failed"
[[ $first == "$cache"/bookworm-viewer-* && -d $first && $(cat "$first/installed") == *"libgl1 xvfb"* ]] ||
  fail "the root $first is not bookworm's viewer root with its packages"
again=$(root_of bookworm viewer "libgl1 xvfb")
[[ $again == "$first" && $(makings) -eq 1 ]] || fail "the same root was made again ($again, $(makings) makings)"
other=$(root_of trixie viewer "libgl1 xvfb")
[[ $other != "$first" && -d $first ]] || fail "another suite's root replaced bookworm's"

# Another list: a new root, the old one pruned, as is one without a lock file (made before roots
# had one); held by someone, a root stays.
mkdir "$cache/bookworm-viewer-000000000000"
bash -c 'source "$1" && debian_root root bookworm viewer "libgl1 xvfb libegl1" && echo "$root" && exec sleep 60' sh "$module" >"$work/held" 2>/dev/null &
holder=$!
for _ in $(seq 100); do [[ -s $work/held ]] && break; sleep 0.1; done
newer=$(root_of bookworm viewer "libgl1 xvfb mesa")
[[ -d $newer && ! -e $first && ! -e $cache/bookworm-viewer-000000000000 ]] || fail "the roots of older lists were not pruned"
[[ -d $(cat "$work/held") ]] || fail "a held root was pruned"
kill "$holder"
wait "$holder" 2>/dev/null || true
holder=
[[ -d $other ]] || fail "pruning bookworm's viewer roots removed trixie's"

# A failed making, then a good one.
status=0
STANDIN='fail' root_of bookworm build "libc6-dev" >/dev/null || status=$?
said=$(tail -n1 "$work/said")
[[ $status -ne 0 && $said == *"debootstrap of Debian bookworm failed, see "* ]] || fail "a failed debootstrap: status $status, said: $said"
log=${said##* see }
[[ -f $log && $(cat "$log") == *"no such suite"* ]] || fail "the failed making's log $log is gone or silent"
[[ -z $(find "$cache" -maxdepth 1 -name 'bookworm-build-*' -o -maxdepth 1 -type d -name '.bookworm-build-*') ]] ||
  fail "a failed making left a root behind: $(ls -a "$cache")"
made=$(root_of bookworm build "libc6-dev" --sysroot 2>/dev/null) || fail "making a root after a failed one failed"
[[ $(readlink "$made/lib") == usr/lib ]] || fail "the sysroot's link /lib is $(readlink "$made/lib"), not usr/lib"

# Stopped while debootstrap runs.
rm -f "$work/debootstraps"
STANDIN='wait' bash -c 'source "$1" && debian_root root bullseye viewer libgl1' sh "$module" >/dev/null 2>&1 &
maker=$!
for _ in $(seq 100); do [[ -s $work/debootstraps ]] && break; sleep 0.1; done
kill -TERM "$maker"
status=0
wait "$maker" || status=$?
[[ $status -eq 143 ]] || fail "a stopped making exited with $status, not 143"
debootstrap_pid=$(cat "$work/debootstraps")
for _ in $(seq 50); do kill -0 "$debootstrap_pid" 2>/dev/null || break; sleep 0.1; done
! kill -0 "$debootstrap_pid" 2>/dev/null || { fail "debootstrap still runs after its maker was stopped"; kill "$debootstrap_pid"; }
[[ -z $(find "$cache" -maxdepth 1 -name '*bullseye-viewer-*' ! -name '*.lock') ]] ||
  fail "a stopped making left something behind: $(ls -a "$cache")"

((failures == 0)) && echo "Debian roots: all cases pass"
exit $((failures > 0))
