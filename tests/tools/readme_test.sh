#!/usr/bin/env bash
# Tries every command in the README's code blocks, so that a renamed script or option fails here
# rather than on a newcomer: each program exists and is executable, its --help and --list forms
# answer at once with status 0, every option a command gives is one its program's --help lists, and
# so is every option in the README's table of the show's options; every guide it links to exists.
# The commands run in a copy of the clone made of links, whose build/ is the build under test.
# Usage: readme_test.sh BUILD_DIR [README]
set -euo pipefail
root=$(realpath "$(dirname "$0")/../..")
build=$(realpath "$1")
readme=${2:-$root/README.md}
work=$(mktemp -d)
trap 'rm -rf -- "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

clone="$work/a clone"
mkdir "$clone"
for entry in "$root"/* "$root"/.[!.]*; do
  [[ -e $entry && ${entry##*/} != build ]] && ln -s "$entry" "$clone/${entry##*/}"
done
ln -s "$build" "$clone/build"

# The command lines of the README's shell blocks, comments dropped.
commands=$(awk '/^```/ { inside = !inside; next } inside { sub(/(^|[ \t]+)#.*/, ""); if (NF) print }' "$readme")
[[ -n $commands ]] || fail "no commands found in $readme"

declare -A help_of   # program, as the clone names it: its --help text
checks=()            # program, then the options a command gives it, tab-separated
while IFS= read -r line; do
  folder=.
  IFS=$'\x1f' read -ra segments <<<"${line//&&/$'\x1f'}"
  for segment in "${segments[@]}"; do
    read -ra words <<<"$segment"
    if [[ ${words[0]} == cd ]]; then
      folder="$folder/${words[1]}"
      [[ -d $clone/$folder ]] || fail "$line: no folder ${words[1]}"
      continue
    fi
    while [[ ${words[0]} == *=* ]]; do words=("${words[@]:1}"); done
    program=$(realpath -ms "$clone/$folder/${words[0]}")
    if [[ ! -f $program || ! -x $program ]]; then
      fail "$line: ${words[0]} is not an executable file"
      continue
    fi
    arguments=("${words[@]:1}")
    if [[ " ${arguments[*]} " == *" --help "* || " ${arguments[*]} " == *" --list "* ]]; then
      status=0
      (cd "$clone/$folder" && timeout 60 "$program" "${arguments[@]}") >"$work/out" 2>&1 </dev/null || status=$?
      [[ $status == 0 && -s $work/out ]] || fail "$line: status $status, output: $(head -c 300 "$work/out")"
      [[ " ${arguments[*]} " == *" --help "* ]] && help_of[$program]=$(cat "$work/out")
    fi
    options=$(printf '%s\n' "${arguments[@]}" | grep -E '^-' | tr '\n' '\t' || true)
    checks+=("$program"$'\t'"$options")
  done
done <<<"$commands"

lists() {  # help text, option
  grep -qE -- "(^|[^-[:alnum:]])$2([^-[:alnum:]]|\$)" <<<"$1"
}
for check in "${checks[@]}"; do
  IFS=$'\t' read -ra options <<<"$check"
  program=${options[0]}
  [[ -n ${help_of[$program]:-} ]] || continue
  for option in "${options[@]:1}"; do
    lists "${help_of[$program]}" "$option" || fail "${program#"$clone"/}: the README gives it $option, which its --help does not list"
  done
done

# The table of the show's options: its first column against the show's own --help.
show="$clone/build/show/demo"
if [[ -z ${help_of[$show]:-} ]]; then
  fail "the README does not show the show's --help (cd build/show && ./demo --help)"
else
  table=$(awk -F'|' '/^\| *`-/ { print $2 }' "$readme" | grep -oE -- '`-[^` ]*' | tr -d '`' || true)
  [[ -n $table ]] || fail "no table of the show's options in $readme"
  for option in $table; do
    lists "${help_of[$show]}" "$option" || fail "the README's table names $option, which the show's --help does not list"
  done
fi

# The README's links to the guides.
while IFS= read -r target; do
  [[ -e $root/${target%%#*} ]] || fail "the README links to $target, which is not there"
done < <(grep -oE '\]\([^)]+\)' "$readme" | sed -E 's/^\]\((.*)\)$/\1/' | grep -v '://' || true)

if ((failures)); then
  echo "$failures failures"
  exit 1
fi
echo "every README command is there and answers as the README says"
