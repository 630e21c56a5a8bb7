/*
 * Derives the key and the name of the settings entry from the identifier alone, by encoding,
 * hashing, sealing and hex digits. Changing any step changes the name or key, and an entry stored
 * before would no longer be found or opened.
 */
#include "models/UserDefaultsEntry.h"

#include "kit/DataTransforms.h"
#include "kit/StringExtended.h"
#include "kit/TextEncoding.h"

namespace vq {

std::optional<ByteBuffer> identifierData(std::string_view identifier) {
  std::optional<std::string> data = encodeText(fromUTF8(identifier), kEncodingUTF16);
  if (!data) return std::nullopt;
  return byteBufferFromString(*data);
}

std::optional<UserDefaultsEntry> userDefaultsEntry(std::string_view identifier) {
  if (identifier.empty()) return std::nullopt;
  std::optional<ByteBuffer> data = identifierData(identifier);
  if (!data) return std::nullopt;
  UserDefaultsEntry entry{sha256Data(*data), {}};
  std::optional<ByteBuffer> sealed = encryptedAES256DataWithKey(*data, entry.key);
  if (!sealed) return std::nullopt;
  static constexpr char kDigits[] = "0123456789abcdef";
  entry.name.reserve(sealed->size() * 2);
  for (std::uint8_t byte : *sealed) {
    // High half first: 0x3c gives "3c".
    entry.name += kDigits[byte >> 4];
    entry.name += kDigits[byte & 0xf];
  }
  return entry;
}

}  // namespace vq
