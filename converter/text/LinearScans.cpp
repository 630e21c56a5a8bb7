#include "converter/text/LinearScans.h"

#include "converter/subrip/SubRipTime.h"

#include "kit/StringExtended.h"
#include "kit/UnitSearch.h"

#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace subconv {

bool isPatternWord(UChar32 c) {
  if (c < 0x80) return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  if (c == 0x200C || c == 0x200D) return true;
  if (u_hasBinaryProperty(c, UCHAR_ALPHABETIC)) return true;
  int32_t mask = U_GET_GC_MASK(c);
  return (mask & (U_GC_M_MASK | U_GC_ND_MASK | U_GC_PC_MASK)) != 0;
}

namespace {

constexpr size_t npos = std::u16string_view::npos;

inline UChar32 codePointAt(std::u16string_view text, size_t at) {
  if (!U16_IS_SURROGATE(text[at])) return text[at];
  UChar32 c;
  U16_GET(text.data(), 0, static_cast<int32_t>(at), static_cast<int32_t>(text.size()), c);
  return c;
}

inline size_t nextIndex(std::u16string_view text, size_t at) {
  if (!U16_IS_LEAD(text[at])) return at + 1;
  int32_t i = static_cast<int32_t>(at);
  U16_FWD_1(text.data(), i, static_cast<int32_t>(text.size()));
  return static_cast<size_t>(i);
}

// The end of the run of pattern spaces starting at `at`.
size_t skipSpaces(std::u16string_view text, size_t at) {
  while (at < text.size() && isPatternSpace(codePointAt(text, at))) at = nextIndex(text, at);
  return at;
}

// Rewrites a text in place, left to right: kept stretches move down over
// removed ones. Replacements are never longer than what they replace, so the
// write position never passes the read position.
class Compactor {
  using Traits = std::char_traits<char16_t>;

 public:
  explicit Compactor(std::u16string& text) : text_(text) {}
  void keepUpTo(size_t end) {
    if (write_ != read_) Traits::move(text_.data() + write_, text_.data() + read_, end - read_);
    write_ += end - read_;
    read_ = end;
  }
  void replace(size_t from, size_t to, std::u16string_view replacement) {
    keepUpTo(from);
    Traits::copy(text_.data() + write_, replacement.data(), replacement.size());
    write_ += replacement.size();
    read_ = to;
  }
  void finish() {
    keepUpTo(text_.size());
    text_.resize(write_);
  }

 private:
  std::u16string& text_;
  size_t read_ = 0;
  size_t write_ = 0;
};

bool isLetter(char16_t c, char16_t lower) { return c == lower || c == lower - u'a' + u'A'; }

// Whether `letters` (lower-case ASCII letters) stands at `at` in either
// case, four units at a time: setting bit 5 makes an ASCII capital its small
// letter and changes no unit into an ASCII letter it was not.
bool hasLettersAt(std::u16string_view text, size_t at, std::u16string_view letters) {
  if (letters.size() > text.size() - std::min(at, text.size())) return false;
  const char16_t* units = text.data() + at;
  size_t k = 0;
  for (; k + 4 <= letters.size(); k += 4) {
    std::uint64_t seen;
    std::uint64_t wanted;
    std::memcpy(&seen, units + k, sizeof seen);
    std::memcpy(&wanted, letters.data() + k, sizeof wanted);
    if ((seen | 0x0020002000200020ull) != wanted) return false;
  }
  for (; k < letters.size(); ++k) {
    if ((units[k] | 0x20) != letters[k]) return false;
  }
  return true;
}

// Case-insensitive literal matching as the engine does it, with full case
// folding: "s" also matches U+017F LATIN SMALL LETTER LONG S, and "st" the
// ligatures U+FB05 and U+FB06. `literal` is lower-case ASCII letters. Gives
// the end of the match at `at`, or npos.
size_t matchFolded(std::u16string_view text, size_t at, std::u16string_view literal) {
  // The literal's own letters, in either case, as files spell it: settled
  // without the folding cases below.
  if (hasLettersAt(text, at, literal)) return at + literal.size();
  size_t k = 0;
  while (k < literal.size()) {
    if (at >= text.size()) return npos;
    char16_t c = text[at];
    char16_t want = literal[k];
    if (want == u's' && k + 1 < literal.size() && literal[k + 1] == u't' && (c == 0xFB05 || c == 0xFB06)) {
      k += 2;
      ++at;
      continue;
    }
    bool same = (want >= u'a' && want <= u'z') ? isLetter(c, want) || (want == u's' && c == 0x017F) : c == want;
    if (!same) return npos;
    ++k;
    ++at;
  }
  return at;
}

bool mayStartS(char16_t c) { return c == u's' || c == u'S' || c == 0x017F || c == 0xFB05 || c == 0xFB06; }

bool isDigitAt(std::u16string_view text, size_t at) {
  if (at >= text.size()) return false;
  if (text[at] < 0x80) return text[at] >= u'0' && text[at] <= u'9';
  return u_charType(codePointAt(text, at)) == U_DECIMAL_DIGIT_NUMBER;
}

}  // namespace

