#!/usr/bin/env bash
# How fast the show records, as ratios taken in one run: the capture command beside its parts on
# their own, the show's host drawing and reading back with no encoder and the encoder alone fed
# frames as fast as it takes them, run in turn round after round, so that each ratio compares runs
# that met the same load on a shared machine. At 1600x900 on all the processors it is given, on two
# (cores 0 and 1, llvmpipe told so), and at 3840x2160 on all. Builds in build-bench/ as bench/run.sh
# does; bench/README.md tells more.
#
#   bench/capture.sh [--rounds N] [all-cores] [two-cores] [4k]
#
# Each group names its rows; without one, all three run, each in 3 rounds.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD
usage="usage: bench/capture.sh [--rounds N] [all-cores] [two-cores] [4k]"
rounds=3
groups=()
while [[ $# -gt 0 ]]; do
  case $1 in
    --rounds)
      [[ ${2:-} =~ ^[1-9][0-9]*$ ]] || { echo "$usage" >&2; exit 2; }
      rounds=$2
      shift 2
      ;;
    all-cores | two-cores | 4k) groups+=("$1"); shift ;;
    *) echo "$usage" >&2; exit 2 ;;
  esac
done
[[ ${#groups[@]} -gt 0 ]] || groups=(all-cores two-cores 4k)

./tools/install-deps.sh test
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-bench -j"$(nproc)" --target capture_tool >/dev/null
build=$repo/build-bench
host=$build/tools/capture_host
parts=$("$build/tools/show_parts")
show_end=$(awk '$1 == "end" { print $2 }' <<<"$parts")
show_size=$(awk '$1 == "size" { print $2 "x" $3 }' <<<"$parts")
# The capture command's own encoder settings, as written in it, and its lookahead threads for a size
# and the processors that the command prefix given hands it, by its own lines.
read -r -a encoder < <(grep -o -- '-c:v libx264 [^\\]*' "$build/capture" | head -n 1 | tr -d '"')
lookahead_rule=$(sed -n '/^lookahead_threads=/,/^((lookahead_threads >= 1))/p' "$build/capture")
encoder_settings() {  # size, command prefix
  local size=$1 threads
  shift
  threads=$(width=${size%x*} height=${size#*x} "$@" bash -c "$lookahead_rule"$'\necho "$lookahead_threads"')
  printf '%s\n' "${encoder[@]//\$lookahead_threads/$threads}"
}

work=$(mktemp -d "${TMPDIR:-/tmp}/capture bench.XXXXXX")
child=
cleanup() {
  [[ -z $child ]] || kill -- "-$child" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf -- "$work"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# Runs a command in its own process group, in the background so that a signal ends it at once;
# sets `wall` and `cpu` (user and system seconds, its children included).
timed() {
  setsid /usr/bin/time -f '%e %U %S' -o "$work/time" "$@" &
  child=$!
  wait "$child"
  child=
  read -r wall user system <"$work/time"
  cpu=$(awk -v u="$user" -v s="$system" 'BEGIN { print u + s }')
}
report_figure() { awk -v key="$1" '$1 == key { print $2 }' "$work/report"; }
median() { tr ' ' '\n' | grep . | sort -g | awk '{ v[NR] = $1 } END { print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# The frames the encoder alone takes: `seconds` around each part's sample second, drawn at `size`
# and written to a file beforehand.
write_encoder_frames() {
  local size=$1 seconds=$2 sample
  : >"$work/frames-$size.yuv"
  while read -r _ _ _ _ sample; do
    env -C "$build/show" "$host" --fps 60 --size "$size" --from "$(awk -v s="$sample" -v n="$seconds" 'BEGIN { print s - n / 2 }')" \
      --to "$(awk -v s="$sample" -v n="$seconds" 'BEGIN { print s + n / 2 }')" --frames "$work/part.yuv" \
      --report "$work/report" --hold-start-up 2>/dev/null
    cat -- "$work/part.yuv" >>"$work/frames-$size.yuv"
  done < <(grep '^part ' <<<"$parts")
  rm -f -- "$work/part.yuv"
}

# One group of rows: its title, the frames' size, the show seconds [from, to) that the capture and
# the host record, the seconds of each part the encoder alone takes, and the command prefix that
# hands them their processors.
group() {
  local title=$1 size=$2 from=$3 to=$4 sample_seconds=$5
  shift 5
  local prefix=("$@") frames sampled round capture_args=() kib= settings=()
  local -a capture_speed=() host_speed=() encoder_speed=() capture_cpu=() host_cpu=() encoder_cpu=()
  local -a capture_ratio=() encoder_ratio=() drawing=() reading=()
  frames=$(awk -v a="$from" -v b="$to" 'BEGIN { print (b - a) * 60 }')
  sampled=$(($(grep -c '^part ' <<<"$parts") * sample_seconds))
  # The capture command records the show's own size unless it can be told another.
  if [[ $size != "$show_size" ]]; then
    if "$build/capture" --help | grep -q -- '--size'; then capture_args=(--size "$size"); else capture_args=(none); fi
  fi
  [[ -f $work/frames-$size.yuv ]] || write_encoder_frames "$size" "$sample_seconds"
  mapfile -t settings < <(encoder_settings "$size" "${prefix[@]}")

  echo
  echo "$title: $size, show seconds $from to $to at 60 frames a second, $rounds rounds in turn$(uptime | sed 's/.*load average:/, load average/')"
  for ((round = 0; round < rounds; round++)); do
    if [[ ${capture_args[0]:-} != none ]]; then
      CAPTURE_HOLD_START_UP=1 timed "${prefix[@]}" "$build/capture" --from "$from" --to "$to" "${capture_args[@]}" \
        "$work/show.mp4" >/dev/null 2>&1
      capture_speed+=("$(awk -v n="$frames" -v w="$wall" 'BEGIN { print n / 60 / w }')")
      capture_cpu+=("$(awk -v n="$frames" -v c="$cpu" 'BEGIN { print 1000 * c / n }')")
      kib=$(($(stat -c %s "$work/show.mp4") / 1024))
    fi
    timed "${prefix[@]}" env -C "$build/show" "$host" --fps 60 --size "$size" --from "$from" --to "$to" \
      --report "$work/report" --hold-start-up
    host_speed+=("$(awk -v n="$frames" -v w="$wall" 'BEGIN { print n / 60 / w }')")
    host_cpu+=("$(awk -v n="$frames" -v c="$cpu" 'BEGIN { print 1000 * c / n }')")
    drawing+=("$(awk -v s="$(report_figure render_seconds)" -v n="$frames" 'BEGIN { print 1000 * s / n }')")
    reading+=("$(awk -v s="$(report_figure read_back_seconds)" -v n="$frames" 'BEGIN { print 1000 * s / n }')")
    timed "${prefix[@]}" ffmpeg -nostdin -v error -f rawvideo -pixel_format yuv420p -video_size "$size" -framerate 60 \
      -i "$work/frames-$size.yuv" "${settings[@]}" -y "$work/encoded.mp4"
    encoder_speed+=("$(awk -v n="$sampled" -v w="$wall" 'BEGIN { print n / w }')")
    encoder_cpu+=("$(awk -v n="$sampled" -v c="$cpu" 'BEGIN { print 1000 * c / n / 60 }')")
    encoder_ratio+=("$(awk -v e="${encoder_speed[round]}" -v h="${host_speed[round]}" 'BEGIN { print e / h }')")
    [[ ${#capture_speed[@]} -eq 0 ]] ||
      capture_ratio+=("$(awk -v c="${capture_speed[round]}" -v h="${host_speed[round]}" 'BEGIN { print c / h }')")
  done

  printf '%-40s %8s %10s %14s   %s\n' "" "speed" "CPU ms/f" "of host alone" "each round"
  line() {  # what, speeds, CPU figures, ratios
    printf '%-40s %7.2fx %10.1f %14s   %s\n' "$1" "$(median <<<"$2")" "$(median <<<"$3")" \
      "$([[ -z $4 ]] && echo 1 || printf '%.2f' "$(median <<<"$4")")" \
      "$(tr ' ' '\n' <<<"${4:-$2}" | grep . | xargs printf '%.2f ' )"
  }
  if [[ ${#capture_speed[@]} -gt 0 ]]; then
    line "capture (video of $kib KiB)" "${capture_speed[*]}" "${capture_cpu[*]}" "${capture_ratio[*]}"
  else
    echo "capture: not measured, build/capture records $show_size only"
  fi
  line "show's host: draw, read back" "${host_speed[*]}" "${host_cpu[*]}" ""
  line "encoder alone ($sample_seconds s of each part)" "${encoder_speed[*]}" "${encoder_cpu[*]}" "${encoder_ratio[*]}"
  printf "The host's main thread alone, a frame: drawing %.1f ms, reading back %.1f ms.\n" \
    "$(median <<<"${drawing[*]}")" "$(median <<<"${reading[*]}")"
}

for name in "${groups[@]}"; do
  case $name in
    all-cores) group "All $(nproc) processors" "$show_size" 0 "$show_end" 2 ;;
    two-cores) group "Two cores (0 and 1)" "$show_size" 0 "$show_end" 2 taskset -c 0,1 env LP_NUM_THREADS=2 ;;
    4k) group "All $(nproc) processors, 4K" 3840x2160 25 55 1 ;;
  esac
done
