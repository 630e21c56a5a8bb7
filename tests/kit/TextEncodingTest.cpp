#include "kit/AsciiCase.h"
#include "kit/TextEncoding.h"

#include <gtest/gtest.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <clocale>
#include <cstring>
#include <random>
#include <set>
#include <string>
#include <vector>

using icu::UnicodeString;

namespace {

const std::string kGaUTF8 = "\xEA\xB0\x80";  // U+AC00 HANGUL SYLLABLE GA
const std::string kGaCP949 = "\xB0\xA1";

TEST(EncodingCatalogue, HoldsTheRequiredEncodingsOnce) {
  std::set<vq::StringEncoding> numbers;
  std::set<std::string> names;
  for (const auto& entry : vq::availableEncodings()) {
    EXPECT_TRUE(numbers.insert(entry.number).second) << entry.displayName;
    EXPECT_TRUE(names.insert(entry.displayName).second) << entry.displayName;
  }
  for (vq::StringEncoding required :
       {vq::kEncodingUTF8, vq::kEncodingUTF16, vq::kEncodingUTF16BE, vq::kEncodingUTF16LE, vq::kEncodingUTF32BE,
        vq::kEncodingUTF32LE, vq::kEncodingDOSKorean, vq::kEncodingEUCKR, vq::kEncodingISOLatin1,
        vq::StringEncoding{12}, vq::StringEncoding{8}, vq::StringEncoding{0x80000632}, vq::StringEncoding{0x80000A03}})
    EXPECT_TRUE(numbers.count(required)) << std::hex << required;
  EXPECT_EQ(vq::displayName(vq::kEncodingUTF8), "Unicode (UTF-8)");
  EXPECT_EQ(vq::displayName(12345), "");
}

TEST(EncodingDecode, IsStrictAndDropsAByteOrderMark) {
  struct Case {
    std::string bytes;
    vq::StringEncoding encoding;
    bool ok;
    std::string utf8;
  } cases[] = {
      {kGaUTF8, vq::kEncodingUTF8, true, kGaUTF8},
      {kGaCP949, vq::kEncodingDOSKorean, true, kGaUTF8},
      {kGaCP949, vq::kEncodingEUCKR, true, kGaUTF8},
      {"\xB0", vq::kEncodingDOSKorean, false, ""},     // truncated double byte
      {"\xC3\x28", vq::kEncodingUTF8, false, ""},      // malformed
      {"\xED\xA0\x80", vq::kEncodingUTF8, false, ""},  // encoded surrogate
      {"\xEF\xBB\xBF"
       "a",
       vq::kEncodingUTF8, true, "a"},
      {std::string("\xFF\xFE\x00\xAC", 4), vq::kEncodingUTF16LE, true, kGaUTF8},
      {std::string("\xAC\x00", 2), vq::kEncodingUTF16BE, true, kGaUTF8},
      {std::string("\x00\xAC\x00\x00", 4), vq::kEncodingUTF32LE, true, kGaUTF8},
      {std::string("\x00\x00\xAC\x00", 4), vq::kEncodingUTF32BE, true, kGaUTF8},
      {std::string("\xFF\xFE\x41\x00", 4), vq::kEncodingUTF16, true, "A"},
      {"", vq::kEncodingUTF8, true, ""},
      {"a", 999, false, ""},
  };
  for (const Case& c : cases) {
    auto text = vq::decodeBytes(c.bytes, c.encoding);
    ASSERT_EQ(text.has_value(), c.ok) << std::hex << c.encoding;
    if (text) {
      std::string out;
      text->toUTF8String(out);
      EXPECT_EQ(out, c.utf8);
    }
  }
}

// The UTF-8 decoder takes ASCII eight bytes at a time itself: every lead byte with trail bytes at each
// edge of the ranges the standard allows, alone, after ASCII (the eight-at-
// a-time path) and cut short, reads exactly as ICU reads it.
TEST(EncodingDecode, UTF8AgreesWithICUOnEverySequenceEdge) {
  const unsigned char edges[] = {0x00, 0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0, 0xF5, 0xFF};
  std::vector<std::string> samples;
  for (int lead = 0; lead < 256; ++lead) {
    for (unsigned char a : edges) {
      for (unsigned char b : edges) {
        for (unsigned char c :
             {static_cast<unsigned char>(0x80), static_cast<unsigned char>(0xBF), static_cast<unsigned char>(0x41)}) {
          const std::string sequence{static_cast<char>(lead), static_cast<char>(a), static_cast<char>(b),
                                     static_cast<char>(c)};
          for (size_t cut = 1; cut <= sequence.size(); ++cut) {
            samples.push_back(sequence.substr(0, cut));
            samples.push_back("abcdefghij" + sequence.substr(0, cut) + "klmnopqrstuvwxyz");
          }
        }
      }
    }
  }
  for (const std::string& bytes : samples) {
    UErrorCode status = U_ZERO_ERROR;
    std::u16string expected(bytes.size() + 1, u'\0');
    int32_t length = 0;
    u_strFromUTF8(expected.data(), static_cast<int32_t>(expected.size()), &length, bytes.data(),
                  static_cast<int32_t>(bytes.size()), &status);
    auto text = vq::decodeBytes(bytes, vq::kEncodingUTF8);
    ASSERT_EQ(text.has_value(), U_SUCCESS(status)) << testing::PrintToString(bytes);
    auto counted = vq::decodedLength(bytes, vq::kEncodingUTF8);
    ASSERT_EQ(counted.has_value(), U_SUCCESS(status)) << testing::PrintToString(bytes);
    if (!text) continue;
    expected.resize(static_cast<size_t>(length));
    if (!expected.empty() && expected[0] == 0xFEFF) expected.erase(0, 1);
    EXPECT_EQ(std::u16string(text->getBuffer(), static_cast<size_t>(text->length())), expected);
    EXPECT_EQ(*counted, length);
  }
}

// Decoding in the memory the bytes lie in gives what decodeBytes gives, for
// every encoding of a text and for bytes that fail; bytes placed where the
// text would reach them before they are read are refused as too wide.
TEST(EncodingDecode, InPlaceGivesWhatDecodeBytesGives) {
  const UnicodeString text = UnicodeString::fromUTF8(
      "<SYNC Start=1000><P Class=KRCC>안녕하세요, 여러분.<br>Où étais-tu ? 😀\r\n" + std::string(40000, 'x') + "끝");
  for (const vq::EncodingInfo& entry : vq::availableEncodings()) {
    std::vector<std::string> inputs{"", "\xB0", "\xC3\x28",
                                    "\xEF\xBB\xBF"
                                    "a"};
    if (auto bytes = vq::encodeText(text, entry.number)) inputs.push_back(*bytes);
    for (const std::string& bytes : inputs) {
      std::u16string buffer(std::max<size_t>(bytes.size(), 1), u'\0');
      std::memcpy(reinterpret_cast<char*>(buffer.data()) + bytes.size(), bytes.data(), bytes.size());
      bool tooWide = true;
      auto length = vq::decodeInPlace(buffer.data(), bytes.size(), bytes.size(), entry.number, tooWide);
      auto expected = vq::decodeBytes(bytes, entry.number);
      EXPECT_FALSE(tooWide) << entry.displayName;
      ASSERT_EQ(length.has_value(), expected.has_value()) << entry.displayName << " " << bytes.size();
      if (length) {
        EXPECT_EQ(std::u16string_view(buffer.data(), *length),
                  std::u16string_view(expected->getBuffer(), static_cast<size_t>(expected->length())))
            << entry.displayName;
      }
    }
  }
  const std::string latin(100, 'a');
  std::u16string buffer(latin.size(), u'\0');
  std::memcpy(reinterpret_cast<char*>(buffer.data()) + 20, latin.data(), latin.size());
  bool tooWide = false;
  EXPECT_FALSE(vq::decodeInPlace(buffer.data(), 20, latin.size(), vq::kEncodingISOLatin1, tooWide));
  EXPECT_TRUE(tooWide);
}

// The double-byte encodings are read a character at a time through their
// tables, eight bytes at a time while ASCII: random texts of short and long
// ASCII runs beside characters (some with an ASCII second byte) and lone
// bytes from 0x80 up (some characters of their own, some not) decode in
// place exactly as decodeBytes decodes them, in every encoding.
TEST(EncodingDecode, InPlaceReadsMixedDoubleByteTextsAsTheConverterDoes) {
  const std::u16string repertoire =
      u"가힣각갂A~\u00A0\u00E9\u00FC\u03A9\u0416\u3042\u30A2\u4E00\u6F22\u5B57\uFF21\u2015\u00B7";
  std::mt19937 random(7);
  for (const vq::EncodingInfo& entry : vq::availableEncodings()) {
    std::vector<std::string> characters;
    for (char16_t c : repertoire) {
      if (auto bytes = vq::encodeText(UnicodeString(c), entry.number)) characters.push_back(*bytes);
    }
    if (characters.empty()) continue;
    for (int round = 0; round < 300; ++round) {
      std::string bytes;
      for (int piece = 0; piece < 12; ++piece) {
        const int run = static_cast<int>(random() % 3 == 0 ? random() % 40 : random() % 4);
        for (int i = 0; i < run; ++i) bytes.push_back(static_cast<char>(0x20 + random() % 95));
        if (random() % 4 == 0) {
          // 0x80 and 0xFF are characters alone in code page 949.
          const unsigned lone = random() % 2 ? (random() % 2 ? 0x80 : 0xFF) : 0x80 + random() % 128;
          bytes.push_back(static_cast<char>(lone));
        } else {
          bytes += characters[random() % characters.size()];
        }
      }
      std::u16string buffer(std::max<size_t>(bytes.size(), 1), u'\0');
      std::memcpy(reinterpret_cast<char*>(buffer.data()) + bytes.size(), bytes.data(), bytes.size());
      bool tooWide = false;
      const auto length = vq::decodeInPlace(buffer.data(), bytes.size(), bytes.size(), entry.number, tooWide);
      const auto expected = vq::decodeBytes(bytes, entry.number);
      ASSERT_EQ(length.has_value(), expected.has_value()) << entry.displayName << " round " << round;
      if (length) {
        ASSERT_EQ(std::u16string_view(buffer.data(), *length),
                  std::u16string_view(expected->getBuffer(), static_cast<size_t>(expected->length())))
            << entry.displayName << " round " << round;
      }
    }
  }
}

// The double-byte code pages are read through tables made from the
// converter's own answers: every byte alone and every pair of bytes from
// 0x80 up, each alone and between ASCII (where it ends a text and where
// eight bytes at a time meet it), decodes in place as decodeBytes decodes
// it, failures included.
TEST(EncodingDecode, InPlaceReadsEveryByteAndPairAsTheConverterDoes) {
  for (const vq::EncodingInfo& entry : vq::availableEncodings()) {
    if (entry.number == vq::kEncodingUTF8) continue;
    std::vector<std::string> inputs;
    for (int lead = 0x80; lead < 256; ++lead) {
      inputs.push_back(std::string(1, static_cast<char>(lead)));
      for (int trail = 0; trail < 256; ++trail) inputs.push_back({static_cast<char>(lead), static_cast<char>(trail)});
    }
    size_t differing = 0;
    for (size_t k = 0; k < inputs.size(); ++k) {
      const std::string bytes = k % 3 == 0   ? inputs[k]
                                : k % 3 == 1 ? "abcdefgh" + inputs[k]
                                             : "a" + inputs[k] + "bcdefghij";
      std::u16string buffer(bytes.size(), u'\0');
      std::memcpy(reinterpret_cast<char*>(buffer.data()) + bytes.size(), bytes.data(), bytes.size());
      bool tooWide = false;
      const auto length = vq::decodeInPlace(buffer.data(), bytes.size(), bytes.size(), entry.number, tooWide);
      const auto expected = vq::decodeBytes(bytes, entry.number);
      if (tooWide) continue;  // wider than its bytes: the caller decodes the whole again
      const bool same =
          length.has_value() == expected.has_value() &&
          (!length || std::u16string_view(buffer.data(), *length) ==
                          std::u16string_view(expected->getBuffer(), static_cast<size_t>(expected->length())));
      if (!same && ++differing <= 3) ADD_FAILURE() << entry.displayName << " " << testing::PrintToString(bytes);
    }
    EXPECT_EQ(differing, 0u) << entry.displayName;
  }
}

// A text that ends on a lead byte is cut short, whatever lies in memory
// after its last byte: here the trail byte that would complete the
// character, as the next piece of a file read in parts would hold it.
TEST(EncodingDecode, InPlaceALeadByteAtTheEndIsCutShortEvenBeforeAValidTrail) {
  const struct {
    vq::StringEncoding encoding;
    std::string text;  // ends on a lead byte; "\xA1" follows it in memory
  } cases[] = {
      {vq::kEncodingDOSKorean, "\xB0"},
      {vq::kEncodingDOSKorean, "A\xB0"},
      {vq::kEncodingDOSKorean, "abcdefgh\xB0"},
      {vq::kEncodingDOSKorean, "\xB0\xA1\xB0"},
      {vq::kEncodingEUCKR, "A\xB0"},
  };
  for (const auto& c : cases) {
    const std::string memory = c.text + "\xA1";
    ASSERT_TRUE(vq::decodeBytes(memory, c.encoding)) << "the pair is a character";
    ASSERT_FALSE(vq::decodeBytes(c.text, c.encoding));
    std::u16string buffer(memory.size(), u'\0');
    std::memcpy(reinterpret_cast<char*>(buffer.data()) + c.text.size(), memory.data(), memory.size());
    bool tooWide = false;
    EXPECT_FALSE(vq::decodeInPlace(buffer.data(), c.text.size(), c.text.size(), c.encoding, tooWide))
        << testing::PrintToString(c.text);
  }
}

// The Korean choice: the shorter valid reading, a tie going to UTF-8; when
// one fails the other is the answer before it is read to the end.
TEST(EncodingDecode, TheLikelierReadingIsTheShorterValidOne) {
  std::string koreanText, utf8Text;
  for (int i = 0; i < 3000; ++i) {
    koreanText += kGaCP949 + " ";
    utf8Text += "\xEC\x95\x88 ";  // U+C548, invalid as 949 at once
  }
  struct Case {
    const char* name;
    std::string bytes;
    std::optional<vq::StringEncoding> reading;
    bool certain;
  } cases[] = {
      {"code page 949 Korean", koreanText, vq::kEncodingDOSKorean, false},
      {"UTF-8 Korean", utf8Text, vq::kEncodingUTF8, false},
      {"ASCII: a tie", "plain text", vq::kEncodingUTF8, true},
      {"valid in both, as long", "\xC2\xA1", vq::kEncodingUTF8, true},
      {"valid in both, longer in 949", std::string(600, 'a') + "\xEA\xB0\x80\xEA\xB0\x80\xEA\xB0\x80\xEA\xB0\x80",
       vq::kEncodingUTF8, true},
      {"valid in neither", "\xC3\x28\xFF", std::nullopt, false},
      {"949 failing only at the end", koreanText + "\xB0", vq::kEncodingDOSKorean, false},
  };
  for (const Case& c : cases) {
    bool certain = !c.certain;
    EXPECT_EQ(vq::likelierReading(c.bytes, vq::kEncodingDOSKorean, certain), c.reading) << c.name;
    if (c.reading) {
      EXPECT_EQ(certain, c.certain) << c.name;
    }
  }
}

TEST(EncodingDecode, KoreanUTF8IsLongerOrInvalidAsCodePage949) {
  // The automatic choice rests on this: UTF-8 Korean either fails as 949 or
  // gives more UTF-16 units there.
  auto asKorean = vq::decodeBytes(kGaUTF8, vq::kEncodingDOSKorean);
  auto asUTF8 = vq::decodeBytes(kGaUTF8, vq::kEncodingUTF8);
  ASSERT_TRUE(asUTF8);
  EXPECT_TRUE(!asKorean || asKorean->length() > asUTF8->length());
}

TEST(EncodingCatalogue, TheUnicodeEncodingsAreAlwaysThereAsTheCatalogueListsThem) {
  // encodingInfo answers for these without building the catalogue.
  for (vq::StringEncoding number : {vq::kEncodingUTF8, vq::kEncodingUTF16, vq::kEncodingUTF16BE, vq::kEncodingUTF16LE,
                                    vq::kEncodingUTF32, vq::kEncodingUTF32BE, vq::kEncodingUTF32LE}) {
    const vq::EncodingInfo* info = vq::encodingInfo(number);
    ASSERT_NE(info, nullptr) << number;
    const auto& catalogue = vq::availableEncodings();
    auto listed = std::find_if(catalogue.begin(), catalogue.end(),
                               [&](const vq::EncodingInfo& entry) { return entry.number == number; });
    ASSERT_NE(listed, catalogue.end()) << number;
    EXPECT_STREQ(info->converterName, listed->converterName);
    EXPECT_STREQ(info->displayName, listed->displayName);
  }
}

TEST(EncodingEncode, IsLosslessOrFails) {
  UnicodeString ga = UnicodeString::fromUTF8(kGaUTF8);
  EXPECT_EQ(vq::encodeText(ga, vq::kEncodingDOSKorean), kGaCP949);
  EXPECT_EQ(vq::encodeText(ga, vq::kEncodingUTF8), kGaUTF8);
  EXPECT_FALSE(vq::encodeText(ga, vq::kEncodingISOLatin1));
  EXPECT_FALSE(vq::encodeText(ga, vq::kEncodingASCII));
  UnicodeString lone;
  lone.append(static_cast<UChar>(0xD800));
  EXPECT_FALSE(vq::encodeText(lone, vq::kEncodingUTF8));
}

TEST(EncodingEncode, UTF8AgreesWithICUAtEveryLengthBoundary) {
  // Each case alone, amid other text and amid runs of ASCII long enough to
  // be taken eight units at a time, so that sizing and writing are both
  // checked away from the ends, and where the streaming encoder's blocks of
  // 2048 units meet.
  const std::vector<std::u16string> cases = {u"",
                                             u"A",
                                             u"\u007F",
                                             u"\u0080",
                                             u"\u07FF",
                                             u"\u0800",
                                             u"\uD7FF",
                                             u"\uE000",
                                             u"\uFFFF",
                                             u"\U00010000",
                                             u"\U0010FFFF",
                                             u"\uAC00\U0001F600x",
                                             std::u16string(1, 0xD800),
                                             std::u16string(1, 0xDC00),
                                             std::u16string{0xDC00, 0xD800},
                                             u"x" + std::u16string(1, 0xDBFF)};
  for (const std::u16string& piece : cases) {
    for (const std::u16string& text :
         {piece, u"ab" + piece + u"\u00E9\uAC00", u"0123456789abcde" + piece + u"0123456789" + piece + u"xyz",
          std::u16string(2047, u'a') + piece + u"z", std::u16string(2046, u'\uAC00') + piece + u"z"}) {
      const UnicodeString unicode(text.data(), static_cast<int32_t>(text.size()));
      UErrorCode status = U_ZERO_ERROR;
      std::string expected(text.size() * 3 + 1, '\0');
      int32_t length = 0;
      u_strToUTF8(expected.data(), static_cast<int32_t>(expected.size()), &length, unicode.getBuffer(),
                  unicode.length(), &status);
      const std::optional<std::string> encoded = vq::encodeText(unicode, vq::kEncodingUTF8);
      // The streaming encoder has a one-pass form of its own; it appends.
      vq::TextEncoder encoder(vq::kEncodingUTF8);
      std::string streamed = "before";
      const bool streamedOK = encoder.encode(text, streamed) && encoder.finish(streamed);
      if (U_FAILURE(status)) {
        EXPECT_FALSE(encoded) << unicode.length();
        EXPECT_FALSE(streamedOK) << unicode.length();
        continue;
      }
      expected.resize(static_cast<size_t>(length));
      EXPECT_EQ(encoded, expected);
      EXPECT_TRUE(streamedOK);
      EXPECT_EQ(streamed, "before" + expected);
    }
  }
}

TEST(EncodingEncode, UnicodeEncodingsCarryAByteOrderMark) {
  UnicodeString a("A");
  EXPECT_EQ(vq::encodeText(a, vq::kEncodingUTF16LE), std::string("\xFF\xFE\x41\x00", 4));
  EXPECT_EQ(vq::encodeText(a, vq::kEncodingUTF16BE), std::string("\xFE\xFF\x00\x41", 4));
  EXPECT_EQ(vq::encodeText(a, vq::kEncodingUTF32LE), std::string("\xFF\xFE\x00\x00\x41\x00\x00\x00", 8));
  EXPECT_EQ(vq::encodeText(a, vq::kEncodingUTF32BE), std::string("\x00\x00\xFE\xFF\x00\x00\x00\x41", 8));
  EXPECT_EQ(vq::encodeText(a, vq::kEncodingUTF16), std::string("\xFF\xFE\x41\x00", 4));  // x86: little-endian
  EXPECT_EQ(vq::encodeText(a, vq::kEncodingUTF8), "A");
}

// Pieces cut at every place (between the halves of a surrogate pair too)
// give the bytes of the whole text, the escapes of the stateful encodings
// and the byte-order marks included, and fail where the whole text fails.
TEST(EncodingEncodeInPieces, GivesTheBytesOfTheWholeText) {
  const UnicodeString mixed = UnicodeString::fromUTF8(
      "a\xEA\xB0\x80"
      "b\xF0\x9F\x98\x80"
      "c\xE6\x97\xA5\n");
  const UnicodeString lone(static_cast<UChar>(0xD83D));
  struct Case {
    vq::StringEncoding encoding;
    UnicodeString text;
  } cases[] = {
      {vq::kEncodingUTF8, mixed},
      {vq::kEncodingUTF16, mixed},
      {vq::kEncodingUTF16BE, mixed},
      {vq::kEncodingUTF32LE, mixed},
      {vq::StringEncoding{21}, mixed},
      {vq::StringEncoding{0x80000840}, mixed},
      {vq::kEncodingDOSKorean, mixed},
      {vq::kEncodingDOSKorean, UnicodeString::fromUTF8("\xEA\xB0\x80x")},
      {vq::kEncodingUTF8, lone + "x"},
      {vq::kEncodingUTF8, UnicodeString("x") + lone},
      {vq::kEncodingDOSKorean, lone + "x"},
      {vq::kEncodingDOSKorean, UnicodeString("x") + lone},
      {vq::kEncodingDOSKorean, UnicodeString::fromUTF8("\xEA\xB0\x80") + lone + "xy"},
      {vq::kEncodingUTF16LE, UnicodeString()},
  };
  for (const Case& c : cases) {
    if (!vq::encodingInfo(c.encoding)) continue;  // not every ICU build has every legacy encoding
    const std::optional<std::string> whole = vq::encodeText(c.text, c.encoding);
    const std::u16string_view units(c.text.getBuffer(), static_cast<size_t>(c.text.length()));
    for (size_t cut = 0; cut <= units.size(); ++cut) {
      vq::TextEncoder encoder(c.encoding);
      std::string bytes;
      const bool ok = encoder.encode(units.substr(0, cut), bytes) && encoder.encode(units.substr(cut), bytes) &&
                      encoder.finish(bytes);
      ASSERT_EQ(ok, whole.has_value()) << std::hex << c.encoding << " cut " << cut;
      if (ok) {
        EXPECT_EQ(bytes, *whole) << std::hex << c.encoding << " cut " << cut;
      }
    }
  }
}

// Runs of ASCII between other characters, cut anywhere, in every encoding:
// the code pages that write ASCII as itself take those runs past their
// converter, and must still give the converter's bytes and failures.
TEST(EncodingEncodeInPieces, MixedRunsCutAnywhereGiveTheWholeTextsBytes) {
  const std::u16string others = u"가힣\u00E9\u3042\u4E00\uFF21\U0001F600";
  std::mt19937 random(11);
  for (const vq::EncodingInfo& entry : vq::availableEncodings()) {
    for (int round = 0; round < 40; ++round) {
      std::u16string text;
      for (int piece = 0; piece < 10; ++piece) {
        // Short runs, and runs long enough to go past the converter.
        const int run = static_cast<int>(random() % 3 == 0 ? random() % 80 : random() % 6);
        for (int i = 0; i < run; ++i) text.push_back(static_cast<char16_t>(0x20 + random() % 95));
        if (random() % 2 == 0) text.push_back(others[random() % others.size()]);  // a lone surrogate now and then
        if (random() % 3 == 0) text.push_back(u'\n');
      }
      const std::optional<std::string> whole =
          vq::encodeText(UnicodeString(text.data(), static_cast<int32_t>(text.size())), entry.number);
      for (int cuts = 0; cuts < 4; ++cuts) {
        size_t first = random() % (text.size() + 1);
        size_t second = random() % (text.size() + 1);
        if (first > second) std::swap(first, second);
        vq::TextEncoder encoder(entry.number);
        std::string bytes;
        const std::u16string_view units(text);
        const bool ok = encoder.encode(units.substr(0, first), bytes) &&
                        encoder.encode(units.substr(first, second - first), bytes) &&
                        encoder.encode(units.substr(second), bytes) && encoder.finish(bytes);
        ASSERT_EQ(ok, whole.has_value()) << entry.displayName << " round " << round;
        if (ok) {
          ASSERT_EQ(bytes, *whole) << entry.displayName << " round " << round;
        }
      }
    }
  }
}

TEST(EncodingEncodeInPieces, AddsNoMarkWhenToldNot) {
  vq::TextEncoder encoder(vq::kEncodingUTF16BE, false);
  std::string bytes;
  ASSERT_TRUE(encoder.encode(u"a", bytes) && encoder.finish(bytes));
  EXPECT_EQ(bytes, std::string("\0a", 2));
}

TEST(EncodingNames, ParseNumbersNamesAndAliases) {
  struct Case {
    const char* name;
    std::optional<vq::StringEncoding> number;
  } cases[] = {
      {"4", vq::kEncodingUTF8},
      {"0x80000422", vq::kEncodingDOSKorean},
      {"0X80000422", vq::kEncodingDOSKorean},
      {"utf-8", vq::kEncodingUTF8},
      {"UTF-8", vq::kEncodingUTF8},
      {"utf-16", vq::kEncodingUTF16},
      {"utf-16le", vq::kEncodingUTF16LE},
      {"utf-16be", vq::kEncodingUTF16BE},
      {"utf-32le", vq::kEncodingUTF32LE},
      {"utf-32be", vq::kEncodingUTF32BE},
      {"cp949", vq::kEncodingDOSKorean},
      {"CP949", vq::kEncodingDOSKorean},
      {"euc-kr", vq::kEncodingEUCKR},
      {"korean (windows, dos)", vq::kEncodingDOSKorean},
      {"windows-1252", vq::StringEncoding{12}},
      {"shift_jis", vq::StringEncoding{8}},
      {"12345", std::nullopt},
      {"klingon", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(vq::parseEncodingName(c.name), c.number) << c.name;
}

TEST(EncodingDefault, FollowsTheLocaleCodeset) {
  ASSERT_TRUE(std::setlocale(LC_ALL, "C.UTF-8"));
  EXPECT_EQ(vq::defaultCStringEncoding(), vq::kEncodingUTF8);
  std::setlocale(LC_ALL, "C");
  EXPECT_EQ(vq::defaultCStringEncoding(), vq::kEncodingASCII);
}

}  // namespace

namespace {

// What --list-encodings prints first is what a shell user pastes back: each
// name must read as its own entry, whatever else answers to it.
TEST(EncodingCatalogue, EveryShellNameReadsBackAsItsEntry) {
  std::set<std::string> seen;
  for (const vq::EncodingInfo& entry : vq::availableEncodings()) {
    const std::string name = entry.shellName;
    EXPECT_TRUE(seen.insert(name).second) << name << " names two entries";
    EXPECT_EQ(name, vq::asciiLowercase(name)) << name;
    EXPECT_EQ(vq::parseEncodingName(name), entry.number) << name;
    std::string upper = name;
    for (char& c : upper) c = vq::asciiUppercase(c);
    EXPECT_EQ(vq::parseEncodingName(upper), entry.number) << upper;
    // The names accepted before stay accepted.
    EXPECT_EQ(vq::parseEncodingName(entry.displayName), entry.number) << entry.displayName;
    EXPECT_EQ(vq::parseEncodingName(std::to_string(entry.number)), entry.number) << entry.number;
  }
  const struct {
    const char* name;
    vq::StringEncoding number;
  } iconvNames[] = {{"cp949", vq::kEncodingDOSKorean},
                    {"euc-kr", vq::kEncodingEUCKR},
                    {"utf-8", vq::kEncodingUTF8},
                    {"windows-1252", 12},
                    {"shift_jis", 8},
                    {"utf-16le", vq::kEncodingUTF16LE}};
  for (const auto& c : iconvNames) {
    const vq::EncodingInfo* info = vq::encodingInfo(c.number);
    ASSERT_NE(info, nullptr) << c.name;
    EXPECT_STREQ(info->shellName, c.name);
  }
}

}  // namespace