void removeComments(std::u16string& text) {
  Compactor out(text);
  for (size_t open = text.find(u"<!--"); open != npos; open = text.find(u"<!--", open)) {
    // The shortest stretch: the first "-->" after the opening. Without one no
    // later opening can close either.
    size_t close = text.find(u"-->", open + 4);
    if (close == npos) break;
    out.replace(open, close + 3, u"");
    open = close + 3;
  }
  out.finish();
}

void replaceLineBreakTags(std::u16string& text) {
  // "[^>]*/?>" is "[^>]*>": a match runs to the first ">" after "<br" or
  // "</br". When no ">" follows, no later one can match either.
  Compactor out(text);
  for (size_t open = text.find(u'<'); open != npos && open + 2 < text.size(); open = text.find(u'<', open + 1)) {
    const size_t name = text[open + 1] == u'/' ? open + 2 : open + 1;
    if (name + 1 >= text.size() || !isLetter(text[name], u'b') || !isLetter(text[name + 1], u'r')) continue;
    size_t close = text.find(u'>', name + 2);
    if (close == npos) break;
    out.replace(open, close + 1, u"\n");
    open = close;
  }
  out.finish();
}

void removeMarkupTags(std::u16string& text) {
  // "\s*[^>]*\s*/?>" is "[^>]*>": a tag is "<" or "</", a word character,
  // then everything up to the first ">".
  Compactor out(text);
  for (size_t open = text.find(u'<'); open != npos; open = text.find(u'<', open + 1)) {
    size_t name = open + 1;
    if (name < text.size() && text[name] == u'/') ++name;
    if (name >= text.size() || !isPatternWord(codePointAt(text, name))) continue;
    size_t close = text.find(u'>', name + 1);
    if (close == npos) break;
    out.replace(open, close + 1, u"");
    open = close;
  }
  out.finish();
}

void foldWideSpace(std::u16string& text) {
  Compactor out(text);
  auto wide = [](char16_t c) { return c == u' ' || c == 0x3000; };
  for (size_t i = 0; i < text.size(); ++i) {
    if (!wide(text[i])) continue;
    size_t end = i + 1;
    while (end < text.size() && wide(text[end])) ++end;
    if (end - i > 1 || text[i] != u' ') out.replace(i, end, u" ");
    i = end - 1;
  }
  out.finish();
}

void replaceSpaceAfterNewline(std::u16string& text) {
  Compactor out(text);
  for (size_t newline = text.find(u'\n'); newline != npos; newline = text.find(u'\n', newline + 1)) {
    size_t end = skipSpaces(text, newline + 1);
    if (end == newline + 1) continue;
    out.replace(newline, end, u"\n");
    newline = end - 1;
  }
  out.finish();
}

