#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// Values as text in the old-style property-list form:
//
//   {
//       Count = 5;
//       Title = "Hello, world";
//       Tags = (
//           a,
//           "b c"
//       );
//       Data = <01020304 05>;
//   }
//
// Keys are in sorted order. Strings are bare when they are made only of
// letters, digits and _$+/:.- and quoted with backslash escapes otherwise;
// text outside ASCII is kept as UTF-8. Dates are quoted as
// "2001-01-01 00:00:00 +0000" (UTC, whole seconds), data is hexadecimal in
// groups of four bytes, an object is its own description.

#include <string>

#include "models/PropertyListValue.h"

namespace vq {

enum class DescriptionLayout {
  Indented,  // one entry per line, four spaces per level
  OneLine,   // "{Count = 5; Tags = (a, \"b c\");}", for log lines
};

std::string propertyListDescription(const Value& value, DescriptionLayout layout = DescriptionLayout::Indented);
std::string propertyListDescription(const Dictionary& dictionary,
                                    DescriptionLayout layout = DescriptionLayout::Indented);

}  // namespace vq
