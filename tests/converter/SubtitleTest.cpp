#include "converter/Subtitle.h"
#include "converter/sami/SamiParagraph.h"
#include "converter/text/HTMLEntities.h"
#include "converter/text/PlainLines.h"
#include "kit/StringExtended.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

using icu::UnicodeString;
using subconv::Subtitle;

namespace {

Subtitle samiCue(const char* markup) {
  return Subtitle(subconv::SubtitleTypeSAMI, 0, 1, UnicodeString::fromUTF8(markup));
}

TEST(SubtitleTimes, OffsetIsAppliedAndFlooredAtZero) {
  struct Case {
    double offset, start, end;
  } cases[] = {{-2.0, 0.0, 1.0}, {-5.0, 0.0, 0.0}, {2.5, 4.0, 5.5}, {0.0, 1.5, 3.0}};
  for (const Case& c : cases) {
    Subtitle cue(subconv::SubtitleTypeSubRip, 1.5, 3.0, UnicodeString("x"));
    EXPECT_DOUBLE_EQ(cue.start(c.offset), c.start) << c.offset;
    EXPECT_DOUBLE_EQ(cue.end(c.offset), c.end) << c.offset;
    EXPECT_DOUBLE_EQ(cue.storedStart, 1.5);
  }
}

TEST(SubtitleSami, SubRipLinesBecomeBreakTagsAndSamiStaysAsItIs) {
  Subtitle subrip(subconv::SubtitleTypeSubRip, 0, 1, UnicodeString("Line one\nLine two <b>"));
  EXPECT_EQ(vq::toUTF8(subrip.sami()), "Line one<br>\nLine two <b>");
  EXPECT_EQ(vq::toUTF8(samiCue("<P Class=KRCC>a<br>b").sami()), "<P Class=KRCC>a<br>b");
}

// Mended: SubRip text that was not markup went into SAMI as a tag (or a
// reference), so SAMI readers did not show it.
TEST(SubtitleSami, SubRipTextThatIsNotMarkupIsEscaped) {
  struct Case {
    const char* text;
    const char* sami;
  } cases[] = {
      {"<LAUGHING & WHOOPS!>", "&lt;LAUGHING &amp; WHOOPS!>"},
      {"1 < 2 && 3 > 2", "1 &lt; 2 &amp;&amp; 3 > 2"},
      {"&amp; &#65;", "&amp;amp; &amp;#65;"},
      {"<i>a</i> <B>b</B> <u >c</U>", "<i>a</i> <B>b</B> <u >c</U>"},
      {"<font color=\"#ffff00\">y</font>", "<font color=\"#ffff00\">y</font>"},
      {"<FONT face='x'>z</FONT>", "<FONT face='x'>z</FONT>"},
      {"<font>", "<font>"},
      {"<fontx>", "&lt;fontx>"},
      {"<font color=a<i>", "&lt;font color=a<i>"},
      {"<i", "&lt;i"},
      {"<br>", "&lt;br>"},
      {"<span>x</span>", "&lt;span>x&lt;/span>"},
      {"<", "&lt;"},
      {"Line one\n<i>two</i>", "Line one<br>\n<i>two</i>"},
      {"<!-- a", "&lt;!-- a"},
      {"<sync start=1>", "&lt;sync start=1>"},
      {"<i><font color=red", "<i>&lt;font color=red"},
  };
  for (const Case& c : cases) {
    Subtitle cue(subconv::SubtitleTypeSubRip, 0, 1, UnicodeString::fromUTF8(c.text));
    EXPECT_EQ(vq::toUTF8(cue.sami()), c.sami) << c.text;
    // A huge cue goes out in parts, straight into the document: the parts
    // make the rendering, which is already a paragraph as the writer makes one.
    std::u16string parts;
    cue.forEachSamiPart([&](std::u16string_view part) { parts.append(part); });
    EXPECT_EQ(vq::toUTF8(vq::makeString(parts)), c.sami) << c.text;
    std::u16string paragraph;
    subconv::appendSamiParagraph(paragraph, parts);
    EXPECT_EQ(vq::toUTF8(vq::makeString(paragraph)), c.sami) << c.text;
  }
}

TEST(SubtitlePlain, SubRipTextIsReturnedUnchanged) {
  Subtitle subrip(subconv::SubtitleTypeSubRip, 0, 1, UnicodeString("<i>x</i> &amp;"));
  EXPECT_EQ(vq::toUTF8(subrip.plain()), "<i>x</i> &amp;");
}

TEST(SubtitlePlain, StripsTagsDecodesReferencesAndFoldsSpace) {
  struct Case {
    const char* markup;
    const char* plain;
  } cases[] = {
      {"<P Class=KRCC>Line one<BR>Line two", "Line one\nLine two"},
      {"<font color='#ffff00'>Hi</font> &amp; bye", "Hi & bye"},
      {"&lt;i&gt;x&lt;/i&gt;", "<i>x</i>"},
      {"  first  <br>   <br>  second  ", "first\nsecond"},
      {"a\xE3\x80\x80\xE3\x80\x80 b", "a b"},
      {"a&#x3000;&#12288;b", "a b"},
      {"<br/>x<BR />y<Br>", "x\ny"},
      {"<p>", ""},
      {"<P Class=KRCC>Line one\n<P Class=ENCC>Line two", "Line one\nLine two"},
      {"", ""},
      {"a <b", "a <b"},    // a tag that never closes stays
      {"1 < 2", "1 < 2"},  // not a tag: "<" before a space
      {"<!-- c -->x", "<!-- c -->x"},
      {"\xEC\x95\x88\xEB\x85\x95<br>Hello", "\xEC\x95\x88\xEB\x85\x95\nHello"},
  };
  for (const Case& c : cases) EXPECT_EQ(vq::toUTF8(samiCue(c.markup).plain()), c.plain) << c.markup;
}

// Mended: XML decoding stopped at the first undefined entity, bare "&" or
// stray "<", losing the rest of the cue.
TEST(SubtitlePlain, UndefinedEntitiesAndBareAmpersandsNoLongerTruncate) {
  struct Case {
    const char* markup;
    const char* plain;
  } cases[] = {
      {"A&nbsp;B", "A B"},
      {"&nbsp;", ""},
      {"&nbsp;&nbsp;x&nbsp;", "x"},
      {"Tom & Jerry", "Tom & Jerry"},
      {"caf&eacute; &copy; &hellip;", "caf\xC3\xA9 \xC2\xA9 \xE2\x80\xA6"},
      {"&#65;&#x41;&#X41;", "AAA"},
      {"&unknown; &#xZZ; &#0; &#xD800; &#1114112;", "&unknown; &#xZZ; &#0; &#xD800; &#1114112;"},
      {"a\rb", "a\nb"},
  };
  for (const Case& c : cases) EXPECT_EQ(vq::toUTF8(samiCue(c.markup).plain()), c.plain) << c.markup;
}

// Mended: the paragraphs of one block were glued into one line.
TEST(SubtitlePlain, EachParagraphIsALine) {
  struct Case {
    const char* markup;
    const char* plain;
  } cases[] = {
      {"<P Class=ENCC>Hello<P Class=KRCC>\xEC\x95\x88\xEB\x85\x95", "Hello\n\xEC\x95\x88\xEB\x85\x95"},
      {"<p>one</p><p>two</p>", "one\ntwo"},
      {"<P>a<br><P>b", "a\nb"},
      {"<P/>a<P\tclass=x>b", "a\nb"},
      {"<P Class=KRCC>&nbsp;<P Class=ENCC>&nbsp;", ""},
      {"a<pre>b<param>c", "abc"},  // other tags starting with "p" are not paragraphs
      {"a <p b", "a <p b"},        // an unclosed "<p" stays text, as other tags do
  };
  for (const Case& c : cases) EXPECT_EQ(vq::toUTF8(samiCue(c.markup).plain()), c.plain) << c.markup;
}

// A huge cue's plain text is found a stretch at a time; it is the one the
// whole markup renders to, referred to in the markup or held apart, and a
// copy of the cue keeps it.
TEST(SubtitlePlain, AHugeCueRendersAsItsWholeMarkupDoes) {
  auto times = [](std::u16string_view unit, size_t count) {
    std::u16string text;
    for (size_t i = 0; i < count; ++i) text.append(unit);
    return text;
  };
  const std::u16string markups[] = {
      u"<P Class=KRCC>A" + std::u16string(200000, u' ') + u"B",
      u"<P Class=KRCC>A" + times(u"<a ", 70000) + u"B",
      u"<P Class=KRCC>A" + times(u"<!-- ", 50000) + u"B\n",
      u"<P>" + times(u"line  &amp;<br>", 20000),
      u"<P>x" + times(u"&amp;", 20000) + u" " + times(u"&#0065;", 20000),
      u"<P>" + times(u"two  spaces\r\n", 20000) + times(u"&nbsp; ", 20000),
      u"<P>" + std::u16string(100000, u' ') + u"&nbsp;",
      u"<P>&nbsp;   " + times(u"<a ", 70000) + u"&nbsp; ",  // the first stretch shows nothing
  };
  for (size_t i = 0; i < std::size(markups); ++i) {
    std::u16string whole;
    subconv::plainLines(markups[i], whole);
    const Subtitle cue = Subtitle::owning(subconv::SubtitleTypeSAMI, 0, 1, markups[i]);
    // Compared whole, not printed: the texts are hundreds of kilobytes.
    EXPECT_TRUE(cue.plainView() == vq::trimmedView(whole)) << "markup " << i;
    const Subtitle copy = cue;
    EXPECT_TRUE(copy.plainView() == vq::trimmedView(whole)) << "markup " << i;
  }
}

// Whether a SubRip cue shows nothing as SAMI is told without rendering it;
// the answer is the rendering's, on generated texts.
TEST(SubtitleSami, ASubRipCueShowsNothingExactlyWhenItsRenderingIsBlank) {
  static constexpr const char16_t* kSymbols[] = {u"<i>",    u"</i>",    u"<B >",    u"<u",     u"<font color=red>",
                                                 u"<font>", u"</FONT>", u"<fontx>", u"<br>",   u"<",
                                                 u">",      u"&",       u"&nbsp;",  u"&amp;",  u" ",
                                                 u"\t",     u"\n",      u"\r",      u"\u3000", u"\u00A0",
                                                 u"\x1C",   u"\x05",    u"a",       u"\uAC00", u"\U0001F600",
                                                 u"\xD800"};
  std::mt19937 random(5);
  std::uniform_int_distribution<size_t> pick(0, std::size(kSymbols) - 1);
  std::uniform_int_distribution<int> length(0, 6);
  for (int i = 0; i < 20000; ++i) {
    std::u16string text;
    for (int n = length(random); n > 0; --n) text += kSymbols[pick(random)];
    const Subtitle cue = Subtitle::owning(subconv::SubtitleTypeSubRip, 0, 1, text);
    const bool blank = Subtitle(subconv::SubtitleTypeSAMI, 0, 1, cue.sami()).plain().isEmpty();
    ASSERT_EQ(cue.samiShowsNothing(), blank) << vq::toUTF8(vq::makeString(text));
  }
}

TEST(SubtitleRenderings, ACueWithoutTextRendersEmpty) {
  Subtitle bare(subconv::SubtitleTypeSAMI);
  EXPECT_TRUE(bare.sami().isEmpty());
  EXPECT_TRUE(bare.plain().isEmpty());
  EXPECT_TRUE(bare.description().isEmpty());
}

// A cue that refers into a document gives the same renderings as one that
// holds its text, and its copies (short texts kept inside the copy, long ones
// on the heap) stay whole when the document and the original are gone.
TEST(SubtitleReferring, RendersAsAnOwnedCueAndItsCopiesStandAlone) {
  const char* markups[] = {"<P Class=KRCC>Hi", "<P>one<br>two",
                           "<P Class=KRCC>a line long enough to leave the inline "
                           "buffer of a string\n",
                           "<p>&amp; &lt;i&gt;  x  "};
  for (const char* markup : markups) {
    const Subtitle owned = samiCue(markup);
    std::vector<Subtitle> copies;
    {
      auto document = std::make_unique<std::u16string>(vq::view(UnicodeString::fromUTF8(markup)));
      Subtitle cue = Subtitle::referring(subconv::SubtitleTypeSAMI, 0, 1, *document);
      EXPECT_EQ(cue.plain(), owned.plain()) << markup;
      EXPECT_EQ(cue.sami(), owned.sami()) << markup;
      copies.push_back(cue);  // a copy with the plain text already known
      const Subtitle fresh = Subtitle::referring(subconv::SubtitleTypeSAMI, 0, 1, *document);
      copies.push_back(fresh);  // and without
      Subtitle assigned = samiCue("");
      assigned = fresh;
      copies.push_back(std::move(assigned));
      document->assign(document->size(), u'#');  // what a freed document might hold
    }
    copies.reserve(copies.capacity() + 1);  // moves the copies
    for (const Subtitle& copy : copies) {
      EXPECT_EQ(copy.text(), owned.text()) << markup;
      EXPECT_EQ(copy.plain(), owned.plain()) << markup;
    }
  }
}

TEST(CharacterReferences, NamedTableHoldsHTMLAndXMLNames) {
  struct Case {
    const char* name;
    char32_t first, second;
    bool legacy;
  } cases[] = {
      {"nbsp", U'\u00A0', 0, true},      {"apos", U'\'', 0, false},
      {"thetasym", U'\u03D1', 0, false}, {"AElig", U'\u00C6', 0, true},
      {"starf", U'\u2605', 0, false},    {"NotEqualTilde", U'\u2242', U'\u0338', false},
      {"Aopf", U'\U0001D538', 0, false}, {"CounterClockwiseContourIntegral", U'\u2233', 0, false},
      {"zwnj", U'\u200C', 0, false},     {"AMP", U'&', 0, true},
  };
  for (const Case& c : cases) {
    auto found = subconv::namedCharacterReference(c.name);
    ASSERT_TRUE(found) << c.name;
    EXPECT_EQ(found->first, c.first) << c.name;
    EXPECT_EQ(found->second, c.second) << c.name;
    EXPECT_EQ(found->legacy, c.legacy) << c.name;
  }
  for (const char* unknown : {"aelig2", "", "Amp", "nbsp;", "CounterClockwiseContourIntegrals"}) {
    EXPECT_FALSE(subconv::namedCharacterReference(unknown)) << unknown;
  }
}

}  // namespace
