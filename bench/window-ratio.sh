#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The window against the command line: the wall time of `subconv-gui` given
# the files as launch arguments (as the desktop's "Open with" passes them)
# until its last output is written, less the time it takes to show an empty
# window, against the wall time of `subconv` on the same files, for
#   500 films        generated two-hour Korean SAMI films, to SubRip
#   10,000 tiny      tiny SubRip files in one folder, to SAMI
# Each figure is the median of RUNS runs, the two programs interleaved; every
# run writes new files. The window runs on a virtual X display (Xvfb).
# Target: a ratio of at most 1.5. Exits 1 when a case misses it.
#
#   bench/window-ratio.sh [RUNS]         default 5; BUILD=dir picks the build
if [ "${1:-}" != "--on-display" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" --on-display "$@"
fi
shift
source "$(dirname "$0")/measure.sh"
runs=${1:-5}
gui=$build/app/subconv-gui
[ -x "$gui" ] || "$root/scripts/build" "${BUILD:-build}" >/dev/null
work=$(mktemp -d "${TMPDIR:-/tmp}/subconv-window-ratio.XXXXXX")
pid=
cleanup() {
  if [ -n "$pid" ]; then
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/films" "$work/tiny" "$work/runtime"
chmod 700 "$work/runtime"
"$genfilm" --count 500 "$work/films" >/dev/null
for ((i = 0; i < 10000; i++)); do
  printf '1\n00:00:01,000 --> 00:00:02,500\nfile %d\n\n2\n00:00:03,000 --> 00:00:04,000\n두 번째\n' "$i" \
    >"$work/tiny/small-$i.srt"
done

now() { echo "$EPOCHREALTIME"; }
elapsed() { awk -v s="$1" -v e="$2" 'BEGIN { printf "%.4f\n", e - s }'; }

# Starts the window with a private configuration holding `output type`;
# `$pid` is its process.
launch() {
  local type=$1
  shift
  rm -rf "$work/config"
  mkdir -p "$work/config/subconv"
  printf '[General]\nOutputType=%s\n' "$type" >"$work/config/subconv/subconv.conf"
  XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime LANG=C.UTF-8 LC_ALL=C.UTF-8 LANGUAGE= \
    QT_QPA_PLATFORM=xcb "$gui" "$@" 2>>"$work/stderr" &
  pid=$!
}
quit() {
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  pid=
}

# Seconds from launch until an empty window is on the display.
empty_window() {
  local start end
  start=$(now)
  launch "SubRip (srt)"
  until xwininfo -root -tree 2>/dev/null | grep -q '("subconv-gui" "subconv")'; do
    kill -0 "$pid" 2>/dev/null || {
      echo "the window ended early: $(cat "$work/stderr")" >&2
      exit 1
    }
  done
  end=$(now)
  quit
  elapsed "$start" "$end"
}

# Seconds from launch until the last of COUNT outputs in FOLDER is written:
# the newest output's modification time, read once all are there.
window_batch() {
  local folder=$1 extension=$2 count=$3 type=$4 start newest
  shift 4
  find "$folder" -name "*.$extension" -delete
  start=$(now)
  launch "$type" "$@"
  until [ "$(find "$folder" -name "*.$extension" | wc -l)" -ge "$count" ]; do
    kill -0 "$pid" 2>/dev/null || {
      echo "the window ended early: $(cat "$work/stderr")" >&2
      exit 1
    }
    sleep 0.01
  done
  # The last write is renamed into place: its time is the batch's end.
  sleep 0.2
  newest=$(find "$folder" -name "*.$extension" -printf '%T@\n' | sort -g | tail -n 1)
  quit
  elapsed "$start" "$newest"
}

cli_batch() {
  local folder=$1 extension=$2
  shift 2
  find "$folder" -name "*.$extension" -delete
  local start
  start=$(now)
  "$subconv" "$@" >/dev/null
  elapsed "$start" "$(now)"
}

missed=0
printf '%-14s %10s %10s %10s %6s\n' case "start-up" window "command" ratio
for case in "500 films|films|smi|srt|500|SubRip (srt)|--to srt" "10,000 tiny|tiny|srt|smi|10000|SAMI (smi)|--to smi"; do
  IFS='|' read -r name folder input output count type option <<<"$case"
  read -r -a options <<<"$option"
  files=("$work/$folder"/*."$input")
  startups=() windows=() clis=()
  for ((run = 0; run < runs; run++)); do
    startups+=("$(empty_window)")
    windows+=("$(window_batch "$work/$folder" "$output" "$count" "$type" "${files[@]}")")
    clis+=("$(cli_batch "$work/$folder" "$output" "${options[@]}" "${files[@]}")")
  done
  startup=$(median "${startups[@]}")
  window=$(median "${windows[@]}")
  cli=$(median "${clis[@]}")
  net=$(awk -v w="$window" -v s="$startup" 'BEGIN { printf "%.4f", (w > s) ? w - s : 0 }')
  r=$(ratio "$net" "$cli")
  printf '%-14s %9.3fs %9.3fs %9.3fs %6s\n' "$name" "$startup" "$net" "$cli" "$r"
  if awk -v r="$r" 'BEGIN { exit !(r > 1.5) }'; then missed=1; fi
done
echo
echo "window: launch to last output, less the start-up of an empty window; target: ratio at most 1.5"
exit "$missed"
