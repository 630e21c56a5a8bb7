// The automatic choice of an input's encoding: byte-order mark, then code
// page 949 or UTF-8 exactly as before, then the detector for the other
// legacy encodings, then the locale's encoding.

#include "converter/InputDecoding.h"
#include "kit/FileIO.h"
#include "kit/TextEncoding.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using icu::UnicodeString;

namespace {

constexpr vq::StringEncoding kWindowsLatin1 = 12;
constexpr vq::StringEncoding kWindowsCyrillic = 11;
constexpr vq::StringEncoding kWindowsCentralEurope = 15;
constexpr vq::StringEncoding kKOI8R = 0x80000A02;
constexpr vq::StringEncoding kShiftJIS = 8;
constexpr vq::StringEncoding kEUCJP = 3;
constexpr vq::StringEncoding kGB18030 = 0x80000632;
constexpr vq::StringEncoding kBig5 = 0x80000A03;
constexpr vq::StringEncoding kISOGreek = 0x80000207;

// Two SubRip cues of `first` and `second`, in `encoding`.
std::string subRip(const char* first, const char* second, vq::StringEncoding encoding) {
  const UnicodeString text =
      UnicodeString::fromUTF8(std::string("1\r\n00:00:01,000 --> 00:00:03,500\r\n") + first +
                              "\r\n\r\n2\r\n00:00:04,500 --> 00:00:07,000\r\n" + second + "\r\n");
  std::optional<std::string> bytes = vq::encodeText(text, encoding);
  EXPECT_TRUE(bytes) << first;
  return bytes.value_or("");
}

// The same lines as a SAMI document.
std::string sami(const char* first, const char* second, vq::StringEncoding encoding) {
  const UnicodeString text = UnicodeString::fromUTF8(
      std::string("<SAMI>\r\n<HEAD>\r\n<TITLE>Film</TITLE>\r\n<STYLE TYPE=\"text/css\">\r\n<!--\r\n"
                  ".XXCC { Name:Subtitles; SAMIType:CC; }\r\n-->\r\n</STYLE>\r\n</HEAD>\r\n<BODY>\r\n"
                  "<SYNC Start=1000><P Class=XXCC>") +
      first + "\r\n<SYNC Start=3500><P Class=XXCC>&nbsp;\r\n<SYNC Start=4500><P Class=XXCC>" + second +
      "\r\n<SYNC Start=7000><P Class=XXCC>&nbsp;\r\n</BODY>\r\n</SAMI>\r\n");
  std::optional<std::string> bytes = vq::encodeText(text, encoding);
  EXPECT_TRUE(bytes) << first;
  return bytes.value_or("");
}

struct Language {
  const char* name;
  const char* first;
  const char* second;
  vq::StringEncoding encoding;
};

// Lines as films have them, each in an encoding that neither code page 949
// nor UTF-8 reads.
const Language kLanguages[] = {
    {"French, typographic", "Je t’ai attendu jusqu’à minuit…", "« Ce n’est pas ma faute », dit-il.", kWindowsLatin1},
    {"French", "Où étais-tu hier soir ?", "Je t'ai attendu jusqu'à minuit.", vq::kEncodingISOLatin1},
    {"German", "Du hättest mich wenigstens anrufen können.", "Hör auf zu lügen, bitte.", vq::kEncodingISOLatin1},
    {"Russian", "Где ты был вчера вечером?", "Я ждала тебя до полуночи.", kWindowsCyrillic},
    {"Russian, KOI8-R", "Где ты был вчера вечером?", "Я ждала тебя до полуночи.", kKOI8R},
    {"Japanese", "昨日の夜、どこにいたの？", "真夜中まで待っていたのよ。", kShiftJIS},
    {"Chinese, traditional", "你昨天晚上去哪裡了？", "我一直等你到半夜。", kBig5},
    {"Greek", "Πού ήσουν χθες το βράδυ;", "Σε περίμενα μέχρι τα μεσάνυχτα.", kISOGreek},
    {"Czech", "Kde jsi byl včera večer?", "Čekala jsem na tebe až do půlnoci.", kWindowsCentralEurope},
};

// Mended: these files were read in the locale's encoding, which under a
// UTF-8 locale fails ("cannot be decoded").
TEST(InputDecoding, TheDetectorReadsOtherLegacyEncodings) {
  for (const Language& language : kLanguages) {
    for (const std::string& bytes : {subRip(language.first, language.second, language.encoding),
                                     sami(language.first, language.second, language.encoding)}) {
      ASSERT_FALSE(vq::decodeBytes(bytes, vq::kEncodingDOSKorean)) << language.name;
      ASSERT_FALSE(vq::decodeBytes(bytes, vq::kEncodingUTF8)) << language.name;
      subconv::DecodedInput input = subconv::decodeInput(bytes, 0);
      EXPECT_EQ(input.encoding, language.encoding) << language.name;
      ASSERT_TRUE(input.text) << language.name;
      std::string text;
      input.text->toUTF8String(text);
      EXPECT_NE(text.find(language.first), std::string::npos) << language.name;
      EXPECT_NE(text.find(language.second), std::string::npos) << language.name;
      EXPECT_FALSE(input.byteOrderMark);
    }
  }
}

// Wherever the mark or the choice between code page 949 and UTF-8 decided,
// it still does, except for a code page 949 reading that holds no Korean
// (EUC-JP and GB18030 Chinese are valid code page 949): the detector's
// reading wins there.
TEST(InputDecoding, TheMarkAndTheKoreanChoiceDecideAsBefore) {
  struct Case {
    const char* name;
    std::string bytes;
    vq::StringEncoding encoding;
    bool mark;
  } cases[] = {
      {"cp949 Korean", subRip("안녕하세요, 여러분.", "어디 가세요?", vq::kEncodingDOSKorean), vq::kEncodingDOSKorean,
       false},
      {"UTF-8 Korean", subRip("안녕하세요, 여러분.", "어디 가세요?", vq::kEncodingUTF8), vq::kEncodingUTF8, false},
      {"UTF-8 French", subRip("Où étais-tu ?", "À minuit.", vq::kEncodingUTF8), vq::kEncodingUTF8, false},
      {"ASCII", subRip("Hello.", "Bye.", vq::kEncodingUTF8), vq::kEncodingUTF8, false},
      {"UTF-16 with its mark", subRip("Où étais-tu ?", "À minuit.", vq::kEncodingUTF16LE), vq::kEncodingUTF16LE, true},
      // Mended: these were read as code page 949, Hanja and rare syllables.
      {"EUC-JP", subRip("昨日の夜、どこにいたの？", "真夜中まで待っていたのよ。", kEUCJP), kEUCJP, false},
      {"GB18030", subRip("你昨天晚上去哪儿了？", "我一直等你到半夜。", kGB18030), kGB18030, false},
  };
  for (const Case& c : cases) {
    subconv::DecodedInput input = subconv::decodeInput(c.bytes, 0);
    EXPECT_EQ(input.encoding, c.encoding) << c.name;
    EXPECT_EQ(input.byteOrderMark, c.mark) << c.name;
    EXPECT_TRUE(input.text) << c.name;
  }
}

// A guess the bytes are not valid in is not taken: the locale's encoding is
// tried as before, and the failure stays a failure.
TEST(InputDecoding, AnUndecodableGuessFallsBackToTheLocale) {
  std::string bytes = subRip("昨日の夜、どこにいたの？", "真夜中まで待っていたのよ。", kShiftJIS);
  ASSERT_TRUE(vq::detectEncoding(bytes) == kShiftJIS);
  bytes += "\x81";  // a lead byte without its trail byte
  ASSERT_TRUE(vq::detectEncoding(bytes) == kShiftJIS);
  subconv::DecodedInput input = subconv::decodeInput(bytes, 0);
  EXPECT_EQ(input.encoding, vq::defaultCStringEncoding());
  EXPECT_EQ(input.text.has_value(), vq::decodeBytes(bytes, vq::defaultCStringEncoding()).has_value());
}

// Mended: a chosen encoding failed the whole file on one invalid byte.
TEST(InputDecoding, AChosenEncodingIsNeverSecondGuessedAndReadsInvalidBytesAsReplacements) {
  const std::string bytes = subRip("Где ты был вчера вечером?", "Я ждала тебя до полуночи.", kWindowsCyrillic);
  subconv::DecodedInput input = subconv::decodeInput(bytes, vq::kEncodingUTF8);
  EXPECT_EQ(input.encoding, vq::kEncodingUTF8);
  ASSERT_TRUE(input.text);
  EXPECT_EQ(input.firstReplacedLine, 3u);
  EXPECT_GT(input.replaced, 10u);
  std::string text;
  input.text->toUTF8String(text);
  EXPECT_EQ(text.rfind("1\r\n00:00:01,000 --> 00:00:03,500\r\n\xEF\xBF\xBD", 0), 0u) << text;

  // A UTF-8 file cut short in its last character: only that one.
  const std::string cut = subRip("안녕", "끝", vq::kEncodingUTF8);
  const std::string truncated = cut.substr(0, cut.find("\xEB\x81\x9D") + 2);
  subconv::DecodedInput strictly = subconv::decodeInput(truncated, 0);
  EXPECT_FALSE(strictly.text);  // found automatically, it still fails
  subconv::DecodedInput named = subconv::decodeInput(truncated, vq::kEncodingUTF8);
  ASSERT_TRUE(named.text);
  EXPECT_EQ(named.replaced, 1u);
  EXPECT_EQ(named.firstReplacedLine, 7u);
  EXPECT_EQ(named.text->charAt(named.text->length() - 1), 0xFFFD);
}

// Each short line a Korean reading got wrong, and what must still be read
// as Korean.
TEST(InputDecoding, ACodePage949ReadingWithoutKoreanGivesWayToTheDetector) {
  struct Case {
    const char* name;
    std::string bytes;
    vq::StringEncoding encoding;
  } cases[] = {
      // Each is valid code page 949 too: accented letters before a letter
      // are rare syllables there, two of them a Hanja.
      {"windows-1252 English", subRip("Don’t you think it’s late?", "I’m fine.", kWindowsLatin1), kWindowsLatin1},
      {"windows-1252 SAMI", sami("Ärger in Ålborg—wirklich?", "Don’t.", kWindowsLatin1), kWindowsLatin1},
      {"Shift JIS", subRip("ありがとうございます", "すみません、ちょっと待って", kShiftJIS), kShiftJIS},
      {"GB18030", sami("谢谢你的帮助", "我们明天见", kGB18030), kGB18030},
      {"code page 949 Korean", subRip("안녕하세요, 여러분.", "어디 가세요?", vq::kEncodingDOSKorean),
       vq::kEncodingDOSKorean},
      {"code page 949 Korean SAMI", sami("고마워요. 정말 미안해.", "괜찮아, 다 잘 될 거야.", vq::kEncodingDOSKorean),
       vq::kEncodingDOSKorean},
      {"code page 949, a name and Hanja", subRip("김철수 씨, 大韓民國 만세!", "네.", vq::kEncodingDOSKorean),
       vq::kEncodingDOSKorean},
  };
  const testsupport::TemporaryFolder folder;
  const std::string path = folder.file("korean-or-not.srt");
  for (const Case& c : cases) {
    if (c.encoding != vq::kEncodingDOSKorean) {
      ASSERT_TRUE(vq::decodeBytes(c.bytes, vq::kEncodingDOSKorean)) << c.name;
    }
    subconv::DecodedInput input = subconv::decodeInput(c.bytes, 0);
    EXPECT_EQ(input.encoding, c.encoding) << c.name;
    ASSERT_TRUE(input.text) << c.name;
    EXPECT_EQ(*input.text, *vq::decodeBytes(c.bytes, c.encoding)) << c.name;
    ASSERT_TRUE(vq::writeFileAtomically(path, c.bytes).ok);
    vq::ReadProblem problem = vq::ReadProblem::Unreadable;
    EXPECT_EQ(subconv::decodeFile(path, 0, problem).encoding, c.encoding) << c.name;
  }
}

// Mended: without a mark, UTF-16 gave "no subtitles found".
TEST(InputDecoding, UnmarkedUTF16IsToldByItsZeroBytes) {
  for (vq::StringEncoding encoding : {vq::kEncodingUTF16LE, vq::kEncodingUTF16BE}) {
    for (const std::string& marked :
         {subRip("안녕하세요, 여러분.", "Bye.", encoding), sami("Hello", "Bye", encoding)}) {
      const std::string bytes = marked.substr(2);  // the mark the encoder wrote
      subconv::DecodedInput input = subconv::decodeInput(bytes, 0);
      EXPECT_EQ(input.encoding, encoding);
      EXPECT_FALSE(input.byteOrderMark);
      ASSERT_TRUE(input.text);
      EXPECT_EQ(*input.text, *vq::decodeBytes(bytes, encoding));
    }
  }
  EXPECT_FALSE(subconv::unmarkedUTF16(subRip("Hello.", "Bye.", vq::kEncodingUTF8)));
  EXPECT_FALSE(subconv::unmarkedUTF16(std::string("\0\0\0\0<b>", 7)));  // zeros, but no pattern
  // A few UTF-16 units at the head of text in another encoding: the text is
  // what the file is, however long its times are once re-timed.
  const std::string head16("<\0S\0A\0M\0I\0>\0<\0B\0>\0", 18);
  const std::string body = sami("안녕하세요, 여러분.", "어디 가세요?", vq::kEncodingDOSKorean);
  EXPECT_FALSE(subconv::unmarkedUTF16(head16 + body));
  EXPECT_FALSE(subconv::unmarkedUTF16(head16 + "1" + body));  // a byte later: the other half of the pairs
  // UTF-16 below a head in one byte a character: the head is what the file is.
  for (vq::StringEncoding encoding : {vq::kEncodingUTF16LE, vq::kEncodingUTF16BE}) {
    const std::string below = sami("Hello", "Bye", encoding).substr(2);
    for (const std::string head : {"<SAMI>\r\n", "<SAMI>\r\n<", "\xBF\xB5"})
      EXPECT_FALSE(subconv::unmarkedUTF16(head + below)) << testing::PrintToString(head);
  }
}

// A file is read into the memory of its text and decoded there: whatever
// the encoding, chosen or not, the outcome is that of decoding its bytes.
TEST(InputDecoding, AFileDecodesAsItsBytes) {
  std::vector<std::string> inputs{"", "plain ASCII\r\n",
                                  "\xEF\xBB\xBF"
                                  "1\r\n",
                                  "\xB0", "\xC3\x28"};
  for (const Language& language : kLanguages) {
    inputs.push_back(subRip(language.first, language.second, language.encoding));
    inputs.push_back(sami(language.first, language.second, language.encoding));
  }
  for (vq::StringEncoding encoding : {vq::kEncodingDOSKorean, vq::kEncodingUTF8, vq::kEncodingUTF16LE,
                                      vq::kEncodingUTF16BE, vq::kEncodingUTF16, vq::kEncodingUTF32LE})
    inputs.push_back(sami("안녕하세요, 여러분.", "어디 가세요?", encoding));
  for (vq::StringEncoding encoding : {vq::kEncodingUTF8, vq::kEncodingUTF16, kEUCJP})
    inputs.push_back(sami("昨日の夜、どこにいたの？", "真夜中まで待っていたのよ。", encoding));
  inputs.push_back(subRip("昨日の夜、どこにいたの？", "真夜中まで待っていたのよ。", kShiftJIS) + "\x81");
  // Long enough for the Korean choice to look at several pieces, and with
  // the one reading left failing only at the very end.
  std::string korean;
  for (int i = 0; i < 400; ++i) korean += "안녕하세요, 여러분. 어디 가세요? ";
  for (vq::StringEncoding encoding : {vq::kEncodingDOSKorean, vq::kEncodingUTF8}) {
    const std::string film = sami(korean.c_str(), "끝", encoding);
    inputs.push_back(film);
    inputs.push_back(film + "\xB0");
    inputs.push_back(film + "\xC3");
  }
  const testsupport::TemporaryFolder folder;
  const std::string path = folder.file("input-decoding-file.srt");
  for (const std::string& bytes : inputs) {
    for (vq::StringEncoding chosen : {vq::StringEncoding{0}, vq::kEncodingUTF8, vq::kEncodingDOSKorean,
                                      vq::kEncodingUTF16, kWindowsLatin1, kShiftJIS}) {
      ASSERT_TRUE(vq::writeFileAtomically(path, bytes).ok);
      vq::ReadProblem problem = vq::ReadProblem::Unreadable;
      subconv::DecodedInput read = subconv::decodeFile(path, chosen, problem);
      subconv::DecodedInput expected = subconv::decodeInput(bytes, chosen);
      EXPECT_EQ(problem, vq::ReadProblem::None);
      EXPECT_EQ(read.encoding, expected.encoding) << bytes.size() << " " << chosen;
      EXPECT_EQ(read.byteOrderMark, expected.byteOrderMark) << bytes.size() << " " << chosen;
      ASSERT_EQ(read.text.has_value(), expected.text.has_value()) << bytes.size() << " " << chosen;
      if (read.text) {
        EXPECT_EQ(*read.text, *expected.text) << bytes.size() << " " << chosen;
      }
    }
  }
  vq::ReadProblem problem = vq::ReadProblem::None;
  EXPECT_FALSE(subconv::decodeFile(folder.file("no-such-file.srt"), 0, problem).text);
  EXPECT_EQ(problem, vq::ReadProblem::Unreadable);
  EXPECT_FALSE(subconv::decodeFile(folder.path().string(), 0, problem).text);
  EXPECT_EQ(problem, vq::ReadProblem::NotRegularFile);
}

}  // namespace

