#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// Whether a text reads as Korean: what tells a code page 949 reading of a
// Korean file from one of a Western, Japanese or Chinese file whose bytes
// happen to be valid code page 949 too.

#include <string_view>

namespace subconv {

// True unless the text's characters past ASCII are mostly something a
// Korean text seldom holds: rare Hanja and syllables outside the few hundred
// that make up most of any Korean text (what other encodings' letters and
// ideographs become when read as code page 949). Looks at the start of the
// text only, so it costs the same for any file; text without any character
// past ASCII reads as Korean.
bool readsAsKorean(std::u16string_view text);

}  // namespace subconv
