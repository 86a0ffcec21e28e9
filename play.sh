#!/usr/bin/env bash
# Installs what is missing, builds the show and plays it at 60 frames a second, the pace its
# motion is laid out for, full screen at the desktop's own resolution. Options go to the show (see
# ./play.sh --help) after those defaults and win over them: ./play.sh --fps 0 plays unpaced,
# ./play.sh --window in a window. With no display it records the show to a video instead, which
# takes only --fps; the other options are refused there rather than dropped.
set -euo pipefail
cd "$(dirname "$0")"

usage() {
  echo "usage: ./play.sh [options of the show]"
  echo "Installs what is missing, builds the show and plays it with --fps 60 --desktop before the options"
  echo "given, which win over them."
  echo "With no display it records the show to build/demo.mp4 instead, where only --fps applies."
  echo
  cat app/usage.txt
}

# The options are read here as the show reads them (app/options.cpp), before anything is installed
# or built, so that a wrong command line is answered at once, in the show's words: whether help was
# asked for, the last --fps with its value (leading zeros dropped), and the first fault. With no
# display the show is recorded, which takes only --fps, at 1 to 240 frames a second as the capture
# does. tests/tools/play_script_test.sh holds these answers against the built show's and capture's.
show_fps_limit=1000
recording_fps_limit=240
# A value as the show quotes it: on one line, control characters as \xHH.
quoted() {
  local text=$1 out="" c i
  for ((i = 0; i < ${#text}; i++)); do
    c=${text:i:1}
    if [[ $c == [[:cntrl:]] ]]; then
      printf -v c '\\x%02x' "'$c"
    fi
    out+=$c
  done
  printf "'%s'" "$out"
}
help=
fps=()
fault=
recording_fault=
arguments=("$@")
for ((i = 0; i < ${#arguments[@]}; i++)); do
  argument=${arguments[i]}
  case $argument in
    -h | --help) help=1 ;;
    --window | --desktop | --mute)
      recording_fault=${recording_fault:-"no display, so the show would be recorded to a video, which takes only --fps, not '$argument'"}
      ;;
    --fps | --fps=*)
      if [[ $argument == --fps=* ]]; then
        value=${argument#--fps=}
      elif ((i + 1 < ${#arguments[@]})); then
        value=${arguments[++i]}
      else
        fault=${fault:-"--fps needs a number of frames per second"}
        continue
      fi
      number=$value
      while [[ $number =~ ^0[0-9] ]]; do number=${number#0}; done
      if [[ ! $number =~ ^[0-9]{1,4}$ ]] || ((10#$number > show_fps_limit)); then
        fault=${fault:-"--fps takes a whole number from 0 to $show_fps_limit, not $(quoted "$value")"}
      fi
      fps=(--fps "$number")
      ;;
    --)
      ((i + 1 < ${#arguments[@]})) && fault=${fault:-"unexpected argument $(quoted "${arguments[i + 1]}")"}
      break
      ;;
    *) fault=${fault:-"unknown option $(quoted "$argument")"} ;;
  esac
done
if [[ -n $fault ]]; then
  echo "play.sh: $fault" >&2
  exit 2
fi
if [[ -n $help ]]; then
  usage
  exit 0
fi
if [[ -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} ]]; then
  if [[ -n $recording_fault ]]; then
    echo "play.sh: $recording_fault" >&2
    exit 2
  fi
  if ((${#fps[@]})) && ((fps[1] < 1 || fps[1] > recording_fps_limit)); then
    echo "play.sh: no display, so the show would be recorded to a video, which takes --fps from 1 to $recording_fps_limit, not '${fps[1]}'" >&2
    exit 2
  fi
fi

./tools/install-deps.sh play
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DDEMO_TESTS=OFF >/dev/null
cmake --build build -j"$(nproc)" --target show
cd build/show
if [[ -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} ]]; then
  echo "No display found: recording the show to a video instead (build/demo.mp4, with its contact sheet"
  echo "build/demo-sheet.png), frame by frame at 1600x900 without a screen. This takes about a minute."
  cmake --build .. -j"$(nproc)" --target capture_tool >/dev/null
  exec ../capture "${fps[@]}" ../demo.mp4
fi
exec ./demo --fps 60 --desktop "$@"