TEST(WindowsLineEnds, EveryCarriageReturnBeforeALineFeedGoesAndNoOtherCharacter) {
  // Each piece at every offset, so that the eight-at-a-time pass meets it
  // in every lane and across the end, in a first line and in lines after
  // others have been joined (the text then moves down as it is read).
  const std::vector<std::u16string> pieces = {u"\r\n", u"\r", u"\n\r", u"\r\r\n", u"\r\n\r\n", u"\r\n\n", u"\u3000\r"};
  for (const std::u16string& piece : pieces) {
    for (size_t before = 0; before < 9; ++before) {
      for (size_t after = 0; after < 6; ++after) {
        const std::u16string line = std::u16string(before, u'a') + piece + std::u16string(after, u'b') + piece;
        const std::u16string text = line + u"0123456789" + line + line + u"x" + line;
        std::u16string expected;
        for (size_t i = 0; i < text.size(); ++i) {
          if (!(text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')) expected.push_back(text[i]);
        }
        UnicodeString joined(text.data(), static_cast<int32_t>(text.size()));
        subconv::joinWindowsLineEnds(joined);
        EXPECT_EQ(std::u16string(joined.getBuffer(), static_cast<size_t>(joined.length())), expected)
            << before << " " << after;
      }
    }
  }
}
