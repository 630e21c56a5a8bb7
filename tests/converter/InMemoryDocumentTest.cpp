// Jobs on documents held in memory, rendered without writing: they must give
// exactly the bytes a file job writes.

#include "JobFixture.h"
#include "kit/FileIO.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

namespace {

using icu::UnicodeString;
using subconv::FailureReason;
using subconv::SaveStatus;
using subconv::SubtitleConverter;
using subconv::SubtitleType;

constexpr auto SAMI = SubtitleType::SAMI;
constexpr auto SubRip = SubtitleType::SubRip;
constexpr auto None = SubtitleType::None;

std::string golden(const std::string& name) {
  auto bytes = vq::readFileBytes(std::string(SUBCONV_TEST_DATA) + "/golden/" + name);
  EXPECT_TRUE(bytes) << name;
  return bytes.value_or("");
}

SubtitleConverter memoryJob(const std::string& bytes, SubtitleType from, const JobOptions& options) {
  return SubtitleConverter(std::string_view(bytes), from, options.outputType, options.inputEncoding,
                           options.outputEncoding, options.lineDelimiter, options.sync);
}

JobOptions options(SubtitleType type, subconv::StringEncoding output, subconv::LineDelimiterType lines,
                   double sync = 0) {
  JobOptions o;
  o.outputType = type;
  o.outputEncoding = output;
  o.lineDelimiter = lines;
  o.sync = sync;
  return o;
}

class InMemoryDocument : public JobTest {};

TEST_F(InMemoryDocument, RendersTheBytesAFileJobWrites) {
  const struct {
    const char* input;
    SubtitleType from;
    JobOptions options;
    const char* expected;
  } cases[] = {
      {"bilingual-cp949.smi", SAMI, options(SubRip, vq::kEncodingUTF8, subconv::LineDelimiterTypeUnix),
       "bilingual-cp949.expected.srt"},
      {"bilingual-cp949.smi", None, options(SubRip, vq::kEncodingUTF8, subconv::LineDelimiterTypeUnix),
       "bilingual-cp949.expected.srt"},
      {"day-long-utf8.srt", SubRip, options(SAMI, vq::kEncodingDOSKorean, subconv::LineDelimiterTypeWindows),
       "day-long-utf8.expected.smi"},
      {"day-long-utf8.srt", None, options(SAMI, vq::kEncodingDOSKorean, subconv::LineDelimiterTypeWindows),
       "day-long-utf8.expected.smi"},
      {"retime-utf8.srt", SubRip, options(SubRip, vq::kEncodingUTF16LE, subconv::LineDelimiterTypeUnix, -1.5),
       "retime-utf8.expected.srt"},
      {"utf16le-bom.smi", None, options(SubRip, 0, subconv::LineDelimiterTypeUnix), "utf16le-bom.expected.srt"},
  };
  for (const auto& c : cases) {
    SubtitleConverter job = memoryJob(golden(c.input), c.from, c.options);
    std::string document;
    subconv::SaveResult result = job.render(document);
    ASSERT_EQ(result.status, SaveStatus::Written) << c.input << ": " << subconv::describeFailure(result.reason);
    EXPECT_EQ(result.outputPath, "") << c.input;
    EXPECT_NE(result.inputEncoding, 0u) << c.input;
    EXPECT_EQ(document, golden(c.expected)) << c.input;
  }
  EXPECT_EQ(folder.entryCount(), 0u);  // nothing was written anywhere near
}

// The cues refer into the job's document: a copy or a move of the job, and
// a later reading that fails, leave them whole.
TEST_F(InMemoryDocument, CopiedMovedAndReloadedJobsKeepTheirCues) {
  const JobOptions toSubRip = options(SubRip, vq::kEncodingUTF8, subconv::LineDelimiterTypeUnix);
  const std::string expected = golden("bilingual-cp949.expected.srt");
  std::optional<SubtitleConverter> copy;
  std::optional<SubtitleConverter> moved;
  {
    SubtitleConverter original = memoryJob(golden("bilingual-cp949.smi"), SAMI, toSubRip);
    copy.emplace(original);
    SubtitleConverter other = original;
    moved.emplace(std::move(other));
    EXPECT_FALSE(original.loadingWithSAMI(UnicodeString("no sync point here")));
    std::string document;
    ASSERT_EQ(original.render(document).status, SaveStatus::Written);
    EXPECT_EQ(document, expected);
  }
  for (SubtitleConverter* job : {&*copy, &*moved}) {
    std::string document;
    ASSERT_EQ(job->render(document).status, SaveStatus::Written);
    EXPECT_EQ(document, expected);
  }
}

TEST_F(InMemoryDocument, RenderingAFileJobWritesNoFile) {
  SubtitleConverter job = this->job("film.smi", golden("bilingual-cp949.smi"));
  std::string document;
  subconv::SaveResult result = job.render(document);
  ASSERT_EQ(result.status, SaveStatus::Written);
  EXPECT_EQ(document, golden("bilingual-cp949.expected.srt"));
  EXPECT_FALSE(folder.exists("film.srt"));
  // The same job still saves to its file afterwards.
  EXPECT_EQ(job.save().outputPath, folder.file("film.srt"));
  EXPECT_EQ(folder.read("film.srt"), document);
}

TEST_F(InMemoryDocument, SavingAJobWithoutAPathWritesNothing) {
  SubtitleConverter job =
      memoryJob(golden("retime-utf8.srt"), SubRip, options(SAMI, vq::kEncodingUTF8, subconv::LineDelimiterTypeUnix));
  // An empty path would name ".smi" in the working folder.
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(folder.path());
  subconv::SaveResult result = job.save();
  std::filesystem::current_path(previous);
  EXPECT_EQ(result.status, SaveStatus::Failed);
  EXPECT_EQ(result.reason, FailureReason::CannotWrite);
  EXPECT_EQ(result.outputPath, "");
  EXPECT_EQ(folder.entryCount(), 0u);
}

TEST_F(InMemoryDocument, UTF16OutputKeepsItsByteOrderMark) {
  SubtitleConverter job =
      memoryJob(golden("retime-utf8.srt"), SubRip, options(SAMI, vq::kEncodingUTF16LE, subconv::LineDelimiterTypeUnix));
  std::string document;
  ASSERT_EQ(job.render(document).status, SaveStatus::Written);
  ASSERT_GE(document.size(), 2u);
  EXPECT_EQ(document.substr(0, 2), "\xFF\xFE");
}

TEST_F(InMemoryDocument, TheContentDecidesWhenNoFormatIsGivenAndAWrongOneFallsBack) {
  const std::string subRip = "1\n00:00:01,000 --> 00:00:02,000\nOne\n";
  const std::string sami = "<SAMI><BODY><SYNC Start=1000><P>One<SYNC Start=2000><P>&nbsp;</BODY></SAMI>";
  const struct {
    const std::string& bytes;
    SubtitleType from;
    SubtitleType read;
  } cases[] = {
      {subRip, None, SubRip}, {subRip, SAMI, SubRip}, {sami, None, SAMI}, {sami, SubRip, SAMI}, {sami, SAMI, SAMI},
  };
  for (const auto& c : cases) {
    SubtitleConverter job =
        memoryJob(c.bytes, c.from, options(None, vq::kEncodingUTF8, subconv::LineDelimiterTypeUnix));
    EXPECT_EQ(job.inputType(), c.read) << c.bytes;
    ASSERT_TRUE(job.subtitles()) << c.bytes;
    EXPECT_EQ(job.subtitles()->size(), 1u) << c.bytes;
  }
}

TEST_F(InMemoryDocument, UnchangedAndFailedJobsRenderNothing) {
  const struct {
    std::string bytes;
    SubtitleType from;
    subconv::StringEncoding inputEncoding;
    SaveStatus status;
    FailureReason reason;
  } cases[] = {
      {"1\n00:00:01,000 --> 00:00:02,000\nOne\n", SubRip, 0, SaveStatus::Unchanged, FailureReason::None},
      {"just words", None, 0, SaveStatus::Failed, FailureReason::NoSubtitles},
      {"", None, 0, SaveStatus::Failed, FailureReason::NoSubtitles},
      {"1\n00:00:01,000 --> 00:00:02,000\n\x81 \n", SubRip, 0, SaveStatus::Failed, FailureReason::Undecodable},
  };
  for (const auto& c : cases) {
    JobOptions o = options(SubRip, vq::kEncodingUTF8, subconv::LineDelimiterTypeUnix);
    o.inputEncoding = c.inputEncoding;
    SubtitleConverter job = memoryJob(c.bytes, c.from, o);
    std::string document = "stale";
    subconv::SaveResult result = job.render(document);
    EXPECT_EQ(result.status, c.status) << c.bytes;
    EXPECT_EQ(result.reason, c.reason) << c.bytes;
    EXPECT_EQ(document, "") << c.bytes;
  }
}

}  // namespace
