#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the Debian packages with scripts/package (dpkg-buildpackage from
# debian/), checks their control fields, unpacks them with dpkg-deb -x,
# converts a film with the unpacked tool, builds the examples against the
# unpacked library, and fails on any lintian --pedantic tag or a
# hardening-check failure.
#   package_test.sh SOURCE_DIR
set -euo pipefail
source=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "package_test: $*" >&2; exit 1; }

SUBCONV_DEPS_DONE=1 SUBCONV_JOBS=${SUBCONV_JOBS:-4} "$source/scripts/package" "$work/build" >/dev/null ||
  fail "scripts/package failed"
version=$(dpkg-parsechangelog -l "$source/debian/changelog" -S Version)
out=$work/build/packages

declare -A deb
for name in subconv subconv-gui libsubconv0 libsubconv-dev; do
  deb[$name]=$out/${name}_${version}_amd64.deb
  [ -f "${deb[$name]}" ] || fail "no $(basename "${deb[$name]}") in: $(ls "$out")"
  dpkg-deb -x "${deb[$name]}" "$work/root-$name"
  [ -f "$work/root-$name/usr/share/doc/$name/copyright" ] || fail "$name: no copyright file"
done
field() { dpkg-deb -f "${deb[$1]}" "$2"; }

# The programs and the library share the system's ICU and uchardet: linked,
# and named in Depends with versions, so that their security updates reach us.
tool=$work/root-subconv/usr/bin/subconv
gui=$work/root-subconv-gui/usr/bin/subconv-gui
library=$(find "$work/root-libsubconv0" -name 'libsubconv.so.0.*' -type f)
for name in subconv subconv-gui libsubconv0; do
  binary=$tool
  [ "$name" = subconv-gui ] && binary=$gui
  [ "$name" = libsubconv0 ] && binary=$library
  for needed in libicuuc libuchardet; do
    readelf -d "$binary" | grep -q "NEEDED.*$needed" || fail "$name does not link $needed"
  done
  depends=$(field "$name" Depends)
  for wanted in 'libicu72 (>=' 'libuchardet0 (>=' 'libc6 (>='; do
    grep -qF "$wanted" <<<"$depends" || fail "$name: Depends lacks $wanted: $depends"
  done
done
# What the window loads at run time, which dpkg-shlibdeps cannot see.
grep -qw libqt6svg6 <<<"$(field subconv-gui Depends)" || fail "subconv-gui: Depends lacks libqt6svg6"
grep -qw fonts-noto-cjk <<<"$(field subconv-gui Recommends)" || fail "subconv-gui: Recommends lacks fonts-noto-cjk"
grep -qF "libsubconv0 (= $version)" <<<"$(field libsubconv-dev Depends)" || fail "libsubconv-dev: Depends"
[ "$(readelf -d "$library" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')" = libsubconv.so.0 ] || fail "SONAME"

expect_files() {
  local name=$1 file
  shift
  for file in "$@"; do
    [ -e "$work/root-$name/$file" ] || [ -L "$work/root-$name/$file" ] || fail "$name: missing /$file"
  done
}
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
expect_files subconv usr/bin/subconv usr/share/man/man1/subconv.1.gz usr/share/bash-completion/completions/subconv \
  usr/share/zsh/vendor-completions/_subconv usr/share/fish/vendor_completions.d/subconv.fish \
  usr/share/locale/ko/LC_MESSAGES/subconv.mo usr/share/man/ko/man1/subconv.1.gz
expect_files subconv-gui usr/bin/subconv-gui usr/share/applications/org.subconv.subconv.desktop \
  usr/share/metainfo/org.subconv.subconv.metainfo.xml usr/share/icons/hicolor/scalable/apps/org.subconv.subconv.svg \
  usr/share/man/man1/subconv-gui.1.gz usr/share/mime/packages/org.subconv.subconv.xml
expect_files libsubconv0 "usr/lib/$multiarch/libsubconv.so.0"
expect_files libsubconv-dev usr/include/subconv/subconv.h usr/include/subconv/Conversion.h \
  "usr/lib/$multiarch/libsubconv.so" "usr/lib/$multiarch/pkgconfig/subconv.pc" \
  "usr/lib/$multiarch/cmake/subconv/subconvConfig.cmake" "usr/lib/$multiarch/cmake/subconv/subconvConfigVersion.cmake" \
  usr/share/doc/libsubconv-dev/examples/bytes-to-bytes.cpp usr/share/doc/libsubconv-dev/examples/folder-batch.cpp

# The unpacked tool converts a film as the golden file says.
mkdir "$work/films"
cp "$source/tests/data/golden/bilingual-cp949.smi" "$work/films/film.smi"
"$tool" "$work/films/film.smi" || fail "the packaged subconv failed on a film"
cmp "$work/films/film.srt" "$source/tests/data/golden/bilingual-cp949.expected.srt" ||
  fail "the packaged subconv wrote a different film.srt"
[ "$("$tool" --version)" = "subconv $version" ] || fail "subconv --version: $("$tool" --version)"
# The unpacked tool finds its catalogue beside itself, as the installed one does.
if locale -a 2>/dev/null | grep -qix 'ko_KR.utf-\?8'; then
  LANG=ko_KR.UTF-8 LC_ALL=ko_KR.UTF-8 "$tool" --help | grep -q '^사용법: subconv' ||
    fail "the packaged subconv --help is not Korean under ko_KR.UTF-8"
else
  echo "package_test: no ko_KR.UTF-8 locale here; the Korean --help is not checked" >&2
fi
[ "$(env -u DISPLAY -u WAYLAND_DISPLAY "$gui" --version)" = "subconv-gui $version" ] || fail "subconv-gui --version"

# The examples build against the unpacked library and headers, both ways.
mkdir "$work/prefix"
for name in libsubconv0 libsubconv-dev; do cp -a "$work/root-$name/." "$work/prefix/"; done
"$source/tests/library/examples_test.sh" "$work/prefix/usr/share/doc/libsubconv-dev/examples" "$source/tests/data" \
  --prefix "$work/prefix/usr" >/dev/null || fail "the examples do not build against the packages"

# Control-flow protection is left out: Debian 12's C library start files
# carry no CET property, so no program linked here has it (debian/rules).
hardening-check --quiet --nocfprotection "$tool" "$gui" "$library" || fail "hardening-check"

# lintian's errors, warnings and pedantic tags all fail; its informational
# ones (not shown without -I) do not.
lintian --pedantic --tag-display-limit 0 "$out"/*.changes >"$work/lintian.log" 2>&1 || true
if grep -v '^running with root privileges' "$work/lintian.log" | grep -q .; then
  cat "$work/lintian.log" >&2
  fail "lintian --pedantic reports tags"
fi
echo "package_test: $(cd "$out" && ls ./*.deb | tr '\n' ' ')built by dpkg-buildpackage; unpacked, converted a film," \
  "built the examples; lintian --pedantic and hardening-check clean"
