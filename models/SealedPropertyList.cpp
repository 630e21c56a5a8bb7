/*
 * Runs the three layers of a sealed property list in opposite orders: decrypt, inflate and parse
 * to open; serialize, compress and encrypt to seal. Each step is checked before the next uses its
 * result, and only the parsing and serializing failures, which fill a PropertyListError, are
 * logged.
 */
#include "models/SealedPropertyList.h"

#include "kit/DataTransforms.h"
#include "kit/Log.h"
#include "models/PropertyListSerialization.h"

namespace vq {

std::optional<Dictionary> openSealedPropertyList(const ByteBuffer& sealed, const ByteBuffer& key,
                                                 std::size_t largestInflated) {
  if (sealed.empty()) return std::nullopt;
  std::optional<ByteBuffer> opened = decryptedAES256DataWithKey(sealed, key);
  if (!opened || opened->empty()) return std::nullopt;
  std::optional<ByteBuffer> inflated = decompressData(*opened, largestInflated);
  if (!inflated || inflated->empty()) return std::nullopt;

  PropertyListError error;
  std::optional<Value> parsed = propertyListWithData(*inflated, nullptr, &error);
  if (!parsed) {
    logLine(error.logText());
    return std::nullopt;
  }
  Dictionary* dictionary = parsed->asDictionary();
  if (!dictionary) return std::nullopt;
  // The dictionary lies inside the local parsed, so it is moved out instead of copied.
  return std::move(*dictionary);
}

std::optional<ByteBuffer> sealPropertyList(const Dictionary& dictionary, const ByteBuffer& key) {
  PropertyListError error;
  std::optional<ByteBuffer> serialized = dataWithPropertyList(dictionary, PropertyListFormat::Binary, &error);
  if (!serialized) {
    logLine(error.logText());
    return std::nullopt;
  }
  // Compression has to come before encryption, since encrypted bytes hardly compress.
  std::optional<ByteBuffer> compressed = compressData(*serialized);
  if (!compressed) return std::nullopt;
  return encryptedAES256DataWithKey(*compressed, key);
}

}  // namespace vq
