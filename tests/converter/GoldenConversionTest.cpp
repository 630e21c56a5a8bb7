// SPDX-License-Identifier: GPL-3.0-or-later
// Whole conversions against expected files in tests/data/golden, byte for
// byte: encodings, byte-order marks and line ends included.

#include "JobFixture.h"
#include "kit/FileIO.h"

#include <gtest/gtest.h>

namespace {

// Each case feeds the bytes of a golden input through the fixture to a conversion job, then
// compares the path and the contents of the file the job wrote with what its row expects. A new
// conversion needs only another row and its golden files.
struct GoldenCase {
  const char* input;
  JobOptions options;
  const char* output;    // the file the job writes, in the temporary folder
  const char* expected;  // its expected bytes, in tests/data/golden
};

// A file that cannot be read counts as a failure but yields "", because gtest's ASSERT macros
// cannot be used in a function that returns a value; the calling test runs on with empty bytes.
std::string golden(const std::string& name) {
  auto bytes = vq::readFileBytes(std::string(SUBCONV_TEST_DATA) + "/golden/" + name);
  EXPECT_TRUE(bytes) << name;
  return bytes.value_or("");
}

JobOptions options(subconv::SubtitleType type, subconv::StringEncoding output, subconv::LineDelimiterType lines,
                   double sync = 0) {
  JobOptions o;
  o.outputType = type;
  o.outputEncoding = output;
  o.lineDelimiter = lines;
  o.sync = sync;
  return o;
}

class GoldenConversion : public JobTest {};

constexpr auto SAMI = subconv::SubtitleType::SAMI;
constexpr auto SubRip = subconv::SubtitleType::SubRip;
constexpr auto Unix = subconv::LineDelimiterType::Unix;
constexpr auto Windows = subconv::LineDelimiterType::Windows;

TEST_F(GoldenConversion, OutputsMatchTheExpectedFiles) {
  const GoldenCase cases[] = {
      {"bilingual-cp949.smi", options(SubRip, vq::kEncodingUTF8, Unix), "bilingual-cp949.srt",
       "bilingual-cp949.expected.srt"},
      {"day-long-utf8.srt", options(SAMI, vq::kEncodingDOSKorean, Windows), "day-long-utf8.smi",
       "day-long-utf8.expected.smi"},
      {"retime-utf8.srt", options(SubRip, vq::kEncodingUTF16LE, Unix, -1.5), "retime-utf8.srt",
       "retime-utf8.expected.srt"},
      {"utf16le-bom.smi", options(SubRip, 0, Unix), "utf16le-bom.srt", "utf16le-bom.expected.srt"},
  };
  for (const GoldenCase& c : cases) {
    auto result = convert(c.input, golden(c.input), c.options);
    // Fatal, so the first job that does not write ends the whole test and later rows are not
    // tried.
    ASSERT_EQ(result.status, subconv::SaveStatus::Written)
        << c.input << ": " << subconv::describeFailure(result.reason);
    EXPECT_EQ(result.outputPath, folder.file(c.output)) << c.input;
    // In the retime row input and output share one name, so the path says nothing there about the
    // contents; the bytes have to.
    EXPECT_EQ(folder.read(c.output), golden(c.expected)) << c.input;
  }
}

}  // namespace
