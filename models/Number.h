#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// A boxed number that remembers the kind it was made with, like the numbers
// of a property list: a boolean, an integer of a given width and signedness,
// or a float or double. The kind decides how the number is written to a file
// (boolean, integer or real) and how it describes itself.

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <variant>

namespace vq {

template <typename T>
concept Arithmetic = std::is_arithmetic_v<T>;

class Number {
 public:
  // One kind per type code of a declared property ("B", "c", "C", ...).
  enum class Kind : std::uint8_t {
    Bool,
    Char,
    UnsignedChar,
    Short,
    UnsignedShort,
    Int,
    UnsignedInt,
    Long,
    UnsignedLong,
    LongLong,
    UnsignedLongLong,
    Float,
    Double,
  };

  // Zero as an int.
  Number() = default;

  // The kind follows the argument's type: Number(true) is a boolean,
  // Number(5) an int, Number(5u) an unsigned int, Number(2.5f) a float.
  // Plain char counts as the signed Char kind on every machine.
  template <Arithmetic T>
  explicit Number(T value);

  static Number numberWithBool(bool value) { return Number(value); }
  static Number numberWithChar(signed char value) { return Number(value); }
  static Number numberWithUnsignedChar(unsigned char value) { return Number(value); }
  static Number numberWithShort(short value) { return Number(value); }
  static Number numberWithUnsignedShort(unsigned short value) { return Number(value); }
  static Number numberWithInt(int value) { return Number(value); }
  static Number numberWithUnsignedInt(unsigned int value) { return Number(value); }
  static Number numberWithLong(long value) { return Number(value); }
  static Number numberWithUnsignedLong(unsigned long value) { return Number(value); }
  static Number numberWithLongLong(long long value) { return Number(value); }
  static Number numberWithUnsignedLongLong(unsigned long long value) { return Number(value); }
  static Number numberWithFloat(float value) { return Number(value); }
  static Number numberWithDouble(double value) { return Number(value); }

  Kind kind() const { return kind_; }
  bool isBoolean() const { return kind_ == Kind::Bool; }
  bool isReal() const { return kind_ == Kind::Float || kind_ == Kind::Double; }
  bool isInteger() const { return !isBoolean() && !isReal(); }
  bool isUnsignedInteger() const;

  // Conversions to every C type. Integers narrow as C casts do (keeping the
  // low bits); a real is truncated toward zero and held to the range of the
  // integer type (NaN gives 0), so no conversion is undefined. A boolean is
  // 0 or 1; boolValue is true for every non-zero number.
  template <Arithmetic T>
  T value() const;

  bool boolValue() const { return value<bool>(); }
  signed char charValue() const { return value<signed char>(); }
  unsigned char unsignedCharValue() const { return value<unsigned char>(); }
  short shortValue() const { return value<short>(); }
  unsigned short unsignedShortValue() const { return value<unsigned short>(); }
  int intValue() const { return value<int>(); }
  unsigned int unsignedIntValue() const { return value<unsigned int>(); }
  long longValue() const { return value<long>(); }
  unsigned long unsignedLongValue() const { return value<unsigned long>(); }
  long long longLongValue() const { return value<long long>(); }
  unsigned long long unsignedLongLongValue() const { return value<unsigned long long>(); }
  float floatValue() const { return value<float>(); }
  double doubleValue() const { return value<double>(); }

  // The number as text: "1"/"0" for booleans, decimal integers, and the
  // shortest text that reads back as the same float or double.
  std::string description() const;

  // Same kind and same value; reals compare by bits, so NaN equals itself.
  bool operator==(const Number& other) const;

 private:
  // Signed kinds hold an int64_t, unsigned ones a uint64_t, both reals a
  // double (a float converts to double exactly).
  std::variant<bool, std::int64_t, std::uint64_t, double> payload_ = std::int64_t{0};
  Kind kind_ = Kind::Int;
};

// The kind a C type boxes into.
template <Arithmetic T>
constexpr Number::Kind numberKindOf() {
  using U = std::remove_cv_t<T>;
  if constexpr (std::same_as<U, bool>)
    return Number::Kind::Bool;
  else if constexpr (std::same_as<U, char> || std::same_as<U, signed char>)
    return Number::Kind::Char;
  else if constexpr (std::same_as<U, unsigned char>)
    return Number::Kind::UnsignedChar;
  else if constexpr (std::same_as<U, short>)
    return Number::Kind::Short;
  else if constexpr (std::same_as<U, unsigned short>)
    return Number::Kind::UnsignedShort;
  else if constexpr (std::same_as<U, int>)
    return Number::Kind::Int;
  else if constexpr (std::same_as<U, unsigned int>)
    return Number::Kind::UnsignedInt;
  else if constexpr (std::same_as<U, long>)
    return Number::Kind::Long;
  else if constexpr (std::same_as<U, unsigned long>)
    return Number::Kind::UnsignedLong;
  else if constexpr (std::same_as<U, long long>)
    return Number::Kind::LongLong;
  else if constexpr (std::same_as<U, unsigned long long>)
    return Number::Kind::UnsignedLongLong;
  else if constexpr (std::same_as<U, float>)
    return Number::Kind::Float;
  else if constexpr (std::floating_point<U>)
    return Number::Kind::Double;
  else
    static_assert(sizeof(T) == 0, "no number kind for this type");
}

template <Arithmetic T>
Number::Number(T value) : kind_(numberKindOf<T>()) {
  using U = std::remove_cv_t<T>;
  if constexpr (std::same_as<U, bool>) {
    payload_ = value;
  } else if constexpr (std::floating_point<U>) {
    payload_ = static_cast<double>(value);
  } else if constexpr (std::same_as<U, char>) {
    payload_ = std::int64_t{static_cast<signed char>(value)};
  } else if constexpr (std::is_signed_v<U>) {
    payload_ = static_cast<std::int64_t>(value);
  } else {
    payload_ = static_cast<std::uint64_t>(value);
  }
}

namespace detail {
// A real truncated toward zero and held to the range of T; NaN gives 0.
template <std::integral T>
T integerFromReal(double value) {
  if (std::isnan(value)) return 0;
  // 2^digits is the first whole number past T's range, exactly a double.
  const double beyond = std::ldexp(1.0, std::numeric_limits<T>::digits);
  const double whole = std::trunc(value);
  if (whole >= beyond) return std::numeric_limits<T>::max();
  if (whole <= (std::is_signed_v<T> ? -beyond : 0.0)) return std::numeric_limits<T>::min();
  return static_cast<T>(whole);
}
}  // namespace detail

template <Arithmetic T>
T Number::value() const {
  return std::visit(
      [](auto stored) -> T {
        using S = decltype(stored);
        if constexpr (std::same_as<T, bool>) {
          return stored != S{};
        } else if constexpr (std::floating_point<T> || !std::same_as<S, double>) {
          return static_cast<T>(stored);
        } else {
          return detail::integerFromReal<T>(stored);
        }
      },
      payload_);
}

}  // namespace vq
