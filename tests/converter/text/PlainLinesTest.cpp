// SPDX-License-Identifier: GPL-3.0-or-later
// The one-pass plain rendering of cue markup must give exactly what the
// chain of passes gives, on the markup of real cues and on generated markup
// over an alphabet of tag pieces, references and every kind of white space.

#include "converter/text/PlainLines.h"
#include "kit/StringExtended.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

std::u16string fromUTF8(const char* text) {
  const icu::UnicodeString decoded = icu::UnicodeString::fromUTF8(text);
  return std::u16string(vq::view(decoded));
}

std::string toUTF8(std::u16string_view text) { return vq::toUTF8(vq::makeString(text)); }

std::u16string inOnePass(std::u16string_view markup) {
  std::u16string out = u"left over from the previous cue";
  subconv::plainLines(markup, out);
  return out;
}

std::u16string byPasses(std::u16string_view markup) {
  std::u16string out;
  subconv::plainLinesByPasses(markup, out);
  return out;
}

struct Case {
  const char* markup;
  const char* plain;
};

TEST(PlainLines, RendersCueMarkup) {
  // clang-format off
  const Case cases[] = {
      {"<P Class=KRCC>one line", "one line"},
      {"<P Class=KRCC>first<br>second", "first\nsecond"},
      {"<p>a<BR/>b</br >c", "a\nb\nc"},
      {"<P Class=KRCC><font color=\"#ffff00\">yellow</font>", "yellow"},
      {"<p class=a>one\n<p class=b>two", "one\ntwo"},          // two paragraphs, the blank line folded
      {"<p>spaced  <br>  out", "spaced\nout"},                // white space beside a break
      {"<p>wide\xE3\x80\x80space", "wide space"},             // the ideographic space folds
      {"<p>a &amp; b&nbsp;c", "a & b c"},                     // references, a no-break space a space
      {"<p>&lt;i&gt;kept&lt;/i&gt;", "<i>kept</i>"},          // decoded after the tags went
      {"<p>cr\rline", "cr\nline"},
      {"<pre>not a paragraph</pre>", "not a paragraph"},
      {"<p>1 < 2 and 3 > 2", "1 < 2 and 3 > 2"},              // a "<" the passes keep
      {"<p>open <i", "open <i"},
      {"<p><< b>", "<< b>"},
      {"\xEA\xB0\x80<br>\xEB\x82\x98", "\xEA\xB0\x80\n\xEB\x82\x98"},
      {"", ""},
      // Mended: these were shown as cue text.
      {"<p><![CDATA[ x < y ]]>shown", "shown"},                // a CDATA section, content and all
      {"<?xml version=\"1.0\"?><p>a<?php echo 1 ?>b", "ab"},  // processing instructions
      {"<!DOCTYPE html><p>a<!doctype sami>b", "ab"},          // document type declarations
      {"<p>a <![CDATA[ never closed", "a <![CDATA[ never closed"},
      {"<p>a <? b <?c?> d", "a d"},                           // the first "?>" ends the instruction
  };
  // clang-format on
  for (const Case& c : cases) {
    const std::u16string markup = fromUTF8(c.markup);
    EXPECT_EQ(toUTF8(vq::trimmedView(inOnePass(markup))), c.plain) << c.markup;
    EXPECT_EQ(toUTF8(inOnePass(markup)), toUTF8(byPasses(markup))) << c.markup;
  }
}

TEST(PlainLines, OnePassMatchesThePassesOnGeneratedMarkup) {
  // clang-format off
  static constexpr const char* kSymbols[] = {
      "<", ">", "/", "<br>", "<BR/>", "</br >", "<bR", "<p>", "<P Class=KRCC>", "</p>", "<p/>", "<p\xE3\x80\x80>",
      "<pre>", "<i>", "</i>", "<font color=\"red\">", "</font>", "<_x>", "<1>", "< b>", "<>", "</>", "<!-- -->",
      "<\xEA\xB0\x80>", "<![CDATA[", "]]>", "<?", "?>", "<!DOCTYPE x>", "<!doctype", "<p", "p", "b", "r", "&", "&amp;", "&nbsp;", "&#32;", "&#x3000;", "&lt;i&gt;", " ", "  ",
      "\t", "\n", "\r", "\r\n", "\xE3\x80\x80", "\xC2\xA0", "\xE2\x80\xA8", "\xC2\x85", "a", "Z", "0",
      "\xEA\xB0\x80", "\xF0\x9F\x98\x80"};
  // clang-format on
  std::mt19937 random(12);
  std::uniform_int_distribution<size_t> pick(0, std::size(kSymbols) - 1);
  std::uniform_int_distribution<int> length(0, 16);
  for (int i = 0; i < 50000; ++i) {
    std::u16string markup;
    for (int n = length(random); n > 0; --n) markup += fromUTF8(kSymbols[pick(random)]);
    ASSERT_EQ(toUTF8(inOnePass(markup)), toUTF8(byPasses(markup))) << toUTF8(markup);
  }
}

// A huge cue is rendered a stretch at a time; the pieces must make the
// lines of the whole, wherever the stretches are cut.
TEST(PlainLines, StretchesMakeTheLinesOfTheWhole) {
  // clang-format off
  static constexpr const char* kSymbols[] = {
      "<", ">", "<br>", "<p>", "</p>", "<i>", "<a ", "<!-- ", "<sync start=1", "&", "&amp;", "&amp", "&nbsp;",
      "&#32;", "&#10;", "&#0065;", "&#x41;", "#", ";", " ", "   ", "\t", "\n", "\r", "\r\n", "\xE3\x80\x80",
      "\xC2\xA0", "\x1C", "\x05", "a", "Z", "0", "-", "!", "\xEA\xB0\x80", "\xF0\x9F\x98\x80"};
  // clang-format on
  std::mt19937 random(7);
  std::uniform_int_distribution<size_t> pick(0, std::size(kSymbols) - 1);
  std::uniform_int_distribution<int> length(0, 24);
  std::u16string buffer;
  for (int i = 0; i < 20000; ++i) {
    std::u16string markup;
    for (int n = length(random); n > 0; --n) markup += fromUTF8(kSymbols[pick(random)]);
    const std::u16string whole = inOnePass(markup);
    for (size_t stretch : {1, 2, 3, 7}) {
      const std::vector<subconv::PlainLinesStretch> stretches = subconv::plainLinesStretches(markup, stretch);
      std::u16string pieces;
      for (size_t k = 0; k < stretches.size(); ++k) {
        subconv::plainLines(
            std::u16string_view(markup).substr(stretches[k].start, stretches[k].end - stretches[k].start), buffer);
        pieces.append(buffer);
        // The whole is trimmed in the first and the last stretch alone:
        // every other starts with a visible character.
        const std::u16string_view shown = vq::trimmedView(buffer);
        if (k > 0) {
          ASSERT_TRUE(!shown.empty() && shown.data() == buffer.data()) << toUTF8(markup) << " stretch " << k;
        }
      }
      ASSERT_EQ(toUTF8(pieces), toUTF8(whole)) << toUTF8(markup) << " in stretches of " << stretch;
    }
  }
}

}  // namespace
