#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// Lower-casing of ASCII letters only, for names that are ASCII by definition
// (file extensions, encoding names, option values, URL schemes). std::tolower
// follows the C locale the programs set from the user's, where a Turkish
// locale may fold 'I' to something other than 'i'.

#include <string>
#include <string_view>

namespace vq {

inline constexpr char asciiLowercase(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
inline constexpr char16_t asciiLowercase(char16_t c) {
  return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}
inline constexpr char asciiUppercase(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

inline std::string asciiLowercase(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = asciiLowercase(c);
  return out;
}

inline std::u16string asciiLowercase(std::u16string_view text) {
  std::u16string out(text);
  for (char16_t& c : out) c = asciiLowercase(c);
  return out;
}

}  // namespace vq
