#!/usr/bin/env bash
# Tries every command in the code blocks of the README, the guides in docs/ and the benchmark's
# README, so that a renamed script or option fails here rather than on a newcomer: each program of
# ours exists and is executable, its --help and --list forms answer at once with status 0, every
# option a command gives is one its program's --help lists (where a guide shows that --help), and
# so is every option in the README's table of the show's options; every link leads to a file, and
# to a heading there when it names one.
#
# Nothing else is run: the other commands install, build, record, need root or take minutes, so
# they are only found. Commands are read from the clone's top folder, through their `cd`; a
# program named without a path is the system's (cmake, ctest, perf) and is not looked for, but
# the one it starts through env, taskset or nice is. A build folder other than build/ (build-fuzz,
# build-bench) is made by the commands themselves, so a `cd` into it is followed on paper.
# The commands run in a copy of the clone made of links, whose build/ is the build under test.
# Usage: readme_test.sh BUILD_DIR [DOC...]
set -euo pipefail
root=$(realpath "$(dirname "$0")/../..")
build=$(realpath "$1")
shift
docs=()
for doc in "$@"; do docs+=("$(realpath "$doc")"); done
((${#docs[@]})) || docs=("$root/README.md" "$root"/docs/*.md "$root/bench/README.md")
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

declare -A help_of   # program, as the clone names it: its --help text
checks=()            # the doc, the program, then the options a command gives it, tab-separated

# The command lines of a doc's code blocks: comments dropped, continued lines joined.
commands_of() {
  awk '/^```/ { inside = !inside; next }
    inside {
      sub(/(^|[ \t]+)#.*/, "")
      if ($0 ~ /\\$/) { sub(/\\$/, ""); held = held $0; next }
      $0 = held $0; held = ""
      if (NF) print
    }' "$1"
}

try_commands() {  # doc
  local doc=$1 name=${1#"$root"/} commands line folder made segment words program arguments status options
  commands=$(commands_of "$doc")
  [[ $name != README.md || -n $commands ]] || fail "no commands found in $name"
  while IFS= read -r line; do
    [[ -n $line ]] || continue
    folder=.
    IFS=$'\x1f' read -ra segments <<<"${line//&&/$'\x1f'}"
    for segment in "${segments[@]}"; do
      read -ra words <<<"${segment//[()]/ }"
      ((${#words[@]})) || continue
      if [[ ${words[0]} == cd ]]; then
        folder="$folder/${words[1]}"
        made=$(realpath -ms "$clone/$folder")
        made=${made#"$clone"/}
        if [[ ! -d $clone/$folder && ${made%%/*} != build?* ]]; then
          fail "$name: $line: no folder ${words[1]}"
        fi
        continue
      fi
      # What env, taskset or nice start is the program.
      while ((${#words[@]})); do
        case ${words[0]} in
          *=* | env) words=("${words[@]:1}") ;;
          taskset | nice) words=("${words[@]:3}") ;;
          *) break ;;
        esac
      done
      ((${#words[@]})) || continue
      [[ ${words[0]} == */* ]] || continue
      program=$(realpath -ms "$clone/$folder/${words[0]}")
      if [[ ! -f $program || ! -x $program ]]; then
        fail "$name: $line: ${words[0]} is not an executable file"
        continue
      fi
      arguments=("${words[@]:1}")
      if [[ " ${arguments[*]} " == *" --help "* || " ${arguments[*]} " == *" --list "* ]]; then
        status=0
        (cd "$clone/$folder" && timeout 60 "$program" "${arguments[@]}") >"$work/out" 2>&1 </dev/null || status=$?
        [[ $status == 0 && -s $work/out ]] || fail "$name: $line: status $status, output: $(head -c 300 "$work/out")"
        [[ " ${arguments[*]} " == *" --help "* ]] && help_of[$program]=$(cat "$work/out")
      fi
      # Options in a usage line's brackets count as given; an option's =VALUE does not count.
      options=$(printf '%s\n' "${arguments[@]}" | sed 's/^\[//; s/[]|=].*//' | grep -E '^-' | tr '\n' '\t' || true)
      checks+=("$name"$'\t'"$program"$'\t'"$options")
    done
  done <<<"$commands"
}

# A heading as a link names it: lower case, spaces as hyphens, punctuation dropped.
anchors_of() {
  awk '/^```/ { inside = !inside; next } !inside && /^#+ / { sub(/^#+ +/, ""); print }' "$1" |
    tr '[:upper:]' '[:lower:]' | sed 's/[^[:alnum:] _-]//g; s/ /-/g'
}

check_links() {  # doc
  local doc=$1 name=${1#"$root"/} target file anchor
  while IFS= read -r target; do
    file=${target%%#*}
    anchor=${target#"$file"}
    file=${file:-${doc##*/}}
    if [[ ! -e $(dirname "$doc")/$file ]]; then
      fail "$name links to $target, which is not there"
    elif [[ -n $anchor ]] && ! anchors_of "$(dirname "$doc")/$file" | grep -qxF -- "${anchor#\#}"; then
      fail "$name links to $target, a heading $file does not have"
    fi
  done < <(grep -oE '\]\([^)]+\)' "$doc" | sed -E 's/^\]\((.*)\)$/\1/' | grep -v '://' || true)
}

for doc in "${docs[@]}"; do
  try_commands "$doc"
  check_links "$doc"
done

lists() {  # help text, option
  grep -qE -- "(^|[^-[:alnum:]])$2([^-[:alnum:]]|\$)" <<<"$1"
}
# Against the --help any of the docs shows, once all have been read.
for check in "${checks[@]}"; do
  IFS=$'\t' read -ra options <<<"$check"
  name=${options[0]}
  program=${options[1]}
  [[ -n ${help_of[$program]:-} ]] || continue
  for option in "${options[@]:2}"; do
    [[ $option != --help && $option != --list ]] || continue  # answered with status 0 above
    lists "${help_of[$program]}" "$option" || fail "$name gives ${program#"$clone"/} $option, which its --help does not list"
  done
done

# The README's table of the show's options: its first column against the show's own --help.
readme="$root/README.md"
if [[ " ${docs[*]} " == *" $readme "* ]]; then
  show="$clone/build/show/demo"
  if [[ -z ${help_of[$show]:-} ]]; then
    fail "the README does not show the show's --help (cd build/show && ./demo --help)"
  else
    table=$(awk -F'|' '/^\| *`-/ { print $2 }' "$readme" | grep -oE -- '`-[^` ]*' | tr -d '`' || true)
    [[ -n $table ]] || fail "no table of the show's options in the README"
    for option in $table; do
      lists "${help_of[$show]}" "$option" || fail "the README's table names $option, which the show's --help does not list"
    done
  fi
fi

if ((failures)); then
  echo "$failures failures"
  exit 1
fi
echo "every command of the README and the guides is there and answers as they say"
