#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fails unless the library's SONAME is libsubconv.so.0 and every symbol it
# exports is the facade's (subconv::v0), versioned SUBCONV_0.
#   exports_test.sh LIBRARY
set -euo pipefail
library=$1
fail() { echo "exports_test: $*" >&2; exit 1; }

soname=$(readelf -d "$library" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')
[ "$soname" = libsubconv.so.0 ] || fail "SONAME is '$soname'"

# Defined dynamic symbols, without the version node's own entry.
symbols=$(nm -D --defined-only "$library" | awk '{print $3}' | grep -v '^SUBCONV_0$' || true)
[ -n "$symbols" ] || fail "no symbol exported"
stray=$(c++filt <<<"$symbols" | grep -v '^subconv::v0::' || true)
[ -z "$stray" ] || fail "exports more than the facade:"$'\n'"$stray"
for wanted in 'subconv::v0::convertBytes(' 'subconv::v0::convertFile(' 'subconv::v0::libraryVersion()'; do
  c++filt <<<"$symbols" | grep -qF "$wanted" || fail "does not export $wanted"
done
unversioned=$(objdump -T "$library" | awk '$2 != "l" && /DF|DO/ && !/SUBCONV_0/ && !/\*UND\*/' || true)
[ -z "$unversioned" ] || fail "symbols outside SUBCONV_0:"$'\n'"$unversioned"
echo "exports_test: $soname exports $(wc -l <<<"$symbols") facade symbols"
