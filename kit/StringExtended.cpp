#include "kit/StringExtended.h"

#include <unicode/uchar.h>

namespace vq {

bool isWhitespaceOrNewline(UChar32 c) {
  if (c >= 0x09 && c <= 0x0D) return true;
  if (c == 0x85 || c == 0x2028 || c == 0x2029) return true;
  if (c == 0x20) return true;
  if (c < 0x80) return false;
  return u_charType(c) == U_SPACE_SEPARATOR;
}

icu::UnicodeString stringByTrimming(const icu::UnicodeString& text) {
  int32_t start = 0;
  int32_t end = text.length();
  while (start < end) {
    UChar32 c = text.char32At(start);
    if (!isWhitespaceOrNewline(c)) break;
    start += U16_LENGTH(c);
  }
  while (end > start) {
    UChar32 c = text.char32At(end - 1);
    if (!isWhitespaceOrNewline(c)) break;
    end -= U16_LENGTH(c);
  }
  if (start == 0 && end == text.length()) return text;  // shares the buffer
  return icu::UnicodeString(text, start, end - start);
}

bool isEmpty(const icu::UnicodeString& text) {
  return text.length() > 0 && stringByTrimming(text).isEmpty();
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
