#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// The values a model holds: the property-list types (string, number, date,
// data, array, dictionary) and, for object properties that hold something
// else, a reference to an object of the run-time. Values copy deeply, except
// an object reference, which is shared.

#include <compare>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "kit/ByteBuffer.h"
#include "models/Number.h"

namespace vq {

class Object;
class Value;

using Array = std::vector<Value>;
using Dictionary = std::map<std::string, Value, std::less<>>;
using ObjectReference = std::shared_ptr<Object>;

// A moment, as seconds since 2001-01-01 00:00:00 UTC (the reference date of
// property-list files).
struct Date {
  double timeIntervalSinceReferenceDate = 0;

  // Seconds between 1970-01-01 and the reference date.
  static constexpr double kReferenceDateSince1970 = 978307200.0;

  static Date dateWithTimeIntervalSince1970(double seconds) { return Date{seconds - kReferenceDateSince1970}; }
  double timeIntervalSince1970() const { return timeIntervalSinceReferenceDate + kReferenceDateSince1970; }

  bool operator==(const Date&) const = default;
};

namespace detail {
// Heap storage with value semantics, so that Value can hold the containers of
// itself.
template <typename T>
class Box {
 public:
  explicit Box(T value) : held_(std::make_unique<T>(std::move(value))) {}
  Box(const Box& other) : held_(std::make_unique<T>(*other.held_)) {}
  Box(Box&& other) noexcept = default;
  Box& operator=(const Box& other) {
    if (this != &other) held_ = std::make_unique<T>(*other.held_);
    return *this;
  }
  Box& operator=(Box&& other) noexcept = default;
  ~Box() = default;

  T& get() { return *held_; }
  const T& get() const { return *held_; }

 private:
  std::unique_ptr<T> held_;  // never null except after a move
};
}  // namespace detail

class Value {
 public:
  enum class Type { kString, kNumber, kDate, kData, kArray, kDictionary, kObject };

  Value(std::string text) : storage_(std::move(text)) {}
  Value(const char* text) : storage_(std::string(text)) {}
  Value(Number number) : storage_(number) {}
  template <Arithmetic T>
  Value(T number) : storage_(Number(number)) {}
  Value(Date date) : storage_(date) {}
  Value(ByteBuffer data) : storage_(std::move(data)) {}
  Value(Array array) : storage_(detail::Box<Array>(std::move(array))) {}
  Value(Dictionary dictionary) : storage_(detail::Box<Dictionary>(std::move(dictionary))) {}
  // A null reference is kept as a null reference (not a property-list value).
  Value(ObjectReference object) : storage_(std::move(object)) {}

  Type type() const { return static_cast<Type>(storage_.index()); }

  // The held value of that type, or null when the value is of another type.
  const std::string* asString() const { return std::get_if<std::string>(&storage_); }
  const Number* asNumber() const { return std::get_if<Number>(&storage_); }
  const Date* asDate() const { return std::get_if<Date>(&storage_); }
  const ByteBuffer* asData() const { return std::get_if<ByteBuffer>(&storage_); }
  const Array* asArray() const;
  Array* asArray();
  const Dictionary* asDictionary() const;
  Dictionary* asDictionary();
  const ObjectReference* asObject() const { return std::get_if<ObjectReference>(&storage_); }

  // True when the value and everything inside it can be written to a
  // property-list file: no object references anywhere.
  bool isPropertyListValue() const;

  // Same type and equal contents; object references are equal when they
  // refer to the same object.
  bool operator==(const Value& other) const;

 private:
  // The order matches Type.
  std::variant<std::string, Number, Date, ByteBuffer, detail::Box<Array>, detail::Box<Dictionary>, ObjectReference>
      storage_;
};

inline const Array* Value::asArray() const {
  const auto* box = std::get_if<detail::Box<Array>>(&storage_);
  return box ? &box->get() : nullptr;
}
inline Array* Value::asArray() {
  auto* box = std::get_if<detail::Box<Array>>(&storage_);
  return box ? &box->get() : nullptr;
}
inline const Dictionary* Value::asDictionary() const {
  const auto* box = std::get_if<detail::Box<Dictionary>>(&storage_);
  return box ? &box->get() : nullptr;
}
inline Dictionary* Value::asDictionary() {
  auto* box = std::get_if<detail::Box<Dictionary>>(&storage_);
  return box ? &box->get() : nullptr;
}

}  // namespace vq
