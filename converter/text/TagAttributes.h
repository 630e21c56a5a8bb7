#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// Reading one attribute of a markup start tag as real files write them.

#include <string_view>

namespace subconv {

// The value of the attribute `lowerName` (lower-case ASCII) in the start tag
// `tag`: the name in any case right after white space, "=" with any white
// space around it, then a value in " or ' quotes, or one without quotes up
// to white space or ">", and also "/" when `slashEndsUnquoted` ("<p
// class=KRCC/>"). Empty when the tag has no such attribute.
std::u16string_view tagAttribute(std::u16string_view tag, std::u16string_view lowerName, bool slashEndsUnquoted);

}  // namespace subconv
