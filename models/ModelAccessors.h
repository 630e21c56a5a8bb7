#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// The accessors VQModel's resolver installs, and the name rules that tie an
// accessor name to a declared property and to a key of the backing
// dictionary. All text rules are ASCII: other bytes are left as they are.

#include <optional>
#include <string>
#include <string_view>

#include "models/ObjectClass.h"

namespace vq {

// The property a setter name refers to: the name without "set" and without
// its last character (whatever it is), first letter lower-cased;
// "setTitle:" gives "title", "setURL:" gives "uRL". Nothing for a name that
// does not begin with "set" or leaves no property name ("set", "setX").
std::optional<std::string> propertyNameForSetter(std::string_view selector);

// The dictionary key a getter reads: the name with its first letter
// upper-cased ("title" gives "Title").
std::string getterStorageKey(std::string_view selector);

// The dictionary key a setter writes: the name without "set" and without its
// last character, letter case unchanged ("setTitle:" gives "Title",
// "settitle:" gives "title"). The name must be at least four characters.
std::string setterStorageKey(std::string_view selector);

// The accessor bodies for a property's type code: the thirteen number codes
// box and unbox numbers of their kind, every other code stores objects.
// Installed only in classes derived from VQModel.
Implementation getterForTypeCode(char typeCode);
Implementation setterForTypeCode(char typeCode);

}  // namespace vq
