#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// The compiled patterns the converter's linear scans stand for, paired with the scans, and the
// engine's results on a text. The tests and the fuzz target hold each scan to its pattern.

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

// A scan that rewrites text in place, and the replace-all it must equal.
struct ReplacementScan {
  const char* name;
  const icu::RegexPattern* pattern;
  const char16_t* replacement;
  void (*linear)(std::u16string&);
};

// A scan that splits text, and the pattern whose matches it must split at.
struct SplitScan {
  const char* name;
  const icu::RegexPattern* pattern;
  std::optional<std::vector<std::u16string_view>> (*linear)(std::u16string_view);
};

const std::vector<ReplacementScan>& replacementScans();
const std::vector<SplitScan>& splitScans();
// The split scan of that name; throws for an unknown one.
const SplitScan& splitScan(std::string_view name);

// `pattern`'s replaceAll of `replacement` over `text`; nothing when ICU reports an error.
std::optional<icu::UnicodeString> engineReplaceAll(const icu::RegexPattern& pattern, const icu::UnicodeString& text,
                                                   const icu::UnicodeString& replacement);

// The scan's result on `text`, in the engine's form.
icu::UnicodeString linearReplaceAll(const ReplacementScan& scan, const icu::UnicodeString& text);
std::optional<std::vector<icu::UnicodeString>> linearSplit(const SplitScan& scan, const icu::UnicodeString& text);

// The engine's split of `text` at every match of the scan's pattern; nothing without a match.
std::optional<std::vector<icu::UnicodeString>> engineSplit(const SplitScan& scan, const icu::UnicodeString& text);

}  // namespace testsupport
