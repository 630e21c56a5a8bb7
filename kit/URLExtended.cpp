/*
 * Percent-encodes and decodes Unicode text by way of UTF-8, and builds query dictionaries and
 * query strings on top of that. The two coding functions fail as a whole on bad input, while the
 * dictionary functions drop just the pair that fails and carry on. Names and values are coded
 * separately from the "&" and "=" around them, so these characters can occur inside either.
 */
#include "kit/URLExtended.h"

#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <string>
#include <vector>

#include "kit/PercentEscapes.h"
#include "kit/StringExtended.h"

namespace vq {
namespace {

// Reads one run of adjacent escapes starting at `index` and appends its
// characters to `out`; `index` ends after the run.
bool appendEscapeRun(const icu::UnicodeString& text, int32_t& index, icu::UnicodeString& out) {
  // The bytes of a whole run are gathered before decoding because one character may span several
  // escapes: "%C3%A9" gives the bytes C3 A9, which are the single character U+00E9. A run that
  // ends in the middle of a character fails.
  std::vector<std::uint8_t> bytes;
  const int32_t length = text.length();
  while (index < length && text.charAt(index) == u'%') {
    if (index + 2 >= length) return false;
    const int high = hexDigitValue(text.charAt(index + 1));
    const int low = hexDigitValue(text.charAt(index + 2));
    if (high < 0 || low < 0) return false;
    bytes.push_back(static_cast<std::uint8_t>(high * 16 + low));
    index += 3;
  }
  const auto byteCount = static_cast<int32_t>(bytes.size());
  for (int32_t i = 0; i < byteCount;) {
    UChar32 c = 0;
    U8_NEXT(bytes.data(), i, byteCount, c);  // negative for ill-formed, overlong or surrogate bytes
    if (c < 0) return false;
    out.append(c);
  }
  return true;
}

}  // namespace

std::optional<icu::UnicodeString> stringByURLEncoding(const icu::UnicodeString& text) {
  std::string encoded;
  encoded.reserve(static_cast<std::size_t>(text.length()));
  for (int32_t i = 0; i < text.length();) {
    const UChar32 c = text.char32At(i);
    // A lone surrogate has no UTF-8 form, and U8_APPEND_UNSAFE below does not check for one.
    if (U_IS_SURROGATE(c)) return std::nullopt;  // char32At gives a lone surrogate as itself
    i += U16_LENGTH(c);
    if (isUnreservedCharacter(static_cast<std::uint32_t>(c))) {
      encoded += static_cast<char>(c);
      continue;
    }
    std::uint8_t bytes[U8_MAX_LENGTH];
    int32_t byteCount = 0;
    U8_APPEND_UNSAFE(bytes, byteCount, c);
    for (int32_t b = 0; b < byteCount; ++b) appendPercentEscape(encoded, bytes[b]);
  }
  return icu::UnicodeString(encoded.data(), static_cast<int32_t>(encoded.size()), icu::UnicodeString::kInvariant);
}

std::optional<icu::UnicodeString> stringByURLDecoding(const icu::UnicodeString& text) {
  icu::UnicodeString decoded;
  for (int32_t i = 0; i < text.length();) {
    if (text.charAt(i) == u'%') {
      if (!appendEscapeRun(text, i, decoded)) return std::nullopt;
    } else {
      // Copying single UTF-16 units keeps surrogate pairs whole, as both halves follow in turn. A
      // "+" is copied too, not turned into a space.
      decoded.append(text.charAt(i));
      ++i;
    }
  }
  return decoded;
}

QueryDictionary dictionaryWithHTTPParameter(const icu::UnicodeString& query) {
  const icu::UnicodeString trimmed = stringByTrimming(query);
  QueryDictionary dictionary;
  int32_t start = 0;
  // The bound includes the length itself, so an empty last piece is visited and then skipped for
  // want of "="; start then passes the length and the loop ends.
  while (start <= trimmed.length()) {
    int32_t end = trimmed.indexOf(u'&', start);
    if (end < 0) end = trimmed.length();
    const icu::UnicodeString piece(trimmed, start, end - start);
    start = end + 1;

    // Only the first "=" separates: "a=b=c" gives the name "a" and the value "b=c", and "a=" gives
    // an empty value.
    const int32_t equals = piece.indexOf(u'=');
    if (equals < 0) continue;
    const std::optional<icu::UnicodeString> name = stringByURLDecoding(icu::UnicodeString(piece, 0, equals));
    const std::optional<icu::UnicodeString> value = stringByURLDecoding(icu::UnicodeString(piece, equals + 1));
    if (!name || !value) continue;

    // A repeated name collects its values in query order: "a=1&a=2&a=3" holds a string first, then
    // a list of two, then of three.
    QueryValue* earlier = dictionary.find(*name);
    if (earlier == nullptr) {
      dictionary.set(*name, *value);
    } else if (auto* list = std::get_if<std::vector<icu::UnicodeString>>(earlier)) {
      list->push_back(*value);
    } else {
      std::vector<icu::UnicodeString> values{std::get<icu::UnicodeString>(*earlier), *value};
      *earlier = std::move(values);
    }
  }
  return dictionary;
}

icu::UnicodeString stringByHTTPParameter(const QueryDictionary& parameters) {
  icu::UnicodeString query;
  for (const auto& [name, value] : parameters) {
    const auto* text = std::get_if<icu::UnicodeString>(&value);
    // A name that holds a list is left out of the result.
    if (text == nullptr) continue;
    const std::optional<icu::UnicodeString> encodedName = stringByURLEncoding(name);
    const std::optional<icu::UnicodeString> encodedValue = stringByURLEncoding(*text);
    if (!encodedName || !encodedValue) continue;
    query.append(u'&').append(*encodedName).append(u'=').append(*encodedValue);
  }
  // Each pair was written with a "&" in front, so the first one is dropped here.
  return query.isEmpty() ? query : icu::UnicodeString(query, 1);
}

}  // namespace vq
