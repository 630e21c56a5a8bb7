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

// The view lasts only as long as `bytes`, and callers pass temporaries such as golden(c.input)
// that are gone before render() runs. The tests therefore rely on the constructor to keep nothing
// that points into the caller's string.
SubtitleConverter memoryJob(const std::string& bytes, SubtitleType from, const JobOptions& options) {
  return SubtitleConverter(std::string_view(bytes), from, options.outputType, options.inputEncoding,
                           options.outputEncoding, options.lineDelimiter, options.sync);
}

// The input encoding keeps the default of JobOptions; a test that needs another one sets it on the
// returned value.
JobOptions options(SubtitleType type, subconv::StringEncoding output, subconv::LineDelimiterType lines,
                   double sync = 0) {
  JobOptions o;
  o.outputType = type;
  o.outputEncoding = output;
  o.lineDelimiter = lines;
  o.sync = sync;
  return o;
}

// Jobs here mostly come from memoryJob() and are rendered into a string. The fixture's temporary
// folder then serves as a witness: a count of zero entries shows that a job left no file in it.
class InMemoryDocument : public JobTest {};

TEST_F(InMemoryDocument, RendersTheBytesAFileJobWrites) {
  // The cp949 and day-long inputs run twice against the same expected file, once with their format
  // named and once with None, so finding the format from the content must lead to the same bytes
  // as naming it.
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
    // 0 is how a caller leaves the encoding open, so it is no valid answer here: the result has to
    // name the encoding the bytes were read in.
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
  // Declared outside the block so that both jobs outlive the ones they were made from.
  std::optional<SubtitleConverter> copy;
  std::optional<SubtitleConverter> moved;
  {
    SubtitleConverter original = memoryJob(golden("bilingual-cp949.smi"), SAMI, toSubRip);
    copy.emplace(original);
    // A second copy is the one moved from, which leaves `original` usable for the failed reading
    // below.
    SubtitleConverter other = original;
    moved.emplace(std::move(other));
    // Text without a sync point is refused, and the refusal must not drop the cues already loaded:
    // the render that follows still gives the full expected document.
    EXPECT_FALSE(original.loadingWithSAMI(UnicodeString("no sync point here")));
    std::string document;
    ASSERT_EQ(original.render(document).status, SaveStatus::Written);
    EXPECT_EQ(document, expected);
  }
  // By now `original` and `other` are destroyed, so a cue still pointing into their documents
  // would dangle here.
  for (SubtitleConverter* job : {&*copy, &*moved}) {
    std::string document;
    ASSERT_EQ(job->render(document).status, SaveStatus::Written);
    EXPECT_EQ(document, expected);
  }
}

TEST_F(InMemoryDocument, RenderingAFileJobWritesNoFile) {
  // `this->` is needed because the new variable `job` already hides the fixture's method of that
  // name in its own initializer.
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
  // With the temporary folder as working folder, a stray ".smi" would land where entryCount() sees
  // it. The job is built before the switch, so a relative test data path still resolves.
  std::filesystem::current_path(folder.path());
  subconv::SaveResult result = job.save();
  // The working folder belongs to the whole process, so it is put back before the checks and
  // before other tests run.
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
  // FF FE is U+FEFF in little-endian order.
  EXPECT_EQ(document.substr(0, 2), "\xFF\xFE");
}

