#include "converter/text/HTMLEntities.h"

#include <unicode/utf16.h>

#include <algorithm>

namespace subconv {
namespace {

bool isASCIIAlnum(char16_t c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

int digitValue(char16_t c, bool hex) {
  if (c >= '0' && c <= '9') return c - '0';
  if (!hex) return -1;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

struct Reference {
  char32_t first;
  char32_t second;  // 0 for one character
  size_t length;    // of the reference's text, "&" included
};

std::optional<Reference> numericReferenceAt(std::u16string_view text, size_t at) {
  size_t i = at + 2;
  bool hex = i < text.size() && (text[i] == 'x' || text[i] == 'X');
  if (hex) ++i;
  uint32_t value = 0;
  size_t digits = 0;
  for (; i < text.size(); ++i, ++digits) {
    int d = digitValue(text[i], hex);
    if (d < 0) break;
    value = value * (hex ? 16u : 10u) + static_cast<uint32_t>(d);
    if (value > 0x10FFFF) return std::nullopt;
  }
  if (digits == 0 || i >= text.size() || text[i] != ';') return std::nullopt;
  if (value == 0 || U_IS_SURROGATE(value)) return std::nullopt;
  return Reference{value, 0, i + 1 - at};
}

std::optional<Reference> namedReferenceAt(std::u16string_view text, size_t at) {
  // Up to one letter more than the longest name, so that a longer run is
  // known not to be a name with ";".
  char name[kLongestEntityName + 1];
  size_t length = 0;
  for (size_t i = at + 1; i < text.size() && length <= kLongestEntityName && isASCIIAlnum(text[i]); ++i) {
    name[length++] = static_cast<char>(text[i]);
  }
  if (length == 0) return std::nullopt;
  const size_t semicolon = at + 1 + length;
  if (length <= kLongestEntityName && semicolon < text.size() && text[semicolon] == ';') {
    if (auto found = namedCharacterReference(std::string_view(name, length))) {
      return Reference{found->first, found->second, length + 2};
    }
  }
  // Without ";" only the legacy names count, and the longest one that starts
  // the letters wins, as HTML5 reads text ("&notin" is "¬in").
  for (size_t prefix = std::min(length, kLongestLegacyEntityName); prefix >= 2; --prefix) {
    auto found = namedCharacterReference(std::string_view(name, prefix));
    if (found && found->legacy) return Reference{found->first, found->second, prefix + 1};
  }
  return std::nullopt;
}

// The reference starting at text[at] == '&', or nothing when there is none.
std::optional<Reference> referenceAt(std::u16string_view text, size_t at) {
  if (at + 1 < text.size() && text[at + 1] == '#') return numericReferenceAt(text, at);
  auto reference = namedReferenceAt(text, at);
  // A no-break space is layout, not text: it must fold and trim like a space.
  if (reference && reference->first == 0xA0 && reference->second == 0) reference->first = U' ';
  return reference;
}

// Writes `c` at text[write], as a surrogate pair when it needs one.
size_t put(std::u16string& text, size_t write, char32_t c) {
  if (c > 0xFFFF) {
    text[write++] = U16_LEAD(c);
    text[write++] = U16_TRAIL(c);
  } else {
    text[write++] = static_cast<char16_t>(c);
  }
  return write;
}

}  // namespace

void decodeCharacterReferences(std::u16string& text) {
  size_t write = 0;
  while (write < text.size() && text[write] != u'&' && text[write] != u'\r') ++write;
  if (write == text.size()) return;
  for (size_t read = write; read < text.size(); ++read) {
    char16_t c = text[read];
    if (c == '\r') {
      c = u'\n';
      if (read + 1 < text.size() && text[read + 1] == '\n') ++read;
    } else if (c == '&') {
      if (auto reference = referenceAt(text, read)) {
        // Both writes stay behind `read + length`: no reference's characters
        // take more units than its text (the table's generator checks it).
        write = put(text, write, reference->first);
        if (reference->second != 0) write = put(text, write, reference->second);
        read += reference->length - 1;
        continue;
      }
    }
    text[write++] = c;
  }
  text.resize(write);
}

}  // namespace subconv
