#include "JobFixture.h"
#include "converter/PathNames.h"
#include "kit/Log.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>

namespace {

using subconv::FailureReason;
using subconv::LineDelimiterType;
using subconv::SaveStatus;
using subconv::SubtitleType;

// Pure ASCII, so a syllable in any ASCII-compatible encoding can be appended without changing how
// the rest reads.
const std::string kSrt = "1\n00:00:01,000 --> 00:00:02,000\nA\n";
const std::string kSmi = "<SAMI><BODY><SYNC Start=1000><P>A<SYNC Start=2000><P>&nbsp;</BODY></SAMI>";

// "1\n00:00:01,000 --> 00:00:02,000\n" followed by U+AC00 in each encoding.
std::string srtBytes(const std::string& prefix, const std::string& ga, int unit, bool bigEndian) {
  // Only this ASCII part is widened below; the mark and the syllable are passed in already
  // encoded.
  std::string ascii = "1\n00:00:01,000 --> 00:00:02,000\n";
  std::string out = prefix;
  for (char c : ascii) {
    std::string code(static_cast<size_t>(unit), '\0');
    // An ASCII character fills the lowest byte of its unit and the rest stay zero. The digit 1
    // becomes 31 00 in UTF-16LE, where the low byte comes first, and 00 00 00 31 in UTF-32BE,
    // where it comes last.
    code[bigEndian ? static_cast<size_t>(unit - 1) : 0] = c;
    out += code;
  }
  return out + ga;
}

class ConversionJob : public JobTest {};

TEST_F(ConversionJob, ByteOrderMarksChooseTheEncoding) {
  // The UTF-32LE mark FF FE 00 00 starts with the UTF-16LE mark FF FE, so the longer one has to be
  // recognised first. Strings with zero bytes are built with an explicit length, because a plain
  // literal would end at the first zero.
  struct Case {
    const char* name;
    std::string bytes;
    subconv::StringEncoding recorded;
    bool readable;
  } cases[] = {
      {"UTF-32LE", srtBytes(std::string("\xFF\xFE\x00\x00", 4), std::string("\x00\xAC\x00\x00", 4), 4, false),
       vq::kEncodingUTF32LE, true},
      {"UTF-32BE", srtBytes(std::string("\x00\x00\xFE\xFF", 4), std::string("\x00\x00\xAC\x00", 4), 4, true),
       vq::kEncodingUTF32BE, true},
      {"UTF-16LE", srtBytes("\xFF\xFE", std::string("\x00\xAC", 2), 2, false), vq::kEncodingUTF16LE, true},
      {"UTF-16BE", srtBytes("\xFE\xFF", std::string("\xAC\x00", 2), 2, true), vq::kEncodingUTF16BE, true},
      {"UTF-8", "\xEF\xBB\xBF" + kSrt, vq::kEncodingUTF8, true},
      {"FF FE alone", "\xFF\xFE", vq::kEncodingUTF16LE, false},
      {"UTF-8 mark then invalid bytes", "\xEF\xBB\xBF" + kSrt + "\xC3\x28", vq::kEncodingUTF8, false},
  };
  for (const Case& c : cases) {
    auto converter = job("in.srt", c.bytes);
    // The mark alone decides this, so the encoding is recorded even where the rest cannot be read
    // as subtitles.
    EXPECT_EQ(converter.inputEncoding(), c.recorded) << c.name;
    EXPECT_EQ(converter.outputEncoding(), vq::kEncodingUTF8) << c.name;
    EXPECT_EQ(converter.subtitles().has_value(), c.readable) << c.name;
  }
}

TEST_F(ConversionJob, WithoutAMarkTheShorterValidReadingWins) {
  struct Case {
    const char* name;
    std::string bytes;
    subconv::StringEncoding recorded;
  } cases[] = {
      {"ASCII", kSrt, vq::kEncodingUTF8},
      {"empty", "", vq::kEncodingUTF8},
      {"code page 949", kSrt + "\xB0\xA1", vq::kEncodingDOSKorean},
      {"UTF-8 Korean", kSrt + "\xEA\xB0\x80", vq::kEncodingUTF8},
      // Mended: a rare Hanja and a letter were taken for Korean.
      {"EF BB 41 is no mark, and no Korean", "\xEF\xBB\x41", 12},
      {"00 00 00 3C is no mark", std::string("\x00\x00\x00\x3C", 4), vq::kEncodingUTF8},
  };
  for (const Case& c : cases) {
    JobOptions options;
    options.outputEncoding = 0;
    auto converter = job("in.srt", c.bytes, options);
    EXPECT_EQ(converter.inputEncoding(), c.recorded) << c.name;
    EXPECT_EQ(converter.outputEncoding(), c.recorded) << c.name;
  }
}

TEST_F(ConversionJob, AChosenEncodingWinsOverTheMark) {
  JobOptions options;
  options.inputEncoding = vq::kEncodingUTF8;
  auto result = convert("in.srt", srtBytes("\xFF\xFE", std::string("\x00\xAC", 2), 2, false), options);
  // Read as UTF-8 all the same: its invalid bytes as U+FFFD, which leaves
  // no time line to read.
  EXPECT_EQ(result.reason, FailureReason::NoSubtitles);
  ASSERT_TRUE(result.warning(subconv::WarningKind::ReplacedBytes));
  options.inputEncoding = vq::kEncodingEUCKR;
  options.sync = 1;
  ASSERT_EQ(convert("k.srt", kSrt + "\xB0\xA1", options).status, SaveStatus::Written);
  EXPECT_EQ(folder.read("k.srt"), "1\n00:00:02,000 --> 00:00:03,000\nA\n\xB0\xA1");  // re-timed in its own encoding
}

TEST_F(ConversionJob, ExtensionChoosesTheReaderAndTheOtherReaderIsTried) {
  // Extensions match in either case. If the reader for the extension finds no cues, the other one
  // is tried, and inputType tells which succeeded. If neither does, as with junk.srt, the type of
  // the extension stays. An unknown or absent extension gives no reader at all, even for good
  // content.
  struct Case {
    const char* name;
    std::string content;
    subconv::SubtitleType inputType;
    bool hasCues;
  } cases[] = {
      {"a.SMI", kSmi, subconv::SubtitleTypeSAMI, true},
      {"a.Sami", kSmi, subconv::SubtitleTypeSAMI, true},
      {"a.SRT", kSrt, subconv::SubtitleTypeSubRip, true},
      {"srt-in.smi", kSrt, subconv::SubtitleTypeSubRip, true},
      {"smi-in.srt", kSmi, subconv::SubtitleTypeSAMI, true},
      {"a.sub", kSrt, subconv::SubtitleTypeNone, false},
      {"noextension", kSmi, subconv::SubtitleTypeNone, false},
      {".srt", kSrt, subconv::SubtitleTypeNone, false},
      {"junk.srt", "neither format", subconv::SubtitleTypeSubRip, false},
  };
  for (const Case& c : cases) {
    auto converter = job(c.name, c.content);
    EXPECT_EQ(converter.inputType(), c.inputType) << c.name;
    EXPECT_EQ(converter.subtitles().has_value(), c.hasCues) << c.name;
  }
}

TEST_F(ConversionJob, OutputTypeAndInputTypeChooseTheWriter) {
  struct Case {
    const char* input;
    const std::string* content;
    subconv::SubtitleType outputType;
    SaveStatus status;
    const char* output;
  } cases[] = {
      {"a.smi", &kSmi, SubtitleType::SubRip, SaveStatus::Written, "a.srt"},
      {"b.srt", &kSrt, SubtitleType::SAMI, SaveStatus::Written, "b.smi"},
      {"c.srt", &kSrt, SubtitleType::None, SaveStatus::Written, "c.smi"},
      {"d.smi", &kSmi, SubtitleType::None, SaveStatus::Written, "d.srt"},
      {"e.smi", &kSmi, static_cast<SubtitleType>(7), SaveStatus::Written, "e.srt"},  // any other value: "other"
      // Read as SubRip, it would become SAMI under its own name: refused.
      {"srt-in.smi", &kSrt, SubtitleType::None, SaveStatus::Failed, ""},
      {"f.smi", &kSmi, SubtitleType::SAMI, SaveStatus::Unchanged, ""},
      {"g.sub", &kSrt, SubtitleType::None, SaveStatus::Failed, ""},
      {"h.sub", &kSrt, SubtitleType::SubRip, SaveStatus::Failed, ""},
  };
  for (const Case& c : cases) {
    JobOptions options;
    options.outputType = c.outputType;
    auto result = convert(c.input, *c.content, options);
    EXPECT_EQ(result.status, c.status) << c.input;
    if (*c.output) {
      EXPECT_EQ(result.outputPath, folder.file(c.output)) << c.input;
      EXPECT_TRUE(folder.exists(c.output)) << c.input;
    }
  }
  EXPECT_EQ(folder.read("srt-in.smi"), kSrt);  // read as SubRip, and never replaced by its SAMI
  EXPECT_FALSE(folder.exists("g.srt"));
  EXPECT_FALSE(folder.exists("h.srt"));
}

TEST_F(ConversionJob, SaveSaysWhyNothingWasWritten) {
  std::vector<std::string> logged;
  auto previous = vq::setLogSink([&](const std::string& line) { logged.push_back(line); });
  {
    subconv::SubtitleConverter missing(folder.file("missing.srt"), SubtitleType::SAMI, 0, vq::kEncodingUTF8,
                                       LineDelimiterType::Unix, 0);
    EXPECT_EQ(missing.save().reason, FailureReason::Unreadable);
  }
  EXPECT_EQ(convert("bad.srt", "\x81 ").reason, FailureReason::Undecodable);  // in no encoding tried
  EXPECT_EQ(convert("empty.smi", "").reason, FailureReason::NoSubtitles);
  JobOptions latin;
  latin.outputEncoding = vq::kEncodingISOLatin1;
  auto result = convert("k.smi", "<SYNC Start=1>\xEA\xB0\x80<SYNC Start=2>", latin);
  vq::setLogSink(previous);
  EXPECT_EQ(result.reason, FailureReason::NotRepresentable);
  EXPECT_FALSE(folder.exists("k.srt"));
  EXPECT_EQ(logged.size(), 1u);  // a write that cannot happen is logged like a failed one
  EXPECT_STREQ(subconv::describeFailure(FailureReason::NoSubtitles), "no subtitles found");
}

TEST_F(ConversionJob, FailedWriteIsLoggedAndReported) {
  std::vector<std::string> lines;
  auto previous = vq::setLogSink([&](const std::string& line) { lines.push_back(line); });
  std::filesystem::create_directory(folder.path() / "blocked.srt");  // the output path is a folder
  auto result = convert("blocked.smi", kSmi);
  vq::setLogSink(previous);
  EXPECT_EQ(result.status, SaveStatus::Failed);
  EXPECT_EQ(result.reason, FailureReason::CannotWrite);
  EXPECT_EQ(result.outputPath, folder.file("blocked.srt"));
  // Stops the test here if nothing was logged, since the next lines index the first entry.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find(folder.file("blocked.srt")), std::string::npos);
  EXPECT_NE(lines[0].find(" {"), std::string::npos);
}

// Mended: outputs were written in place, so a failed re-timing write could
// leave the user's only copy cut short.
TEST_F(ConversionJob, AnInterruptedRewriteLeavesTheInputWhole) {
  // The 4000 cues take about 239 kB, far more than the 8192 bytes allowed further down, so the
  // write is sure to be cut off midway.
  std::string big;
  for (int i = 1; i <= 4000; ++i)
    big += std::to_string(i) + "\n00:00:01,000 --> 00:00:02,000\nA line of subtitle text\n\n";
  const std::string path = folder.write("keep.srt", big);
  ::chmod(path.c_str(), 0604);
  struct rlimit saved {};
  ::getrlimit(RLIMIT_FSIZE, &saved);
  // Writing past the size limit raises SIGXFSZ, which ends the process by default. When it is
  // ignored the write fails with an error that the converter can report.
  auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  auto previousSink = vq::setLogSink([](const std::string&) {});
  JobOptions options;
  options.sync = 1;
  subconv::SubtitleConverter converter(path, options.outputType, 0, vq::kEncodingUTF8, LineDelimiterType::Unix,
                                       options.sync);
  struct rlimit small = saved;
  // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
  // again without special rights.
  small.rlim_cur = 8192;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  // Nothing but the save runs under the limit; the result is checked after it is lifted, so the
  // test's own output is not affected.
  auto result = converter.save();
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previousHandler);
  vq::setLogSink(previousSink);
  EXPECT_EQ(result.reason, FailureReason::CannotWrite);
  EXPECT_EQ(folder.read("keep.srt"), big);
  // One entry means that the failed save left no partial file next to the input.
  EXPECT_EQ(folder.entryCount(), 1u);