void replaceSpaceBeforeNewline(std::u16string& text) {
  // Within one run of white space the greedy match reaches the run's last
  // "\n" that is not its first character; positions behind it cannot match.
  // A match ends with white space right before a "\n" (white space is never
  // a surrogate, so the unit before tells); most texts have none.
  bool any = false;
  for (size_t newline = text.find(u'\n'); newline != npos && !any; newline = text.find(u'\n', newline + 1))
    any = newline > 0 && isPatternSpace(text[newline - 1]);
  if (!any) return;
  Compactor out(text);
  size_t i = 0;
  while (i < text.size()) {
    if (!isPatternSpace(codePointAt(text, i))) {
      i = nextIndex(text, i);
      continue;
    }
    size_t runStart = i;
    size_t lastNewline = npos;
    for (; i < text.size() && isPatternSpace(codePointAt(text, i)); i = nextIndex(text, i)) {
      if (text[i] == u'\n' && i > runStart) lastNewline = i;
    }
    if (lastNewline != npos) out.replace(runStart, lastNewline + 1, u"\n");
  }
  out.finish();
}

std::optional<TextCut> SyncTagCuts::next(std::u16string_view text, size_t pieceStart) {
  // "<sync" and its white space, found directly; the leading "\s*" is the
  // white-space run just before it, which never reaches back past the
  // previous match.
  for (size_t open = vq::findUnit(text, u'<', search_); open != npos; open = vq::findUnit(text, u'<', open + 1)) {
    if (open + 1 >= text.size() || !mayStartS(text[open + 1])) continue;
    size_t name = matchFolded(text, open + 1, u"sync");
    if (name == npos) continue;
    size_t end = skipSpaces(text, name);
    if (end == name) continue;
    size_t start = open;
    while (start > pieceStart) {
      UChar32 before;
      int32_t previous = static_cast<int32_t>(start);
      U16_PREV(text.data(), static_cast<int32_t>(pieceStart), previous, before);
      if (!isPatternSpace(before)) break;
      start = static_cast<size_t>(previous);
    }
    search_ = end;
    return TextCut{start, end};
  }
  search_ = text.size();
  return std::nullopt;
}

std::optional<std::vector<std::u16string_view>> splitAtSyncTags(std::u16string_view text) {
  return SyncTagSplitter(text).all();
}

