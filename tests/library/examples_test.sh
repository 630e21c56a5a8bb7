#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the examples against an installed libsubconv, once with its CMake
# package and once with pkg-config, and converts films with both builds.
#   examples_test.sh EXAMPLES DATA [--build BUILD_DIR | --prefix PREFIX]
# --build installs that build into a temporary prefix first; --prefix uses
# one made elsewhere (the packages unpacked); neither, the library installed
# under /usr (the packages' own test).
set -euo pipefail
examples=$(realpath "$1")
data=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "examples_test: $*" >&2; exit 1; }

prefix=
case "${3:-}" in
  --build)
    prefix=$work/prefix
    cmake --install "$4" --prefix "$prefix" --component library >/dev/null
    cmake --install "$4" --prefix "$prefix" --component development >/dev/null
    # Only the installed files: nothing of the source tree or the build may leak in.
    [ -z "$(find "$prefix" -type f \( -name '*.a' -o -name '*.cpp' \))" ] || fail "the prefix holds more than the library"
    ;;
  --prefix) prefix=$(realpath "$4") ;;
  '') ;;
  *) fail "unknown option $3" ;;
esac
if [ -n "$prefix" ]; then
  library=$(find "$prefix" -name 'libsubconv.so.0' | head -n 1)
  [ -n "$library" ] || fail "no libsubconv.so.0 installed under $prefix"
  libdir=$(dirname "$library")
  export CMAKE_PREFIX_PATH=$prefix PKG_CONFIG_PATH=$libdir/pkgconfig LD_LIBRARY_PATH=$libdir
fi

# Checks one build of the examples: bytes in, bytes out; then a folder.
check_build() {
  local bin=$1 how=$2
  "$bin/bytes-to-bytes" <"$data/golden/bilingual-cp949.smi" >"$work/out.srt" 2>"$work/err" ||
    { cat "$work/err" >&2; fail "$how: bytes-to-bytes failed"; }
  cmp "$work/out.srt" "$data/golden/bilingual-cp949.expected.srt" || fail "$how: bytes-to-bytes wrote other bytes"
  grep -q 'cues read in Korean' "$work/err" || fail "$how: no report: $(cat "$work/err")"
  rm -rf "$work/films" && mkdir "$work/films"
  cp "$data/golden/bilingual-cp949.smi" "$work/films/film.smi"
  cp "$data/golden/utf16le-bom.smi" "$work/films/other.smi"
  "$bin/folder-batch" "$work/films" >"$work/batch.log" || fail "$how: folder-batch failed"
  cmp "$work/films/film.srt" "$data/golden/bilingual-cp949.expected.srt" || fail "$how: folder-batch film.srt"
  [ -s "$work/films/other.srt" ] || fail "$how: folder-batch wrote no other.srt"
  [ "$(wc -l <"$work/batch.log")" -eq 2 ] || fail "$how: folder-batch reported: $(cat "$work/batch.log")"
}

cmake -S "$examples" -B "$work/cmake-build" >"$work/cmake.log" 2>&1 || { cat "$work/cmake.log" >&2; fail "configure"; }
cmake --build "$work/cmake-build" >>"$work/cmake.log" 2>&1 || { cat "$work/cmake.log" >&2; fail "CMake build"; }
check_build "$work/cmake-build" CMake

cp -r "$examples" "$work/make-build"
make -C "$work/make-build" clean all >"$work/make.log" 2>&1 || { cat "$work/make.log" >&2; fail "pkg-config build"; }
check_build "$work/make-build" pkg-config
echo "examples_test: built with CMake and pkg-config against $(pkg-config --modversion subconv), both converted"
