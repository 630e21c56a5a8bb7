/*
 * Describes and compares boxed numbers. The payload tells which of four storage types is held, and
 * kind_ adds the exact C type where that matters, as in telling a float from a double.
 */
#include "models/Number.h"

#include <bit>
#include <charconv>

namespace vq {

bool Number::isUnsignedInteger() const {
  switch (kind_) {
    case Kind::UnsignedChar:
    case Kind::UnsignedShort:
    case Kind::UnsignedInt:
    case Kind::UnsignedLong:
    case Kind::UnsignedLongLong:
      return true;
    default:
      return false;
  }
}

std::string Number::description() const {
  // The longest shortest-form double takes 24 characters, so to_chars cannot run out of room and
  // its error code needs no check.
  char text[64];
  std::to_chars_result end{};
  if (const bool* flag = std::get_if<bool>(&payload_)) return *flag ? "1" : "0";
  if (const std::int64_t* whole = std::get_if<std::int64_t>(&payload_)) {
    end = std::to_chars(text, text + sizeof text, *whole);
  } else if (const std::uint64_t* natural = std::get_if<std::uint64_t>(&payload_)) {
    end = std::to_chars(text, text + sizeof text, *natural);
  } else {
    // For example, 0.1f is held as 0.10000000149011612, but prints as "0.1" after the cast back.
    const double real = std::get<double>(payload_);
    // A float is shown with the digits that identify it as a float, not the
    // longer text of the double it is held in.
    end = kind_ == Kind::Float ? std::to_chars(text, text + sizeof text, static_cast<float>(real))
                               : std::to_chars(text, text + sizeof text, real);
  }
  return std::string(text, end.ptr);
}

bool Number::operator==(const Number& other) const {
  // An int 5 and a long 5 therefore differ. Equal kinds also mean the same payload type, so
  // std::get below cannot throw.
  if (kind_ != other.kind_) return false;
  if (const double* real = std::get_if<double>(&payload_)) {
    // Comparing bits also makes 0.0 and -0.0 unequal.
    return std::bit_cast<std::uint64_t>(*real) == std::bit_cast<std::uint64_t>(std::get<double>(other.payload_));
  }
  return payload_ == other.payload_;
}

}  // namespace vq
