# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by the ratio scripts: sourced, never run. Sets root, build, subconv
# and genfilm, builds when the programs are missing, and gives the measures.
set -euo pipefail
export LC_ALL=C  # "." in numbers for awk
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(cd "$root" && realpath -m "${BUILD:-build}")
subconv=$build/cli/subconv
genfilm=$build/bench/subconv-genfilm
# The measuring tools (Debian packages linux-perf, time and strace).
if ! command -v perf >/dev/null || [ ! -x /usr/bin/time ] || ! command -v strace >/dev/null; then
  "$root/scripts/deps" linux-perf time strace
fi
if [ ! -x "$subconv" ] || [ ! -x "$genfilm" ]; then
  "$root/scripts/build" "${BUILD:-build}" >/dev/null
fi

# CPU milliseconds (user and system, every thread) of one run of a command.
cpu_ms() {
  local report
  report=$(perf stat -x, -e task-clock -- "$@" 2>&1 >/dev/null | grep task-clock) || {
    echo "perf stat failed on: $*" >&2
    return 1
  }
  echo "${report%%,*}"
}

# Peak resident set, in kilobytes, of one run of a command; -1 when it
# runs longer than LIMIT seconds (default 300).
peak_kb() {
  local out status=0
  out=$(mktemp)
  /usr/bin/time -f '%M' -o "$out" -- timeout "${LIMIT:-300}" "$@" >/dev/null 2>&1 || status=$?
  if [ "$status" -eq 124 ]; then echo -1; else tail -n 1 "$out"; fi
  rm -f "$out"
}

median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0) ? a / b : 0 }'; }
