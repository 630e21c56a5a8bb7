// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// SAMI markup as SubRip text that keeps the styling SubRip players show:
// <i>, <b>, <u> and <font color="#rrggbb">.

#include <unicode/unistr.h>

#include <optional>
#include <string>
#include <string_view>

namespace subconv {

// A colour as "#rrggbb": "#rgb", "#rrggbb", the same without "#", and the
// CSS colour names, any letter case; nothing for anything else.
std::optional<std::string> normalizedColour(std::u16string_view value);

// The lines plain() gives, with the style tags kept: properly nested (a tag
// closed out of order closes the ones inside it and opens them again), each
// closed by the end of its paragraph, none left empty, a tag already open not
// opened again. A <font> without a colour we can read is dropped like any
// other tag. Style tags opened inside 64 others are ignored, with their end
// tags; `deepened`, when given, tells whether any was.
icu::UnicodeString styledSubRipText(std::u16string_view markup, bool* deepened = nullptr);

// Whether the markup may hold a style tag at all; without one the styled
// text is the plain text.
bool mayHoldStyling(std::u16string_view markup);

}  // namespace subconv
