#include "app/SyncOffset.h"

#include "app/UnicodeText.h"
#include "kit/RegexExtended.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace subconv::app {
namespace {

// Fixed notation of `value` rounded to 16 significant digits.
std::string fixedDigits(double value) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";

  // d.ddddddddddddddde±x carries exactly 16 correctly rounded digits.
  char buffer[64];
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 15);
  if (error != std::errc()) return "0";
  std::string scientific(buffer, end);

  std::string sign;
  std::size_t position = 0;
  if (scientific[0] == '-') {
    sign = "-";
    position = 1;
  }
  std::size_t exponentMark = scientific.find('e');
  std::string digits;
  for (std::size_t i = position; i < exponentMark; ++i) {
    if (scientific[i] != '.') digits += scientific[i];
  }
  int exponent = std::atoi(scientific.c_str() + exponentMark + 1);

  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  if (digits == "0") return sign + "0";

  // Digits before the decimal point.
  const long integerDigits = long{exponent} + 1;
  const long length = static_cast<long>(digits.size());
  if (integerDigits <= 0) return sign + "0." + std::string(static_cast<std::size_t>(-integerDigits), '0') + digits;
  if (integerDigits >= length)
    return sign + digits + std::string(static_cast<std::size_t>(integerDigits - length), '0');
  return sign + digits.substr(0, static_cast<std::size_t>(integerDigits)) + "." +
         digits.substr(static_cast<std::size_t>(integerDigits));
}

}  // namespace

double offsetFromText(const icu::RegexPattern& pattern, const QString& text) {
  icu::UnicodeString whole = toUnicodeString(text);
  QString matched = toQString(vq::stringByFirstMatchInString(pattern, whole, 0, vq::wholeRange(whole)));
  if (matched.isEmpty()) return 0;
  // QString::toDouble reads in the C locale whatever the user's locale is;
  // a run of digits too long for a double gives an infinity.
  return matched.toDouble();
}

QString normalForm(double seconds) { return QString::fromStdString(fixedDigits(seconds)) + QStringLiteral(" sec"); }

}  // namespace subconv::app
