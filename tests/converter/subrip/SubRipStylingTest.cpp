// SPDX-License-Identifier: GPL-3.0-or-later
// SAMI markup as SubRip text with its styling kept.

#include "converter/Subtitle.h"
#include "converter/subrip/SubRipStyling.h"
#include "converter/text/ColourNames.h"
#include "kit/StringExtended.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

namespace {

std::string styled(const char* markup) { return vq::toUTF8(subconv::styledSubRipText(vq::view(vq::fromUTF8(markup)))); }

std::string plain(const char* markup) {
  return vq::toUTF8(subconv::Subtitle(subconv::SubtitleTypeSAMI, 0, 1, vq::fromUTF8(markup)).plain());
}

TEST(SubRipStyling, KeepsItalicBoldUnderlineAndColoursProperlyNested) {
  struct Case {
    const char* name;
    const char* markup;
    const char* expected;
  } cases[] = {
      {"each tag", "<I>i</I> <b>b</b> <U>u</U>", "<i>i</i> <b>b</b> <u>u</u>"},
      {"nested", "<b><i>x</i></b>", "<b><i>x</i></b>"},
      {"closed out of order: the inner one is closed and opened again", "<b>a<i>b</b>c</i>",
       "<b>a<i>b</i></b><i>c</i>"},
      {"never closed: closed at the end", "<i>x", "<i>x</i>"},
      {"closed at the end of its paragraph", "<P Class=KRCC><i>가\n<P Class=ENCC>A", "<i>가</i>\nA"},
      {"an end tag of nothing open is dropped", "a</b>b", "ab"},
      {"an empty tag is dropped", "<i></i>x<b> </b>y", "x y"},
      {"space at the edges stays outside", "<i> x </i>", "<i>x</i>"},
      {"a tag already open is not opened again", "<i>a<i>b</i>c</i>", "<i>abc</i>"},
      {"across a line break", "<i>one<br>two</i>", "<i>one\ntwo</i>"},
      {"named colour", "<font color=Red>x</font>", "<font color=\"#ff0000\">x</font>"},
      {"#rgb", "<FONT COLOR='#0F0'>x</FONT>", "<font color=\"#00ff00\">x</font>"},
      {"#rrggbb in upper case", "<font color=\"#FFFF00\">x</font>", "<font color=\"#ffff00\">x</font>"},
      {"hex without #", "<font color=ffcc00>x</font>", "<font color=\"#ffcc00\">x</font>"},
      {"other attributes around it", "<font face=Gulim color=\"blue\" size=3>x</font>",
       "<font color=\"#0000ff\">x</font>"},
      {"no colour: dropped with its end tag", "<font face=Gulim><i>x</i></font>", "<i>x</i>"},
      {"an unreadable colour is dropped", "<font color=\"#12\">x</font>", "x"},
      {"two colours nested", "<font color=red>a<font color=blue>b</font>c</font>",
       "<font color=\"#ff0000\">a<font color=\"#0000ff\">b</font>c</font>"},
      {"other tags go as in the plain text", "<span class=x>a</span><ruby>b</ruby>", "ab"},
      {"escaped tags stay text", "&lt;i&gt;x", "<i>x"},
      {"no-break space opens no tag", "<i>&nbsp;</i>x", "x"},
  };
  for (const Case& c : cases) EXPECT_EQ(styled(c.markup), c.expected) << c.name;
}

// Past 64 open tags the state stops growing: the tags deeper than that are
// left out with their end tags, and the markup says it lost some.
TEST(SubRipStyling, TagsNestedDeeperThan64AreLeftOutWithTheirEndTags) {
  auto repeated = [](const char* unit, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += unit;
    return text;
  };
  const std::string red = "<font color=\"#ff0000\">";
  struct Case {
    const char* name;
    std::string markup;
    std::string expected;
    bool deepened;
  } cases[] = {
      {"64 open tags are all kept", repeated("<font color=red>", 63) + "<i>x</i>y",
       repeated(red.c_str(), 63) + "<i>x</i>y" + repeated("</font>", 63), false},
      {"the 65th is left out, and its end tag with it", repeated("<font color=red>", 64) + "<i>x</i>y",
       repeated(red.c_str(), 64) + "xy" + repeated("</font>", 64), true},
      {"a left-out end tag does not close an outer tag of its style",
       "<i>" + repeated("<font color=red>", 63) + "<i>x</i>y</i>z",
       "<i>" + repeated(red.c_str(), 63) + "xy" + repeated("</font>", 63) + "</i>" + repeated(red.c_str(), 63) + "z" +
           repeated("</font>", 63),
       true},
      {"a new paragraph starts from nothing", repeated("<i>", 70) + "a\n<P>b<b>c</b>", "<i>a</i>\nb<b>c</b>", true},
      {"endless open tags: the text stays, in the 64 outer ones", repeated("<font color=red>x", 200000),
       repeated((red + "x").c_str(), 64) + repeated("x", 200000 - 64) + repeated("</font>", 64), true},
  };
  for (const Case& c : cases) {
    bool deepened = !c.deepened;
    const std::string text = vq::toUTF8(subconv::styledSubRipText(vq::view(vq::fromUTF8(c.markup)), &deepened));
    EXPECT_EQ(text, c.expected) << c.name;
    EXPECT_EQ(deepened, c.deepened) << c.name;
  }
}

// With the style tags removed, the text is the plain text.
TEST(SubRipStyling, WithoutItsTagsTheTextIsThePlainText) {
  const char* markups[] = {
      "<P Class=KRCC>가 <i>나</i>\n<P Class=ENCC><font color=red>A</font>  b",
      "<b>x<br>  y</b>&amp;z",
      "<P>&nbsp;<i>x</i>&nbsp;",
      "a\u3000\u3000<u>b</u>",
      // Found by fuzzing: a paragraph tag takes the ">" that an earlier "<"
      // would have ended its tag with, and a tag swallows a paragraph.
      "<P\u4120x <P Class=K><i>y</i>",
      "<i>a</i>\n<x Start=1<P Class=Y>b<font color=#0f0>c",
  };
  for (const char* markup : markups) {
    std::string text = styled(markup);
    for (const char* tag : {"<i>", "</i>", "<b>", "</b>", "<u>", "</u>", "<font color=\"#ff0000\">", "</font>"}) {
      for (size_t at = text.find(tag); at != std::string::npos; at = text.find(tag)) text.erase(at, std::strlen(tag));
    }
    EXPECT_EQ(text, plain(markup)) << markup;
  }
}

TEST(SubRipStyling, ColoursAreNormalisedToSixHexDigits) {
  struct Case {
    std::u16string value;
    std::optional<std::string> expected;
  } cases[] = {
      {u"red", "#ff0000"},     {u"DarkSlateGrey", "#2f4f4f"}, {u"#abc", "#aabbcc"},     {u"#A0B1C2", "#a0b1c2"},
      {u"a0b1c2", "#a0b1c2"},  {u"fff", "#ffffff"},           {u"#abcd", std::nullopt}, {u"reddish", std::nullopt},
      {u"#red", std::nullopt}, {u"", std::nullopt},           {u"빨강", std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(subconv::normalizedColour(c.value), c.expected) << vq::toUTF8(vq::makeString(c.value));
  EXPECT_TRUE(subconv::colourNamesAreSorted());
}

// SubRip to SAMI keeps the tags as markup.
TEST(SubRipStyling, SubRipTagsStayMarkupInSAMI) {
  subconv::Subtitle cue(subconv::SubtitleTypeSubRip, 0, 1,
                        vq::fromUTF8("<i>a</i> <b>b</b>\n<u>c</u> <font color=\"#ff0000\">d</font>"));
  EXPECT_EQ(vq::toUTF8(cue.sami()), "<i>a</i> <b>b</b><br>\n<u>c</u> <font color=\"#ff0000\">d</font>");
}

}  // namespace

namespace {

// The writer takes the plain text for markup without style tags; there the
// two agree.
TEST(SubRipStyling, MarkupWithoutStyleTagsIsToldAtAGlance) {
  struct Case {
    const char* markup;
    bool styled;
  } cases[] = {
      {"<P Class=KRCC>가<br>나", false},
      {"<BR/>x</br>", false},
      {"<span>x</span> <p>y", false},
      {"a &lt;i&gt; b", false},
      {"<bold>x</bold>", false},
      {"<I>x", true},
      {"x</b>", true},
      {"<u >x", true},
      {"<Font color=red>x", true},
      {"<font face=x>y</font>", true},
  };
  for (const Case& c : cases) {
    const std::u16string markup(vq::view(vq::fromUTF8(c.markup)));
    EXPECT_EQ(subconv::mayHoldStyling(markup), c.styled) << c.markup;
    if (!c.styled) {
      EXPECT_EQ(styled(c.markup), plain(c.markup)) << c.markup;
    }
  }
}

}  // namespace

namespace {

// Markups pieced together from tags, spaces, line breaks and text (a fixed
// seed: the same pieces every run): the styled text is the plain text with
// style tags, and those are properly nested, closed and never empty.
TEST(SubRipStyling, GeneratedMarkupsGiveThePlainTextWithWellFormedTags) {
  const char* pieces[] = {"<i>",
                          "</i>",
                          "<b>",
                          "</b>",
                          "<u>",
                          "</u>",
                          "<font color=red>",
                          "</font>",
                          "<font face=x>",
                          "<P Class=A>",
                          "<p>",
                          "</p>",
                          "<br>",
                          "</br>",
                          " ",
                          "  ",
                          "\n",
                          "x",
                          "가",
                          "\u3000",
                          "&nbsp;",
                          "<span>",
                          "</span>",
                          "\t",
                          "<I >",
                          "<B/>",
                          "</I>",
                          "<FONT COLOR=#00f>"};
  const std::vector<std::string> tags = {
      "<i>", "</i>", "<b>", "</b>", "<u>", "</u>", "<font color=\"#ff0000\">", "<font color=\"#0000ff\">", "</font>"};
  std::mt19937 random(20261222);
  for (int n = 0; n < 3000; ++n) {
    std::string markup;
    for (int i = static_cast<int>(random() % 12); i > 0; --i) markup += pieces[random() % std::size(pieces)];
    const std::string text = styled(markup.c_str());

    std::string stripped;
    std::vector<std::string> open;
    bool wellFormed = true;
    std::string lastOpened;  // an opener with nothing after it yet
    for (size_t at = 0; at < text.size();) {
      auto tag = std::find_if(tags.begin(), tags.end(),
                              [&](const std::string& t) { return text.compare(at, t.size(), t) == 0; });
      if (tag == tags.end()) {
        stripped.push_back(text[at++]);
        lastOpened.clear();
        continue;
      }
      at += tag->size();
      if ((*tag)[1] != '/') {
        open.push_back(tag->substr(1, 1) == "f" ? "font" : tag->substr(1, 1));
        lastOpened = *tag;
        continue;
      }
      const std::string name = tag->substr(2, tag->size() - 3);
      wellFormed = wellFormed && !open.empty() && open.back() == name && lastOpened.empty();
      if (!open.empty()) open.pop_back();
    }
    wellFormed = wellFormed && open.empty();
    EXPECT_EQ(stripped, plain(markup.c_str())) << markup;
    EXPECT_TRUE(wellFormed) << markup << " gave " << text;
  }
}

}  // namespace
