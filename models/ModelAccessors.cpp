/*
 * Implements property accessors as shared functions over the model's backing dictionary. Each
 * function works out its key from the selector it is called with, so one getter and one setter per
 * C type serve all properties of that type. A type code picks the typed pair from a table or falls
 * back to the object pair. Getter and setter meet because their key rules agree: "title" and
 * "setTitle:" both lead to "Title".
 */
#include "models/ModelAccessors.h"

#include <stdexcept>

#include "kit/AsciiCase.h"
#include "models/VQModel.h"

namespace vq {
namespace {

// The cast is unchecked, so running an accessor on an object that is not a VQModel is undefined
// behaviour.
Dictionary& backingDictionary(Object& self) { return static_cast<VQModel&>(self).dictionary(); }

ObjectValue storedValue(Object& self, const std::string& selector) {
  // The key is built anew on every call: accessors are shared by every name
  // of their type code.
  Dictionary& dictionary = backingDictionary(self);
  auto found = dictionary.find(getterStorageKey(selector));
  if (found == dictionary.end()) return std::nullopt;
  return found->second;
}

void storeValue(Object& self, const std::string& selector, ObjectValue value) {
  Dictionary& dictionary = backingDictionary(self);
  std::string key = setterStorageKey(selector);
  if (value) {
    dictionary.insert_or_assign(std::move(key), std::move(*value));
  } else {
    // Storing nothing removes the entry, so the dictionary never holds an empty value and the
    // getter reports the property as absent. Erasing a missing key does nothing.
    dictionary.erase(key);
  }
}

// The count is checked first because front() on an empty span is undefined. The returned reference
// points into the caller's arguments and lives only as long as they do.
const MessageValue& onlyArgument(const std::string& selector, std::span<const MessageValue> arguments) {
  if (arguments.size() != 1) throw std::invalid_argument(selector + " takes one argument");
  return arguments.front();
}

MessageValue objectGetter(Object& self, const std::string& selector, std::span<const MessageValue>) {
  return storedValue(self, selector);
}

MessageValue objectSetter(Object& self, const std::string& selector, std::span<const MessageValue> arguments) {
  const ObjectValue* value = std::get_if<ObjectValue>(&onlyArgument(selector, arguments));
  // A number or a message without a value is refused here, whereas an empty ObjectValue passes and
  // clears the property.
  if (!value) throw std::invalid_argument(selector + " takes an object");
  storeValue(self, selector, *value);
  return {};
}

// Reads an absent entry, and one that is not a number, as zero.
template <typename T>
MessageValue typedGetter(Object& self, const std::string& selector, std::span<const MessageValue>) {
  ObjectValue stored = storedValue(self, selector);
  const Number* number = stored ? stored->asNumber() : nullptr;
  // The stored number may be of another kind than T, since the dictionary can be filled by other
  // means; value() converts it, so a stored double 3.9 read as int gives 3.
  return number ? number->value<T>() : T{};
}

// The argument converts to the property's type as a C call would convert
// it, and is stored boxed with the kind of that type.
template <typename T>
MessageValue typedSetter(Object& self, const std::string& selector, std::span<const MessageValue> arguments) {
  const MessageValue& argument = onlyArgument(selector, arguments);
  if (!holdsNumber(argument)) throw std::invalid_argument(selector + " takes a number");
  // Converting before boxing fixes the kind: 300 sent to an unsigned char property is stored as 44
  // with kind UnsignedChar, not as an int.
  storeValue(self, selector, Value(Number(numberFromMessageValue(argument).value<T>())));
  return {};
}

struct NumberAccessors {
  char typeCode;
  Implementation getter;
  Implementation setter;
};

template <typename T>
constexpr NumberAccessors accessorsOf(char typeCode) {
  return {typeCode, &typedGetter<T>, &typedSetter<T>};
}

// The thirteen type codes that box numbers; every other code takes the
// object accessors.
constexpr NumberAccessors kNumberAccessors[] = {
    accessorsOf<bool>('B'),
    accessorsOf<unsigned char>('C'),
    accessorsOf<unsigned int>('I'),
    accessorsOf<unsigned long>('L'),
    accessorsOf<unsigned long long>('Q'),
    accessorsOf<unsigned short>('S'),
    accessorsOf<signed char>('c'),
    accessorsOf<double>('d'),
    accessorsOf<float>('f'),
    accessorsOf<int>('i'),
    accessorsOf<long>('l'),
    accessorsOf<long long>('q'),
    accessorsOf<short>('s'),
};

const NumberAccessors* numberAccessors(char typeCode) {
  for (const NumberAccessors& accessors : kNumberAccessors) {
    if (accessors.typeCode == typeCode) return &accessors;
  }
  // Null tells the two lookups below to use the object accessors.
  return nullptr;
}

}  // namespace

std::optional<std::string> propertyNameForSetter(std::string_view selector) {
  // Five characters are the least that leave a name: "set", one letter and the dropped last
  // character, as in "setX:", which gives "x".
  if (selector.size() < 5 || selector.substr(0, 3) != "set") return std::nullopt;
  std::string name(selector.substr(3, selector.size() - 4));
  name.front() = asciiLowercase(name.front());
  return name;
}

std::string getterStorageKey(std::string_view selector) {
  // Only the first letter changes, so the getter "uRL" reads "URL", the key that "setURL:" writes.
  std::string key(selector);
  if (!key.empty()) key.front() = asciiUppercase(key.front());
  return key;
}

std::string setterStorageKey(std::string_view selector) {
  // Below four characters the unsigned subtraction would wrap around. Exactly four give an empty
  // key, and the "set" prefix itself is not checked here.
  if (selector.size() < 4) throw std::invalid_argument("not a setter name: " + std::string(selector));
  return std::string(selector.substr(3, selector.size() - 4));
}

Implementation getterForTypeCode(char typeCode) {
  const NumberAccessors* accessors = numberAccessors(typeCode);
  return accessors ? accessors->getter : &objectGetter;
}

// Use the same code as for the getter: an object getter paired with a typed setter would return
// the boxed number as an object.
Implementation setterForTypeCode(char typeCode) {
  const NumberAccessors* accessors = numberAccessors(typeCode);
  return accessors ? accessors->setter : &objectSetter;
}

}  // namespace vq