namespace {

bool isLineSpace(UChar32 c) {
  if (c < 0x80) return c == u'\t' || c == u' ';
  if (c > 0x3000) return false;  // Hangul and CJK text: no space separator lies past U+3000
  return u_charType(c) == U_SPACE_SEPARATOR;
}

// A template, so that the test is inlined: this runs at every line start.
template <bool (*Accept)(UChar32)>
size_t skipWhile(std::u16string_view text, size_t at) {
  while (at < text.size() && Accept(codePointAt(text, at))) at = nextIndex(text, at);
  return at;
}

bool isLineEnd(char16_t c) { return c == u'\r' || c == u'\n'; }

// The end of the line end at `at` ("\r\n", "\r" or "\n"); `at` itself when
// there is none.
size_t skipLineEnd(std::u16string_view text, size_t at) {
  if (at >= text.size() || !isLineEnd(text[at])) return at;
  if (text[at] == u'\r' && at + 1 < text.size() && text[at + 1] == u'\n') return at + 2;
  return at + 1;
}

bool isDecimalDigit(UChar32 c) {
  if (c < 0x80) return c >= u'0' && c <= u'9';
  return u_charType(c) == U_DECIMAL_DIGIT_NUMBER;
}

// Whether the 29 units from `line` on are "00:00:00,000 --> 00:00:00,000"
// as writers write it (with "," or ".").
bool plainTimeStampsAt(const char16_t* line) {
  return isPlainSubRipStamp(line) && std::memcmp(line + 12, u" --> ", 5 * sizeof(char16_t)) == 0 &&
         isPlainSubRipStamp(line + 17);
}

size_t timeStampEnd(std::u16string_view text, size_t at);

// The end of an arrow at `at`: one or two hyphens, blanks, ">" ("-->" and
// its mistyped forms "->", "- >", "-- >"); npos when none is there. Taking
// both hyphens when there are two is the only way the pattern can match.
size_t arrowEnd(std::u16string_view text, size_t at) {
  size_t hyphens = 0;
  while (hyphens < 2 && at < text.size() && text[at] == u'-') {
    ++at;
    ++hyphens;
  }
  if (hyphens == 0) return npos;
  at = skipWhile<isLineSpace>(text, at);
  return at < text.size() && text[at] == u'>' ? at + 1 : npos;
}

// Whether a whole time line starts at `at`: blanks, a stamp, an arrow, a
// stamp, then a blank, a line end or the end of the text.
bool wholeTimeLineAt(std::u16string_view text, size_t at) {
  size_t end = timeStampEnd(text, skipWhile<isLineSpace>(text, at));
  if (end == npos) return false;
  end = arrowEnd(text, skipWhile<isLineSpace>(text, end));
  if (end == npos) return false;
  end = timeStampEnd(text, skipWhile<isLineSpace>(text, end));
  return end != npos && (end == text.size() || isLineEnd(text[end]) || isLineSpace(codePointAt(text, end)));
}

// Whether a time line starts at `at`: blanks, a digit, and "-->" later on
// the same line; or a whole time line with a mistyped arrow.
bool timeLineAt(std::u16string_view text, size_t at) {
  // As writers write it: the digit at once, and the "-->" twelve units on.
  if (at + 29 <= text.size() && plainTimeStampsAt(text.data() + at)) return true;
  const size_t time = skipWhile<isLineSpace>(text, at);
  if (time >= text.size() || !isDecimalDigit(codePointAt(text, time))) return false;
  const size_t rest = nextIndex(text, time);
  const std::u16string_view line = text.substr(rest, vq::findEitherUnit(text, u'\r', u'\n', rest) - rest);
  bool closes = false;
  for (size_t close = vq::findUnit(line, u'>'); close != npos; close = vq::findUnit(line, u'>', close + 1)) {
    if (close >= 2 && line[close - 1] == u'-' && line[close - 2] == u'-') return true;
    closes = true;
  }
  return closes && wholeTimeLineAt(text, at);
}

// Where the cue that starts with the line at `at` has its time line: behind
// a number line (blanks, digits, blanks) right before the time line, or at
// `at` for a cue without a number. Nothing when no cue starts there.
std::optional<size_t> cueStartAt(std::u16string_view text, size_t at) {
  // Most lines are text or blank: a line end, or a first character that is
  // neither blank nor digit (printable ASCII, a Hangul syllable), starts no
  // cue, which is all the scan below would find out.
  if (at >= text.size()) return std::nullopt;
  const char16_t first = text[at];
  if (isLineEnd(first) || (first > u' ' && first < 0x7F && (first < u'0' || first > u'9')) ||
      (first >= 0xAC00 && first <= 0xD7A3))
    return std::nullopt;
  // A number line as writers write it, ASCII digits and the line end: what
  // the scan below reads of it, without its calls.
  if (first >= u'0' && first <= u'9') {
    size_t digitsEnd = at + 1;
    while (digitsEnd < text.size() && text[digitsEnd] >= u'0' && text[digitsEnd] <= u'9') ++digitsEnd;
    if (digitsEnd < text.size() && isLineEnd(text[digitsEnd])) {
      const size_t next = skipLineEnd(text, digitsEnd);
      if (timeLineAt(text, next)) return next;
      return timeLineAt(text, at) ? std::optional<size_t>(at) : std::nullopt;
    }
  }
  const size_t i = skipWhile<isLineSpace>(text, at);
  const size_t digits = skipWhile<isDecimalDigit>(text, i);
  if (digits > i) {
    const size_t end = skipWhile<isLineSpace>(text, digits);
    const size_t next = skipLineEnd(text, end);
    if (next > end && timeLineAt(text, next)) return next;
  }
  if (timeLineAt(text, at)) return at;
  return std::nullopt;
}

}  // namespace

