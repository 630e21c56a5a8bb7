#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// XML entity decoding on expat. The text is parsed as the content of one
// element: predefined entities and character references are decoded, line
// ends are normalised, and the character data before the first fatal error
// is kept. CDATA content is not character data here.

#include <unicode/unistr.h>

#include <string>

namespace vq {

class VQXMLEntityParser {
 public:
  explicit VQXMLEntityParser(std::string data);

  // Runs the parse once; answers whether the document was well-formed.
  bool parse();

  // All character data reported so far, in order.
  const icu::UnicodeString& string() const { return string_; }

  void foundCharacters(const char* utf8, int length);
  void setInsideCDATA(bool inside) { insideCDATA_ = inside; }

 private:
  std::string data_;
  icu::UnicodeString string_;
  bool insideCDATA_ = false;
};

icu::UnicodeString stringByXMLEntity(const icu::UnicodeString& text);

}  // namespace vq
