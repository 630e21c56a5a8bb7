/*
 * Reads a typed time offset into seconds and writes seconds back as text. Reading moves a Scanner
 * once through the text: sign, then a clock time or a number with an optional unit, and whatever
 * is left over makes the text invalid. Numbers too long to hold become infinity instead of an
 * error, so that they pass the syntax checks and are reported as out of range. Writing takes the
 * digits from scientific notation and places the decimal point itself, which keeps exponents out
 * of the result.
 */
#include "app/SyncOffset.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>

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

// ASCII digits only; QChar::isDigit() would also take digits of other scripts.
bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// A scan over the text with the position it has reached.
struct Scanner {
  // A reference, so the text must outlive the scanner.
  const QString& text;
  qsizetype at = 0;

  bool atEnd() const { return at >= text.size(); }
  // The null character returned at the end equals none of the characters the callers compare with,
  // so they need no end check.
  QChar peek() const { return atEnd() ? QChar() : text[at]; }
  void skipSpaces() {
    while (!atEnd() && peek().isSpace()) ++at;
  }
  QString digits() {
    const qsizetype start = at;
    while (!atEnd() && isDigit(peek())) ++at;
    return text.mid(start, at - start);
  }
};

std::optional<double> toDouble(const QString& ascii) {
  const std::string bytes = ascii.toStdString();
  double value = 0;
  auto [end, error] = std::from_chars(bytes.data(), bytes.data() + bytes.size(), value);
  // from_chars() stops at the first character it cannot use; anything left over means the text is
  // not a number.
  if (end != bytes.data() + bytes.size()) return std::nullopt;
  // Too many digits for a double is still a number: far out of range.
  if (error == std::errc::result_out_of_range) return std::numeric_limits<double>::infinity();
  if (error != std::errc()) return std::nullopt;
  return value;
}

// m:ss, mm:ss.fff or hh:mm:ss,fff after its first field.
std::optional<double> readClock(Scanner& scan, const QString& first) {
  QList<QString> fields{first};
  // Every field after the first needs exactly two digits, so "1:5" is refused.
  while (scan.peek() == u':') {
    ++scan.at;
    const QString field = scan.digits();
    if (field.size() != 2) return std::nullopt;
    fields << field;
  }
  // The count includes `first`: "1:02:03:04" makes four fields and is refused.
  if (fields.size() > 3) return std::nullopt;
  QString fraction;
  if (scan.peek() == u'.' || scan.peek() == u',') {
    ++scan.at;
    fraction = scan.digits();
    if (fraction.isEmpty() || fraction.size() > 3) return std::nullopt;
  }
  double seconds = 0;
  // Each step moves the sum up one unit: "1:02:03" runs through 1, 62 and 3723 seconds. An
  // infinite first field stays infinite.
  for (qsizetype i = 0; i < fields.size(); ++i) {
    // A leading field too long for an int is far out of range anyway.
    const double value = fields[i].size() > 9 ? std::numeric_limits<double>::infinity() : fields[i].toInt();
    // Only the leading field may run past 59.
    if (i > 0 && value > 59) return std::nullopt;
    seconds = seconds * 60 + value;
  }
  // Scaled by the number of digits: "5" is 5/10, while "050" is 50/1000.
  if (!fraction.isEmpty()) seconds += fraction.toInt() / std::pow(10.0, static_cast<double>(fraction.size()));
  return seconds;
}

bool isUnit(const QString& word, const QString& unit) {
  static const QStringList kUnits = {QStringLiteral("s"), QStringLiteral("sec"), QStringLiteral("secs"),
                                     QStringLiteral("second"), QStringLiteral("seconds")};
  return kUnits.contains(word, Qt::CaseInsensitive) ||
         (!unit.isEmpty() && word.compare(unit, Qt::CaseInsensitive) == 0);
}

}  // namespace

SyncReading readSyncOffset(const QString& text, const QLocale& locale, const QString& unit) {
  SyncReading reading;
  Scanner scan{text};
  scan.skipSpaces();
  // Empty or blank text keeps the defaults, zero seconds and no problem.
  if (scan.atEnd()) return reading;

  double sign = 1;
  if (scan.peek() == u'+' || scan.peek() == u'-' || scan.peek() == QChar(0x2212)) {
    if (scan.peek() != u'+') sign = -1;
    ++scan.at;
    // Allows spaces after the sign, as in "- 2".
    scan.skipSpaces();
  }

  const QString separator = locale.decimalPoint();
  auto atSeparator = [&] {
    // A full stop is accepted in every locale, which lets the output of normalForm() be read back.
    // The locale's separator is compared as a string, since it may be longer than one character.
    return scan.peek() == u'.' || (!separator.isEmpty() && text.mid(scan.at, separator.size()) == separator);
  };
  const QString whole = scan.digits();
  // A plain double and a flag: GCC 12 takes an optional's value here for
  // uninitialised.
  double value = 0;
  bool valid = false;
  auto take = [&](std::optional<double> read) {
    valid = read.has_value();
    value = read.value_or(0.0);
  };
  // A clock needs digits before its first colon. ":30" takes the other branch, finds no number and
  // stays invalid.
  if (!whole.isEmpty() && scan.peek() == u':') {
    take(readClock(scan, whole));
  } else {
    QString number = whole;
    if (atSeparator()) {
      scan.at += scan.peek() == u'.' ? 1 : separator.size();
      // The separator typed is replaced by a full stop, the only one from_chars() understands.
      number += u'.' + scan.digits();
    }
    if (!number.isEmpty() && number != QStringLiteral(".")) {
      if (number.startsWith(u'.')) number.prepend(u'0');
      if (number.endsWith(u'.')) number.chop(1);
      take(toDouble(number));
      scan.skipSpaces();
      const qsizetype start = scan.at;
      while (!scan.atEnd() && !scan.peek().isSpace()) ++scan.at;
      const QString word = text.mid(start, scan.at - start);
      // The word runs up to the next space, so leftovers of a number end up here too: where the
      // comma is no decimal separator, "2,5" leaves ",5", which is no unit.
      if (!word.isEmpty() && !isUnit(word, unit)) valid = false;
    }
  }
  scan.skipSpaces();
  if (!valid || !scan.atEnd()) {
    reading.problem = SyncReading::Problem::NotAnOffset;
    return reading;
  }
  // Infinity from an overlong number ends here; in this negated form a NaN would be refused as
  // well.
  if (!(value <= kMaximumSyncSeconds)) {
    reading.problem = SyncReading::Problem::OutOfRange;
    return reading;
  }
  // "-0" becomes plain 0, as the product would be negative zero and normalForm() would show "-0".
  reading.seconds = value == 0 ? 0.0 : sign * value;
  return reading;
}

QString normalForm(double seconds, const QString& unit) {
  return QString::fromStdString(fixedDigits(seconds)) + QLatin1Char(' ') + unit;
}

}  // namespace subconv::app
