#!/usr/bin/env bash
# The release scripts say at once what they need and where they failed, and signal only what is
# theirs (tools/release/common.sh):
#   - without root (a stand-in `id` says user 1000) each script that needs root stops before any
#     work with one line naming the fix; without a writable libraries' cache, make-windows.sh does;
#   - a command that fails unexpectedly is reported with the step, its line and the command;
#   - the exit trap after a normal run signals no process group; one still running is stopped as
#     a whole.
set -euo pipefail
repo=$(realpath "$(dirname "$0")/../..")
work=$(mktemp -d)
trap 'rm -rf -- "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Stand-ins that record being run: any of them means work began.
mkdir "$work/bin"
printf '#!/bin/sh\necho 1000\n' >"$work/bin/id"
for tool in apt-get dpkg-query debootstrap cmake unshare sudo; do
  printf '#!/bin/sh\necho "%s $*" >>"%s/ran"\nexit 1\n' "$tool" "$work" >"$work/bin/$tool"
done
chmod +x "$work"/bin/*
touch "$work/not a folder"

# script and arguments, what its one line must say (| separates the arguments)
while IFS=, read -r command expected; do
  IFS='|' read -ra command <<<"$command"
  rm -f "$work/ran"
  status=0
  said=$(PATH="$work/bin:$PATH" DEMO_DEPS_CACHE="$work/not a folder/cache" "$repo/${command[0]}" "${command[@]:1}" 2>&1 </dev/null) || status=$?
  [[ $status -eq 1 ]] || fail "${command[*]}: status $status, not 1"
  [[ $(wc -l <<<"$said") -eq 1 && $said == *"$expected"* ]] || fail "${command[*]} said: $said"
  [[ ! -e $work/ran ]] || fail "${command[*]} began working: $(cat "$work/ran")"
done <<CASES
tools/release/make-release.sh,make-release: needs root to make the Debian 11 root the release is built against (debootstrap, chroot): run it as root, e.g. sudo
tools/release/prepare.sh,prepare: needs root to make the Debian roots (debootstrap, chroot): run it as root
tools/release/check-release.sh,check-release: needs root to make and enter the Debian roots (debootstrap, chroot): run it as root
tools/release/deps.sh|linux-x86_64,deps: needs root to make the Debian 11 root
tools/release/deps.sh|windows-x86_64,deps: cannot write $work/not a folder/cache: run it as root, or set DEMO_DEPS_CACHE to a folder you can write
tools/release/make-windows.sh,make-windows: cannot write $work/not a folder/cache: run it as root, or set DEMO_DEPS_CACHE
tools/test-in-root.sh|trixie,test-in-root: needs root for debootstrap and chroot: run it as root
CASES

# A script of the release's kind whose step fails.
cat >"$work/stand-in.sh" <<EOF
set -euo pipefail
source "$repo/tools/release/common.sh"
step "unpacking the stand-in"
false
echo "went on"
EOF
status=0
said=$(bash "$work/stand-in.sh" 2>&1) || status=$?
[[ $status -eq 1 && $said == "stand-in: unpacking the stand-in: failed at line 4: false" ]] ||
  fail "a failing step: status $status, said: $said"

# Process groups: the exit trap signals only those started and not yet waited for. Each kill is
# recorded; a group's sleeping child shows whether the group as a whole was stopped.
cat >"$work/groups.sh" <<EOF
set -euo pipefail
source "$repo/tools/release/common.sh"
kill() { echo "kill \$*" >>"$work/kills"; builtin kill "\$@"; }
trap stop_groups EXIT
start_group quick bash -c 'exit 3'
start_group other bash -c 'sleep \$1 & echo \$! >"$work/other-child"; wait' sh "\$([[ \$1 == normal ]] && echo 0.5 || echo 60)"
status=0
wait_group quick || status=\$?
[[ \$status -eq 3 ]] || echo "the quick group's status came back as \$status" >&2
if [[ \$1 == normal ]]; then
  wait_group other
else
  until [[ -s $work/other-child ]]; do sleep 0.1; done
fi
EOF
for run in normal leave-other; do
  rm -f "$work/kills" "$work/other-child"
  said=$(bash "$work/groups.sh" "$run" 2>&1) || fail "$run run failed: $said"
  [[ -z $said ]] || fail "$run run said: $said"
  child=$(cat "$work/other-child")
  for _ in $(seq 50); do kill -0 "$child" 2>/dev/null || break; sleep 0.1; done
  ! kill -0 "$child" 2>/dev/null || { fail "$run run: the other group's child is still running"; kill "$child"; }
  kills=$(cat "$work/kills" 2>/dev/null || true)
  case $run in
    normal) [[ -z $kills ]] || fail "after a normal run the exit trap signalled: $kills" ;;
    leave-other) [[ $kills == "kill -TERM -- -"[0-9]* && $(wc -l <<<"$kills") -eq 1 ]] ||
      fail "the exit trap did not stop the one group left running, only it: $kills" ;;
  esac
done

((failures == 0)) && echo "release scripts: all cases pass"
exit $((failures > 0))