  // The same converter can save again once the limit is gone. The rewritten file must also keep
  // the unusual mode 0604 set above, which a newly created file would not normally have.
  ASSERT_EQ(converter.save().status, SaveStatus::Written);
  struct stat info {};
  ::stat(path.c_str(), &info);
  // The mask drops the file type bits and leaves the permission bits.
  EXPECT_EQ(info.st_mode & 07777, 0604u);
  EXPECT_NE(folder.read("keep.srt"), big);
}

// Mended: each cue kept the offset it was read with, so an offset set after
// reading made the writer write, but with the old times.
TEST_F(ConversionJob, LaterSettersAffectOnlyTheNextSave) {
  auto converter = job("a.srt", kSrt);
  EXPECT_EQ(converter.save().status, SaveStatus::Unchanged);
  converter.setSync(1);
  converter.setOutputEncoding(vq::kEncodingUTF16BE);  // a re-timed file keeps its own encoding
  ASSERT_EQ(converter.save().status, SaveStatus::Written);
  EXPECT_EQ(folder.read("a.srt"), "1\n00:00:02,000 --> 00:00:03,000\nA\n");

  auto sami = job("b.smi", kSmi);
  sami.setSync(2.5);
  sami.setOutputEncoding(vq::kEncodingUTF16BE);
  ASSERT_EQ(sami.save().status, SaveStatus::Written);
  const std::string expected = "1\n00:00:03,500 --> 00:00:04,500\nA\n\n";
  std::string utf16;
  for (char c : expected) utf16 += std::string{'\0', c};
  EXPECT_EQ(folder.read("b.srt"), "\xFE\xFF" + utf16);
}

