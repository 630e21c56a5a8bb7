#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# How close subconv runs to the floor, in one run (about four minutes):
#   1. one core: the CPU time of `subconv -j 1` pinned to one core (taskset)
#      over 200 generated films against iconv's over the same bytes, from
#      code page 949 or UTF-8 as the films are, medians of RUNS pairs run in
#      turn: cp949 SAMI -> UTF-8 SubRip, UTF-8 SubRip -> UTF-8 SAMI, the
#      cp949 SAMI re-timed in place and the SubRip re-timed in place;
#   2. instructions (callgrind) per input byte over 40 of those films in the
#      same four directions, SAMI re-timing against SAMI -> SubRip, and a
#      one-cue file's instructions beyond `subconv --version`;
#   3. peak resident set against the input: a film of about 100 MB in the
#      four directions, and every adversarial kind at 16 MB and 64 MB with
#      the growth of its CPU time (medians of 3) and of its instructions
#      (1 MB to 4 MB, callgrind).
# Targets beside each figure; every file is written in a RAM folder when
# /dev/shm is there, so that no flush to disk is measured.
#
#   bench/floor.sh [RUNS]    default 5; BUILD=dir picks the build, CORE=n the
#                            core (default the last one this process may use),
#                            FILM_MB the large film (default 100), HOSTILE_MB
#                            the two hostile sizes (default "16 64"), LIMIT the
#                            seconds a hostile run may take (default 30),
#                            GENFILM another build's film generator, KINDS a
#                            pattern of the hostile kinds to run (default all)
source "$(dirname "$0")/measure.sh"
genfilm=${GENFILM:-$genfilm}  # another build's generator, for kinds that build lacks
runs=${1:-5}
film_mb=${FILM_MB:-100}
read -r small large <<<"${HOSTILE_MB:-16 64}"
limit=${LIMIT:-30}
export LIMIT=$limit  # peak_kb's
command -v valgrind >/dev/null || "$root/scripts/deps" valgrind
core=${CORE:-$(taskset -cp $$ | sed 's/.*: //' | tr ',' '\n' | tail -n 1 | sed 's/.*-//')}
ram=${TMPDIR:-/tmp}
[ -d /dev/shm ] && [ -w /dev/shm ] && ram=/dev/shm
work=$(mktemp -d "$ram/subconv-floor.XXXXXX")
trap 'rm -rf "$work"' EXIT
started=$SECONDS

pin=(taskset -c "$core")
# Instructions of a command run under callgrind; a command that begins with
# `timeout` gives nothing when it runs out of time.
instructions() {
  [ "$1" = timeout ] || set -- valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@"
  { "$@" 2>&1 >/dev/null || true; } | sed -n 's/.*Collected : \([0-9]*\).*/\1/p'
}
bytes_of() { cat "$@" | wc -c; }

