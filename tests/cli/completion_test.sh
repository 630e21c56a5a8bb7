#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Completes subconv command lines in bash, fish and zsh with the completion
# scripts and the built program, and checks that an option the program's
# --help gains is completed without touching the scripts.
#   completion_test.sh SUBCONV_BINARY COMPLETIONS_DIR
set -euo pipefail
binary=$(realpath "$1")
scripts=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failures=0
expect() {  # expect NAME HAYSTACK NEEDLE... : every needle is a line of the haystack
  local name=$1 haystack=$2 needle
  shift 2
  for needle in "$@"; do
    if ! grep -qxF -- "$needle" <<<"$haystack"; then
      echo "completion_test: $name: missing \"$needle\" in:" >&2
      sed 's/^/    /' <<<"$haystack" >&2
      failures=$((failures + 1))
    fi
  done
}
refuse() {  # refuse NAME HAYSTACK NEEDLE... : no needle is a line of the haystack
  local name=$1 haystack=$2 needle
  shift 2
  for needle in "$@"; do
    if grep -qxF -- "$needle" <<<"$haystack"; then
      echo "completion_test: $name: unexpected \"$needle\"" >&2
      failures=$((failures + 1))
    fi
  done
}

# The real program, and one whose --help lists an option the real one lacks.
mkdir -p "$work/real" "$work/grown" "$work/films/season"
ln -s "$binary" "$work/real/subconv"
cat >"$work/grown/subconv" <<SCRIPT
#!/bin/sh
if [ "\$1" = --help ]; then
  "$binary" --help | sed 's/^Options:\$/Options:\n  -o,--output-dir DIR         Write every output into DIR/'
else
  exec "$binary" "\$@"
fi
SCRIPT
chmod +x "$work/grown/subconv"
touch "$work/films/a.smi" "$work/films/b.SRT" "$work/films/c.sami" "$work/films/d.vtt" "$work/films/notes.txt"
cd "$work/films"

