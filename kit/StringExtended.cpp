#include "kit/StringExtended.h"

#include <unicode/uchar.h>

namespace vq {

bool isWhitespaceOrNewline(UChar32 c) {
  if (c >= 0x09 && c <= 0x0D) return true;
  if (c == 0x85 || c == 0x2028 || c == 0x2029) return true;
  if (c < 0x80) return c == 0x20;
  return u_charType(c) == U_SPACE_SEPARATOR;
}

namespace {

// A unit that is a character of its own and no white space, told without a
// property lookup: printable ASCII, or a character past U+3000, the last
// space separator (Hangul and CJK text).
bool isPlainlyVisible(char16_t c) { return (c > 0x20 && c < 0x7F) || (c > 0x3000 && !U16_IS_SURROGATE(c)); }

}  // namespace

std::u16string_view trimmedView(std::u16string_view units) {
  // Most texts begin and end with a visible character, and most that do not
  // have one line end to lose: a visible unit ends the search on its side.
  const char16_t* data = units.data();
  int32_t start = 0;
  int32_t end = static_cast<int32_t>(units.size());
  while (start < end && !isPlainlyVisible(data[start])) {
    UChar32 c;
    int32_t next = start;
    U16_NEXT(data, next, end, c);
    if (!isWhitespaceOrNewline(c)) break;
    start = next;
  }
  while (end > start && !isPlainlyVisible(data[end - 1])) {
    UChar32 c;
    int32_t previous = end;
    U16_PREV(data, start, previous, c);
    if (!isWhitespaceOrNewline(c)) break;
    end = previous;
  }
  return units.substr(static_cast<size_t>(start), static_cast<size_t>(end - start));
}

icu::UnicodeString stringByTrimming(const icu::UnicodeString& text) {
  std::u16string_view trimmed = trimmedView(view(text));
  if (trimmed.size() == static_cast<size_t>(text.length())) return text;  // shares the buffer
  return makeString(trimmed);
}

bool isEmpty(const icu::UnicodeString& text) { return text.length() > 0 && stringByTrimming(text).isEmpty(); }

icu::UnicodeString stringByReplacingOccurrences(const icu::UnicodeString& text, const icu::UnicodeString& target,
                                                const icu::UnicodeString& replacement) {
  if (target.isEmpty()) return text;
  int32_t found = text.indexOf(target);
  if (found < 0) return text;
  icu::UnicodeString out;
  int32_t position = 0;
  while (found >= 0) {
    out.append(text, position, found - position).append(replacement);
    position = found + target.length();
    found = text.indexOf(target, position);
  }
  out.append(text, position, text.length() - position);
  return out;
}

std::string toUTF8(const icu::UnicodeString& text) {
  std::string out;
  text.toUTF8String(out);
  return out;
}

icu::UnicodeString fromUTF8(std::string_view bytes) {
  return icu::UnicodeString::fromUTF8(icu::StringPiece(bytes.data(), static_cast<int32_t>(bytes.size())));
}

}  // namespace vq
