#include "converter/HTMLEntities.h"

#include <unicode/uchar.h>

#include <string>

namespace subconv {
namespace {

constexpr int32_t kLongestName = 8;  // "thetasym"

bool isASCIIAlnum(UChar c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

int hexValue(UChar c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The reference starting at text[at] == '&': its character and length, or
// nothing when it is not well-formed.
std::optional<std::pair<UChar32, int32_t>> referenceAt(const icu::UnicodeString& text, int32_t at) {
  const int32_t length = text.length();
  int32_t i = at + 1;
  if (i < length && text.charAt(i) == '#') {
    ++i;
    bool hex = i < length && (text.charAt(i) == 'x' || text.charAt(i) == 'X');
    if (hex) ++i;
    uint32_t value = 0;
    int32_t digits = 0;
    for (; i < length; ++i, ++digits) {
      int d = hex ? hexValue(text.charAt(i)) : (text.charAt(i) >= '0' && text.charAt(i) <= '9' ? text.charAt(i) - '0' : -1);
      if (d < 0) break;
      value = value * (hex ? 16u : 10u) + static_cast<uint32_t>(d);
      if (value > 0x10FFFF) return std::nullopt;
    }
    if (digits == 0 || i >= length || text.charAt(i) != ';') return std::nullopt;
    if (value == 0 || U_IS_SURROGATE(value)) return std::nullopt;
    return std::make_pair(static_cast<UChar32>(value), i + 1 - at);
  }
  std::string name;
  for (; i < length && isASCIIAlnum(text.charAt(i)); ++i) {
    if (static_cast<int32_t>(name.size()) == kLongestName) return std::nullopt;
    name.push_back(static_cast<char>(text.charAt(i)));
  }
  if (name.empty() || i >= length || text.charAt(i) != ';') return std::nullopt;
  auto codePoint = namedCharacterReference(name);
  if (!codePoint) return std::nullopt;
  UChar32 c = *codePoint == 0xA0 ? 0x20 : static_cast<UChar32>(*codePoint);
  return std::make_pair(c, i + 1 - at);
}

}  // namespace

icu::UnicodeString decodeCharacterReferences(const icu::UnicodeString& text) {
  if (text.indexOf(u'&') < 0 && text.indexOf(u'\r') < 0) return text;
  icu::UnicodeString out;
  const int32_t length = text.length();
  int32_t copiedUpTo = 0;
  for (int32_t i = 0; i < length; ++i) {
    UChar c = text.charAt(i);
    if (c == '\r') {
      out.append(text, copiedUpTo, i - copiedUpTo);
      bool pair = i + 1 < length && text.charAt(i + 1) == '\n';
      out.append(u'\n');
      if (pair) ++i;
      copiedUpTo = i + 1;
    } else if (c == '&') {
      auto reference = referenceAt(text, i);
      if (!reference) continue;
      out.append(text, copiedUpTo, i - copiedUpTo);
      out.append(reference->first);
      i += reference->second - 1;
      copiedUpTo = i + 1;
    }
  }
  out.append(text, copiedUpTo, length - copiedUpTo);
  return out;
}

}  // namespace subconv