bash_complete() {  # bash_complete PATH WORD... : the completions of the last word
  PATH="$1:$PATH" bash -c '
    source /usr/share/bash-completion/bash_completion
    source "$0"
    COMP_WORDS=("$@"); COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE="$*"; COMP_POINT=${#COMP_LINE}
    _subconv subconv "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    printf "%s\n" "${COMPREPLY[@]}"' "$scripts/subconv.bash" "${@:2}"
}
fish_complete() {  # fish_complete PATH LINE : the completions fish offers, without descriptions
  PATH="$1:$PATH" fish --no-config -c 'source $argv[1]; complete -C $argv[2]' "$scripts/subconv.fish" "$2" | cut -f1
}
zsh_entries() {  # zsh_entries PATH : the _arguments entries the zsh script builds
  PATH="$1:$PATH" zsh -f -c '_arguments() { print -rl -- "$@" }; words=(subconv); source $0' "$scripts/_subconv"
}

real=$work/real
grown=$work/grown

# bash
expect "bash options" "$(bash_complete "$real" subconv --)" --to --input-encoding --output-encoding --line-ending \
  --offset --jobs --list-encodings --help
expect "bash --to" "$(bash_complete "$real" subconv --to '')" srt smi vtt other
expect "bash --line-ending" "$(bash_complete "$real" subconv --line-ending w)" windows
expect "bash --frame-rate" "$(bash_complete "$real" subconv --frame-rate '')" pal:ntsc-film ntsc-film:pal film:pal
expect "bash timing options" "$(bash_complete "$real" subconv --)" --frame-rate --sync
expect "bash --input-encoding" "$(bash_complete "$real" subconv --input-encoding '')" auto utf-8 cp949 euc-kr
# The names a shell user types, as iconv spells them; numbers and descriptions are not offered.
cp=$(bash_complete "$real" subconv --output-encoding cp)
expect "bash encoding names" "$cp" cp949 cp932 cp936 cp950
refuse "bash encoding names" "$cp" 0x80000422 'Korean\ \(Windows\,\ DOS\)'
expect "bash any encoding" "$(bash_complete "$real" subconv --output-encoding '')" same utf-8 windows-1252 shift_jis
files=$(bash_complete "$real" subconv '')
expect "bash files" "$files" a.smi b.SRT c.sami d.vtt season
refuse "bash files" "$files" notes.txt
expect "bash new option" "$(bash_complete "$grown" subconv --o)" --output-dir --offset --output-encoding
folders=$(bash_complete "$grown" subconv --output-dir '')
expect "bash new option's folder" "$folders" season
refuse "bash new option's folder" "$folders" a.smi

# fish
expect "fish options" "$(fish_complete "$real" 'subconv --')" --to --input-encoding --line-ending --jobs --list-encodings
expect "fish short options" "$(fish_complete "$real" 'subconv -')" -h -j -v
expect "fish --to" "$(fish_complete "$real" 'subconv --to ')" srt smi vtt other
expect "fish --frame-rate" "$(fish_complete "$real" 'subconv --frame-rate pal:')" pal:ntsc-film pal:film
refuse "fish --frame-rate" "$(fish_complete "$real" 'subconv --frame-rate pal:')" ntsc-film:pal
expect "fish --output-encoding" "$(fish_complete "$real" 'subconv --output-encoding ')" same utf-8 cp949 euc-kr
expect "fish encoding names" "$(fish_complete "$real" 'subconv --input-encoding cp')" cp949 cp932
# fish shows the description beside the name.
expect "fish encoding descriptions" \
  "$(PATH="$real:$PATH" fish --no-config -c 'source $argv[1]; complete -C $argv[2]' "$scripts/subconv.fish" \
    'subconv --output-encoding cp9')" "$(printf 'cp949\tKorean (Windows, DOS)')"
files=$(fish_complete "$real" 'subconv ')
expect "fish files" "$files" a.smi b.SRT c.sami d.vtt season/
refuse "fish files" "$files" notes.txt
expect "fish new option" "$(fish_complete "$grown" 'subconv --out')" --output-dir --output-encoding
folders=$(fish_complete "$grown" 'subconv --output-dir ')
expect "fish new option's folder" "$folders" season/
refuse "fish new option's folder" "$folders" a.smi

# zsh: the script must parse, and build an entry for every option of --help.
zsh -n "$scripts/_subconv"
entries=$(zsh_entries "$real")
expect "zsh entries" "$entries" \
  '--to[srt (default), smi, vtt, or other: the format the input is not in]:format:(srt smi vtt other)' \
  "--input-encoding[Encoding of the inputs; default auto: detect it]:encoding:_subconv_input_encodings" \
  '(-j --jobs)-j[Convert N files at once; default: hardware threads (4 for small files)]:n: ' \
  '--list-encodings[List the encodings (name, number, description) and exit]' \
  '--frame-rate[Re-time for another frame rate: FROM:TO, such as pal:ntsc-film or 25:23.976]:rates:(pal\:ntsc-film ntsc-film\:pal pal\:film film\:pal ntsc-film\:film film\:ntsc-film ntsc\:ntsc-film ntsc-film\:ntsc)' \
  '*:subtitle file:_files -g "*.(#i)(smi|sami|srt|vtt)(-.)"'
# The encodings an action offers: _arguments hands it compadd options, which
# must reach _describe and never become encodings ("-J", "-default-").
zsh_encodings() {  # zsh_encodings FUNCTION : the name:description pairs it describes
  PATH="$real:$PATH" zsh -f -c '_arguments() { : }; words=(subconv); source $0
    _describe() { shift 3; print -rl -- "${(@P)1}"; shift; print -rl -- "options: $*" }
    $1 -J -default-' "$scripts/_subconv" "$1"
}
encodings=$(zsh_encodings _subconv_output_encodings)
expect "zsh encodings" "$encodings" same 'cp949:Korean (Windows, DOS)' 'utf-8:Unicode (UTF-8)' 'options: -J -default-'
refuse "zsh encodings" "$encodings" -J -default-
expect "zsh input encodings" "$(zsh_encodings _subconv_input_encodings)" auto 'euc-kr:Korean (EUC)'
expect "zsh new option" "$(zsh_entries "$grown")" '(-o --output-dir)--output-dir[Write every output into DIR]:folder:_files -/'

if [ "$failures" -gt 0 ]; then
  echo "completion_test: $failures failed expectations" >&2
  exit 1
fi
echo "completion_test: bash, fish and zsh complete subconv"
