#!/usr/bin/env bash
# The real window catches SIGINT, SIGTERM and SIGHUP (to save its choices
# and remove the temporary file of a write in progress) and still ends by the
# signal sent.
#   gui_signal_test.sh BINARY
set -euo pipefail
binary=$1
work=$(mktemp -d)
pid=
cleanup() {
  if [ -n "$pid" ]; then kill -KILL "$pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "gui_signal_test: $*" >&2
  exit 1
}

mkdir -p "$work/config" "$work/runtime" "$work/films"
chmod 700 "$work/runtime"
printf '<SAMI>\n<BODY>\n<SYNC Start=1000><P>Hello\n<SYNC Start=2500><P>&nbsp;\n</BODY>\n</SAMI>\n' >"$work/films/film.smi"
# A script's background job starts with SIGINT ignored; a desktop session's does not.
XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime QT_QPA_PLATFORM=offscreen \
  env --default-signal=INT "$binary" "$work/films/film.smi" 2>"$work/stderr" &
pid=$!
for _ in $(seq 300); do
  [ -s "$work/films/film.srt" ] && break
  kill -0 "$pid" 2>/dev/null || fail "the program ended early: $(cat "$work/stderr")"
  sleep 0.1
done
[ -s "$work/films/film.srt" ] || fail "no converted file"

caught=$((16#$(awk '/^SigCgt:/ { print $2 }' "/proc/$pid/status")))
for signal in INT TERM HUP; do
  number=$(kill -l "$signal")
  (( (caught >> (number - 1)) & 1 )) || fail "SIG$signal is not caught"
done

kill -TERM "$pid"
status=0
wait "$pid" || status=$?
pid=
[ "$status" -eq $((128 + $(kill -l TERM))) ] || fail "ended with status $status, not by SIGTERM"
left=$(find "$work/films" -name '.subconv-*' | wc -l)
[ "$left" -eq 0 ] || fail "$left temporary file(s) left"
settings=$(find "$work/config" -name '*.conf' -print -quit)
[ -n "$settings" ] || fail "the choices were not saved"
grep -q '^OutputType=srt$' "$settings" || fail "the saved choices lack the output type: $(cat "$settings")"
echo "gui_signal_test: ok"