std::optional<TextCut> CueStartCuts::next(std::u16string_view text, size_t) {
  if (!started_) {
    started_ = true;
    if (auto end = cueStartAt(text, 0)) {  // "^" before the first line
      at_ = *end;
      return TextCut{0, *end};
    }
  }
  // A match begins at a line end; "\r\n" is tried whole first, and where it
  // fails its "\n" alone cannot succeed either.
  for (size_t at = at_; at < text.size();) {
    at = vq::findEitherUnit(text, u'\r', u'\n', at);
    if (at == npos) break;
    const size_t next = skipLineEnd(text, at);
    if (auto end = cueStartAt(text, next)) {
      at_ = *end;
      return TextCut{at, *end};
    }
    at = next;
  }
  at_ = text.size();
  return std::nullopt;
}

std::optional<std::vector<std::u16string_view>> splitAtCueStarts(std::u16string_view text) {
  return CueStartSplitter(text).all();
}

namespace {

bool isASCIIDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// A piece that starts as sync tags are written, "Start=" and ASCII digits
// that a ">" follows, has its match there: the first candidate the search
// below tries. Then the piece's last ">" need not be looked for. `decided`
// is false for any other piece, which the search has to read.
std::optional<SyncPoint> plainSyncPointAtStart(std::u16string_view piece, bool& decided) {
  decided = false;
  const size_t key = matchFolded(piece, 0, u"start");
  if (key == npos || key + 1 >= piece.size() || piece[key] != u'=' || !isASCIIDigit(piece[key + 1]))
    return std::nullopt;
  size_t digitsEnd = key + 1;
  while (digitsEnd < piece.size() && isASCIIDigit(piece[digitsEnd])) ++digitsEnd;
  if (digitsEnd < piece.size() && piece[digitsEnd] >= 0x80) return std::nullopt;  // a digit of another script, maybe
  decided = true;
  const size_t close = vq::findUnit(piece, u'>', digitsEnd);
  if (close == npos) return std::nullopt;  // no ">" behind the digits, so none behind a later candidate's
  return SyncPoint{piece.substr(key + 1, digitsEnd - key - 1), vq::trimmedView(piece.substr(close + 1))};
}

}  // namespace

std::optional<SyncPoint> firstSyncPoint(std::u16string_view piece) {
  bool decided = false;
  std::optional<SyncPoint> plain = plainSyncPointAtStart(piece, decided);
  if (decided) return plain;
  // A candidate "start = <digits>" matches exactly when a ">" follows its
  // digits; that ">" ends the tag and the content is everything behind it,
  // trimmed. When the last ">" of the piece lies before a candidate's digits
  // end, no later candidate can match either: the stretch from "start" to
  // the digits holds no "s", so a later candidate begins behind them.
  const size_t lastClose = vq::findLastUnit(piece, u'>');
  if (lastClose == npos) return std::nullopt;
  for (size_t at = 0; at < lastClose; ++at) {
    if (!mayStartS(piece[at])) continue;
    size_t key = matchFolded(piece, at, u"start");
    if (key == npos) continue;
    size_t value = skipSpaces(piece, key);
    if (value >= piece.size() || piece[value] != u'=') continue;
    value = skipSpaces(piece, value + 1);
    if (value < piece.size() && (piece[value] == u'\'' || piece[value] == u'"')) value = skipSpaces(piece, value + 1);
    if (!isDigitAt(piece, value)) continue;
    size_t digitsEnd = value;
    while (isDigitAt(piece, digitsEnd)) digitsEnd = nextIndex(piece, digitsEnd);
    if (digitsEnd > lastClose) return std::nullopt;
    size_t close = piece.find(u'>', digitsEnd);
    return SyncPoint{piece.substr(value, digitsEnd - value), vq::trimmedView(piece.substr(close + 1))};
  }
  return std::nullopt;
}

}  // namespace subconv

