/*
 * Decodes XML entities in short texts through vq::stringByXMLEntity and compares the UTF-8 result.
 * A fatal error keeps the text gathered before it, so "x&nbsp;y" gives "x".
 */
#include "kit/XMLEntityParser.h"

#include <gtest/gtest.h>

using icu::UnicodeString;

namespace {

TEST(XMLEntity, DecodesUpToTheFirstFatalError) {
  struct Case {
    const char* input;
    const char* expected;
  } cases[] = {
      {"a &lt; b &amp;&amp; c", "a < b && c"},
      {"&#65;&#x41;", "AA"},
      {"&quot;&apos;&gt;", "\"'>"},
      {"", ""},
      {"x&nbsp;y", "x"},
      {"&nbsp;", ""},
      {"1 < 2", "1 "},
      {"Tom & Jerry", "Tom "},
      {"a\rb", "a\nb"},
      {"a\r\nb", "a\nb"},
      {"a<![CDATA[b]]>c", "ac"},
      {"<i>x</i>y", "xy"},
      {"\xEA\xB0\x80 &#xAC00;", "\xEA\xB0\x80 \xEA\xB0\x80"},
      {"a</_>b", "a"},
  };
  // Line ends are normalised to "\n", while tags and CDATA sections add no text of their own:
  // "<i>x</i>y" gives "xy", but "a<![CDATA[b]]>c" gives "ac".
  for (const Case& c : cases) {
    std::string out;
    vq::stringByXMLEntity(UnicodeString::fromUTF8(c.input)).toUTF8String(out);
    EXPECT_EQ(out, c.expected) << c.input;
  }
}

TEST(XMLEntity, ExternalEntitiesAreNotResolved) {
  std::string out;
  vq::stringByXMLEntity(UnicodeString::fromUTF8("a&ext;b")).toUTF8String(out);
  EXPECT_EQ(out, "a");
}

}  // namespace
