/*
 * Reads and writes dictionaries by joining whole-file input and output with the property-list
 * parser and serializer; a step that fails ends the call with nothing or false.
 */
#include "models/PropertyListFile.h"

#include <string_view>

#include "kit/FileIO.h"
#include "models/PropertyListSerialization.h"

namespace vq {

std::optional<Dictionary> dictionaryWithContentsOfFile(const std::filesystem::path& path) {
  std::optional<std::string> bytes = readFileBytes(path.string());
  if (!bytes) return std::nullopt;
  std::optional<Value> parsed = propertyListWithData(byteBufferFromString(*bytes));
  if (!parsed) return std::nullopt;
  Dictionary* dictionary = parsed->asDictionary();
  if (!dictionary) return std::nullopt;
  return std::move(*dictionary);
}

bool writeDictionaryToFile(const Dictionary& dictionary, const std::filesystem::path& path) {
  std::optional<ByteBuffer> xml = dataWithPropertyList(dictionary, PropertyListFormat::XML);
  if (!xml) return false;
  // A view into xml's own memory, so xml must stay alive until the write returns.
  const std::string_view bytes(reinterpret_cast<const char*>(xml->data()), xml->size());
  return writeFileAtomically(path.string(), bytes).ok;
}

}  // namespace vq
