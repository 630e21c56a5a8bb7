#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up in instructions (callgrind, so the figure does not wander with the
# machine's load): `subconv --version` and one film (the golden bilingual
# code page 949 SAMI to UTF-8 SubRip), for each subconv given, with the
# dynamic linker binding lazily and at once (LD_BIND_NOW, what bind-now
# hardening does; a tool linked with -z now, as the packaged one is, binds
# at once either way).
#   bench/startup-instructions.sh SUBCONV...
# For the README's table: the tool unpacked from the package
# (scripts/package, then dpkg-deb -x) and a Release build with
# -DSUBCONV_STATIC_CLI=ON.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/subconv-instructions.XXXXXX")
trap 'rm -rf "$work"' EXIT
[ $# -gt 0 ] || { echo "usage: $0 SUBCONV..." >&2; exit 2; }

declare -A count
instructions() {
  valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null |
    sed -n 's/.*Collected : \([0-9]*\).*/\1/p'
}
millions() { awk -v n="$1" 'BEGIN { printf "%.2f M", n / 1e6 }'; }

printf '%-50s %-10s %10s %10s\n' program run lazy bind-now
for subconv in "$@"; do
  for run in --version film; do
    for binding in lazy now; do
      cp "$root/tests/data/golden/bilingual-cp949.smi" "$work/film.smi"
      rm -f "$work/film.srt"
      arguments=(--version)
      [ "$run" = film ] && arguments=("$work/film.smi")
      if [ "$binding" = now ]; then
        count[$binding]=$(LD_BIND_NOW=1 LANG=C.UTF-8 instructions "$subconv" "${arguments[@]}")
      else
        count[$binding]=$(unset LD_BIND_NOW; LANG=C.UTF-8 instructions "$subconv" "${arguments[@]}")
      fi
    done
    printf '%-50s %-10s %10s %10s\n' "$subconv" "$run" "$(millions "${count[lazy]}")" "$(millions "${count[now]}")"
  done
done
