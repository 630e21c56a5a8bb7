/*
 * Parses the text of single option values, giving nothing when the text is refused so that the
 * caller can report it. Keywords are compared in lower case, so their case does not matter. Some
 * accepted values are themselves zero or "none", so callers must test whether a value is present,
 * not what it is.
 */
#include "cli/OptionValues.h"
#include "kit/AsciiCase.h"

#include <charconv>
#include <cmath>
#include <string>

namespace subconv::cli {
namespace {

// An encoding choice where `keyword` or 0 stands for the encoding's default.
std::optional<StringEncoding> parseEncodingOrKeyword(std::string_view text, std::string_view keyword) {
  std::string lower = vq::asciiLowercase(text);
  // The keyword must be passed in lower case, as just the text is lowered. The 0 returned is a
  // valid choice, unlike the empty result for an unknown name.
  if (lower == keyword || lower == "0" || lower == "0x0") return StringEncoding{0};
  return vq::parseEncodingName(text);
}

}  // namespace

std::optional<double> parseOffsetSeconds(std::string_view text) {
  // from_chars alone would take "inf", "nan" and exponents; an offset is
  // plain digits with at most one point.
  std::string_view body = text;
  // One sign is removed for the check, so "+-1" fails on the second. "-.5" and "5." pass, while
  // "." alone has no digit and is refused.
  if (!body.empty() && (body.front() == '+' || body.front() == '-')) body.remove_prefix(1);
  bool sawDigit = false;
  bool sawPoint = false;
  for (char c : body) {
    if (c >= '0' && c <= '9') {
      sawDigit = true;
    } else if (c == '.' && !sawPoint) {
      sawPoint = true;
    } else {
      return std::nullopt;
    }
  }
  if (!sawDigit) return std::nullopt;

  double value = 0;
  // from_chars accepts a leading minus but not a plus. The text has a digit by now, so front() is
  // valid.
  std::string_view number = text.front() == '+' ? text.substr(1) : text;
  auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
  // Plain digits can still be too large for a double, such as 400 nines; from_chars then reports
  // an error and the offset is refused.
  if (ec != std::errc() || end != number.data() + number.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<StringEncoding> parseInputEncoding(std::string_view text) { return parseEncodingOrKeyword(text, "auto"); }

std::optional<StringEncoding> parseOutputEncoding(std::string_view text) {
  return parseEncodingOrKeyword(text, "same");
}

std::optional<SubtitleType> parseOutputType(std::string_view text) {
  std::string lower = vq::asciiLowercase(text);
  if (lower == "srt") return SubtitleTypeSubRip;
  if (lower == "smi") return SubtitleTypeSAMI;
  // SubtitleTypeNone is an accepted answer here, distinct from the empty result for unknown text.
  if (lower == "other") return SubtitleTypeNone;
  return std::nullopt;
}

std::optional<SubtitleType> parseInputType(std::string_view text) {
  std::string lower = vq::asciiLowercase(text);
  if (lower == "srt") return SubtitleTypeSubRip;
  // "sami" is taken as well as "smi" here, while parseOutputType takes just "smi".
  if (lower == "smi" || lower == "sami") return SubtitleTypeSAMI;
  return std::nullopt;
}

std::optional<LineDelimiterType> parseLineEnding(std::string_view text) {
  std::string lower = vq::asciiLowercase(text);
  if (lower == "unix") return LineDelimiterTypeUnix;
  if (lower == "windows") return LineDelimiterTypeWindows;
  return std::nullopt;
}

}  // namespace subconv::cli
