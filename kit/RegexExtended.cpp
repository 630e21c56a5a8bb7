#include "kit/RegexExtended.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace vq {
namespace {

// A matcher over `text` bounded by `range`; anchors match at the range ends.
std::unique_ptr<icu::RegexMatcher> boundedMatcher(const icu::RegexPattern& pattern, const icu::UnicodeString& text,
                                                  TextRange range) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::RegexMatcher> matcher(pattern.matcher(text, status));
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
                                                                           uint32_t /*options*/, TextRange range) {
  auto matcher = boundedMatcher(pattern, text, range);
  if (!matcher) return std::nullopt;
  std::vector<icu::UnicodeString> pieces;
  int32_t position = 0;
  UErrorCode status = U_ZERO_ERROR;
  while (matcher->find(status) && U_SUCCESS(status)) {
    int32_t start = matcher->start(status);
    int32_t end = matcher->end(status);
    pieces.emplace_back(text, position, start - position);
    position = end;
  }
  if (pieces.empty()) return std::nullopt;
  pieces.emplace_back(text, position);
  return pieces;
}

icu::UnicodeString stringByFirstMatchInString(const icu::RegexPattern& pattern, const icu::UnicodeString& text,
                                              uint32_t /*options*/, TextRange range) {
  auto matcher = boundedMatcher(pattern, text, range);
  UErrorCode status = U_ZERO_ERROR;
  if (!matcher || !matcher->find(status) || U_FAILURE(status)) return {};
  return matcher->group(status);
}

icu::RegexPattern* compileFixedPattern(const icu::UnicodeString& pattern, uint32_t flags) {
  UErrorCode status = U_ZERO_ERROR;
  UParseError parseError{};
  icu::RegexPattern* compiled = icu::RegexPattern::compile(pattern, flags, parseError, status);
  if (U_FAILURE(status)) {
    std::fprintf(stderr, "internal error: pattern does not compile: %s\n", u_errorName(status));
    std::abort();
  }
  return compiled;
}

}  // namespace vq
