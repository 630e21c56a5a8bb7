// SPDX-License-Identifier: GPL-3.0-or-later
// The library's facade as a caller links it: through libsubconv.so and its
// installed headers only.

#include "tests/support/TemporaryFolder.h"

#include <subconv/subconv.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

std::string golden(const std::string& name) {
  std::ifstream in(std::string(SUBCONV_TEST_DATA) + "/golden/" + name, std::ios::binary);
  EXPECT_TRUE(in) << name;
  return {std::istreambuf_iterator<char>(in), {}};
}

subconv::ConversionOptions options(subconv::Format output, std::string outputEncoding, subconv::LineEnds lineEnds,
                                   double offset = 0) {
  subconv::ConversionOptions o;
  o.output = output;
  o.outputEncoding = std::move(outputEncoding);
  o.lineEnds = lineEnds;
  o.offsetSeconds = offset;
  return o;
}

constexpr auto SAMI = subconv::Format::SAMI;
constexpr auto SubRip = subconv::Format::SubRip;
constexpr auto Unix = subconv::LineEnds::Unix;
constexpr auto Windows = subconv::LineEnds::Windows;

struct BytesCase {
  const char* input;
  subconv::ConversionOptions options;
  const char* expected;
  subconv::Format read;
  const char* encoding;
  std::size_t warnings = 0;  // how many kinds of warning the conversion gives
};

// The same conversions the engine's golden files hold, byte for byte,
// through the facade's names for formats and encodings.
TEST(LibraryConversion, BytesMatchTheGoldenFiles) {
  const BytesCase cases[] = {
      {"bilingual-cp949.smi", options(SubRip, "utf-8", Unix), "bilingual-cp949.expected.srt", SAMI,
       "Korean (Windows, DOS)"},
      {"day-long-utf8.srt", options(SAMI, "CP949", Windows), "day-long-utf8.expected.smi", SubRip, "Unicode (UTF-8)"},
      // Its first cue starts at 1 s: 1.5 s earlier, it starts at 0:00, and says so.
      {"retime-utf8.srt", options(SubRip, "utf-16le", Unix, -1.5), "retime-utf8.expected.srt", SubRip,
       "Unicode (UTF-8)", 1},
      {"utf16le-bom.smi", options(SubRip, "same", Unix), "utf16le-bom.expected.srt", SAMI, "Unicode (UTF-16LE)"},
  };
  for (const BytesCase& c : cases) {
    subconv::BytesConversion conversion = subconv::convertBytes(golden(c.input), c.options);
    ASSERT_EQ(conversion.report.status, subconv::Status::Written) << c.input << ": " << conversion.report.message;
    EXPECT_EQ(conversion.bytes, golden(c.expected)) << c.input;
    EXPECT_EQ(conversion.report.input, c.read) << c.input;
    EXPECT_EQ(conversion.report.encoding, c.encoding) << c.input;
    EXPECT_GT(conversion.report.cues, 0u) << c.input;
    EXPECT_EQ(conversion.report.warnings.size(), c.warnings) << c.input;
  }
}

struct FailureCase {
  const char* name;
  std::string input;
  subconv::ConversionOptions options;
  subconv::Error error;
  const char* messagePart;
};

TEST(LibraryConversion, FailuresSayWhyAndGiveNoBytes) {
  const std::string film = "1\n00:00:01,000 --> 00:00:02,000\nA\n";
  subconv::ConversionOptions unknownIn;
  unknownIn.inputEncoding = "klingon-8";
  subconv::ConversionOptions unknownOut;
  unknownOut.outputEncoding = "klingon-8";
  subconv::ConversionOptions english;
  english.language = "en";
  english.input = subconv::Format::SAMI;
  const FailureCase cases[] = {
      {"unknown input encoding", film, unknownIn, subconv::Error::InvalidOption, "klingon-8"},
      {"unknown output encoding", film, unknownOut, subconv::Error::InvalidOption, "klingon-8"},
      {"no cue", "just some words\n", {}, subconv::Error::NoSubtitles, "no subtitles"},
      {"valid in no encoding detection tries", film + "\x81 \n", {}, subconv::Error::Undecodable, "decoded"},
      {"Hangul in Latin-1", film + "\n2\n00:00:03,000 --> 00:00:04,000\n\xea\xb0\x80\n",
       options(SAMI, "iso-8859-1", Unix), subconv::Error::NotRepresentable, "represented"},
      {"absent language",
       "<SAMI><BODY><SYNC Start=1000><P Class=KRCC>\xea\xb0\x80\n<SYNC Start=2000><P "
       "Class=KRCC>&nbsp;\n</BODY></SAMI>\n",
       english, subconv::Error::LanguageAbsent, "language"},
  };
  for (const FailureCase& c : cases) {
    subconv::BytesConversion conversion = subconv::convertBytes(c.input, c.options);
    EXPECT_EQ(conversion.report.status, subconv::Status::Failed) << c.name;
    EXPECT_FALSE(conversion.report.ok()) << c.name;
    EXPECT_EQ(conversion.report.error, c.error) << c.name << ": " << conversion.report.message;
    EXPECT_NE(conversion.report.message.find(c.messagePart), std::string::npos)
        << c.name << ": " << conversion.report.message;
    EXPECT_TRUE(conversion.bytes.empty()) << c.name;
  }
}

