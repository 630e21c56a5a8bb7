// SPDX-License-Identifier: GPL-3.0-or-later
#include "converter/text/PlainLines.h"

#include "converter/sami/SamiParagraph.h"
#include "converter/text/HTMLEntities.h"
#include "converter/text/LinearScans.h"
#include "kit/UnitSearch.h"

#include <unicode/utf16.h>

#include <algorithm>

namespace subconv {

namespace {

bool startsFolded(std::u16string_view text, size_t at, std::u16string_view upper) {
  if (text.size() - at < upper.size()) return false;
  for (size_t i = 0; i < upper.size(); ++i) {
    const char16_t c = text[at + i];
    if (c != upper[i] && !(upper[i] >= u'A' && upper[i] <= u'Z' && c == upper[i] - u'A' + u'a')) return false;
  }
  return true;
}

// Removes what is markup to an XML or HTML reader but no tag: CDATA
// sections ("<![CDATA[" to "]]>", their content too), processing
// instructions ("<?" to "?>") and document type declarations ("<!DOCTYPE" to
// ">"); one without its end stays as text. A search that finds no end is not
// tried again, so hostile text costs one pass.
void removeMarkupDeclarations(std::u16string& text) {
  using namespace std::string_view_literals;
  const std::u16string_view view(text);
  size_t at = vq::findUnit(view, u'<');
  if (at == std::u16string_view::npos) return;
  bool sectionsEnd = true;
  bool instructionsEnd = true;
  bool declarationsEnd = true;
  std::u16string kept;
  size_t copied = 0;
  for (; at != std::u16string_view::npos; at = vq::findUnit(view, u'<', at + 1)) {
    size_t end = std::u16string_view::npos;
    if (sectionsEnd && startsFolded(view, at, u"<![CDATA["sv)) {
      end = view.find(u"]]>"sv, at + 9);
      if (end == std::u16string_view::npos)
        sectionsEnd = false;
      else
        end += 3;
    } else if (instructionsEnd && startsFolded(view, at, u"<?"sv)) {
      end = view.find(u"?>"sv, at + 2);
      if (end == std::u16string_view::npos)
        instructionsEnd = false;
      else
        end += 2;
    } else if (declarationsEnd && startsFolded(view, at, u"<!DOCTYPE"sv)) {
      end = vq::findUnit(view, u'>', at + 9);
      if (end == std::u16string_view::npos)
        declarationsEnd = false;
      else
        end += 1;
    }
    if (end == std::u16string_view::npos) continue;
    kept.append(view.substr(copied, at - copied));
    copied = end;
    at = end - 1;
  }
  if (copied == 0) return;
  kept.append(view.substr(copied));
  text = std::move(kept);
}

}  // namespace

void plainLinesByPasses(std::u16string_view markup, std::u16string& out) {
  out.assign(markup);
  removeMarkupDeclarations(out);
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

namespace {

bool isASCIIAlnum(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

// A character that stays itself in the lines, whatever is around it, and
// shows: no white space (nor the separators 0x1C-0x1F, which trimming takes
// as such), no "&" (a reference may begin there and decode to white space),
// no half of a surrogate pair.
bool standsAlone(char16_t c) {
  return !isPatternSpace(c) && (c < 0x1C || c > 0x1F) && c != u'&' && !U16_IS_SURROGATE(c);
}

// Also no reference can reach over it: a name or the digits of a reference
// run over letters, digits, "#" and up to a ";".
bool endsAnyReference(char16_t c) { return standsAlone(c) && !isASCIIAlnum(c) && c != u'#' && c != u';'; }

struct StretchEnd {
  size_t end;   // where the stretch ends
  size_t next;  // where the next begins: past a run of spaces, of which the stretch keeps one
};

// The first place at or after `from` (past the tags' reach, at `tail`) where
// the markup may be cut; the markup's end when there is none.
StretchEnd stretchEnd(std::u16string_view markup, size_t tail, size_t from) {
  for (size_t at = std::max(from, tail + 1); at < markup.size(); ++at) {
    const char16_t c = markup[at];
    if (!standsAlone(c)) continue;
    if (endsAnyReference(markup[at - 1])) return {at, at};
    if (markup[at - 1] != u' ' || at < tail + 2) continue;
    // A run of spaces between two characters that stand alone folds to one
    // space; the space also ends any reference before it.
    size_t run = at - 1;
    while (run > tail && markup[run - 1] == u' ') --run;
    if (run > tail && standsAlone(markup[run - 1])) return {run + 1, at};
  }
  return {markup.size(), markup.size()};
}

}  // namespace

std::vector<PlainLinesStretch> plainLinesStretches(std::u16string_view markup, size_t stretchUnits) {
  // Every tag ends at a ">": behind the last one, no tag pass changes
  // anything, and the text there is rendered by references and white space
  // alone.
  const size_t lastClose = vq::findLastUnit(markup, u'>');
  const size_t tail = lastClose == std::u16string_view::npos ? 0 : lastClose + 1;
  std::vector<PlainLinesStretch> stretches;
  for (size_t start = 0; start < markup.size();) {
    const StretchEnd end = stretchEnd(markup, tail, start + std::max<size_t>(stretchUnits, 1));
    stretches.push_back({start, end.end});
    start = end.next;
  }
  return stretches;
}

}  // namespace subconv
