#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// Splitting and first-match helpers on compiled ICU patterns.

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <memory>
#include <optional>
#include <vector>

namespace vq {

// A range of a text in UTF-16 units.
struct TextRange {
  int32_t location = 0;
  int32_t length = 0;
};

inline TextRange wholeRange(const icu::UnicodeString& text) { return {0, text.length()}; }

// `options` are ICU pattern flags (URegexpFlag: UREGEX_CASE_INSENSITIVE,
// UREGEX_DOTALL, ...) that this search adds to the pattern's own.

// Pieces of the whole text around every match of `pattern` inside `range`:
// n matches give n + 1 pieces, empty ones included. The first piece starts at
// the start of the text and the last ends at its end, whatever the range.
// Nothing when the pattern has no match in the range.
std::optional<std::vector<icu::UnicodeString>> componentsSeparatedByString(const icu::RegexPattern& pattern,
                                                                           const icu::UnicodeString& text,
                                                                           uint32_t options, TextRange range);

// The text of the first match inside `range`, or the empty text.
icu::UnicodeString stringByFirstMatchInString(const icu::RegexPattern& pattern, const icu::UnicodeString& text,
                                              uint32_t options, TextRange range);

// Compiles a fixed pattern of the program; a compile error is a programming
// error and aborts.
std::unique_ptr<icu::RegexPattern> compileFixedPattern(const icu::UnicodeString& pattern, uint32_t flags);

}  // namespace vq
