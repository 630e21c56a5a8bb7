#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// A property a class declares: its name and its attribute text, which begins
// with "T" and the type code ("Ti" for int, "T@" for an object). Subclasses
// of the models list theirs in their VQ_OBJECT declaration:
//
//   vq::property<int>("count")            attribute text "Ti,D"
//   vq::property<std::string>("title")    "T@\"String\",D"
//   vq::readOnlyProperty<bool>("done")    "TB,R,D"
//   vq::propertyWithAttributes("frame", "T{Rect=dddd},D")
//
// "D" marks a property without storage of its own, whose accessors the
// class's resolver provides.

#include <string>
#include <type_traits>

#include "kit/ByteBuffer.h"
#include "models/Number.h"
#include "models/PropertyListValue.h"

namespace vq {

class PropertyDeclaration {
 public:
  PropertyDeclaration(std::string name, std::string attributes)
      : name_(std::move(name)), attributes_(std::move(attributes)) {}

  const std::string& name() const { return name_; }
  const std::string& attributes() const { return attributes_; }

  // The second character of the attribute text, or '\0' when the text does
  // not begin with "T" and a code.
  char typeCode() const;

  // True when the attribute list holds "R".
  bool isReadOnly() const;

 private:
  std::string name_;
  std::string attributes_;
};

// The type encoding of a C++ type: the thirteen number codes, "@" with a
// class name for the value types, "@" for Value itself and for objects of
// the run-time, "^" and the pointee's code for pointers.
template <typename T>
std::string typeEncoding() {
  using U = std::remove_cv_t<T>;
  if constexpr (std::is_same_v<U, bool>)
    return "B";
  else if constexpr (std::is_same_v<U, char> || std::is_same_v<U, signed char>)
    return "c";
  else if constexpr (std::is_same_v<U, unsigned char>)
    return "C";
  else if constexpr (std::is_same_v<U, short>)
    return "s";
  else if constexpr (std::is_same_v<U, unsigned short>)
    return "S";
  else if constexpr (std::is_same_v<U, int>)
    return "i";
  else if constexpr (std::is_same_v<U, unsigned int>)
    return "I";
  else if constexpr (std::is_same_v<U, long>)
    return "l";
  else if constexpr (std::is_same_v<U, unsigned long>)
    return "L";
  else if constexpr (std::is_same_v<U, long long>)
    return "q";
  else if constexpr (std::is_same_v<U, unsigned long long>)
    return "Q";
  else if constexpr (std::is_same_v<U, float>)
    return "f";
  else if constexpr (std::is_same_v<U, double>)
    return "d";
  else if constexpr (std::is_same_v<U, void>)
    return "v";
  else if constexpr (std::is_pointer_v<U>)
    return "^" + typeEncoding<std::remove_pointer_t<U>>();
  else if constexpr (std::is_same_v<U, std::string>)
    return "@\"String\"";
  else if constexpr (std::is_same_v<U, Number>)
    return "@\"Number\"";
  else if constexpr (std::is_same_v<U, Date>)
    return "@\"Date\"";
  else if constexpr (std::is_same_v<U, ByteBuffer>)
    return "@\"Data\"";
  else if constexpr (std::is_same_v<U, Array>)
    return "@\"Array\"";
  else if constexpr (std::is_same_v<U, Dictionary>)
    return "@\"Dictionary\"";
  else
    return "@";
}

template <typename T>
PropertyDeclaration property(std::string name) {
  return PropertyDeclaration(std::move(name), "T" + typeEncoding<T>() + ",D");
}

template <typename T>
PropertyDeclaration readOnlyProperty(std::string name) {
  return PropertyDeclaration(std::move(name), "T" + typeEncoding<T>() + ",R,D");
}

inline PropertyDeclaration propertyWithAttributes(std::string name, std::string attributes) {
  return PropertyDeclaration(std::move(name), std::move(attributes));
}

}  // namespace vq
