// Character references and line-break tags in SAMI text, as HTML5 reads
// them in text: the full named table, names of two characters, the legacy
// names written without ";", and "</br>" or "<br/>" as line breaks.

#include "converter/Subtitle.h"
#include "converter/text/HTMLEntities.h"

#include <gtest/gtest.h>

using icu::UnicodeString;

namespace {

std::string utf8(const UnicodeString& text) {
  std::string out;
  text.toUTF8String(out);
  return out;
}

std::string decoded(const char* markup) {
  const UnicodeString source = UnicodeString::fromUTF8(markup);
  std::u16string text(source.getBuffer(), static_cast<size_t>(source.length()));
  subconv::decodeCharacterReferences(text);
  return utf8(UnicodeString(text.data(), static_cast<int32_t>(text.size())));
}

std::string plain(const char* markup) {
  return utf8(subconv::Subtitle(subconv::SubtitleTypeSAMI, 0, 1, UnicodeString::fromUTF8(markup)).plain());
}

struct Case {
  const char* markup;
  const char* text;
};

TEST(CharacterReferences, HTML5NamesDecode) {
  const Case cases[] = {
      {"&starf; &hearts;", "\xE2\x98\x85 \xE2\x99\xA5"},
      {"&rarr;&larr;&check;", "\xE2\x86\x92\xE2\x86\x90\xE2\x9C\x93"},
      {"&CounterClockwiseContourIntegral;", "\xE2\x88\xB3"},
      {"&Aopf;", "\xF0\x9D\x94\xB8"},  // outside the BMP: a surrogate pair
      {"&NotEqualTilde;", "\xE2\x89\x82\xCC\xB8"},
      {"&fjlig;", "fj"},
      {"&nvlt;x", "<\xE2\x83\x92x"},
      {"&ThickSpace;.", "\xE2\x81\x9F\xE2\x80\x8A."},
      {"&apos;&quot;&lt;&gt;&amp;", "'\"<>&"},
      {"&NonBreakingSpace;", " "},
  };
  for (const Case& c : cases) EXPECT_EQ(decoded(c.markup), c.text) << c.markup;
}

TEST(CharacterReferences, LegacyNamesWithoutSemicolon) {
  const Case cases[] = {
      {"A&nbspB", "A B"},
      {"Tom &amp Jerry", "Tom & Jerry"},
      {"&copy 2026 &reg", "\xC2\xA9 2026 \xC2\xAE"},
      {"&copy2026",
       "\xC2\xA9"
       "2026"},
      {"&lt3 &gt", "<3 >"},
      {"caf&eacute au lait", "caf\xC3\xA9 au lait"},
      {"&AMP&QUOT", "&\""},
      {"&notin;", "\xE2\x88\x89"},  // the full name wins when ";" follows
      {"&notin",
       "\xC2\xAC"
       "in"},                 // else the longest legacy name that starts it
      {"&ampfoo;", "&foo;"},  // no name "ampfoo": "amp" without ";"
      {"&frac12&frac14", "\xC2\xBD\xC2\xBC"},
  };
  for (const Case& c : cases) EXPECT_EQ(decoded(c.markup), c.text) << c.markup;
}

TEST(CharacterReferences, WhatIsNoReferenceStaysAsItIs) {
  const Case cases[] = {
      {"Tom & Jerry", "Tom & Jerry"},
      {"AT&T", "AT&T"},
      {"&starf", "&starf"},  // not a legacy name: ";" is required
      {"&Amp; &NBSP;", "&Amp; &NBSP;"},
      {"&unknown;", "&unknown;"},
      {"&", "&"},
      {"&&amp;", "&&"},
      {"&#65", "&#65"},
      {"&CounterClockwiseContourIntegralX;", "&CounterClockwiseContourIntegralX;"},
      {"&aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa;", "&aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa;"},
  };
  for (const Case& c : cases) EXPECT_EQ(decoded(c.markup), c.text) << c.markup;
}

TEST(CuePlainText, LineBreakTagsInEveryWriting) {
  const Case cases[] = {
      {"a<br>b", "a\nb"},
      {"a<BR>b", "a\nb"},
      {"a<br/>b", "a\nb"},
      {"a<br />b", "a\nb"},
      {"a</br>b", "a\nb"},
      {"a</BR>b", "a\nb"},
      {"a<br></br>b", "a\nb"},
      {"a</b>r", "ar"},
      {"a</ br>b", "a</ br>b"},
      {"&nbsp</br>x", "x"},
      {"a&nbsp;<br/>&nbspb", "a\nb"},
  };
  for (const Case& c : cases) EXPECT_EQ(plain(c.markup), c.text) << c.markup;
}

}  // namespace
