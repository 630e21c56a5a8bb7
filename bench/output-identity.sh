#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Whether two builds write the same bytes: both subconv programs convert the
# same inputs with the same options and every output file, message and exit
# status is compared. The inputs: the golden set, the saved fuzz inputs of
# the conversion job (each read as SAMI and as SubRip), 20 generated films in
# cp949 and in UTF-8 with their SubRip conversions, a 3 MB film in both, and
# every adversarial kind at 1 MB. Prints the number of cases and of
# differences; exits 1 on any.
#
#   bench/output-identity.sh OLD NEW     each a build folder or a commit
#
# A commit is built (the subconv program alone) into a cache folder of its
# own, bench/work/builds/<commit>, first.
source "$(dirname "$0")/measure.sh"
[ $# -eq 2 ] || { echo "usage: $0 OLD NEW (build folders or commits)" >&2; exit 2; }

program_of() {
  local folder
  for folder in "$1" "$root/$1"; do
    if [ -x "$folder/cli/subconv" ]; then
      realpath "$folder/cli/subconv"
      return
    fi
  done
  local commit
  commit=$(git -C "$root" rev-parse --verify "$1^{commit}")
  local tree=$root/bench/work/builds/$commit
  if [ ! -x "$tree/build/cli/subconv" ]; then
    rm -rf "$tree"
    mkdir -p "$tree"
    git -C "$root" archive "$commit" | tar -x -C "$tree"
    cmake -S "$tree" -B "$tree/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build "$tree/build" --parallel "${SUBCONV_JOBS:-6}" --target subconv >/dev/null
  fi
  echo "$tree/build/cli/subconv"
}
old=$(program_of "$1") || exit 2
new=$(program_of "$2") || exit 2

work=$(mktemp -d "${TMPDIR:-/tmp}/subconv-identity.XXXXXX")
trap 'rm -rf "$work"' EXIT
inputs=$work/inputs
mkdir -p "$inputs/golden" "$inputs/fuzz-smi" "$inputs/fuzz-srt" "$inputs/films" "$inputs/films-utf8" \
  "$inputs/films-srt" "$inputs/adversarial" "$inputs/large"
cp "$root"/tests/data/golden/*.smi "$root"/tests/data/golden/*.srt "$inputs/golden/"
for seed in "$root"/fuzz/corpus/fuzz_conversion_job_*/*; do
  name=$(basename "$(dirname "$seed")")-$(basename "$seed")
  cp "$seed" "$inputs/fuzz-smi/$name.smi"
  cp "$seed" "$inputs/fuzz-srt/$name.srt"
done
"$genfilm" --count 20 "$inputs/films" >/dev/null
for film in "$inputs/films"/*.smi; do
  iconv -f CP949 -t UTF-8 "$film" >"$inputs/films-utf8/$(basename "$film")"
done
"$old" -j 1 "$inputs/films-utf8"/*.smi >/dev/null
mv "$inputs/films-utf8"/*.srt "$inputs/films-srt/"
# Films of a few megabytes take the paths that only large files take.
"$genfilm" --cues 30000 "$inputs/large" >/dev/null
iconv -f CP949 -t UTF-8 "$inputs/large/film-000.smi" >"$inputs/large/film-utf8.smi"
for kind in srt-spaces:srt smi-spaces:smi open-tags:smi open-comments:smi open-syncs:smi huge-cue:srt \
  huge-cue-crlf:srt retimed-syncs:smi; do
  "$genfilm" --adversarial "${kind%:*}" --megabytes 1 "$inputs/adversarial" >/dev/null
done

option_sets=(
  ""
  "--to smi"
  "--to other --output-encoding same"
  "--to other --line-ending windows"
  "--to other --output-encoding utf-16"
  "--to other --output-encoding cp949"
  "--to srt --offset 1.5"
  "--to smi --offset -0.25"
  "--to other --input-encoding cp949"
  "--to srt --keep-styling"
)

cases=0 differences=0
for options in "${option_sets[@]}"; do
  for folder in "$inputs"/*; do
    for side in old new; do
      out=$work/$side
      rm -rf "$out"
      cp -r "$folder" "$out"
      program=$old
      [ $side = new ] && program=$new
      # shellcheck disable=SC2086
      status=0
      (cd "$out" && "$program" -j 1 $options ./*) >"$work/$side.stdout" 2>"$work/$side.stderr" || status=$?
      echo "exit $status" >>"$work/$side.stdout"
      mv "$out" "$work/$side.files"
    done
    cases=$((cases + 1))
    if ! diff -r -q "$work/old.files" "$work/new.files" >/dev/null ||
      ! cmp -s "$work/old.stdout" "$work/new.stdout" || ! cmp -s "$work/old.stderr" "$work/new.stderr"; then
      differences=$((differences + 1))
      echo "differ: $(basename "$folder") with options '$options'"
      diff -r -q "$work/old.files" "$work/new.files" | head -n 5 || true
      diff "$work/old.stderr" "$work/new.stderr" | head -n 5 || true
    fi
    rm -rf "$work/old.files" "$work/new.files"
  done
done
echo "$cases cases, $differences differing ($(ls "$inputs"/* | wc -l) inputs, ${#option_sets[@]} option sets)"
[ "$differences" -eq 0 ]
