#include "app/SyncOffset.h"

#include "converter/OffsetText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace subconv::app {
namespace {

// Fixed notation of `value` rounded to 16 significant digits.
std::string fixedDigits(double value) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";

  // d.ddddddddddddddde±x carries exactly 16 correctly rounded digits.
  char buffer[64];
  // Precision 15 counts the digits after the point, which with the one before it makes 16.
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
  // atoi() copes with the sign and the padding zero: "+03" gives 3, "-02" gives -2.
  int exponent = std::atoi(scientific.c_str() + exponentMark + 1);

  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  if (digits == "0") return sign + "0";

  // Digits before the decimal point.
  const long integerDigits = long{exponent} + 1;
  const long length = static_cast<long>(digits.size());
  // 0.05 has the digits "5" and exponent -2, so integerDigits is -1 and one zero follows the
  // point.
  if (integerDigits <= 0) return sign + "0." + std::string(static_cast<std::size_t>(-integerDigits), '0') + digits;
  // 1500 has the digits "15" and four integer digits, so two zeros are appended.
  if (integerDigits >= length)
    return sign + digits + std::string(static_cast<std::size_t>(integerDigits - length), '0');
  // 12.5 has the digits "125" and two integer digits, so the point goes after "12".
  return sign + digits.substr(0, static_cast<std::size_t>(integerDigits)) + "." +
         digits.substr(static_cast<std::size_t>(integerDigits));
}

std::u16string_view view(const QString& text) {
  return std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size()));
}

}  // namespace

SyncReading readSyncOffset(const QString& text, const QLocale& locale, const QString& unit) {
  static const QString kUnits[] = {QStringLiteral("s"), QStringLiteral("sec"), QStringLiteral("secs"),
                                   QStringLiteral("second"), QStringLiteral("seconds")};
  const QString separator = locale.decimalPoint();
  OffsetNotation notation;
  notation.decimalSeparator = view(separator);
  for (const QString& known : kUnits) notation.units.push_back(view(known));
  if (!unit.isEmpty()) notation.units.push_back(view(unit));
  SyncReading reading;
  const std::optional<double> seconds = readOffsetText(view(text), notation);
  if (!seconds) {
    reading.problem = SyncReading::Problem::NotAnOffset;
    return reading;
  }
  if (!(std::fabs(*seconds) <= kMaximumSyncSeconds)) {
    reading.problem = SyncReading::Problem::OutOfRange;
    return reading;
  }
  reading.seconds = *seconds;
  return reading;
}

QString normalForm(double seconds, const QString& unit) {
  return QString::fromStdString(fixedDigits(seconds)) + QLatin1Char(' ') + unit;
}

}  // namespace subconv::app
