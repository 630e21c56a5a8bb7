// SPDX-License-Identifier: GPL-3.0-or-later
// Percent-decoding and query parsing of arbitrary text. The first byte picks
// how the rest becomes text: even as UTF-8, odd as UTF-16LE units (so lone
// surrogates reach the code).

#include <unicode/unistr.h>
#include <unicode/utf16.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "kit/URLExtended.h"

namespace {

icu::UnicodeString textOf(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return {};
  if (data[0] % 2 == 0)
    return icu::UnicodeString::fromUTF8(
        icu::StringPiece(reinterpret_cast<const char*>(data + 1), static_cast<int32_t>(size - 1)));
  icu::UnicodeString text;
  for (std::size_t i = 1; i + 1 < size; i += 2) text.append(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
  return text;
}

bool hasLoneSurrogate(const icu::UnicodeString& text) {
  for (int32_t i = 0; i < text.length();) {
    const UChar32 c = text.char32At(i);
    if (U_IS_SURROGATE(c)) return true;
    i += U16_LENGTH(c);
  }
  return false;
}

bool isEscapedText(const icu::UnicodeString& text) {
  for (int32_t i = 0; i < text.length(); ++i) {
    const char16_t c = text.charAt(i);
    const bool unreserved = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') ||
                            c == u'-' || c == u'.' || c == u'_' || c == u'~';
    if (!unreserved && c != u'%') return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const icu::UnicodeString text = textOf(data, size);

  const std::optional<icu::UnicodeString> encoded = vq::stringByURLEncoding(text);
  FUZZ_CHECK(encoded.has_value() == !hasLoneSurrogate(text));
  if (encoded) {
    FUZZ_CHECK(isEscapedText(*encoded));
    FUZZ_CHECK(vq::stringByURLDecoding(*encoded) == text);
  }

  if (const std::optional<icu::UnicodeString> decoded = vq::stringByURLDecoding(text)) {
    if (const std::optional<icu::UnicodeString> again = vq::stringByURLEncoding(*decoded))
      FUZZ_CHECK(vq::stringByURLDecoding(*again) == *decoded);
  }

  // Writing a parsed query and reading it back keeps every entry that can be
  // written (single string values that encode), in the same order.
  const vq::QueryDictionary parsed = vq::dictionaryWithHTTPParameter(text);
  vq::QueryDictionary writable;
  std::vector<icu::UnicodeString> order;
  for (const auto& [name, value] : parsed) {
    const auto* single = std::get_if<icu::UnicodeString>(&value);
    if (single == nullptr || !vq::stringByURLEncoding(name) || !vq::stringByURLEncoding(*single)) continue;
    writable.set(name, *single);
    order.push_back(name);
  }
  const vq::QueryDictionary reread = vq::dictionaryWithHTTPParameter(vq::stringByHTTPParameter(parsed));
  FUZZ_CHECK(reread == writable);
  std::size_t index = 0;
  for (const auto& entry : reread) FUZZ_CHECK(index < order.size() && entry.first == order[index++]);
  return 0;
}
