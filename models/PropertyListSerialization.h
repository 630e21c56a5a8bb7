#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// Property lists to and from bytes, on libplist. Writes XML (version 1.0,
// libplist's layout) or binary ("bplist00", version 1.0); reads either,
// telling them apart by the binary header.
//
// What survives a round trip: strings, dates, data, arrays and dictionaries
// as they were; a number's category (boolean, integer, real) and value. A
// file does not keep an integer's width, so integers come back as 64-bit
// signed numbers (LongLong), or unsigned (UnsignedLongLong) above INT64_MAX;
// reals come back as doubles. Dates keep whole seconds in XML and
// milliseconds in binary (libplist 2.2 reads a binary date in the second
// before 2001 as the same time after it).
//
// Failures answer nothing and describe themselves in a PropertyListError.
// libplist reports no reason of its own, so the detail dictionary says what
// this layer could find out: the format, the length and the reason.

#include <optional>
#include <string>

#include "kit/ByteBuffer.h"
#include "models/PropertyListValue.h"

namespace vq {

enum class PropertyListFormat { XML, Binary };

// Deeper nesting is refused both ways, so that neither libplist nor the
// conversion here can run out of stack on a hostile file.
inline constexpr int kPropertyListMaximumDepth = 512;

struct PropertyListError {
  std::string description;  // one sentence
  Dictionary userInfo;      // "Reason", "Format", and "Length" or "KeyPath"

  // "<description>: <userInfo on one line>", the text of a "%@: %@" line.
  std::string logText() const;
};

// The property list as bytes in `format`. Nothing when the value is not a
// property-list value or cannot be represented: an object reference, text
// that is not UTF-8 or holds NUL, a date more than 68 years from 2001, or
// nesting deeper than kPropertyListMaximumDepth.
std::optional<ByteBuffer> dataWithPropertyList(const Value& propertyList, PropertyListFormat format,
                                               PropertyListError* error = nullptr);
std::optional<ByteBuffer> dataWithPropertyList(const Dictionary& dictionary, PropertyListFormat format,
                                               PropertyListError* error = nullptr);

// The property list in `data` (XML or binary), and its format in `format`.
// Nothing for empty or malformed data and for contents this layer does not
// hold (identifiers of keyed archives, text that is not UTF-8 or holds NUL,
// nesting deeper than kPropertyListMaximumDepth).
std::optional<Value> propertyListWithData(const ByteBuffer& data, PropertyListFormat* format = nullptr,
                                          PropertyListError* error = nullptr);

}  // namespace vq
