#include "kit/RegexExtended.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace vq {
namespace {

// The pattern a search with `options` runs: the compiled one when the options
// add nothing to its flags (every fixed caller), else the same text compiled
// with both. Null when that does not compile.
const icu::RegexPattern* searchPattern(const icu::RegexPattern& pattern, uint32_t options,
                                       std::unique_ptr<icu::RegexPattern>& storage) {
  const uint32_t flags = static_cast<uint32_t>(pattern.flags());
  if ((options & ~flags) == 0) return &pattern;
  UErrorCode status = U_ZERO_ERROR;
  UParseError parseError{};
  storage.reset(icu::RegexPattern::compile(pattern.pattern(), flags | options, parseError, status));
  if (U_FAILURE(status)) storage.reset();
  return storage.get();
}

// A matcher over `text` bounded by `range`; anchors match at the range ends.
// A matcher refers to its pattern, so `storage` (which may receive a
// recompiled one) must outlive it.
std::unique_ptr<icu::RegexMatcher> boundedMatcher(const icu::RegexPattern& pattern, uint32_t options,
                                                  const icu::UnicodeString& text, TextRange range,
                                                  std::unique_ptr<icu::RegexPattern>& storage) {
  const icu::RegexPattern* effective = searchPattern(pattern, options, storage);
  if (!effective) return nullptr;
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::RegexMatcher> matcher(effective->matcher(text, status));
  if (U_FAILURE(status)) return nullptr;
  int64_t start = std::max<int64_t>(0, range.location);
  int64_t limit = std::min<int64_t>(text.length(), int64_t{range.location} + range.length);
  if (limit < start) limit = start;
  matcher->region(start, limit, status);
  if (U_FAILURE(status)) return nullptr;
  return matcher;
}

}  // namespace

std::optional<std::vector<icu::UnicodeString>> componentsSeparatedByString(const icu::RegexPattern& pattern,
                                                                           const icu::UnicodeString& text,
                                                                           uint32_t options, TextRange range) {
  std::unique_ptr<icu::RegexPattern> recompiled;
  auto matcher = boundedMatcher(pattern, options, text, range, recompiled);
  if (!matcher) return std::nullopt;
  std::vector<icu::UnicodeString> pieces;
  int32_t position = 0;
  UErrorCode status = U_ZERO_ERROR;
  while (matcher->find(status) && U_SUCCESS(status)) {
    int32_t start = matcher->start(status);
    int32_t end = matcher->end(status);
    if (U_FAILURE(status)) return std::nullopt;
    pieces.emplace_back(text, position, start - position);
    position = end;
  }
  if (pieces.empty()) return std::nullopt;
  pieces.emplace_back(text, position);
  return pieces;
}

icu::UnicodeString stringByFirstMatchInString(const icu::RegexPattern& pattern, const icu::UnicodeString& text,
                                              uint32_t options, TextRange range) {
  std::unique_ptr<icu::RegexPattern> recompiled;
  auto matcher = boundedMatcher(pattern, options, text, range, recompiled);
  UErrorCode status = U_ZERO_ERROR;
  if (!matcher || !matcher->find(status) || U_FAILURE(status)) return {};
  return matcher->group(status);
}

std::unique_ptr<icu::RegexPattern> compileFixedPattern(const icu::UnicodeString& pattern, uint32_t flags) {
  UErrorCode status = U_ZERO_ERROR;
  UParseError parseError{};
  std::unique_ptr<icu::RegexPattern> compiled(icu::RegexPattern::compile(pattern, flags, parseError, status));
  if (U_FAILURE(status) || !compiled) {
    std::fprintf(stderr, "internal error: pattern does not compile: %s\n", u_errorName(status));
    std::abort();
  }
  return compiled;
}

}  // namespace vq