TEST_F(InMemoryDocument, TheContentDecidesWhenNoFormatIsGivenAndAWrongOneFallsBack) {
  const std::string subRip = "1\n00:00:01,000 --> 00:00:02,000\nOne\n";
  const std::string sami = "<SAMI><BODY><SYNC Start=1000><P>One<SYNC Start=2000><P>&nbsp;</BODY></SAMI>";
  const struct {
    // A reference, so the two strings above must stay alive as long as the table does.
    const std::string& bytes;
    SubtitleType from;
    SubtitleType read;
  } cases[] = {
      {subRip, None, SubRip}, {subRip, SAMI, SubRip}, {sami, None, SAMI}, {sami, SubRip, SAMI}, {sami, SAMI, SAMI},
  };
  for (const auto& c : cases) {
    SubtitleConverter job =
        memoryJob(c.bytes, c.from, options(None, vq::kEncodingUTF8, subconv::LineDelimiterTypeUnix));
    // inputType() must tell the format in fact read, not the one passed in: SubRip text given as
    // SAMI reports SubRip.
    EXPECT_EQ(job.inputType(), c.read) << c.bytes;
    ASSERT_TRUE(job.subtitles()) << c.bytes;
    // The SAMI text has two sync points but one cue: the one at 2000 holds only &nbsp;, which ends
    // "One" and adds no cue of its own.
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

// A dry run's job: every save goes as the real one would, and nothing is
// written.
TEST_F(InMemoryDocument, ARehearsalReportsWhatTheSaveWouldGiveAndWritesNothing) {
  const struct {
    std::string name;
    std::string bytes;
    JobOptions options;
    SaveStatus status;
    FailureReason reason;
    std::string output;  // in the folder; "" for none
  } cases[] = {
      {"film.smi", golden("bilingual-cp949.smi"), options(SubRip, vq::kEncodingUTF8, subconv::LineDelimiterTypeUnix),
       SaveStatus::Written, FailureReason::None, "film.srt"},
      {"late.srt", golden("retime-utf8.srt"), options(SubRip, 0, subconv::LineDelimiterTypeUnix, 2),
       SaveStatus::Written, FailureReason::None, "late.srt"},
      {"film.smi", golden("bilingual-cp949.smi"),
       options(SubRip, vq::kEncodingISOLatin1, subconv::LineDelimiterTypeUnix), SaveStatus::Failed,
       FailureReason::NotRepresentable, "film.srt"},
      {"empty.srt", "", options(SAMI, vq::kEncodingUTF8, subconv::LineDelimiterTypeUnix), SaveStatus::Failed,
       FailureReason::NoSubtitles, ""},
      // Valid in no encoding detection tries.
      {"bad.srt", "1\n00:00:01,000 --> 00:00:02,000\n\x81 \n",
       options(SAMI, vq::kEncodingUTF8, subconv::LineDelimiterTypeUnix), SaveStatus::Failed, FailureReason::Undecodable,
       ""},
  };
  for (const auto& c : cases) {
    SubtitleConverter job = this->job(c.name, c.bytes, c.options);
    const std::string before = folder.read(c.name);
    const std::size_t entries = folder.entryCount();
    job.setRehearsal(true);
    const subconv::SaveResult result = job.save();
    EXPECT_EQ(result.status, c.status) << c.name;
    EXPECT_EQ(result.reason, c.reason) << c.name;
    EXPECT_EQ(result.outputPath, c.output.empty() ? "" : folder.file(c.output)) << c.name;
    EXPECT_EQ(folder.entryCount(), entries) << c.name;
    EXPECT_EQ(folder.read(c.name), before) << c.name;
    std::filesystem::remove(folder.file(c.name));
  }
}

TEST_F(InMemoryDocument, ARehearsalOfAFilePerLanguageNamesEachFile) {
  SubtitleConverter job = this->job("film.smi", golden("bilingual-cp949.smi"));
  job.setRehearsal(true);
  const subconv::SaveResult result = job.saveEachLanguage();
  ASSERT_EQ(result.status, SaveStatus::Written);
  EXPECT_EQ(result.languageOutputPaths.size(), 2u);
  for (const std::string& path : result.languageOutputPaths) EXPECT_FALSE(std::filesystem::exists(path)) << path;
  EXPECT_EQ(folder.entryCount(), 1u);
}

// The character, the encoding as a shell user names it, and the line of the
// document it stands on, whatever the line ends.
TEST_F(InMemoryDocument, AnUnencodableCharacterIsNamedWithItsLine) {
  const std::string sami =
      "<SAMI><BODY>\n<SYNC Start=1000><P>hello\n<SYNC Start=2000><P>&nbsp;\n"
      "<SYNC Start=3000><P>smile \xF0\x9F\x98\x80\n<SYNC Start=4000><P>&nbsp;\n</BODY></SAMI>\n";
  const struct {
    std::string bytes;
    subconv::StringEncoding encoding;
    const char* detail;
  } cases[] = {
      {sami, vq::kEncodingDOSKorean, "cannot write U+1F600 (\xF0\x9F\x98\x80) in cp949 (line 7)"},
      {"<SAMI><BODY><SYNC Start=1000><P>\xEA\xB0\x80</BODY></SAMI>", vq::kEncodingISOLatin1,
       "cannot write U+AC00 (\xEA\xB0\x80) in iso-8859-1 (line 3)"},
  };
  for (const auto& c : cases) {
    for (const auto lines : {subconv::LineDelimiterTypeUnix, subconv::LineDelimiterTypeWindows}) {
      SubtitleConverter job = memoryJob(c.bytes, SAMI, options(SubRip, c.encoding, lines));
      std::string document;
      const subconv::SaveResult result = job.render(document);
      EXPECT_EQ(result.reason, FailureReason::NotRepresentable) << c.detail;
      EXPECT_EQ(result.detail, c.detail);
      EXPECT_EQ(document, "");
    }
  }
}

}  // namespace
