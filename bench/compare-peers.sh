#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Times subconv against its peers on 200 generated two-hour Korean SAMI films
# (code page 949, about 16-17 MB), all converted to UTF-8 SubRip:
#   - subconv: one call over all 200 files, at the default thread count and
#     with -j 1 (one core);
#   - ffmpeg: one process per file, as a shell loop runs it, and fifteen
#     such processes at a time (xargs -P 15);
#   - subsrt-ts: all 200 in one node process;
#   - iconv -f CP949 -t UTF-8 over the same bytes (decoding alone, the floor).
# Prints the median of RUNS runs of each and the ratios against the targets.
# Exits 1 when a target is missed.
#
#   bench/compare-peers.sh [RUNS]        default 3 runs; BUILD=dir picks the build (default build)
set -euo pipefail
export LC_ALL=C  # "." in EPOCHREALTIME and awk
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-3}
build=$root/${BUILD:-build}
work=$root/bench/work

# Install step: the build's packages plus the peers' (iconv comes with libc).
peers=(ffmpeg)
command -v node >/dev/null && command -v npm >/dev/null || peers+=(nodejs npm)
"$root/scripts/deps" "${peers[@]}"
"$root/scripts/build" "${BUILD:-build}" >/dev/null
if [ ! -d "$root/bench/node_modules/subsrt-ts" ]; then
  (cd "$root/bench" && npm install --no-package-lock --no-audit --no-fund --silent)
fi

subconv=$build/cli/subconv
films=$work/films
rm -rf "$work"
mkdir -p "$films" "$work/ffmpeg" "$work/ffmpeg15" "$work/subsrt"
"$build/bench/subconv-genfilm" --count 200 "$films" >/dev/null
bytes=$(cat "$films"/*.smi | wc -c)

run_subconv() { "$subconv" "$films"/*.smi; }
run_subconv_one_core() { "$subconv" -j 1 "$films"/*.smi; }
run_ffmpeg() {
  local film
  for film in "$films"/*.smi; do
    ffmpeg -nostdin -hide_banner -loglevel fatal -y -sub_charenc CP949 -i "$film" \
      "$work/ffmpeg/$(basename "${film%.smi}").srt"
  done
}
# The same, fifteen processes at a time, as a batch tool without threads of
# its own is best run.
run_ffmpeg15() {
  printf '%s\0' "$films"/*.smi | xargs -0 -P 15 -I{} sh -c 'f=$1; ffmpeg -nostdin -hide_banner -loglevel fatal -y \
    -sub_charenc CP949 -i "$f" "$2/$(basename "${f%.smi}").srt"' sh {} "$work/ffmpeg15"
}
run_subsrt() { node "$root/bench/subsrt-convert.mjs" "$films" "$work/subsrt" >/dev/null; }
run_iconv() { iconv -f CP949 -t UTF-8 "$films"/*.smi >"$work/iconv.txt"; }

# Seconds one run of a function takes.
seconds_of() {
  local start=$EPOCHREALTIME
  "$@" >/dev/null
  local end=$EPOCHREALTIME
  awk -v s="$start" -v e="$end" 'BEGIN { printf "%.4f\n", e - s }'
}

median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# Every run writes new files, as a first conversion does (subconv flushes a
# file it replaces to disk before renaming over it; the peers do not).
clear_outputs() { rm -f "$films"/*.srt "$work"/ffmpeg/*.srt "$work"/ffmpeg15/*.srt "$work"/subsrt/*.srt "$work/iconv.txt"; }

declare -A times
for tool in subconv subconv_one_core ffmpeg ffmpeg15 subsrt iconv; do
  samples=()
  for ((run = 1; run <= runs; run++)); do
    clear_outputs
    samples+=("$(seconds_of "run_$tool")")
  done
  times[$tool]=$(median "${samples[@]}")
  echo "$tool: ${samples[*]} s" >&2
done

# The outputs must be real conversions, not early exits.
run_subconv >/dev/null
run_ffmpeg_one() { ffmpeg -nostdin -hide_banner -loglevel fatal -y -sub_charenc CP949 -i "$films/film-000.smi" \
  "$work/ffmpeg/film-000.srt"; }
run_ffmpeg_one
srt_count=$(find "$films" -name '*.srt' | wc -l)
cues_subconv=$(grep -c -- ' --> ' "$films/film-000.srt" || true)
cues_ffmpeg=$(grep -c -- ' --> ' "$work/ffmpeg/film-000.srt" || true)

missed=0
check() {  # name, ratio, comparison, target
  local verdict
  verdict=$(awk -v r="$2" -v t="$4" -v op="$3" 'BEGIN { ok = (op == ">=") ? r >= t : r <= t; print ok ? "ok" : "MISSED" }')
  [ "$verdict" = ok ] || missed=1
  printf '  %-36s %8.2f   target %s %s   %s\n' "$1" "$2" "$3" "$4" "$verdict"
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.4f\n", a / b }'; }

echo
echo "200 films, $bytes bytes; $srt_count SubRip files written by subconv;"
echo "cues in film-000: subconv $cues_subconv, ffmpeg $cues_ffmpeg. Medians of $runs runs on $(nproc) hardware threads:"
printf '  %-36s %8.3f s\n' "subconv, one call" "${times[subconv]}" \
  "subconv -j 1 (one core)" "${times[subconv_one_core]}" \
  "ffmpeg, one process per file" "${times[ffmpeg]}" \
  "ffmpeg, 15 processes at a time" "${times[ffmpeg15]}" \
  "subsrt-ts, one node process" "${times[subsrt]}" \
  "iconv -f CP949 -t UTF-8" "${times[iconv]}"
echo "Ratios:"
check "ffmpeg loop / subconv" "$(ratio "${times[ffmpeg]}" "${times[subconv]}")" ">=" 50
check "ffmpeg 15 at a time / subconv" "$(ratio "${times[ffmpeg15]}" "${times[subconv]}")" ">=" 5
check "subsrt-ts / subconv" "$(ratio "${times[subsrt]}" "${times[subconv]}")" ">=" 5
check "subconv / iconv" "$(ratio "${times[subconv]}" "${times[iconv]}")" "<=" 3
check "subconv -j 1 / iconv (wall, one core)" "$(ratio "${times[subconv_one_core]}" "${times[iconv]}")" "<=" 2
exit $missed
