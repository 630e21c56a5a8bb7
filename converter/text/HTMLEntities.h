#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// Character references as subtitle files use them: XML's predefined
// entities, decimal and hexadecimal references and HTML5's named ones.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace subconv {

// The longest HTML5 name ("CounterClockwiseContourIntegral") and the longest
// of the legacy names that are also accepted without ";".
inline constexpr size_t kLongestEntityName = 31;
inline constexpr size_t kLongestLegacyEntityName = 6;

struct NamedReference {
  char32_t first;
  char32_t second;  // 0 unless the name stands for two characters ("NotEqualTilde")
  bool legacy;      // HTML5 also accepts it without ";" ("nbsp", "amp", "copy", ...)
};

// The characters of an HTML5 named reference, the name given without "&"
// and ";", or nothing.
std::optional<NamedReference> namedCharacterReference(std::string_view name);

// Decodes every reference ("&name;", "&#65;", "&#x41;") and the legacy names
// written without ";" as HTML5 reads text: "&copy2026" is "©2026", the
// longest legacy name that starts the letters wins. Everything else, bare "&"
// and unknown names included, stays as it stands. A no-break space becomes a
// plain space so that it folds and trims like one. Line ends are normalised
// as XML does: a lone "\r" becomes "\n".
// Works in place: a decoded reference is never longer than its text.
void decodeCharacterReferences(std::u16string& text);

}  // namespace subconv
