# SPDX-License-Identifier: GPL-3.0-or-later
# bash completion for subconv. The options, their argument names and their
# descriptions are read from `subconv --help` each time, so new options
# complete without a new script; encodings are the names in the first column
# of `subconv --list-encodings`.

# One line per option: short, long, argument name, description (tab-separated).
_subconv_option_table() {
  "$1" --help 2>/dev/null | awk '
    function flush() {
      if (short != "" || long != "") print short "\t" long "\t" argument "\t" description
      short = ""; long = ""
    }
    # An option line; its description may go on in lines indented further.
    /^  -/ {
      flush()
      line = $0; sub(/^ +/, "", line)
      flags = line; description = ""
      if (match(line, /   */)) { flags = substr(line, 1, RSTART - 1); description = substr(line, RSTART + RLENGTH) }
      n = split(flags, words, " "); argument = n > 1 ? words[2] : ""
      m = split(words[1], names, ",")
      for (i = 1; i <= m; i++) {
        if (names[i] ~ /^--[A-Za-z]/) long = names[i]
        else if (names[i] ~ /^-[A-Za-z]$/) short = names[i]
      }
      next
    }
    /^          +[^ ]/ { if (short != "" || long != "") { line = $0; sub(/^ +/, "", line); description = description " " line }; next }
    { flush() }
    END { flush() }'
}

# The values an option's argument takes, one per line; nothing when any text will do.
_subconv_argument_values() {
  local program=$1 option=$2 argument=$3
  case $argument in
    *'{'*'}'*)
      argument=${argument#*\{}; argument=${argument%\}*}
      tr ',' '\n' <<<"$argument"
      return ;;
  esac
  case $option:$argument in
    --to:*) printf '%s\n' srt smi vtt other ;;
    --from:*) printf '%s\n' smi srt vtt ;;
    --line-ending:*) printf '%s\n' unix windows ;;
    # The named rates both ways; a number such as 25:23.976 is typed.
    --frame-rate:*) printf '%s\n' pal:ntsc-film ntsc-film:pal pal:film film:pal ntsc-film:film film:ntsc-film ntsc:ntsc-film ntsc-film:ntsc ;;
    --input-encoding:*ENC*) echo auto; "$program" --list-encodings 2>/dev/null | cut -f1 ;;
    --output-encoding:*ENC*) echo same; "$program" --list-encodings 2>/dev/null | cut -f1 ;;
    *:*ENC*) "$program" --list-encodings 2>/dev/null | cut -f1 ;;
  esac
}

_subconv() {
  local cur prev words cword split
  # A FROM:TO rate change is one word, not three.
  _init_completion -s -n : || return
  local program=${words[0]}
  local table
  table=$(_subconv_option_table "$program")

  local argument=""
  if [[ $prev == -* ]]; then
    argument=$(awk -F'\t' -v option="$prev" '$1 == option || $2 == option { print $3; exit }' <<<"$table")
  fi
  if [[ -n $argument ]]; then
    case $argument in
      DIR | FOLDER) _filedir -d ;;
      FILE | PATH) _filedir ;;
      *)
        local value
        local IFS=$'\n'
        for value in $(_subconv_argument_values "$program" "$prev" "$argument"); do
          [[ $value == "$cur"* ]] && COMPREPLY+=("$(printf '%q' "$value")")
        done
        __ltrim_colon_completions "$cur"
        ;;
    esac
    return
  fi
  $split && return

  if [[ $cur == -* ]]; then
    local options
    options=$(cut -f1,2 <<<"$table" | tr '\t' '\n' | grep -- '^-')
    mapfile -t COMPREPLY < <(compgen -W "$options" -- "$cur")
    [[ ${COMPREPLY[0]-} == *= ]] && compopt -o nospace
    return
  fi
  # Subtitle files, and folders to reach them (or to convert, where folders are taken).
  _filedir 'smi|sami|srt|vtt'
}
complete -F _subconv subconv
