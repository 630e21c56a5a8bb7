/*
 * Classifies and converts single characters by plain ASCII ranges, so the locale plays no part and
 * a letter beyond ASCII counts as neither unreserved nor a digit.
 */
#include "kit/PercentEscapes.h"

namespace vq {

bool isUnreservedCharacter(std::uint32_t c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

int hexDigitValue(std::uint32_t c) {
  if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
  if (c >= 'A' && c <= 'F') return static_cast<int>(c - 'A' + 10);
  if (c >= 'a' && c <= 'f') return static_cast<int>(c - 'a' + 10);
  return -1;
}

void appendPercentEscape(std::string& out, std::uint8_t byte) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  out += '%';
  // High four bits first: 0xE3 appends "%E3".
  out += kDigits[byte >> 4];
  out += kDigits[byte & 0x0F];
}

}  // namespace vq