// Text that is not markup survives SubRip -> SAMI -> SubRip; style tags are
// SAMI markup on the way and go in the plain text.
TEST_F(ConversionJob, SubRipTextReadsBackFromTheSAMIWritten) {
  struct Case {
    const char* text;
    const char* back;
  } cases[] = {
      {"<LAUGHING & WHOOPS!>", "<LAUGHING & WHOOPS!>"},
      {"1 < 2 && AT&T &amp;", "1 < 2 && AT&T &amp;"},
      {"<i>Italic</i> <font color=\"red\">red</font>", "Italic red"},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string stem = "rt" + std::to_string(n++);
    JobOptions toSami;
    toSami.outputType = SubtitleType::SAMI;
    ASSERT_EQ(convert(stem + ".srt", std::string("1\n00:00:01,000 --> 00:00:02,000\n") + c.text + "\n", toSami).status,
              SaveStatus::Written)
        << c.text;
    std::filesystem::remove(folder.file(stem + ".srt"));
    subconv::SubtitleConverter back(folder.file(stem + ".smi"), SubtitleType::SubRip, 0, vq::kEncodingUTF8,
                                    LineDelimiterType::Unix, 0);
    ASSERT_EQ(back.save().status, SaveStatus::Written) << c.text;
    EXPECT_EQ(folder.read(stem + ".srt"), std::string("1\n00:00:01,000 --> 00:00:02,000\n") + c.back + "\n\n")
        << c.text;
  }
}

