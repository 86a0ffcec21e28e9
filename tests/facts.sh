#!/usr/bin/env bash
# The show's files are named in one place, render/show_facts.h: everything else (code, scripts,
# the build, the page, the tests) reads the names from there or from tools/show_parts. Prints every
# other place that spells one out. Guides (*.md) and the release's info texts for viewers may.
set -euo pipefail
cd "$(dirname "$0")/.."

home=render/show_facts.h
names=$(sed -nE 's/^inline constexpr char [A-Za-z]+\[\] = "([^"]+)";$/\1/p' "$home")
[[ -n $names ]] || { echo "no file names found in $home"; exit 1; }
found=$(grep -rnF --exclude-dir='build*' --exclude-dir=.git --exclude='*.md' --exclude='info*.txt.in' \
          "$names" . | grep -v "^\./$home:" || true)
if [[ -n $found ]]; then
  echo "the show's file names are spelled out outside $home:"
  echo "$found"
  exit 1
fi
echo "facts: the show's file names live in $home only"
