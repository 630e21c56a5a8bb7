#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the Debian packages from a build folder, checks their control fields,
# extracts them with dpkg-deb -x, converts a film with the extracted subconv
# and fails on any lintian error (its warnings are printed).
#   package_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$(realpath "$1")
source=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "package_test: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack failed"; }
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
cli=$work/out/subconv_${version}_amd64.deb
[ -f "$cli" ] || fail "no $(basename "$cli") in: $(ls "$work/out")"
packages=("$cli")
gui=$work/out/subconv-gui_${version}_amd64.deb
[ -f "$gui" ] && packages+=("$gui")

for deb in "${packages[@]}"; do
  name=$(dpkg-deb -f "$deb" Package)
  depends=$(dpkg-deb -f "$deb" Depends)
  # dpkg-shlibdeps names the libraries the program links: ICU where the
  # program shares the system's (the tool may have it linked in).
  program=$build/cli/subconv
  [ "$name" = subconv-gui ] && program=$build/app/subconv-gui
  if readelf -d "$program" | grep -q 'NEEDED.*libicuuc'; then
    grep -q 'libicu72' <<<"$depends" || fail "$name: Depends lacks ICU: $depends"
  elif grep -q 'libicu72' <<<"$depends"; then
    fail "$name: Depends names ICU, which the program has linked in: $depends"
  fi
  grep -q 'libc6 (>=' <<<"$depends" || fail "$name: Depends without versions: $depends"
  dpkg-deb -x "$deb" "$work/root-$name"
  [ -f "$work/root-$name/usr/share/doc/$name/copyright" ] || fail "$name: no copyright file"
done

# The extracted command-line tool converts a film as the built one does.
root=$work/root-subconv
for file in usr/share/man/man1/subconv.1.gz usr/share/bash-completion/completions/subconv \
  usr/share/zsh/vendor-completions/_subconv usr/share/fish/vendor_completions.d/subconv.fish; do
  [ -f "$root/$file" ] || fail "subconv: missing /$file"
done
mkdir "$work/films"
cp "$source/tests/data/golden/bilingual-cp949.smi" "$work/films/film.smi"
"$root/usr/bin/subconv" "$work/films/film.smi" || fail "the packaged subconv failed on a film"
cmp "$work/films/film.srt" "$source/tests/data/golden/bilingual-cp949.expected.srt" ||
  fail "the packaged subconv wrote a different film.srt"
[ "$("$root/usr/bin/subconv" --version)" = "subconv $version" ] || fail "subconv --version"

if [ -f "$gui" ]; then
  root=$work/root-subconv-gui
  for file in usr/bin/subconv-gui usr/share/applications/org.subconv.subconv.desktop \
    usr/share/metainfo/org.subconv.subconv.metainfo.xml \
    usr/share/icons/hicolor/scalable/apps/org.subconv.subconv.svg usr/share/man/man1/subconv-gui.1.gz; do
    [ -f "$root/$file" ] || fail "subconv-gui: missing /$file"
  done
  [ "$(env -u DISPLAY -u WAYLAND_DISPLAY "$root/usr/bin/subconv-gui" --version)" = "subconv-gui $version" ] ||
    fail "subconv-gui --version"
fi

lintian --tag-display-limit 0 "${packages[@]}" >"$work/lintian.log" 2>&1 || true
grep -v '^running with root privileges' "$work/lintian.log" || true
if grep -q '^E: ' "$work/lintian.log"; then
  fail "lintian reports errors"
fi
echo "package_test: $(cd "$work/out" && ls ./*.deb | tr '\n' ' ')extracted, converted a film, no lintian errors"
