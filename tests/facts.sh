#!/usr/bin/env bash
# The show's facts are written in one place each: the names of its files in render/show_facts.h,
# its parts and the seconds at which the frame checks sample them in scenes/phases.h. Everything
# else (code, scripts, the build, the page, the tests) reads them from there or from
# tools/show_parts. Prints every other place that writes one out again; guides (*.md), the
# release's info texts for viewers and the benchmark's recorded figures (bench/baseline.json, keyed
# by part as the benchmark writes them, and checked against what it writes by its own test) may.
# What it looks for:
#   - any file name of the table, and the common stem of a shader pair where it holds a digit (a
#     name built from the stem), anywhere;
#   - a part's name where it cannot be an ordinary word (one with a hyphen or a digit) anywhere;
#     the others, ordinary words, where two are quoted on one line (a list of parts, a table's
#     row) or one is an item of a shell script's list;
#   - a part's sample second right after the part's name, and three sample seconds in a row (a
#     list of them).
# A list of parts under other names or with other seconds is no copy it can recognise.
set -euo pipefail
cd "$(dirname "$0")/.."

facts=render/show_facts.h
phases=scenes/phases.h
names=$(grep -oE '"[^"]+"' "$facts" | tr -d '"')
[[ -n $names ]] || { echo "no file names found in $facts"; exit 1; }
stems=$(sed -nE 's/^([^.]*[0-9][^ ]*)\.(vs|fs)$/\1/p' <<<"$names" | sort -u)
# The rows of showParts: {"NAME", FIRST, END, SAMPLE, PICTURE}.
parts=$(sed -nE 's/^ *\{"([^"]+)", [^,]+, [^,]+, ([0-9]+),.*$/\1 \2/p' "$phases")
[[ -n $parts ]] || { echo "no parts found in $phases"; exit 1; }

search() {  # the fact's home, grep's options and pattern: over the tree but for the home, the
            # guides and the viewers' texts
  local home=$1
  shift
  grep -rnI --exclude-dir='build*' --exclude-dir=.git --exclude='*.md' --exclude='info*.txt.in' \
    --exclude=baseline.json "$@" . | grep -vF "./$home:" || true
}

quote="[\"']"
plain_words=$(awk '$1 !~ /[-0-9]/ { print $1 }' <<<"$parts" | paste -sd'|')
odd_words=$(awk '$1 ~ /[-0-9]/ { print $1 }' <<<"$parts")
mapfile -t samples < <(awk '{ print $2 }' <<<"$parts")
in_a_row=()
for ((i = 0; i + 2 < ${#samples[@]}; ++i)); do
  in_a_row+=("(^|[^0-9.])${samples[i]}(\.0)?[ ,]+${samples[i + 1]}(\.0)?[ ,]+${samples[i + 2]}([^0-9]|$)")
done
next_to_name=()
while read -r name sample; do
  next_to_name+=("(^|[^a-z0-9_-])$name$quote?[,:=]? *$sample(\.0)?([^0-9.]|$)")
done <<<"$parts"

report() {  # what, found
  [[ -z $2 ]] && return
  echo "$1:"
  echo "$2"
  failed=1
}
failed=0
report "the show's file names written out again (they live in $facts)" "$(
  search "$facts" -wF "$names"
  [[ -z $stems ]] || search "$facts" -wF "$stems")"
report "part names written out again (they live in $phases)" "$(
  [[ -z $odd_words ]] || search "$phases" -wF "$odd_words"
  search "$phases" -E "$quote($plain_words)$quote.*$quote($plain_words)$quote"
  search "$phases" -E --include='*.sh' --include='*.sh.in' "^[^#]*(=\(|\bin )([^)#]* )?($plain_words)( |\)|$)")"
report "sample seconds written out again (they live in $phases)" "$(
  search "$phases" -E "$(printf '%s|' "${next_to_name[@]}" "${in_a_row[@]}" | sed 's/|$//')")"
if ((failed)); then exit 1; fi
echo "facts: the show's file names live in $facts, its parts and their seconds in $phases only"
