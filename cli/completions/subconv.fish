# SPDX-License-Identifier: GPL-3.0-or-later
# fish completion for subconv. The options, their argument names and their
# descriptions are read from `subconv --help` when fish first completes
# subconv, so new options complete without a new script; encodings come from
# `subconv --list-encodings` (name, tab, number, tab, description: fish
# offers the name and shows the description).

function __subconv_encodings --description 'Encodings subconv takes, after the keywords given'
    printf '%s\n' $argv
    subconv --list-encodings 2>/dev/null | cut -f1,3
end

# Subtitle files (any letter case), and folders to reach them or to convert.
function __subconv_subtitle_files --description 'Subtitle files and folders under the word being completed'
    set -l word (commandline -ct)
    for path in $word*
        if test -d $path
            echo $path/
        else if string match -qir '\.(smi|sami|srt|vtt)$' -- $path
            echo $path
        end
    end
end
complete -c subconv -f -a '(__subconv_subtitle_files)'

command -q subconv; and subconv --help 2>/dev/null | awk '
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
    END { flush() }' | while read -l -d \t short long argument description
    set -l option -c subconv
    test -n "$short"; and set -a option -s (string sub -s 2 -- $short)
    test -n "$long"; and set -a option -l (string sub -s 3 -- $long)
    test -n "$description"; and set -a option -d $description
    if test -n "$argument"
        switch "$long:$argument"
            case '*{*}*'
                set -a option -x -a (string split ',' -- (string replace -r '.*\{(.*)\}.*' '$1' -- $argument) | string join ' ')
            case '--to:*'
                set -a option -x -a 'srt smi vtt other'
            case '--from:*'
                set -a option -x -a 'smi srt vtt'
            case '--line-ending:*'
                set -a option -x -a 'unix windows'
            case '--frame-rate:*'
                set -a option -x -a 'pal:ntsc-film ntsc-film:pal pal:film film:pal ntsc-film:film film:ntsc-film ntsc:ntsc-film ntsc-film:ntsc'
            case '--input-encoding:*'
                set -a option -x -a '(__subconv_encodings auto)'
            case '--output-encoding:*'
                set -a option -x -a '(__subconv_encodings same)'
            case '*:*ENC*'
                set -a option -x -a '(__subconv_encodings)'
            case '*:DIR' '*:FOLDER'
                set -a option -x -a '(__fish_complete_directories (commandline -ct))'
            case '*:FILE' '*:PATH'
                set -a option -r -F
            case '*'
                set -a option -x
        end
    end
    complete $option
end