namespace subconv {
namespace {

// The end of a time stamp "\d{1,2}:\d{1,2}:\d{1,2}(?:[,.]\d{1,3})?" that
// starts at `at`; npos when none does. Taking the most digits is the only
// way the pattern can match: a shorter field leaves a digit where ":", a
// blank, "-->" or a line end has to follow.
size_t timeStampEnd(std::u16string_view text, size_t at) {
  auto digits = [&](size_t most) {
    size_t n = 0;
    while (n < most && at < text.size() && isDecimalDigit(codePointAt(text, at))) {
      at = nextIndex(text, at);
      ++n;
    }
    return n;
  };
  for (int field = 0; field < 3; ++field) {
    if (field > 0) {
      if (at >= text.size() || text[at] != u':') return npos;
      ++at;
    }
    if (digits(2) == 0) return npos;
  }
  if (at < text.size() && (text[at] == u',' || text[at] == u'.')) {
    const size_t separator = at++;
    if (digits(3) == 0) at = separator;
  }
  return at;
}

// The time line as writers write it, "00:00:00,000 --> 00:00:00,000" and its
// line end, read without the general scan: each field then has all the
// digits the pattern can take, and only a line end may follow. Nothing for
// any other line, which the general scan reads.
std::optional<SubRipTimeLine> plainSubRipTimeLine(std::u16string_view block) {
  constexpr size_t kLength = 29;
  if (block.size() < kLength || !plainTimeStampsAt(block.data())) return std::nullopt;
  if (block.size() > kLength && !isLineEnd(block[kLength])) return std::nullopt;
  return SubRipTimeLine{block.substr(0, 12), block.substr(17, 12), block.substr(skipLineEnd(block, kLength))};
}

}  // namespace

std::optional<SubRipTimeLine> matchSubRipTimeLine(std::u16string_view block) {
  if (std::optional<SubRipTimeLine> line = plainSubRipTimeLine(block)) return line;
  SubRipTimeLine line;
  size_t at = skipWhile<isLineSpace>(block, 0);
  size_t end = timeStampEnd(block, at);
  if (end == npos) return std::nullopt;
  line.startStamp = block.substr(at, end - at);
  at = skipWhile<isLineSpace>(block, end);
  const size_t arrow = at;
  at = arrowEnd(block, at);
  if (at == npos) return std::nullopt;
  line.mistypedArrow = block.substr(arrow, at - arrow) != u"-->";
  at = skipWhile<isLineSpace>(block, at);
  end = timeStampEnd(block, at);
  if (end == npos) return std::nullopt;
  line.endStamp = block.substr(at, end - at);
  at = end;
  if (at < block.size() && !isLineEnd(block[at]) && !isLineSpace(codePointAt(block, at))) return std::nullopt;
  // Behind a blank, position hints are ignored with the rest of the line;
  // any other text there is the cue's first line.
  if (at < block.size() && !isLineEnd(block[at])) {
    size_t rest = skipWhile<isLineSpace>(block, at);
    while (rest + 2 < block.size() &&
           (block[rest] == u'X' || block[rest] == u'x' || block[rest] == u'Y' || block[rest] == u'y') &&
           (block[rest + 1] == u'1' || block[rest + 1] == u'2') && block[rest + 2] == u':') {
      const size_t digits = skipWhile<isDecimalDigit>(block, rest + 3);
      if (digits == rest + 3) break;
      rest = skipWhile<isLineSpace>(block, digits);
    }
    if (rest < block.size() && !isLineEnd(block[rest])) {
      line.text = block.substr(at);
      return line;
    }
    at = rest;
  }
  line.text = block.substr(skipLineEnd(block, at));
  return line;
}

}  // namespace subconv
