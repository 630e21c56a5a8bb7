#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# How much each language of a bilingual SAMI file shows: for the SAMI files
# of the tests' golden set and generated Korean/English films (languages at
# every sync point, and each language timed on its own), the cues and the
# total display time of every language, as `--split-languages` writes them,
# and of the combined SubRip. A change that cuts a language short shows up
# as a smaller number.
#
#   bench/language-timelines.sh [FILMS]          this worktree's build/ (FILMS films of each kind, default 3)
#   BUILD=/other/build bench/language-timelines.sh   the same for both builds, side by side
set -euo pipefail
export LC_ALL=C
root=$(cd "$(dirname "$0")/.." && pwd)
this=$root/build
other=${BUILD:+$(realpath -m "$BUILD")}
films=${1:-3}
for build in "$this" ${other:+"$other"}; do
  [ -x "$build/cli/subconv" ] || { echo "no $build/cli/subconv: build it first" >&2; exit 2; }
done
[ -x "$this/bench/subconv-genfilm" ] || { echo "no $this/bench/subconv-genfilm: build it first" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/subconv-timelines.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/inputs"
cp "$root"/tests/data/golden/*.smi "$work/inputs/"
"$this/bench/subconv-genfilm" --count "$films" --bilingual "$work/bilingual" >/dev/null
"$this/bench/subconv-genfilm" --count "$films" --timed-apart "$work/timed-apart" >/dev/null
for kind in bilingual timed-apart; do
  for film in "$work/$kind"/*.smi; do mv "$film" "$work/inputs/$kind-$(basename "$film")"; done
done

# "cues seconds" of a SubRip file: its cues and the sum of their lengths.
measure_srt() {
  awk '/ --> / {
    split($1, a, /[:,]/); split($3, b, /[:,]/)
    total += (b[1] * 3600 + b[2] * 60 + b[3] + b[4] / 1000) - (a[1] * 3600 + a[2] * 60 + a[3] + a[4] / 1000)
    cues++
  } END { printf "%d %.1f", cues, total }' "$1"
}

# Lines "FILE LANGUAGE cues seconds" for one build: every language file
# --split-languages writes, and the combined output as language "all".
measure_build() {
  local program=$1/cli/subconv out=$2
  rm -rf "$out"
  mkdir -p "$out/split" "$out/all"
  "$program" -j 1 -o "$out/split" --split-languages "$work/inputs"/*.smi >/dev/null 2>&1
  "$program" -j 1 -o "$out/all" "$work/inputs"/*.smi >/dev/null 2>&1
  local srt name stem language
  for input in "$work/inputs"/*.smi; do
    name=$(basename "$input" .smi)
    for srt in "$out/split/$name".*srt; do
      [ -e "$srt" ] || continue
      stem=$(basename "$srt" .srt)
      language=${stem#"$name"}
      language=${language#.}
      echo "$name ${language:-(one)} $(measure_srt "$srt")"
    done
    echo "$name all $(measure_srt "$out/all/$name.srt")"
  done
}

measure_build "$this" "$work/this" >"$work/this.txt"
if [ -z "$other" ]; then
  printf '%-26s %-8s %8s %12s\n' file language cues seconds
  awk '{ printf "%-26s %-8s %8d %12.1f\n", $1, $2, $3, $4 }' "$work/this.txt"
  exit 0
fi
measure_build "$other" "$work/other" >"$work/other.txt"
printf '%-26s %-8s %16s %22s\n' "" "" "cues" "seconds"
printf '%-26s %-8s %8s %8s %11s %11s %8s\n' file language other this other this change
join -j1 <(awk '{ print $1 "/" $2, $3, $4 }' "$work/other.txt" | sort) \
  <(awk '{ print $1 "/" $2, $3, $4 }' "$work/this.txt" | sort) |
  awk '{ split($1, k, "/"); change = ($3 > 0) ? sprintf("%+.0f%%", ($5 - $3) * 100 / $3) : "-"
         printf "%-26s %-8s %8d %8d %11.1f %11.1f %8s\n", k[1], k[2], $2, $4, $3, $5, change }'
# A language that one build writes and the other does not.
join -v1 -v2 -j1 <(awk '{ print $1 "/" $2 }' "$work/other.txt" | sort) <(awk '{ print $1 "/" $2 }' "$work/this.txt" | sort) |
  sed 's/^/only one build writes: /'
