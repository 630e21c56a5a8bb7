// SPDX-License-Identifier: GPL-3.0-or-later
#include "converter/webvtt/WebVttMarkup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace subconv {
namespace {

TEST(WebVttMarkup, EscapesWhatWouldReadAsMarkup) {
  std::u16string out;
  appendWebVttText(out, u"a --> b & <i>c</i>");
  EXPECT_EQ(out, u"a --&gt; b &amp; &lt;i&gt;c&lt;/i&gt;");
}

TEST(WebVttMarkup, NeverWritesABlankLineInACue) {
  std::u16string out;
  appendWebVttText(out, u"\none\n\n\r\ntwo\n");
  EXPECT_EQ(out, u"one\ntwo");
}

TEST(WebVttMarkup, StyleTagsAndColourSpans) {
  struct StyledCase {
    const char16_t* subRip;
    bool colours;
    const char16_t* webVtt;
  };
  const StyledCase cases[] = {
      {u"<i>a</i> <B>b</B> <u>c</u>", false, u"<i>a</i> <b>b</b> <u>c</u>"},
      {u"<font color=\"#ff0000\">red</font> <font color=blue>blue</font>", true,
       u"<c.colour-ff0000>red</c> <c.colour-0000ff>blue</c>"},
      {u"<font color=\"#ff0000\">red</font>", false, u"red"},
      {u"<font face=\"Arial\">no colour</font>", true, u"no colour"},
      {u"x < y <z>", true, u"x &lt; y &lt;z&gt;"},
  };
  for (const StyledCase& c : cases) {
    std::vector<std::string> colours;
    std::u16string out;
    appendWebVttStyledText(out, c.subRip, c.colours ? &colours : nullptr);
    EXPECT_EQ(out, c.webVtt);
  }
}

TEST(WebVttMarkup, StyleBlockDefinesEachColourOnce) {
  std::vector<std::string> colours;
  std::u16string out;
  appendWebVttStyledText(out, u"<font color=\"#ff0000\">a</font><font color=\"#FF0000\">b</font>", &colours);
  ASSERT_EQ(colours, std::vector<std::string>{"#ff0000"});
  EXPECT_EQ(webVttStyleBlock(colours), u"STYLE\n::cue(.colour-ff0000) { color: #ff0000 }\n\n");
  EXPECT_EQ(webVttStyleBlock({}), u"");
}

}  // namespace
}  // namespace subconv
