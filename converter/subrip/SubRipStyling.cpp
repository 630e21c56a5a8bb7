// SPDX-License-Identifier: GPL-3.0-or-later
#include "converter/subrip/SubRipStyling.h"

#include "kit/AsciiCase.h"

#include "converter/sami/SamiParagraph.h"
#include "converter/text/ColourNames.h"
#include "converter/text/HTMLEntities.h"
#include "converter/text/LinearScans.h"
#include "converter/text/TagAttributes.h"
#include "kit/StringExtended.h"

#include <array>
#include <vector>

namespace subconv {
namespace {

constexpr size_t npos = std::u16string_view::npos;

bool isHexDigit(char16_t c) {
  c = vq::asciiLowercase(c);
  return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f');
}

enum class Style { Italic, Bold, Underline, Font };

enum class Kind { Break, Paragraph, Italic, Bold, Underline, Font, Other };

bool equalsLower(std::u16string_view text, std::u16string_view lower) {
  if (text.size() != lower.size()) return false;
  for (size_t i = 0; i < text.size(); ++i)
    if (vq::asciiLowercase(text[i]) != lower[i]) return false;
  return true;
}

// What a tag's name makes of it, any letter case.
Kind kindOf(std::u16string_view name) {
  if (name.size() >= 2 && vq::asciiLowercase(name[0]) == u'b' && vq::asciiLowercase(name[1]) == u'r')
    return Kind::Break;
  if (name.size() == 1) {
    switch (vq::asciiLowercase(name[0])) {
      case u'p':
        return Kind::Paragraph;
      case u'i':
        return Kind::Italic;
      case u'b':
        return Kind::Bold;
      case u'u':
        return Kind::Underline;
      default:
        return Kind::Other;
    }
  }
  return equalsLower(name, u"font") ? Kind::Font : Kind::Other;
}

// Deeper than this, more style tags are ignored: a cue of endless open
// tags costs a bounded state, not one entry a tag.
constexpr size_t kDeepestStyling = 64;

// What a style tag writes: "<i>", "<b>", "<u>", or a <font> with its colour
// as "#rrggbb"; a <font> whose colour we cannot read writes nothing.
struct Opener {
  Style style;
  bool writes = true;
  char colour[8] = {};
};

struct OpenTag {
  Opener opener;
  bool written = false;  // its opener is in the output
  bool implied = false;  // the same tag is already open below it: written as nothing
};

// Walks the markup once, writing text and the style tags in force.
class StyledText {
 public:
  void open(const Opener& opener) {
    if (depth_ == kDeepestStyling) {
      ++ignored_[static_cast<size_t>(opener.style)];
      deepened_ = true;
      return;
    }
    stack_[depth_++] = {opener};
  }

  // Closes the innermost open tag of the style; tags inside it stay in force.
  // A tag ignored for its depth takes its end tag with it.
  void close(Style style) {
    size_t& ignored = ignored_[static_cast<size_t>(style)];
    if (ignored > 0) {
      --ignored;
      return;
    }
    size_t at = depth_;
    while (at > 0 && stack_[at - 1].opener.style != style) --at;
    if (at == 0) return;
    unwind(at - 1);
    for (size_t i = at; i < depth_; ++i) stack_[i - 1] = stack_[i];
    --depth_;
  }

  void closeAll() {
    unwind(0);
    depth_ = 0;
    ignored_ = {};
  }

  // White space at the edges of a text stays outside the tags around it:
  // it is held until more text comes, and end tags go before it.
  void text(std::u16string_view units) {
    size_t first = 0;
    while (first < units.size() && isPatternSpace(units[first])) ++first;
    if (first == units.size()) {
      held_.append(units);
      return;
    }
    size_t last = units.size();
    while (isPatternSpace(units[last - 1])) --last;
    held_.append(units.substr(0, first));
    writePending();
    out_.append(held_).append(units.substr(first, last - first));
    held_.assign(units.substr(last));
  }

  std::u16string& finish() {
    closeAll();
    out_.append(held_);
    held_.clear();
    return out_;
  }

