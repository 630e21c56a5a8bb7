#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a scratch root and checks that the window and its
# desktop files land in the XDG locations.
#   install_test.sh BUILD_DIR
set -euo pipefail
build=$1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
DESTDIR=$root cmake --install "$build" --prefix /usr >/dev/null
for file in \
  usr/bin/subconv-gui \
  usr/share/applications/org.subconv.subconv.desktop \
  usr/share/metainfo/org.subconv.subconv.metainfo.xml \
  usr/share/icons/hicolor/scalable/apps/org.subconv.subconv.svg \
  usr/bin/subconv \
  usr/share/man/man1/subconv.1.gz \
  usr/share/man/man1/subconv-gui.1.gz \
  usr/share/bash-completion/completions/subconv \
  usr/share/zsh/vendor-completions/_subconv \
  usr/share/fish/vendor_completions.d/subconv.fish; do
  [ -e "$root/$file" ] || { echo "install_test: missing $file" >&2; exit 1; }
done
[ -x "$root/usr/bin/subconv-gui" ] || { echo "install_test: subconv-gui is not executable" >&2; exit 1; }
grep -qx 'Exec=subconv-gui %F' "$root/usr/share/applications/org.subconv.subconv.desktop"
grep -qx 'MimeType=application/x-subrip;application/x-sami;text/vtt;' "$root/usr/share/applications/org.subconv.subconv.desktop"
grep -qx 'Icon=org.subconv.subconv' "$root/usr/share/applications/org.subconv.subconv.desktop"
# The manual pages come from the programs' --help: every option is in them.
for option in --to --input-encoding --output-encoding --list-encodings; do
  zcat "$root/usr/share/man/man1/subconv.1.gz" | grep -qF -- "${option//-/\\-}" ||
    { echo "install_test: subconv(1) lacks $option" >&2; exit 1; }
done
zcat "$root/usr/share/man/man1/subconv-gui.1.gz" | grep -q '^\.SH "SEE ALSO"'
# The files as installed, not only as written in the tree, pass the desktop's own checks.
desktop-file-validate "$root/usr/share/applications/org.subconv.subconv.desktop"
appstreamcli validate --no-net --pedantic "$root/usr/share/metainfo/org.subconv.subconv.metainfo.xml" >/dev/null
echo "installed into $root"