# The films: cp949 SAMI and the UTF-8 SubRip made of them.
mkdir -p "$work/smi" "$work/srt" "$work/smi40" "$work/srt40"
"$genfilm" --count 200 "$work/smi" >/dev/null
"$subconv" -j 1 --to srt "$work/smi"/*.smi >/dev/null
mv "$work/smi"/*.srt "$work/srt/"
cp "$work/smi"/film-0[0-3]?.smi "$work/smi40/"
cp "$work/srt"/film-0[0-3]?.srt "$work/srt40/"

echo "1. one core (core $core), 200 films: subconv -j 1 / iconv CPU, medians of $runs pairs"
# name|inputs|subconv arguments|iconv source encoding|outputs removed before each run
directions=(
  "SAMI -> SubRip|smi/*.smi|--to srt|CP949|smi/*.srt"
  "SubRip -> SAMI|srt/*.srt|--to smi|UTF-8|srt/*.smi"
  "SAMI re-timed|smi/*.smi|--to smi --offset 1|CP949|smi/*.srt"
  "SubRip re-timed|srt/*.srt|--to srt --offset 1|UTF-8|srt/*.smi"
)
printf '%-18s %10s %10s %6s %7s\n' direction subconv iconv ratio target
for direction in "${directions[@]}"; do
  IFS='|' read -r name inputs options from outputs <<<"$direction"
  files=("$work"/$inputs)
  mine=() theirs=()
  for ((run = 1; run <= runs; run++)); do
    # shellcheck disable=SC2086
    rm -f "$work"/$outputs "$work/iconv.out"
    # shellcheck disable=SC2086
    mine+=("$(cpu_ms "${pin[@]}" "$subconv" -j 1 $options "${files[@]}")")
    theirs+=("$(cpu_ms "${pin[@]}" sh -c 'iconv -f "$0" -t UTF-8 "$@" >"'"$work"'/iconv.out"' "$from" "${files[@]}")")
  done
  m=$(median "${mine[@]}")
  t=$(median "${theirs[@]}")
  printf '%-18s %8.1fms %8.1fms %6s %7s\n' "$name" "$m" "$t" "$(ratio "$m" "$t")" 1.3
done
rm -f "$work/iconv.out"
echo "   $(bytes_of "$work/smi"/*.smi) bytes of cp949 SAMI, $(bytes_of "$work/srt"/*.srt) of SubRip"

echo "2. instructions (callgrind), 40 films"
printf '%-18s %12s %10s\n' direction instructions "per byte"
declare -A counted
for direction in "${directions[@]}"; do
  IFS='|' read -r name inputs options from outputs <<<"$direction"
  inputs=${inputs/\//40/}
  outputs=${outputs/\//40/}
  files=("$work"/$inputs)
  # shellcheck disable=SC2086
  rm -f "$work"/$outputs
  # shellcheck disable=SC2086
  counted[$name]=$(instructions "$subconv" -j 1 $options "${files[@]}")
  printf '%-18s %10.1f M %10.1f\n' "$name" "$(ratio "${counted[$name]}" 1000000)" \
    "$(ratio "${counted[$name]}" "$(bytes_of "${files[@]}")")"
done
echo "   SAMI re-timed / SAMI -> SubRip: $(ratio "${counted[SAMI re-timed]}" "${counted[SAMI -> SubRip]}") (target 1.2)"
mkdir -p "$work/one"
"$genfilm" --cues 1 "$work/one" >/dev/null
version=$(instructions "$subconv" --version)
one=$(instructions "$subconv" -j 1 --to srt "$work/one/film-000.smi")
rm -f "$work/one/film-000.srt"
printf '   --version %.2f M; a one-cue cp949 SAMI to SubRip %.2f M, %.2f M beyond it (target 0.3 M)\n' \
  "$(ratio "$version" 1000000)" "$(ratio "$one" 1000000)" "$(ratio "$((one - version))" 1000000)"

echo "3. peak resident set / input (target: 2 x input + 30 MB)"
limit_of() { echo $((2 * $1 + 30 * 1048576)); }
# peak_of INPUT subconv-arguments... -> "peak-MB ratio verdict"
peak_of() {
  local input=$1 bytes kb
  shift
  bytes=$(stat -c %s "$input")
  kb=$(peak_kb "$subconv" -j 1 "$@" "$input")
  if [ "$kb" -lt 0 ]; then echo "- - -"; return; fi
  awk -v p="$((kb * 1024))" -v b="$bytes" -v l="$(limit_of "$bytes")" \
    'BEGIN { printf "%.1f %.2f %s", p / 1048576, p / b, (p <= l ? "ok" : "MISSED") }'
}
mkdir -p "$work/large"
# A generated film is about 106 bytes per cue.
"$genfilm" --cues $((film_mb * 1048576 / 106)) "$work/large" >/dev/null
film=$work/large/film-000.smi
"$subconv" -j 1 --to srt "$film" >/dev/null
mv "$work/large/film-000.srt" "$work/large/film.srt"
printf '%-22s %9s %9s %6s\n' "film" input peak ratio
for direction in "SAMI -> SubRip|$film|--to srt" "SubRip -> SAMI|$work/large/film.srt|--to smi" \
  "SAMI re-timed|$film|--to smi --offset 1" "SubRip re-timed|$work/large/film.srt|--to srt --offset 1"; do
  IFS='|' read -r name input options <<<"$direction"
  rm -f "$work/large/film-000.srt" "$work/large/film.smi"
  # shellcheck disable=SC2086
  read -r peak share verdict <<<"$(peak_of "$input" $options)"
  printf '%-22s %7.1fMB %7sMB %6s %s\n' "$name" "$(ratio "$(stat -c %s "$input")" 1048576)" "$peak" "$share" "$verdict"
done
rm -rf "$work/large"

printf '%-16s %9s %9s %9s %9s %8s %8s\n' "hostile kind" "peak/${small}MB" "peak/${large}MB" \
  "peak x" "CPU x" "instr x" verdict
echo "                 (growth from $small to $large MB, instructions from 1 to 4 MB; targets 4.5 and 4.2)"
# cpu_of INPUT subconv-arguments... -> median CPU ms of 3 pinned runs
cpu_of() {
  local input=$1 times=()
  shift
  for _ in 1 2 3; do times+=("$(cpu_ms "${pin[@]}" "$subconv" -j 1 "$@" "$input")"); done
  median "${times[@]}"
}
while IFS=$'\t' read -r kind extension arguments; do
  declare -A peak=() share=() cpu=() verdict=() counts=()
  # make SIZE -> the kind's file of SIZE MB, alone in its folder
  make() {
    rm -rf "$work/hostile"
    "$genfilm" --adversarial "$kind" --megabytes "$1" "$work/hostile" >/dev/null
    echo "$work/hostile/$kind-${1}MB.$extension"
  }
  for size in "$small" "$large"; do
    input=$(make "$size")
    # shellcheck disable=SC2086
    read -r peak[$size] share[$size] verdict[$size] <<<"$(peak_of "$input" $arguments)"
    cpu[$size]=
    # shellcheck disable=SC2086
    [ "${verdict[$size]}" = "-" ] || cpu[$size]=$(cpu_of "$input" $arguments)
  done
  for size in 1 4; do
    input=$(make "$size")
    # shellcheck disable=SC2086
    counts[$size]=$(instructions timeout -s KILL "$limit" valgrind --tool=callgrind --callgrind-out-file=/dev/null \
      "$subconv" -j 1 $arguments "$input")
  done
  rm -rf "$work/hostile"
  growth=- grown=- overall=ok
  [ -n "${cpu[$small]}" ] && [ -n "${cpu[$large]}" ] && growth=$(ratio "${cpu[$large]}" "${cpu[$small]}")
  [ -n "${counts[1]}" ] && [ -n "${counts[4]}" ] && grown=$(ratio "${counts[4]}" "${counts[1]}")
  [[ "${verdict[$small]} ${verdict[$large]} $growth $grown" == *[-M]* ]] && overall=MISSED
  awk -v g="$growth" -v i="$grown" 'BEGIN { exit !(g > 4.5 || i > 4.2) }' && overall=MISSED
  printf '%-16s %9s %9s %9s %9s %8s %8s\n' "$kind" "${share[$small]}" "${share[$large]}" \
    "$(ratio "${peak[$large]:-0}" "${peak[$small]:-0}")" "$growth" "$grown" "$overall"
done < <("$genfilm" --list-adversarial | grep -E "^(${KINDS:-.*})"$'\t')
echo "   a run longer than $limit s counts as missed and shows as -"
echo "took $((SECONDS - started)) s"
