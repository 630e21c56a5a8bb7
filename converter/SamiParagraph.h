// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Writing a cue's markup into a SAMI document.

#include <string>
#include <string_view>

namespace subconv {

// Appends `markup` as one paragraph's text that cannot reach into the rest
// of the document: a "<" that would open a comment, a sync point or a tag no
// ">" of the markup closes is written as "&lt;".
void appendSamiParagraph(std::u16string& out, std::u16string_view markup);

}  // namespace subconv
