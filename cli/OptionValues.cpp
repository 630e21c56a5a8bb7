#include "cli/OptionValues.h"
#include "converter/OffsetText.h"
#include "converter/SubtitleFormats.h"
#include "kit/AsciiCase.h"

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
  // The window's reader, so both take the same forms; an argument holds no
  // white space and no unit ("1.5s" is a slip, not a form).
  OffsetNotation argument;
  argument.fieldText = false;
  return readOffsetText(text, argument);
}

std::optional<StringEncoding> parseInputEncoding(std::string_view text) { return parseEncodingOrKeyword(text, "auto"); }

std::optional<StringEncoding> parseOutputEncoding(std::string_view text) {
  return parseEncodingOrKeyword(text, "same");
}

std::optional<SubtitleType> parseOutputType(std::string_view text) {
  if (const SubtitleFormat* format = subtitleFormatNamed(text)) return format->type();
  if (vq::asciiLowercase(text) == "other") return SubtitleTypeNone;
  return std::nullopt;
}

std::optional<SubtitleType> parseInputType(std::string_view text) {
  // A format's name or any of its extensions ("sami").
  const SubtitleType type = formatOfExtensionName(text);
  if (type != SubtitleTypeNone) return type;
  if (const SubtitleFormat* format = subtitleFormatNamed(text)) return format->type();
  return std::nullopt;
}

std::optional<LineDelimiterType> parseLineEnding(std::string_view text) {
  std::string lower = vq::asciiLowercase(text);
  if (lower == "unix") return LineDelimiterTypeUnix;
  if (lower == "windows") return LineDelimiterTypeWindows;
  return std::nullopt;
}

}  // namespace subconv::cli