  // Whether a tag was ignored for its depth.
  bool deepened() const { return deepened_; }

 private:
  // Writes the end tags of every written tag from `from` up, innermost first,
  // and marks them unwritten, to be opened again before more text.
  void unwind(size_t from) {
    for (size_t i = depth_; i > from; --i) {
      OpenTag& tag = stack_[i - 1];
      if (tag.written && !tag.implied) out_.append(closer(tag.opener.style));
      tag.written = tag.implied = false;
    }
  }

  void writePending() {
    bool spaced = false;
    for (size_t i = 0; i < depth_; ++i) {
      OpenTag& tag = stack_[i];
      if (tag.written || !tag.opener.writes) continue;
      const Style style = tag.opener.style;
      tag.implied = false;
      for (size_t below = 0; below < i && style != Style::Font; ++below)
        tag.implied = tag.implied || (stack_[below].written && stack_[below].opener.style == style);
      if (!tag.implied) {
        if (!spaced) out_.append(held_);
        held_.clear();
        spaced = true;
        writeOpener(tag.opener);
      }
      tag.written = true;
    }
  }

  void writeOpener(const Opener& opener) {
    switch (opener.style) {
      case Style::Italic:
        out_.append(u"<i>");
        return;
      case Style::Bold:
        out_.append(u"<b>");
        return;
      case Style::Underline:
        out_.append(u"<u>");
        return;
      case Style::Font:
        out_.append(u"<font color=\"");
        for (const char* c = opener.colour; *c; ++c) out_.push_back(static_cast<char16_t>(*c));
        out_.append(u"\">");
        return;
    }
  }

  static std::u16string_view closer(Style style) {
    switch (style) {
      case Style::Italic:
        return u"</i>";
      case Style::Bold:
        return u"</b>";
      case Style::Underline:
        return u"</u>";
      case Style::Font:
        return u"</font>";
    }
    return u"";
  }

