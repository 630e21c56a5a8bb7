#include "converter/LinearScans.h"

#include "converter/PatternSet.h"
#include "kit/StringExtended.h"

#include <unicode/uchar.h>

namespace subconv {

bool isPatternSpace(UChar32 c) {
  if (c == ' ' || (c >= '\t' && c <= '\r')) return true;
  if (c < 0x80) return false;
  return u_hasBinaryProperty(c, UCHAR_WHITE_SPACE);
}

bool isPatternWord(UChar32 c) {
  if (c == 0x200C || c == 0x200D) return true;
  if (u_hasBinaryProperty(c, UCHAR_ALPHABETIC)) return true;
  int32_t mask = U_GET_GC_MASK(c);
  return (mask & (U_GC_M_MASK | U_GC_ND_MASK | U_GC_PC_MASK)) != 0;
}

namespace {

// Appends text[from, to) to out.
void appendRange(icu::UnicodeString& out, const icu::UnicodeString& text, int32_t from, int32_t to) {
  if (to > from) out.append(text, from, to - from);
}

bool isB(UChar c) { return c == 'b' || c == 'B'; }
bool isR(UChar c) { return c == 'r' || c == 'R'; }

}  // namespace

icu::UnicodeString removeComments(const icu::UnicodeString& text) {
  int32_t open = text.indexOf(u"<!--", 4, 0);
  if (open < 0) return text;
  icu::UnicodeString out;
  int32_t position = 0;
  while (open >= 0) {
    // The shortest stretch: the first "-->" after the opening. Without one no
    // later opening can close either, so the search ends for good.
    int32_t close = text.indexOf(u"-->", 3, open + 4);
    if (close < 0) break;
    appendRange(out, text, position, open);
    position = close + 3;
    open = text.indexOf(u"<!--", 4, position);
  }
  appendRange(out, text, position, text.length());
  return out;
}

icu::UnicodeString replaceLineBreakTags(const icu::UnicodeString& text) {
  // "[^>]*/?>" is "[^>]*>": a match runs to the first ">" after "<br". When
  // no ">" follows, no later "<br" can match either.
  icu::UnicodeString out;
  int32_t position = 0;
  int32_t search = 0;
  const int32_t length = text.length();
  bool changed = false;
  for (;;) {
    int32_t open = text.indexOf(u'<', search);
    if (open < 0 || open + 2 >= length) break;
    if (!isB(text.charAt(open + 1)) || !isR(text.charAt(open + 2))) {
      search = open + 1;
      continue;
    }
    int32_t close = text.indexOf(u'>', open + 3);
    if (close < 0) break;
    appendRange(out, text, position, open);
    out.append(u'\n');
    position = search = close + 1;
    changed = true;
  }
  if (!changed) return text;
  appendRange(out, text, position, length);
  return out;
}

icu::UnicodeString removeMarkupTags(const icu::UnicodeString& text) {
  // "\s*[^>]*\s*/?>" is "[^>]*>": a tag is "<" or "</", a word character,
  // then everything up to the first ">".
  icu::UnicodeString out;
  int32_t position = 0;
  int32_t search = 0;
  const int32_t length = text.length();
  bool changed = false;
  for (;;) {
    int32_t open = text.indexOf(u'<', search);
    if (open < 0) break;
    int32_t name = open + 1;
    if (name < length && text.charAt(name) == '/') ++name;
    if (name >= length || !isPatternWord(text.char32At(name))) {
      search = open + 1;
      continue;
    }
    int32_t close = text.indexOf(u'>', name + 1);
    if (close < 0) break;
    appendRange(out, text, position, open);
    position = search = close + 1;
    changed = true;
  }
  if (!changed) return text;
  appendRange(out, text, position, length);
  return out;
}

icu::UnicodeString replaceSpaceBeforeNewline(const icu::UnicodeString& text) {
  // Within one run of white space the greedy match reaches the run's last
  // "\n" that is not its first character; positions behind it cannot match.
  if (text.indexOf(u'\n') < 0) return text;
  icu::UnicodeString out;
  const int32_t length = text.length();
  int32_t position = 0;
  int32_t i = 0;
  bool changed = false;
  while (i < length) {
    UChar32 c = text.char32At(i);
    if (!isPatternSpace(c)) {
      i += U16_LENGTH(c);
      continue;
    }
    int32_t runStart = i;
    int32_t lastNewline = -1;
    while (i < length) {
      UChar32 d = text.char32At(i);
      if (!isPatternSpace(d)) break;
      if (d == '\n' && i > runStart) lastNewline = i;
      i += U16_LENGTH(d);
    }
    if (lastNewline > runStart) {
      appendRange(out, text, position, runStart);
      out.append(u'\n');
      position = lastNewline + 1;
      changed = true;
    }
  }
  if (!changed) return text;
  appendRange(out, text, position, length);
  return out;
}

std::optional<std::vector<icu::UnicodeString>> splitAtSyncTags(const icu::UnicodeString& text) {
  // The engine finds "<sync\s+" (literal, linear); the leading "\s*" is the
  // white space run just before it, which never reaches back past the
  // previous match.
  static const icu::RegexPattern* tag = [] {
    UErrorCode status = U_ZERO_ERROR;
    UParseError error{};
    return icu::RegexPattern::compile(u"<sync\\s+", UREGEX_CASE_INSENSITIVE, error, status);
  }();
  icu::RegexMatcher& matcher = threadMatcher(*tag, kSamiSyncTagSlot, text);
  std::vector<icu::UnicodeString> pieces;
  int32_t position = 0;
  UErrorCode status = U_ZERO_ERROR;
  while (matcher.find(status) && U_SUCCESS(status)) {
    int32_t start = matcher.start(status);
    int32_t end = matcher.end(status);
    while (start > position) {
      UChar32 before = text.char32At(start - 1);
      if (!isPatternSpace(before)) break;
      start -= U16_LENGTH(before);
    }
    pieces.emplace_back(text, position, start - position);
    position = end;
  }
  if (pieces.empty()) return std::nullopt;
  pieces.emplace_back(text, position);
  return pieces;
}

std::optional<SyncPoint> firstSyncPoint(const icu::UnicodeString& piece) {
  // A candidate "start=<digits>" matches exactly when a ">" follows it, so
  // the search is confined to the text up to the last ">"; without the bound
  // every candidate would scan to the end. The content itself is everything
  // behind the first ">" after the digits, trimmed.
  int32_t lastClose = piece.lastIndexOf(u'>');
  if (lastClose < 0) return std::nullopt;
  icu::RegexMatcher& matcher = threadMatcher(*patterns().samiSyncPattern, kSamiSyncSlot, piece);
  UErrorCode status = U_ZERO_ERROR;
  matcher.region(0, lastClose + 1, status);
  if (U_FAILURE(status) || !matcher.find(status)) return std::nullopt;
  SyncPoint point;
  point.digits = matcher.group(1, status);
  int32_t contentStart = matcher.start(2, status);
  if (U_FAILURE(status)) return std::nullopt;
  point.content = vq::stringByTrimming(icu::UnicodeString(piece, contentStart));
  return point;
}

}  // namespace subconv
