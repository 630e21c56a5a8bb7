// SPDX-License-Identifier: GPL-3.0-or-later
#include "converter/OffsetText.h"

#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace subconv {
namespace {

bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// As the window's toolkit tells white space: the separators and the
// control characters that space text.
bool isSpace(char16_t c) {
  if (c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r' || c == 0x85) return true;
  const int8_t type = u_charType(c);
  return type == U_SPACE_SEPARATOR || type == U_LINE_SEPARATOR || type == U_PARAGRAPH_SEPARATOR;
}

// A scan over the text with the position it has reached.
struct Scanner {
  std::u16string_view text;
  std::size_t at = 0;

  bool atEnd() const { return at >= text.size(); }
  char16_t peek() const { return atEnd() ? char16_t{0} : text[at]; }
  void skipSpaces() {
    while (!atEnd() && isSpace(peek())) ++at;
  }
  std::u16string_view digits() {
    const std::size_t start = at;
    while (!atEnd() && isDigit(peek())) ++at;
    return text.substr(start, at - start);
  }
};

std::string ascii(std::u16string_view digits) { return std::string(digits.begin(), digits.end()); }

std::optional<double> toDouble(const std::string& number) {
  double value = 0;
  auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  if (end != number.data() + number.size()) return std::nullopt;
  // Too many digits for a double is still a number: far out of range.
  if (error == std::errc::result_out_of_range) return std::numeric_limits<double>::infinity();
  if (error != std::errc()) return std::nullopt;
  return value;
}

// [HH:]MM:SS[.,]fff after its first field.
std::optional<double> readClock(Scanner& scan, std::u16string_view first) {
  std::vector<std::u16string_view> fields{first};
  while (scan.peek() == u':') {
    ++scan.at;
    const std::u16string_view field = scan.digits();
    if (field.size() != 2) return std::nullopt;
    fields.push_back(field);
  }
  if (fields.size() > 3) return std::nullopt;
  std::u16string_view fraction;
  if (scan.peek() == u'.' || scan.peek() == u',') {
    ++scan.at;
    fraction = scan.digits();
    if (fraction.empty() || fraction.size() > 3) return std::nullopt;
  }
  double seconds = 0;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    // A leading field too long for an int is far out of range anyway.
    const double value = fields[i].size() > 9 ? std::numeric_limits<double>::infinity() : std::stod(ascii(fields[i]));
    // Only the leading field may run past 59.
    if (i > 0 && value > 59) return std::nullopt;
    seconds = seconds * 60 + value;
  }
  if (!fraction.empty()) seconds += std::stod(ascii(fraction)) / std::pow(10.0, static_cast<double>(fraction.size()));
  return seconds;
}

bool isUnit(std::u16string_view word, const std::vector<std::u16string_view>& units) {
  const icu::UnicodeString typed(false, word.data(), static_cast<int32_t>(word.size()));
  return std::any_of(units.begin(), units.end(), [&](std::u16string_view unit) {
    return !unit.empty() && typed.caseCompare(icu::UnicodeString(false, unit.data(), static_cast<int32_t>(unit.size())),
                                              U_FOLD_CASE_DEFAULT) == 0;
  });
}

}  // namespace

std::optional<double> readOffsetText(std::u16string_view text, const OffsetNotation& notation) {
  if (!notation.fieldText && (text.empty() || std::any_of(text.begin(), text.end(), isSpace))) return std::nullopt;
  const std::u16string_view decimalSeparator = notation.decimalSeparator;
  Scanner scan{text};
  scan.skipSpaces();
  if (scan.atEnd()) return 0.0;

  double sign = 1;
  if (scan.peek() == u'+' || scan.peek() == u'-' || scan.peek() == 0x2212) {
    if (scan.peek() != u'+') sign = -1;
    ++scan.at;
    scan.skipSpaces();
  }

  auto atSeparator = [&] {
    return scan.peek() == u'.' ||
           (!decimalSeparator.empty() && text.substr(scan.at, decimalSeparator.size()) == decimalSeparator);
  };
  const std::u16string_view whole = scan.digits();
  std::optional<double> value;
  if (!whole.empty() && scan.peek() == u':') {
    value = readClock(scan, whole);
  } else {
    std::string number = ascii(whole);
    if (atSeparator()) {
      scan.at += scan.peek() == u'.' ? 1 : decimalSeparator.size();
      number += '.' + ascii(scan.digits());
    }
    if (number.empty() || number == ".") return std::nullopt;
    if (number.front() == '.') number.insert(number.begin(), '0');
    if (number.back() == '.') number.pop_back();
    value = toDouble(number);
    scan.skipSpaces();
    const std::size_t start = scan.at;
    while (!scan.atEnd() && !isSpace(scan.peek())) ++scan.at;
    const std::u16string_view word = text.substr(start, scan.at - start);
    if (!word.empty() && !isUnit(word, notation.units)) return std::nullopt;
  }
  scan.skipSpaces();
  if (!value || !scan.atEnd()) return std::nullopt;
  return *value == 0 ? 0.0 : sign * *value;
}

std::optional<double> readOffsetText(std::string_view utf8, const OffsetNotation& notation) {
  const icu::UnicodeString text =
      icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
  return readOffsetText(std::u16string_view(text.getBuffer(), static_cast<std::size_t>(text.length())), notation);
}

}  // namespace subconv