TEST(LibraryConversion, DocumentInItsOwnFormatWithoutOffsetComesBackAsItCame) {
  const std::string film = "1\r\n00:00:01,000 --> 00:00:02,000\r\nA\r\n";
  subconv::BytesConversion conversion = subconv::convertBytes(film, options(SubRip, "utf-16le", Unix));
  EXPECT_EQ(conversion.report.status, subconv::Status::Unchanged);
  EXPECT_TRUE(conversion.report.ok());
  EXPECT_EQ(conversion.bytes, film);
}

TEST(LibraryConversion, SkippedBlocksAreAWarningOfAWrittenDocument) {
  const std::string film =
      "1\n00:00:01,000 --> 00:00:02,000\nA\n\n2\n00:00:0x,000 --> 00:00:04,000\nB\n\n"
      "3\n00:00:05,000 --> 00:00:06,000\nC\n";
  subconv::BytesConversion conversion = subconv::convertBytes(film, options(SAMI, "utf-8", Unix));
  ASSERT_EQ(conversion.report.status, subconv::Status::Written) << conversion.report.message;
  EXPECT_EQ(conversion.report.cues, 2u);
  ASSERT_EQ(conversion.report.warnings.size(), 1u);
  const subconv::Warning& warning = conversion.report.warnings[0];
  EXPECT_EQ(warning.kind, subconv::Warning::Kind::SkippedBlocks);
  EXPECT_EQ(warning.count, 1u);
  EXPECT_EQ(warning.line, 6u);
  EXPECT_EQ(warning.message, "1 block could not be read and was left out (the first at line 6)");
  EXPECT_NE(conversion.bytes.find("C"), std::string::npos);
  EXPECT_EQ(conversion.bytes.find(">B"), std::string::npos);
}

TEST(LibraryConversion, FileJobWritesBesideTheInputAsTheToolDoes) {
  testsupport::TemporaryFolder folder;
  const std::string input = folder.write("film.smi", golden("bilingual-cp949.smi"));
  subconv::FileConversion conversion = subconv::convertFile(input);
  ASSERT_EQ(conversion.report.status, subconv::Status::Written) << conversion.report.message;
  EXPECT_EQ(conversion.outputPath, folder.file("film.srt"));
  EXPECT_EQ(folder.read("film.srt"), golden("bilingual-cp949.expected.srt"));
  EXPECT_EQ(folder.read("film.smi"), golden("bilingual-cp949.smi"));
  EXPECT_EQ(conversion.report.encoding, "Korean (Windows, DOS)");
}

TEST(LibraryConversion, FileJobLeavesWhatSitsAtTheOutputPathAlone) {
  testsupport::TemporaryFolder folder;
  const std::string input = folder.write("film.smi", golden("bilingual-cp949.smi"));
  std::filesystem::create_directory(folder / "film.srt");
  subconv::FileConversion conversion = subconv::convertFile(input);
  EXPECT_EQ(conversion.report.status, subconv::Status::Failed);
  EXPECT_EQ(conversion.report.error, subconv::Error::CannotWrite) << conversion.report.message;
  EXPECT_NE(conversion.report.message.find("Is a directory"), std::string::npos) << conversion.report.message;
  EXPECT_TRUE(std::filesystem::is_directory(folder / "film.srt"));
  EXPECT_EQ(folder.entryCount(), 2u);

  subconv::FileConversion missing = subconv::convertFile(folder.file("absent.smi"));
  EXPECT_EQ(missing.report.error, subconv::Error::Unreadable) << missing.report.message;
  EXPECT_EQ(folder.entryCount(), 2u);
}

TEST(LibraryConversion, VersionIsTheProjects) { EXPECT_STREQ(subconv::libraryVersion(), SUBCONV_VERSION); }

}  // namespace
