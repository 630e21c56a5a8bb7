#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// Text helpers shared by the converter and the rest of the kit. Texts are
// ICU UnicodeStrings: every length, position and range counts UTF-16 units.

#include <unicode/unistr.h>

#include <string>
#include <string_view>

namespace vq {

// The whitespace-and-newline set every trimming in the system uses: the
// Unicode space separators (Zs), U+2028, U+2029, U+0009..U+000D and U+0085.
bool isWhitespaceOrNewline(UChar32 c);

// The text without leading and trailing whitespace and newlines.
icu::UnicodeString stringByTrimming(const icu::UnicodeString& text);

// True exactly when the text has at least one character and all of them are
// whitespace or newlines; the empty text answers false.
bool isEmpty(const icu::UnicodeString& text);

// Every occurrence of `target` replaced by `replacement`, in one pass
// (ICU's findAndReplace moves the tail of the text on every hit).
icu::UnicodeString stringByReplacingOccurrences(const icu::UnicodeString& text, const icu::UnicodeString& target,
                                                const icu::UnicodeString& replacement);

// A view of a text's UTF-16 units, valid while the text is unchanged.
inline std::u16string_view view(const icu::UnicodeString& text) {
  return {text.getBuffer(), static_cast<size_t>(text.length())};
}
inline icu::UnicodeString makeString(std::u16string_view units) {
  return icu::UnicodeString(units.data(), static_cast<int32_t>(units.size()));
}

// The part of `units` without leading and trailing whitespace and newlines.
std::u16string_view trimmedView(std::u16string_view units);

// UTF-8 bytes of a text (unpaired surrogates become U+FFFD, as ICU does).
std::string toUTF8(const icu::UnicodeString& text);
icu::UnicodeString fromUTF8(std::string_view bytes);

}  // namespace vq
