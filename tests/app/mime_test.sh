#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a scratch root, builds a MIME database from the
# system's shared MIME info and ours, and asks GIO and xdg-mime (as a GNOME
# session asks it) what files are: SAMI by name and by content in any case,
# while a .smi file whose content is SMIL stays SMIL.
#   mime_test.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "mime_test: $*" >&2; exit 1; }

DESTDIR=$work/root cmake --install "$build" --prefix /usr --component gui >/dev/null
ours=$work/root/usr/share/mime/packages/org.subconv.subconv.xml
[ -f "$ours" ] || fail "the MIME info is not installed"
mkdir -p "$work/data/mime/packages"
cp /usr/share/mime/packages/freedesktop.org.xml "$ours" "$work/data/mime/packages/"
update-mime-database "$work/data/mime"
export XDG_DATA_DIRS=$work/data XDG_DATA_HOME=$work/none

films=$work/films
mkdir "$films"
printf '<SAMI>\r\n<BODY>\r\n<SYNC Start=1000><P Class=KRCC>\xea\xb0\x80\r\n' >"$films/upper.smi"
printf '<sami>\n<body>\n<sync start=1000><p>a\n' >"$films/lower.smi"
printf '\xef\xbb\xbf<Sami>\n<Body>\n' >"$films/bom.smi"
printf '<SAMI>\n' >"$films/film.sami"
printf '<SAMI>\n' >"$films/no-extension"
printf '<smil xmlns="http://www.w3.org/ns/SMIL">\n<body/>\n</smil>\n' >"$films/slides.smi"
printf '<?xml version="1.0"?>\n<smil>\n<body/>\n</smil>\n' >"$films/declared.smi"

expect() {
  local name=$1 type=$2 got
  got=$(gio info "$films/$name" | sed -n 's/^ *standard::content-type: //p')
  [ "$got" = "$type" ] || fail "gio info $name: $got, not $type"
  got=$(XDG_CURRENT_DESKTOP=GNOME xdg-mime query filetype "$films/$name")
  [ "$got" = "$type" ] || fail "xdg-mime query filetype $name: $got, not $type"
}
for name in upper.smi lower.smi bom.smi film.sami no-extension; do expect "$name" application/x-sami; done
for name in slides.smi declared.smi; do expect "$name" application/smil+xml; done

# By name alone (what a file manager shows before it reads), SAMI wins.
fast=$(gio info -a standard::fast-content-type "$films/slides.smi" | sed -n 's/^ *standard::fast-content-type: //p')
[ "$fast" = application/x-sami ] || fail "a .smi name alone gives $fast"
echo "mime_test: SAMI by name and content, SMIL by content"
