/*
 * Turns absolute paths into file URLs and reads paths back out of URL text, a byte at a time,
 * without checking that decoded bytes form valid text. Reading finds the scheme first, then cuts
 * off host, query and fragment, and decodes escapes last.
 */
#include "kit/URL.h"

#include <cctype>
#include <optional>

#include "kit/AsciiCase.h"
#include "kit/PercentEscapes.h"

namespace vq {
namespace {

constexpr std::string_view kFileScheme = "file:";

// The scheme's length including its ":", or 0 for text without a scheme
// (RFC 3986: ALPHA *( ALPHA / DIGIT / "+" / "-" / "." ) ":").
std::size_t schemeLength(std::string_view text) {
  if (text.empty() || !std::isalpha(static_cast<unsigned char>(text[0]))) return 0;
  for (std::size_t i = 1; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == ':') return i + 1;
    if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return 0;
  }
  return 0;
}

std::optional<std::string> decodedEscapes(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    // Both digits must lie inside the text, so "%4" fails; "%41" gives 4 * 16 + 1 = 65, "A".
    if (i + 2 >= text.size()) return std::nullopt;
    const int high = hexDigitValue(static_cast<unsigned char>(text[i + 1]));
    const int low = hexDigitValue(static_cast<unsigned char>(text[i + 2]));
    if (high < 0 || low < 0) return std::nullopt;
    out += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return out;
}

std::string withoutTrailingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

}  // namespace

bool URL::isFileURL() const {
  if (text.size() < kFileScheme.size()) return false;
  for (std::size_t i = 0; i < kFileScheme.size(); ++i)
    if (asciiLowercase(text[i]) != kFileScheme[i]) return false;
  return true;
}

std::string URL::path() const {
  const std::size_t scheme = schemeLength(text);
  if (scheme == 0) return withoutTrailingSlash(text);
  if (!isFileURL()) return {};
  std::string_view rest = std::string_view(text).substr(scheme);
  if (rest.substr(0, 2) == "//") {
    rest.remove_prefix(2);
    const std::size_t slash = rest.find('/');
    rest.remove_prefix(slash == std::string_view::npos ? rest.size() : slash);  // the host
  }
  // Cutting before decoding keeps escaped delimiters in the path: "/a%3Fb?x" becomes "/a%3Fb",
  // then "/a?b".
  rest = rest.substr(0, rest.find_first_of("?#"));
  std::optional<std::string> decoded = decodedEscapes(rest);
  return decoded ? withoutTrailingSlash(*decoded) : std::string();
}

URL fileURLWithPath(std::string_view absolutePath, bool isDirectory) {
  std::string text = "file://";
  for (const char c : absolutePath) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte == '/' || isUnreservedCharacter(byte))
      text += c;
    else
      appendPercentEscape(text, byte);
  }
  if (isDirectory && (text.size() == 7 || text.back() != '/')) text += '/';
  return URL{text};
}

}  // namespace vq
