#include "kit/StringExtended.h"

#include <gtest/gtest.h>

using icu::UnicodeString;

namespace {

UnicodeString u(const char* utf8) { return UnicodeString::fromUTF8(utf8); }

TEST(StringTrimming, RemovesWhitespaceAndNewlinesAtBothEnds) {
  struct Case {
    const char* input;
    const char* expected;
  } cases[] = {
      {" \t a b \n", "a b"},
      {"\xE3\x80\x80inner\xC2\xA0", "inner"},      // U+3000 ... U+00A0
      {"\xC2\x85x\xE2\x80\xA8\xE2\x80\xA9", "x"},  // U+0085, U+2028, U+2029
      {"\x0B\x0C\rmid\r\n", "mid"},
      {"   ", ""},
      {"", ""},
      {"a", "a"},
      {"\xEA\xB0\x80 \xEA\xB0\x80\xE3\x80\x80", "\xEA\xB0\x80 \xEA\xB0\x80"},  // Hangul inside, U+3000 after
      {"\xF0\x9F\x98\x80 ", "\xF0\x9F\x98\x80"},                               // a surrogate pair at an end
  };
  for (const Case& c : cases) EXPECT_EQ(vq::stringByTrimming(u(c.input)), u(c.expected)) << c.input;
}

TEST(StringTrimming, ReturnsTheReceiverWhenNothingToTrim) {
  // Long enough to live on the heap, where ICU shares buffers between copies.
  UnicodeString text = u("abc, a text that needs no trimming at all");
  UnicodeString trimmed = vq::stringByTrimming(text);
  EXPECT_EQ(trimmed.getBuffer(), text.getBuffer());
}

TEST(StringIsEmpty, TrueOnlyForNonEmptyBlankText) {
  EXPECT_FALSE(vq::isEmpty(u("")));
  EXPECT_TRUE(vq::isEmpty(u(" \n\t")));
  EXPECT_FALSE(vq::isEmpty(u(" a ")));
}

TEST(Whitespace, SetMatchesTheSeparatorsAndControls) {
  for (UChar32 c :
       {0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x20, 0x85, 0xA0, 0x1680, 0x2000, 0x200A, 0x2028, 0x2029, 0x202F, 0x205F, 0x3000})
    EXPECT_TRUE(vq::isWhitespaceOrNewline(c)) << std::hex << c;
  for (UChar32 c : {0x08, 0x0E, 0x41, 0x200B, 0xFEFF}) EXPECT_FALSE(vq::isWhitespaceOrNewline(c)) << std::hex << c;
}

// Trimming takes a text that begins and ends with printable ASCII or a
// character past U+3000 as it is, so none of those may count as white space.
TEST(Whitespace, NoneAfterTheIdeographicSpace) {
  for (UChar32 c = 0x3001; c <= 0x10FFFF; ++c) {
    if (U_IS_SURROGATE(c)) continue;
    ASSERT_FALSE(vq::isWhitespaceOrNewline(c)) << std::hex << c;
  }
}

}  // namespace
