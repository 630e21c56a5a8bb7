#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// What a message carries: its arguments and its result. A value is one of
// the C types a declared property can have (the thirteen type codes), an
// object value (a Value or nothing), or no value at all for a method that
// returns nothing.

#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

#include "models/Number.h"
#include "models/PropertyListValue.h"

namespace vq {

using ObjectValue = std::optional<Value>;

using MessageValue =
    std::variant<std::monostate, bool, signed char, unsigned char, short, unsigned short, int, unsigned int, long,
                 unsigned long, long long, unsigned long long, float, double, ObjectValue>;

// A C++ argument as a message value: numbers keep their C type (plain char
// becomes signed char), std::nullopt is the absent object, and anything a
// Value can be made from becomes an object value.
template <typename T>
MessageValue toMessageValue(T&& argument) {
  using U = std::remove_cvref_t<T>;
  if constexpr (std::is_same_v<U, char>) {
    return static_cast<signed char>(argument);
  } else if constexpr (std::is_same_v<U, long double>) {
    return static_cast<double>(argument);
  } else if constexpr (std::is_arithmetic_v<U>) {
    return argument;
  } else if constexpr (std::is_same_v<U, std::nullopt_t>) {
    return ObjectValue{};
  } else if constexpr (std::is_same_v<U, ObjectValue> || std::is_same_v<U, MessageValue>) {
    return std::forward<T>(argument);
  } else {
    return ObjectValue{Value(std::forward<T>(argument))};
  }
}

// True when the message value holds one of the C number types.
inline bool holdsNumber(const MessageValue& value) {
  return !std::holds_alternative<std::monostate>(value) && !std::holds_alternative<ObjectValue>(value);
}

// The held C number as a Number of its own kind; the message value must hold
// a number.
inline Number numberFromMessageValue(const MessageValue& value) {
  return std::visit(
      [](const auto& held) -> Number {
        using H = std::decay_t<decltype(held)>;
        if constexpr (std::is_arithmetic_v<H>) {
          return Number(held);
        } else {
          throw std::invalid_argument("message value is not a number");
        }
      },
      value);
}

// A message result as the C++ type the caller expects. A number converts to
// any number type as Number does, an object value is returned as is; asking
// for a number from an object value (or the reverse) is a programming error
// and throws std::invalid_argument.
template <typename R>
R fromMessageValue(const MessageValue& value) {
  if constexpr (std::is_void_v<R>) {
    return;
  } else if constexpr (std::is_arithmetic_v<R>) {
    if (!holdsNumber(value)) throw std::invalid_argument("message result is not a number");
    return numberFromMessageValue(value).template value<R>();
  } else {
    static_assert(std::is_same_v<R, ObjectValue>, "message results are numbers or std::optional<vq::Value>");
    const ObjectValue* object = std::get_if<ObjectValue>(&value);
    if (!object) throw std::invalid_argument("message result is not an object");
    return *object;
  }
}

}  // namespace vq