  std::array<OpenTag, kDeepestStyling> stack_;
  size_t depth_ = 0;
  std::array<size_t, 4> ignored_ = {};  // per style, open tags ignored for their depth
  bool deepened_ = false;
  std::u16string out_;
  std::u16string held_;  // white space not yet written
};

// The opener of a <font> tag; one that writes nothing when it has no colour
// we can read.
Opener fontOpener(std::u16string_view tag) {
  Opener opener{Style::Font};
  std::optional<std::string> colour = normalizedColour(tagAttribute(tag, u"color", false));
  opener.writes = colour.has_value() && colour->size() < sizeof opener.colour;
  if (opener.writes) colour->copy(opener.colour, colour->size());
  return opener;
}

UChar32 codePointAt(std::u16string_view text, size_t at) {
  if (U16_IS_LEAD(text[at]) && at + 1 < text.size() && U16_IS_TRAIL(text[at + 1]))
    return U16_GET_SUPPLEMENTARY(text[at], text[at + 1]);
  return text[at];
}

}  // namespace

std::optional<std::string> normalizedColour(std::u16string_view value) {
  std::u16string_view digits = value.starts_with(u'#') ? value.substr(1) : value;
  bool hex = (digits.size() == 3 || digits.size() == 6);
  for (char16_t c : digits) hex = hex && isHexDigit(c);
  std::string lower;
  for (char16_t c : value) {
    if (c > 0x7F) return std::nullopt;
    lower.push_back(static_cast<char>(vq::asciiLowercase(c)));
  }
  if (!value.starts_with(u'#')) {
    if (std::optional<std::string_view> named = colourOfName(lower)) return std::string(*named);
  }
  if (!hex) return std::nullopt;
  std::string_view rgb = std::string_view(lower).substr(lower.size() - digits.size());
  if (rgb.size() == 6) return "#" + std::string(rgb);
  return std::string{'#', rgb[0], rgb[0], rgb[1], rgb[1], rgb[2], rgb[2]};
}

bool mayHoldStyling(std::u16string_view markup) {
  for (size_t open = markup.find(u'<'); open != npos; open = markup.find(u'<', open + 1)) {
    size_t name = open + 1;
    if (name < markup.size() && markup[name] == u'/') ++name;
    size_t nameEnd = name;
    while (nameEnd < markup.size() && isPatternWord(markup[nameEnd])) ++nameEnd;
    const Kind kind = kindOf(markup.substr(name, nameEnd - name));
    if (kind != Kind::Break && kind != Kind::Paragraph && kind != Kind::Other) return true;
  }
  return false;
}

icu::UnicodeString styledSubRipText(std::u16string_view source, bool* deepened) {
  // The plain text's steps, in its order: line-break tags, then paragraph
  // tags, then every other tag; each step may take a ">" that a later one
  // would have ended a tag with.
  std::u16string markup(source);
  replaceLineBreakTags(markup);
  std::vector<size_t> breaks;
  separateParagraphs(markup, &breaks);
  size_t nextBreak = 0;

  StyledText styled;
  size_t copied = 0;
  auto copyPlain = [&](std::u16string_view text) {
    // "&nbsp;" is a space: no tag opens for it.
    for (size_t space = text.find(u"&nbsp;"); space != npos; space = text.find(u"&nbsp;")) {
      styled.text(text.substr(0, space));
      styled.text(u" ");
      text.remove_prefix(space + 6);
    }
    styled.text(text);
  };
  auto copyText = [&](size_t upTo) {
    // A paragraph ends the styles of the one before.
    for (; nextBreak < breaks.size() && breaks[nextBreak] < upTo; ++nextBreak) {
      if (breaks[nextBreak] < copied) continue;  // inside a tag the plain text takes away whole
      copyPlain(std::u16string_view(markup).substr(copied, breaks[nextBreak] - copied));
      styled.closeAll();
      styled.text(u"\n");
      copied = breaks[nextBreak] + 1;
    }
    copyPlain(std::u16string_view(markup).substr(copied, upTo - copied));
  };
  for (size_t open = markup.find(u'<'); open != npos; open = markup.find(u'<', open + 1)) {
    // A tag is "<" or "</", a word character, then everything up to the first
    // ">", as the plain text takes it.
    size_t name = open + 1;
    const bool closing = name < markup.size() && markup[name] == u'/';
    if (closing) ++name;
    if (name >= markup.size() || !isPatternWord(codePointAt(markup, name))) continue;
    size_t nameEnd = name;
    while (nameEnd < markup.size() && isPatternWord(markup[nameEnd])) ++nameEnd;
    size_t close = markup.find(u'>', name + 1);
    if (close == npos) break;
    copyText(open);
    copied = close + 1;
    const std::u16string_view tagName = std::u16string_view(markup).substr(name, nameEnd - name);
    const std::u16string_view tag = std::u16string_view(markup).substr(open, close + 1 - open);
    const Kind kind = kindOf(tagName);
    if (kind == Kind::Paragraph) {
      styled.closeAll();  // "</p>"; the start tags are line breaks by now
    } else if (kind == Kind::Italic || kind == Kind::Bold || kind == Kind::Underline) {
      const Style style = kind == Kind::Italic ? Style::Italic : kind == Kind::Bold ? Style::Bold : Style::Underline;
      if (closing) {
        styled.close(style);
      } else if (!tag.ends_with(u"/>")) {
        styled.open({style});
      }
    } else if (kind == Kind::Font) {
      if (closing) {
        styled.close(Style::Font);
      } else if (!tag.ends_with(u"/>")) {
        styled.open(fontOpener(tag));
      }
    }
    open = close;
  }
  copyText(markup.size());
  if (deepened) *deepened = styled.deepened();
  std::u16string& text = styled.finish();
  // As the plain text: references after tags, so "&lt;i&gt;" stays text.
  decodeCharacterReferences(text);
  foldWideSpace(text);
  replaceSpaceAfterNewline(text);
  replaceSpaceBeforeNewline(text);
  return vq::makeString(vq::trimmedView(text));
}

}  // namespace subconv
