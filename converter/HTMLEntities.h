#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// Character references as subtitle files use them: XML's predefined
// entities, decimal and hexadecimal references and HTML's named ones.

#include <optional>
#include <string>
#include <string_view>

namespace subconv {

// The character of an HTML named reference ("nbsp", "amp", ...), or nothing.
std::optional<char32_t> namedCharacterReference(std::string_view name);

// Decodes every well-formed reference ("&name;", "&#65;", "&#x41;") and
// leaves everything else, bare "&" and unknown names included, as it stands.
// "&nbsp;" becomes a plain space so that it folds and trims like one. Line
// ends are normalised as XML does: a lone "\r" becomes "\n".
// Works in place: a decoded reference is never longer than its text.
void decodeCharacterReferences(std::u16string& text);

}  // namespace subconv
