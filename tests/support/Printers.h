#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// Shows ICU strings as UTF-8 in test failures, with control characters escaped.

#include <unicode/unistr.h>

#include <ostream>
#include <string>

U_NAMESPACE_BEGIN
inline void PrintTo(const UnicodeString& text, std::ostream* out) {
  std::string utf8;
  text.toUTF8String(utf8);
  *out << '"';
  for (unsigned char c : utf8) {
    if (c == '\n')
      *out << "\\n";
    else if (c == '\r')
      *out << "\\r";
    else if (c == '\t')
      *out << "\\t";
    else if (c < 0x20)
      *out << "\\x" << std::hex << int(c) << std::dec;
    else
      *out << c;
  }
  *out << '"';
}
U_NAMESPACE_END
