#include "converter/Subtitle.h"

#include "converter/HTMLEntities.h"
#include "converter/LinearScans.h"
#include "kit/StringExtended.h"

#include <algorithm>

namespace subconv {

Subtitle::Subtitle(SubtitleType kind) : type(kind) {}

Subtitle::Subtitle(SubtitleType kind, double start, double end, icu::UnicodeString text) : Subtitle(kind) {
  storedStart = start;
  storedEnd = end;
  text_ = std::move(text);
}

double Subtitle::start(double offset) const { return std::max(storedStart + offset, 0.0); }
double Subtitle::end(double offset) const { return std::max(storedEnd + offset, 0.0); }

icu::UnicodeString Subtitle::sami() const {
  if (type == SubtitleTypeSAMI) return text_;
  return vq::stringByReplacingOccurrences(text_, u"\n", u"<br>\n");
}

icu::UnicodeString Subtitle::plain() const {
  if (type != SubtitleTypeSAMI) return text_;
  std::u16string text(vq::view(text_));
  replaceLineBreakTags(text);
  removeMarkupTags(text);
  // Tags go before references are decoded, so "&lt;i&gt;" survives as "<i>".
  decodeCharacterReferences(text);
  foldWideSpace(text);
  replaceSpaceAfterNewline(text);
  replaceSpaceBeforeNewline(text);
  return vq::makeString(vq::trimmedView(text));
}

}  // namespace subconv
