/*
 * Walks a Value tree recursively, through nested arrays and dictionaries, to look for object
 * references and to compare two values.
 */
#include "models/PropertyListValue.h"

#include <algorithm>

namespace vq {

// Says nothing about text, dates or depth, so writing can still refuse a value that passes here.
// Empty containers pass.
bool Value::isPropertyListValue() const {
  if (const Array* array = asArray()) {
    return std::all_of(array->begin(), array->end(), [](const Value& item) { return item.isPropertyListValue(); });
  }
  if (const Dictionary* dictionary = asDictionary()) {
    return std::all_of(dictionary->begin(), dictionary->end(),
                       [](const auto& entry) { return entry.second.isPropertyListValue(); });
  }
  return type() != Type::kObject;
}

bool Value::operator==(const Value& other) const {
  if (type() != other.type()) return false;
  return std::visit(
      [&other](const auto& mine) {
        using Held = std::decay_t<decltype(mine)>;
        const Held& theirs = std::get<Held>(other.storage_);
        // Box has no equality of its own, so the contents are compared, which leads back here for
        // the inner values.
        if constexpr (std::is_same_v<Held, detail::Box<Array>> || std::is_same_v<Held, detail::Box<Dictionary>>) {
          return mine.get() == theirs.get();
        } else {
          return mine == theirs;
        }
      },
      storage_);
}

}  // namespace vq
