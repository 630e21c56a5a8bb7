#include "converter/HTMLEntities.h"

#include <unicode/utf16.h>

namespace subconv {
namespace {

constexpr size_t kLongestName = 8;  // "thetasym"

bool isASCIIAlnum(char16_t c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

int digitValue(char16_t c, bool hex) {
  if (c >= '0' && c <= '9') return c - '0';
  if (!hex) return -1;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

struct Reference {
  char32_t codePoint;
  size_t length;
};

// The reference starting at text[at] == '&', or nothing when it is not
// well-formed.
std::optional<Reference> referenceAt(std::u16string_view text, size_t at) {
  size_t i = at + 1;
  if (i < text.size() && text[i] == '#') {
    ++i;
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
    return Reference{value, i + 1 - at};
  }
  char name[kLongestName];
  size_t length = 0;
  for (; i < text.size() && isASCIIAlnum(text[i]); ++i) {
    if (length == kLongestName) return std::nullopt;
    name[length++] = static_cast<char>(text[i]);
  }
  if (length == 0 || i >= text.size() || text[i] != ';') return std::nullopt;
  auto codePoint = namedCharacterReference(std::string_view(name, length));
  if (!codePoint) return std::nullopt;
  // A no-break space is layout, not text: it must fold and trim like a space.
  return Reference{*codePoint == 0xA0 ? U' ' : *codePoint, i + 1 - at};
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
        if (reference->codePoint > 0xFFFF) {
          text[write++] = U16_LEAD(reference->codePoint);
          c = U16_TRAIL(reference->codePoint);
        } else {
          c = static_cast<char16_t>(reference->codePoint);
        }
        read += reference->length - 1;
      }
    }
    text[write++] = c;
  }
  text.resize(write);
}

}  // namespace subconv
