#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the real program on a virtual X display with a file to convert,
# waits for the converted file and saves a screenshot of the window.
#   gui_smoke_test.sh BINARY SCREENSHOT.png [LOCALE]
set -euo pipefail

if [ "${1:-}" != "--on-display" ]; then
  exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" --on-display "$@"
fi
shift
binary=$1
screenshot=$2
language=${3:-C.UTF-8}

work=$(mktemp -d)
pid=
cleanup() {
  # SIGTERM makes the program save its choices into $work first.
  if [ -n "$pid" ]; then
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "gui_smoke_test: $*" >&2
  exit 1
}

# A first launch: no settings, no running instance, no options.
mkdir -p "$work/config" "$work/runtime" "$work/films"
chmod 700 "$work/runtime"
printf '<SAMI>\n<BODY>\n<SYNC Start=1000><P>Hello<br>world\n<SYNC Start=2500><P>&nbsp;\n</BODY>\n</SAMI>\n' \
  >"$work/films/film.smi"

XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime LANG=$language LC_ALL=$language LANGUAGE= \
  QT_QPA_PLATFORM=xcb "$binary" "$work/films/film.smi" 2>"$work/stderr" &
pid=$!

for _ in $(seq 300); do
  [ -s "$work/films/film.srt" ] && break
  kill -0 "$pid" 2>/dev/null || fail "the program ended early: $(cat "$work/stderr")"
  sleep 0.1
done
[ -s "$work/films/film.srt" ] || fail "no converted file"
expected=$'1\n00:00:01,000 --> 00:00:02,500\nHello\nworld'
[ "$(cat "$work/films/film.srt")" = "$expected" ] || fail "unexpected output: $(cat "$work/films/film.srt")"

# The main window is the program's only large top-level window.
window=
for _ in $(seq 100); do
  window=$(LC_ALL=C.UTF-8 xwininfo -root -tree 2>/dev/null |
    awk '/\("subconv-gui" "subconv"\)/ && / [0-9][0-9][0-9]+x[0-9][0-9][0-9]+\+/ { print $1; exit }')
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || fail "no window on the display"

# Let the window paint the finished batch before taking the picture.
sleep 1
mkdir -p "$(dirname "$screenshot")"
import -window "$window" "$screenshot"
size=$(identify -format '%wx%h' "$screenshot")
echo "screenshot $screenshot ($size, $language)"
[ "${size%x*}" -ge 300 ] || fail "the window is too small: $size"
