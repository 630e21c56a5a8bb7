#include "converter/Subtitle.h"

#include "converter/HTMLEntities.h"
#include "converter/LinearScans.h"
#include "kit/StringExtended.h"

#include <algorithm>

namespace subconv {
namespace {

// Every paragraph start tag ("<p>", "<P Class=KRCC>") becomes a line break,
// so that the languages of a bilingual block, or the paragraphs of one, are
// lines of their own and not glued together. Blank lines this leaves fold
// away later. A "<p" that no ">" closes stays text, as for other tags.
void separateParagraphs(std::u16string& text) {
  constexpr size_t npos = std::u16string::npos;
  size_t write = 0;
  size_t read = 0;
  for (size_t open = text.find(u'<'); open != npos; open = text.find(u'<', open + 1)) {
    if (open + 2 >= text.size() || (text[open + 1] != u'p' && text[open + 1] != u'P')) continue;
    char16_t after = text[open + 2];
    if (after != u'>' && after != u'/' && !isPatternSpace(after)) continue;
    size_t close = text.find(u'>', open + 2);
    if (close == npos) break;
    std::char_traits<char16_t>::move(text.data() + write, text.data() + read, open - read);
    write += open - read;
    text[write++] = u'\n';
    read = close + 1;
    open = close;
  }
  if (read == 0) return;
  std::char_traits<char16_t>::move(text.data() + write, text.data() + read, text.size() - read);
  text.resize(write + text.size() - read);
}

}  // namespace

Subtitle::Subtitle(SubtitleType kind) : type(kind) {}

Subtitle::Subtitle(SubtitleType kind, double start, double end, icu::UnicodeString text, double offset)
    : Subtitle(kind) {
  storedStart = start;
  storedEnd = end;
  text_ = std::move(text);
  sync = offset;
}

double Subtitle::start() const { return std::max(storedStart + sync, 0.0); }
double Subtitle::end() const { return std::max(storedEnd + sync, 0.0); }

icu::UnicodeString Subtitle::sami() const {
  if (type == SubtitleTypeSAMI) return text_;
  return vq::stringByReplacingOccurrences(text_, u"\n", u"<br>\n");
}

icu::UnicodeString Subtitle::plain() const {
  if (type != SubtitleTypeSAMI) return text_;
  if (plain_) return *plain_;
  std::u16string text(vq::view(text_));
  replaceLineBreakTags(text);
  separateParagraphs(text);
  removeMarkupTags(text);
  // Tags go before references are decoded, so "&lt;i&gt;" survives as "<i>".
  decodeCharacterReferences(text);
  foldWideSpace(text);
  replaceSpaceAfterNewline(text);
  replaceSpaceBeforeNewline(text);
  plain_ = vq::makeString(vq::trimmedView(text));
  return *plain_;
}

}  // namespace subconv
