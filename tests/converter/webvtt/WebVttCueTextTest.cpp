// SPDX-License-Identifier: GPL-3.0-or-later
#include "converter/webvtt/WebVttCueText.h"

#include <gtest/gtest.h>

#include <string>

namespace subconv {
namespace {

struct TextCase {
  const char16_t* raw;
  const char16_t* plain;
  const char16_t* basic;
};

TEST(WebVttCueText, TagsGoTheirTextStays) {
  const TextCase cases[] = {
      {u"<v Roger Bingham>We are in New York City", u"We are in New York City", u"We are in New York City"},
      {u"<c.yellow.bg_blue>one</c> two", u"one two", u"one two"},
      {u"<lang ko>안녕</lang>\n<lang en>Hello</lang>", u"안녕\nHello", u"안녕\nHello"},
      {u"<ruby>漢<rt>かん</rt></ruby>", u"漢かん", u"漢かん"},
      {u"Never <00:00:01.500>drink", u"Never drink", u"Never drink"},
      {u"<i>in</i> <b>bold <u>under</u></b>", u"in bold under", u"<i>in</i> <b>bold <u>under</u></b>"},
      {u"<i.loud>classed</i>", u"classed", u"<i>classed</i>"},
      {u"<b>never closed", u"never closed", u"<b>never closed</b>"},
      {u"<i>wrong</b> end</i>", u"wrong end", u"<i>wrong end</i>"},  // an end tag not innermost is ignored
      // The text's own "<" stays text: escaped where tags are kept.
      {u"Tom &amp; Jerry &lt;3 &gt; &#xAC00;", u"Tom & Jerry <3 > 가", u"Tom &amp; Jerry &lt;3 &gt; 가"},
      {u"&lt;b&gt;not bold&lt;/b&gt;", u"<b>not bold</b>", u"&lt;b&gt;not bold&lt;/b&gt;"},
      {u"unclosed <b", u"unclosed ", u"unclosed <b></b>"},
      {u"a < b", u"a ", u"a "},  // a browser reads a tag there too
  };
  for (const TextCase& c : cases) {
    EXPECT_EQ(webVttCueText(c.raw, CueStyling::Plain), c.plain);
    EXPECT_EQ(webVttCueText(c.raw, CueStyling::Basic), c.basic);
  }
  EXPECT_EQ(webVttUnescaped(u"<i>&lt;b&gt; &amp;amp; &amp</i>"), u"<i><b> &amp; &amp</i>");
}

}  // namespace
}  // namespace subconv
