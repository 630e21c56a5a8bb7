// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Writing a cue's markup into a SAMI document.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace subconv {

// Appends `markup` as one paragraph's text that cannot reach into the rest
// of the document: a "<" that would open a comment, a sync point or a tag no
// ">" of the markup closes is written as "&lt;".
void appendSamiParagraph(std::u16string& out, std::u16string_view markup);

// Turns every paragraph start tag ("<p>", "<P Class=KRCC>") of `text` into a
// line break, so that the languages of a bilingual block, or the paragraphs
// of one, are lines of their own and not glued together. A "<p" that no ">"
// closes stays text, as for other tags. When `breaks` is given, where each
// break now stands is appended to it.
void separateParagraphs(std::u16string& text, std::vector<std::size_t>* breaks = nullptr);

}  // namespace subconv
