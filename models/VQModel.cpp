/*
 * Keeps a model's values in a dictionary that is loaded from a file, read and changed by key and
 * written back. An encryption key decides both ways between a sealed and a plain property list.
 * Accessors for declared properties are installed by resolveInstanceMethod, which matches a
 * selector to a declaration and picks the function by type code.
 */
#include "models/VQModel.h"

#include "kit/FileIO.h"
#include "models/ModelAccessors.h"
#include "models/PropertyListDescription.h"
#include "models/PropertyListFile.h"
#include "models/RuntimeErrors.h"
#include "models/SealedPropertyList.h"

namespace vq {
namespace {

// The type description every resolved accessor is added with.
const char* const kAccessorTypes = "^?";

// Stands in for a class name in UndefinedKeyError when a key path runs into a value that is not an
// object.
const char* valueTypeName(const Value& value) {
  switch (value.type()) {
    case Value::Type::kString:
      return "String";
    case Value::Type::kNumber:
      return "Number";
    case Value::Type::kDate:
      return "Date";
    case Value::Type::kData:
      return "Data";
    case Value::Type::kArray:
      return "Array";
    case Value::Type::kDictionary:
      return "Dictionary";
    case Value::Type::kObject:
      return "Object";
  }
  return "Value";
}

ObjectValue entry(const Dictionary& dictionary, std::string_view key) {
  auto found = dictionary.find(key);
  if (found == dictionary.end()) return std::nullopt;
  return found->second;
}

// Looks up the part before the first dot and hands the rest to the value found: "a.b.c" finds "a",
// then resolves "b.c" inside it. An absent key gives nothing, while a value that has no keys
// raises: "list.0" on an array throws for class Array and key "0".
ObjectValue valueForKeyPathIn(const Dictionary& dictionary, std::string_view keyPath) {
  const std::size_t stop = keyPath.find('.');
  if (stop == std::string_view::npos) return entry(dictionary, keyPath);
  const std::string_view rest = keyPath.substr(stop + 1);
  auto found = dictionary.find(keyPath.substr(0, stop));
  if (found == dictionary.end()) return std::nullopt;
  const Value& next = found->second;
  if (const Dictionary* inner = next.asDictionary()) return valueForKeyPathIn(*inner, rest);
  if (const ObjectReference* object = next.asObject()) {
    // The cast gives null for a null reference too, which the next line then names "null".
    if (const auto* model = dynamic_cast<const VQModel*>(object->get())) return model->valueForKeyPath(rest);
    const std::string className = *object ? (*object)->objectClass().name() : "null";
    throw UndefinedKeyError(className, std::string(rest.substr(0, rest.find('.'))));
  }
  throw UndefinedKeyError(valueTypeName(next), std::string(rest.substr(0, rest.find('.'))));
}

}  // namespace

VQModel::VQModel() = default;

VQModel::VQModel(std::filesystem::path contentsURL, std::optional<ByteBuffer> encryptionKey)
    : contentsURL_(std::move(contentsURL)), encryptionKey_(std::move(encryptionKey)) {
  std::optional<Dictionary> loaded;
  if (encryptionKey_) {
    std::optional<std::string> bytes = readFileBytes(contentsURL_->string());
    if (bytes) loaded = openSealedPropertyList(byteBufferFromString(*bytes), *encryptionKey_);
  } else {
    loaded = dictionaryWithContentsOfFile(*contentsURL_);
  }
  // A file that cannot be read, opened or parsed leaves the dictionary empty, with no error to the
  // caller.
  if (loaded) dictionary_ = std::move(*loaded);
}

VQModel::~VQModel() = default;

ObjectValue VQModel::valueForKey(std::string_view key) const { return entry(dictionary_, key); }

ObjectValue VQModel::valueForKeyPath(std::string_view keyPath) const { return valueForKeyPathIn(dictionary_, keyPath); }

ObjectValue VQModel::valueForUndefinedKey(std::string_view key) const {
  throw UndefinedKeyError(objectClass().name(), std::string(key));
}

// The key is taken whole: "a.b" becomes one entry of that name, which valueForKeyPath does not
// find, as it looks for "b" inside "a".
void VQModel::setValue(ObjectValue value, std::string_view key) {
  if (value) {
    dictionary_.insert_or_assign(std::string(key), std::move(*value));
  } else {
    setNilValueForKey(key);
  }
}

void VQModel::setNilValueForKey(std::string_view key) {
  auto found = dictionary_.find(key);
  if (found != dictionary_.end()) dictionary_.erase(found);
}

bool VQModel::write() {
  if (!contentsURL_) return false;
  if (!encryptionKey_) return writeDictionaryToFile(dictionary_, *contentsURL_);
  // Sealing is finished before the file is touched, so a failure here leaves the old contents in
  // place.
  std::optional<ByteBuffer> sealed = sealPropertyList(dictionary_, *encryptionKey_);
  if (!sealed) return false;
  const std::string_view bytes(reinterpret_cast<const char*>(sealed->data()), sealed->size());
  return writeFileAtomically(contentsURL_->string(), bytes).ok;
}

std::string VQModel::description() const { return propertyListDescription(dictionary_); }

bool VQModel::resolveInstanceMethod(ObjectClass& receiver, const std::string& selector) {
  if (selector.starts_with("set")) {
    const std::optional<std::string> name = propertyNameForSetter(selector);
    const PropertyDeclaration* declared = name ? receiver.property(*name) : nullptr;
    if (!declared) return Object::resolveInstanceMethod(receiver, selector);
    return receiver.addMethod(selector, setterForTypeCode(declared->typeCode()), kAccessorTypes);
  }
  // Names with a leading underscore get no accessor here, even if such a property is declared.
  if (selector.starts_with('_')) return Object::resolveInstanceMethod(receiver, selector);
  const PropertyDeclaration* declared = receiver.property(selector);
  if (!declared) return Object::resolveInstanceMethod(receiver, selector);
  return receiver.addMethod(selector, getterForTypeCode(declared->typeCode()), kAccessorTypes);
}

}  // namespace vq
