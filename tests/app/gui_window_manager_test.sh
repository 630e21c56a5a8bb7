#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program under a window manager on a virtual display: a batch with
# one failure and a bilingual file split by language, a second launch that raises the minimised window and converts
# there a file whose name is not UTF-8, and Alt+F4 that quits the program and saves its choices. Saves a
# screenshot of the window after the batch.
#   gui_window_manager_test.sh BINARY SCREENSHOT.png [LOCALE]
set -euo pipefail

if [ "${1:-}" != "--on-display" ]; then
  exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" --on-display "$@"
fi
shift
binary=$1
screenshot=$2
language=${3:-C.UTF-8}

# Under LeakSanitizer the program ends normally here, so leaks of system
# libraries would count against it.
export LSAN_OPTIONS="suppressions=$(cd "$(dirname "$0")" && pwd)/lsan-system-libraries.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

work=$(mktemp -d)
pid=
wm=
cleanup() {
  if [ -n "$pid" ]; then kill -KILL "$pid" 2>/dev/null || true; fi
  if [ -n "$wm" ]; then kill "$wm" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "gui_window_manager_test: $*" >&2
  exit 1
}
# Polls a command for up to ten seconds.
within() {
  for _ in $(seq 100); do
    if "$@"; then return 0; fi
    sleep 0.1
  done
  return 1
}

openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm=$!
within xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' ||
  within sh -c "xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'" || fail "no window manager"

mkdir -p "$work/config" "$work/runtime" "$work/films"
chmod 700 "$work/runtime"
printf '<SAMI>\n<BODY>\n<SYNC Start=1000><P>Hello\n<SYNC Start=2500><P>&nbsp;\n</BODY>\n</SAMI>\n' >"$work/films/film.smi"
# "한글" in code page 949: a name that is not UTF-8, as unzip leaves Windows archives.
later=$work/films/$'\xc7\xd1\xb1\xdb'
cp "$work/films/film.smi" "$later.smi"
: >"$work/films/empty.smi"
printf '%s\n' '<SAMI><HEAD><STYLE TYPE="text/css"><!--' '.KRCC { Name: Korean; lang: ko-KR; }' \
  '.ENCC { Name: English; lang: en-US; }' '--></STYLE></HEAD><BODY>' \
  '<SYNC Start=1000><P Class=KRCC><i>안녕하세요</i><P Class=ENCC><i>Hello</i>' \
  '<SYNC Start=2500><P Class=KRCC>&nbsp;<P Class=ENCC>&nbsp;' '</BODY></SAMI>' >"$work/films/bilingual.smi"
# Choices of an earlier run: each language to its own file, styling kept.
mkdir -p "$work/config/subconv"
printf '[General]\nLanguages=Each\nKeepStyling=true\n' >"$work/config/subconv/subconv.conf"
# exec: in the background, $! is then the program itself.
launch() {
  exec env XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" LANG="$language" LC_ALL="$language" \
    LANGUAGE= QT_QPA_PLATFORM=xcb "$binary" "$@"
}

launch "$work/films/film.smi" "$work/films/bilingual.smi" "$work/films/empty.smi" 2>"$work/stderr" &
pid=$!
within test -s "$work/films/film.srt" || fail "no converted file: $(cat "$work/stderr")"
[ ! -e "$work/films/empty.srt" ] || fail "a failed file left an output"
within test -s "$work/films/bilingual.en.srt" || fail "the bilingual file was not split: $(cat "$work/stderr")"
grep -q '^<i>안녕하세요</i>$' "$work/films/bilingual.ko.srt" || fail "the Korean file lost its italics or got English"
[ ! -e "$work/films/bilingual.srt" ] || fail "a split file was also written whole"

window=
find_window() {
  window=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -1)
  [ -n "$window" ]
}
within find_window || fail "no window on the display"
within sh -c "[ \"\$(xdotool getactivewindow 2>/dev/null)\" = $window ]" || fail "the window is not active"

sleep 1
mkdir -p "$(dirname "$screenshot")"
import -window "$window" "$screenshot"
echo "screenshot $screenshot ($(identify -format '%wx%h' "$screenshot"), $language)"

# Edit > Preferences (Ctrl+,) opens over the middle of the window, and Escape
# closes it.
xdotool key --clearmodifiers ctrl+comma
dialog=
find_dialog() {
  dialog=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | grep -vx "$window" | head -1)
  [ -n "$dialog" ]
}
within find_dialog || fail "Ctrl+, opened no Preferences dialog"
sleep 0.5
centre() {
  eval "$(xdotool getwindowgeometry --shell "$1")"
  echo "$((X + WIDTH / 2)) $((Y + HEIGHT / 2)) $X $Y $WIDTH $HEIGHT"
}
read -r dx dy _ _ _ _ <<<"$(centre "$dialog")"
read -r _ _ wx wy ww wh <<<"$(centre "$window")"
[ "$dx" -gt "$wx" ] && [ "$dx" -lt $((wx + ww)) ] && [ "$dy" -gt "$wy" ] && [ "$dy" -lt $((wy + wh)) ] ||
  fail "the Preferences dialog is not over the window ($dx,$dy outside ${ww}x$wh+$wx+$wy)"
preferences=${screenshot/-batch/-preferences}
import -window "$dialog" "$preferences"
echo "screenshot $preferences ($(identify -format '%wx%h' "$preferences"), $language)"
xdotool key --clearmodifiers Escape
within sh -c "! xdotool search --onlyvisible --pid $pid 2>/dev/null | grep -vqx $window" ||
  fail "Escape did not close the Preferences dialog"

# Handed to the minimised window, a file brings it back to the front, with
# the launch's startup id on it as the window manager matches launches; its
# name reaches the running window byte for byte.
xdotool windowminimize --sync "$window"
startup_id="subconv-gui-second-launch-$$"
(DESKTOP_STARTUP_ID=$startup_id launch "$later.smi") 2>>"$work/stderr" ||
  fail "the second launch failed: $(cat "$work/stderr")"
within test -s "$later.srt" || fail "the running window did not convert the handed-over file"
within sh -c "[ \"\$(xdotool getactivewindow 2>/dev/null)\" = $window ]" || fail "the window was not raised and activated"
within sh -c "xprop -id $window _NET_STARTUP_ID | grep -qF '\"$startup_id\"'" ||
  fail "the window does not carry the second launch's startup id: $(xprop -id "$window" _NET_STARTUP_ID)"
kill -0 "$pid" 2>/dev/null || fail "the first program ended"

# Alt+F4 closes the window through the window manager: the program quits
# and saves the choices.
! grep -q '^OutputType=' "$work/config/subconv/subconv.conf" || fail "choices saved before quitting"
xdotool key --clearmodifiers alt+F4
status=0
for _ in $(seq 100); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "the program runs on with its window closed"
wait "$pid" || status=$?
pid=
[ "$status" -eq 0 ] || fail "ended with status $status: $(tail -c 3000 "$work/stderr")"
settings=$(find "$work/config" -name '*.conf' -print -quit)
[ -n "$settings" ] && grep -q '^OutputType=' "$settings" || fail "the choices were not saved"
grep -q '^Languages=Each$' "$settings" && grep -q '^KeepStyling=true$' "$settings" ||
  fail "the language and styling choices were not kept"
echo "gui_window_manager_test: ok ($language)"
