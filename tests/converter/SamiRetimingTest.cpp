#include "JobFixture.h"
#include "converter/SamiRetiming.h"
#include "kit/FileIO.h"
#include "kit/StringExtended.h"
#include "kit/TextEncoding.h"

#include <gtest/gtest.h>

namespace {

// The copy is needed because the ICU string is a temporary that ends with the statement, and a
// view of it would be left dangling.
std::u16string units(const std::string& text) { return std::u16string(vq::view(icu::UnicodeString::fromUTF8(text))); }

std::string utf8(std::u16string_view text) { return vq::toUTF8(vq::makeString(text)); }

// Mended: re-timing a SAMI in place replaced its title, style sheet and
// classes by our own header.
TEST(SamiRetiming, ChangesOnlyTheTimes) {
  const std::string header =
      "\xEF\xBB\xBF<SAMI>\r\n<HEAD>\r\n<TITLE>Film</TITLE>\r\n<STYLE TYPE=\"text/css\">\r\n<!--\r\n"
      "P { margin-left: 8pt; }\r\n.KRCC { Name: Korean; lang: ko-KR; }\r\n.ENCC { Name: English; lang: en-US; }\r\n"
      "-->\r\n</STYLE>\r\n</HEAD>\r\n<BODY>\r\n";
  struct Case {
    const char* name;
    std::string body;
    double offset;
    std::string expected;
  } cases[] = {
      {"later", "<SYNC Start=1000><P Class=KRCC>\xEC\x95\x88\xEB\x85\x95\r\n<SYNC Start=2000><P Class=KRCC>&nbsp;\r\n",
       1.5, "<SYNC Start=2500><P Class=KRCC>\xEC\x95\x88\xEB\x85\x95\r\n<SYNC Start=3500><P Class=KRCC>&nbsp;\r\n"},
      {"earlier, pinned at 0", "<SYNC Start=1000>a<SYNC Start=3000>b<sync start=5000>", -2.25,
       "<SYNC Start=0>a<SYNC Start=750>b<sync start=2750>"},
      {"quotes, spaces and other attributes stay", "<SYNC Start = \" 1000 \" End=9 >a<Sync START='20'>", 1,
       "<SYNC Start = \" 2000 \" End=9 >a<Sync START='1020'>"},
      {"comments and what they hold stay", "<!-- <SYNC Start=100> -->\r\n<SYNC Start=100><!--x-->a", 1,
       "<!-- <SYNC Start=100> -->\r\n<SYNC Start=1100><!--x-->a"},
      {"an unclosed comment hides nothing, as when reading", "<SYNC Start=100>a<!-- <SYNC Start=200>b", 1,
       "<SYNC Start=1100>a<!-- <SYNC Start=1200>b"},
      {"digits read across a comment keep the comment", "<SYNC Start=1<!--c-->000>a", 1, "<SYNC Start=2000<!--c-->>a"},
      {"unreadable starts stay", "<SYNC Start=x>a<SYNC Begin=5>b<SYNC Start=7>", 1,
       "<SYNC Start=x>a<SYNC Begin=5>b<SYNC Start=1007>"},
      {"digits of other scripts", "<SYNC Start=\xD9\xA1\xD9\xA0\xD9\xA0\xD9\xA0>a", 1, "<SYNC Start=2000>a"},
      {"bounded at 99:59:59.999", "<SYNC Start=" + std::string(300, '9') + ">a<SYNC Start=359999000>b", 5,
       "<SYNC Start=359999999>a<SYNC Start=359999999>b"},
      {"an infinite offset", "<SYNC Start=1000>a", 1e308 * 10, "<SYNC Start=359999999>a"},
      {"no sync tag", "<P>nothing timed", 1, "<P>nothing timed"},
  };
  for (const Case& c : cases) {
    const std::string trailer = "</BODY>\r\n</SAMI>\r\n";
    EXPECT_EQ(utf8(subconv::retimedSAMIDocument(units(header + c.body + trailer), c.offset)),
              header + c.expected + trailer)
        << c.name;
  }
}

class SamiRetimingReadBack : public JobTest {};

// What the re-timed document reads as is what the original reads as, shifted.
TEST_F(SamiRetimingReadBack, ReadsAsTheOriginalShifted) {
  auto bytes = vq::readFileBytes(std::string(SUBCONV_TEST_DATA) + "/golden/bilingual-cp949.smi");
  ASSERT_TRUE(bytes);
  // These offsets are exact in binary, so the comparison of times below is not blurred by the
  // offset itself. Zero covers a rewrite that should move nothing.
  for (double offset : {0.0, 1.25, -0.5, 3600.0}) {
    // The options are filled by position with the offset last, so a change in the order of the
    // fields would change what is passed here.
    auto original = job("original.smi", *bytes, {subconv::SubtitleTypeSubRip, 0, 0, {}, offset});
    ASSERT_TRUE(original.subtitles());
    // Decoded with the encoding the job settled on, so that both readings start from the same
    // characters.
    auto text = vq::decodeBytes(*bytes, original.inputEncoding());
    ASSERT_TRUE(text);
    std::u16string retimed = subconv::retimedSAMIDocument(vq::view(*text), offset);
    // The document given here is a placeholder; the next step loads the re-timed text in its
    // place.
    auto again = job("again.smi", "<SYNC Start=0>");
    ASSERT_TRUE(again.loadingWithSAMI(vq::makeString(retimed)));
    // Has to stop the test on a mismatch, because the loop indexes both lists by the same number.
    ASSERT_EQ(again.subtitles()->size(), original.subtitles()->size()) << offset;
    for (size_t i = 0; i < again.subtitles()->size(); ++i) {
      const auto& expected = (*original.subtitles())[i];
      const auto& actual = (*again.subtitles())[i];
      // The re-timed text already holds the moved times, so it is asked with no offset, while the
      // original is asked with the offset.
      EXPECT_DOUBLE_EQ(actual.start(0), expected.start(offset)) << offset << " #" << i;
      EXPECT_DOUBLE_EQ(actual.end(0), expected.end(offset)) << offset << " #" << i;
      EXPECT_EQ(actual.plain(), expected.plain()) << offset << " #" << i;
    }
  }
}

}  // namespace