// The extension starts at the last dot of the last path component, so b.c in the middle of a path
// does not count and a.b.srt keeps a.b. A dot that opens the name starts no extension, but in
// ..srt the second dot does and leaves a single dot as the stem. A trailing slash is dropped
// first.
TEST(PathNames, ExtensionRules) {
  struct Case {
    const char* path;
    const char* extension;
    const char* stem;
  } cases[] = {
      {"movie.smi", "smi", "movie"},
      {"/a/b.c/movie.Sami", "Sami", "/a/b.c/movie"},
      {"/a/b.c/movie", "", "/a/b.c/movie"},
      {".srt", "", ".srt"},
      {"dir.srt/", "srt", "dir"},
      {"a.b.srt", "srt", "a.b"},
      {"..srt", "srt", "."},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(subconv::pathExtension(c.path), c.extension) << c.path;
    EXPECT_EQ(subconv::deletingPathExtension(c.path), c.stem) << c.path;
  }
}

}  // namespace

namespace {

// A file in its own format is rewritten only when the offset or a change
// that was asked for alters a byte; the decision comes before any write and
// is the one save() then carries out.
TEST_F(ConversionJob, AFileInItsOwnFormatIsRewrittenOnlyForAnOffsetOrAChangeAskedFor) {
  const std::string crlf = "1\r\n00:00:01,000 --> 00:00:02,000\r\nA\r\n";
  struct Case {
    const char* name;
    const char* file;
    std::string bytes;
    SubtitleType outputType;
    subconv::StringEncoding outputEncoding;
    bool encodingAsked;
    LineDelimiterType lineEnds;
    bool lineEndsAsked;
    double offset;
    SaveStatus status;
    FailureReason reason;
  } cases[] = {
      {"nothing asked", "a.srt", kSrt, SubtitleType::SubRip, vq::kEncodingDOSKorean, false, LineDelimiterType::Windows,
       false, 0, SaveStatus::Unchanged, FailureReason::None},
      {"its own encoding asked", "a.srt", kSrt, SubtitleType::SubRip, vq::kEncodingUTF8, true, LineDelimiterType::Unix,
       false, 0, SaveStatus::Unchanged, FailureReason::None},
      {"another encoding asked", "a.srt", kSrt, SubtitleType::SubRip, vq::kEncodingUTF16LE, true,
       LineDelimiterType::Unix, false, 0, SaveStatus::Written, FailureReason::None},
      {"its own line ends asked", "a.srt", crlf, SubtitleType::SubRip, vq::kEncodingUTF8, false,
       LineDelimiterType::Windows, true, 0, SaveStatus::Unchanged, FailureReason::None},
      {"other line ends asked", "a.srt", crlf, SubtitleType::SubRip, vq::kEncodingUTF8, false, LineDelimiterType::Unix,
       true, 0, SaveStatus::Written, FailureReason::None},
      {"an offset", "a.smi", kSmi, SubtitleType::SAMI, vq::kEncodingUTF8, false, LineDelimiterType::Unix, false, 1,
       SaveStatus::Written, FailureReason::None},
      {"SAMI named .srt, as SAMI", "b.srt", kSmi, SubtitleType::SAMI, vq::kEncodingUTF8, false, LineDelimiterType::Unix,
       false, 0, SaveStatus::Unchanged, FailureReason::None},
      {"SAMI named .srt, as SubRip", "c.srt", kSmi, SubtitleType::SubRip, vq::kEncodingUTF8, false,
       LineDelimiterType::Unix, false, 1, SaveStatus::Failed, FailureReason::SAMIUnderOutputName},
      {"SubRip named .smi, as SAMI", "d.smi", kSrt, SubtitleType::SAMI, vq::kEncodingUTF8, false,
       LineDelimiterType::Unix, false, 0, SaveStatus::Failed, FailureReason::SubRipUnderOutputName},
  };
  for (const Case& c : cases) {
    subconv::SubtitleConverter converter(folder.write(c.file, c.bytes), c.outputType, 0, c.outputEncoding, c.lineEnds,
                                         c.offset);
    converter.setSameFormatChanges(c.encodingAsked, c.lineEndsAsked);
    const subconv::SaveResult intended = converter.intendedSave();
    EXPECT_EQ(intended.status, c.status) << c.name;
    EXPECT_EQ(intended.reason, c.reason) << c.name;
    EXPECT_EQ(folder.read(c.file), c.bytes) << c.name;  // deciding writes nothing
    const subconv::SaveResult saved = converter.save();
    EXPECT_EQ(saved.status, c.status) << c.name;
    EXPECT_EQ(saved.reason, c.reason) << c.name;
    if (c.status == SaveStatus::Written) {
      // In place: a file in its own format keeps its name, whatever format that name promises.
      EXPECT_EQ(saved.outputPath, intended.outputPath) << c.name;
      EXPECT_EQ(saved.outputPath, folder.file(c.file)) << c.name;
    } else {
      EXPECT_EQ(folder.read(c.file), c.bytes) << c.name;
    }
  }
}

}  // namespace
