// SPDX-License-Identifier: GPL-3.0-or-later
#include "converter/PlainLines.h"

#include "converter/HTMLEntities.h"
#include "converter/LinearScans.h"
#include "converter/SamiParagraph.h"
#include "kit/UnitSearch.h"

namespace subconv {

void plainLinesByPasses(std::u16string_view markup, std::u16string& out) {
  out.assign(markup);
  replaceLineBreakTags(out);
  separateParagraphs(out);  // the blank lines this leaves fold away below
  removeMarkupTags(out);
  // Tags go before references are decoded, so "&lt;i&gt;" survives as "<i>".
  decodeCharacterReferences(out);
  foldWideSpace(out);
  replaceSpaceAfterNewline(out);
  replaceSpaceBeforeNewline(out);
}

namespace {

enum class TagRendering { LineBreak, Removed, Unknown };

bool isLetter(char16_t c, char16_t lower) { return c == lower || c == lower - u'a' + u'A'; }

bool isASCIIWord(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
}

// What the tag passes make of `tag`, a "<" up to the first ">" with no "<"
// between, when no tag overlaps it: a "<br" or "</br" tag is a line break,
// then a paragraph start tag ("<p" followed by ">", "/" or white space), then
// any other tag is removed. A name that is not ASCII is left to the passes.
TagRendering renderingOfTag(std::u16string_view tag) {
  const size_t name = tag[1] == u'/' ? 2 : 1;
  if (name + 1 < tag.size() && isLetter(tag[name], u'b') && isLetter(tag[name + 1], u'r'))
    return TagRendering::LineBreak;
  if (isLetter(tag[1], u'p') && (tag[2] == u'>' || tag[2] == u'/' || isPatternSpace(tag[2])))
    return TagRendering::LineBreak;
  return isASCIIWord(tag[name]) ? TagRendering::Removed : TagRendering::Unknown;
}

}  // namespace

void plainLines(std::u16string_view markup, std::u16string& out) {
  // No replacement is longer than what it replaces.
  out.resize(markup.size());
  char16_t* const begin = out.data();
  char16_t* put = begin;
  // Whether a later pass may change the text: a reference or "\r" for the
  // decoding, a run of spaces or an ideographic space for the folding, white
  // space beside a line break for the two trimming passes. Only white space
  // and line breaks can settle that, so other units are just copied.
  bool unsettled = false;
  auto emitSpace = [&](char16_t c) {
    const char16_t last = put == begin ? u'\0' : put[-1];
    if (c == 0x3000 || (c == u' ' && last == u' ') || (c == u'\n' && isPatternSpace(last)) || last == u'\n')
      unsettled = true;
    *put++ = c;
  };
  const size_t length = markup.size();
  for (size_t i = 0; i < length; ++i) {
    const char16_t c = markup[i];
    // Printable ASCII, Hangul and CJK: no white space among them.
    if (c > u' ' && c != u'<' && c != u'&' && (c < 0x80 || c > 0x3000)) {
      *put++ = c;
      continue;
    }
    if (c != u'<') {
      if (isPatternSpace(c)) {
        if (c == u'\r') unsettled = true;
        emitSpace(c);
        continue;
      }
      if (c == u'&') unsettled = true;
      *put++ = c;
      continue;
    }
    const size_t close = vq::findEitherUnit(markup, u'>', u'<', i + 1);
    if (close == std::u16string_view::npos || markup[close] == u'<') return plainLinesByPasses(markup, out);
    switch (renderingOfTag(markup.substr(i, close + 1 - i))) {
      case TagRendering::LineBreak:
        emitSpace(u'\n');
        break;
      case TagRendering::Removed:
        break;
      case TagRendering::Unknown:
        return plainLinesByPasses(markup, out);
    }
    i = close;
  }
  out.resize(static_cast<size_t>(put - begin));
  if (!unsettled) return;
  decodeCharacterReferences(out);
  foldWideSpace(out);
  replaceSpaceAfterNewline(out);
  replaceSpaceBeforeNewline(out);
}

}  // namespace subconv
