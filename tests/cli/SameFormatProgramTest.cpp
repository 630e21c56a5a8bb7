// SPDX-License-Identifier: GPL-3.0-or-later
// The built subconv on files already in the output format: re-encoded or
// given new line ends when asked, and kept in the format their content is
// in, whatever their name says.

#include "SubtitleFixtures.h"
#include "kit/TextEncoding.h"
#include "tests/cli/ProgramRuns.h"
#include "tests/support/TemporaryFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using testsupport::ProgramRun;
using testsupport::TemporaryFolder;

namespace {

// Runs the program in `folder`, which then holds only what the program wrote.
ProgramRun subconv(const TemporaryFolder& folder, const std::vector<std::string>& args) {
  return testsupport::runInFolder(SUBCONV_PROGRAM, folder, args);
}

std::string withCRLF(std::string text) {
  for (std::string::size_type at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 2))
    text.insert(at, 1, '\r');
  return text;
}

std::string encoded(const std::string& utf8, vq::StringEncoding encoding) {
  return vq::encodeText(icu::UnicodeString::fromUTF8(utf8), encoding).value_or("?");
}

// A code page 949 SubRip film with Windows line ends, as TVs cannot read it;
// `later` seconds added to its times.
std::string koreanSubRip(const std::string& ga, int later = 0) {
  const std::string second = std::to_string(1 + later);
  return withCRLF("1\n00:00:0" + second + ",000 --> 00:00:0" + std::to_string(2 + later) + ",500\n" + ga +
                  "  (double space)\n\n2\n0:00:0" + std::to_string(3 + later) + ".5 --> 00:00:0" +
                  std::to_string(4 + later) + ",000\nB\n");
}

TEST(SameFormat, ACodePage949SubRipIsReEncodedToUTF8InPlaceUnderAnOutputFolderAndToStandardOutput) {
  TemporaryFolder folder;
  const std::string original = koreanSubRip(fixtures::kGaCP949);
  // Only the encoding changes: the one-digit hour, the "." and the double space stay.
  const std::string inUTF8 = koreanSubRip(fixtures::kGaUTF8);

  folder.write("old.srt", original);
  ProgramRun elsewhere = subconv(folder, {"--output-encoding", "utf-8", "-o", "out", "old.srt"});
  EXPECT_EQ(elsewhere.exit, 0) << elsewhere.err;
  EXPECT_EQ(folder.read("out/old.srt"), inUTF8);
  EXPECT_EQ(folder.read("old.srt"), original);

  ProgramRun piped = subconv(folder, {"--output-encoding", "utf-8", "--stdout", "old.srt"});
  EXPECT_EQ(piped.exit, 0) << piped.err;
  EXPECT_EQ(piped.out, inUTF8);
  EXPECT_EQ(folder.read("old.srt"), original);

  ProgramRun dry = subconv(folder, {"--dry-run", "--output-encoding", "utf-8", "old.srt"});
  EXPECT_EQ(dry.out, "old.srt -> old.srt\n");
  EXPECT_EQ(folder.read("old.srt"), original);

  ProgramRun inPlace = subconv(folder, {"--output-encoding", "utf-8", "old.srt"});
  EXPECT_EQ(inPlace.exit, 0) << inPlace.err;
  EXPECT_EQ(inPlace.err, "");
  EXPECT_EQ(folder.read("old.srt"), inUTF8);

  // Asked again, nothing would change: the file is left alone.
  ProgramRun again = subconv(folder, {"--output-encoding", "utf-8", "old.srt"});
  EXPECT_EQ(again.exit, 0) << again.err;
  EXPECT_THAT(again.err, HasSubstr("old.srt left unchanged"));
  EXPECT_EQ(folder.read("old.srt"), inUTF8);

  // With an offset, the times move too; the default encoding never applies to a file in its own format.
  ProgramRun shifted = subconv(folder, {"--offset", "1", "old.srt"});
  EXPECT_EQ(shifted.exit, 0) << shifted.err;
  EXPECT_EQ(folder.read("old.srt").substr(0, 34), "1\r\n00:00:02,000 --> 00:00:03,500\r\n");
  folder.write("old.srt", original);
  ProgramRun both = subconv(folder, {"--offset", "1", "--output-encoding", "utf-8", "old.srt"});
  EXPECT_EQ(both.exit, 0) << both.err;
  EXPECT_EQ(folder.read("old.srt"), withCRLF("1\n00:00:02,000 --> 00:00:03,500\n" + fixtures::kGaUTF8 +
                                             "  (double space)\n\n2\n00:00:04.500 --> 00:00:05,000\nB\n"));
}

TEST(SameFormat, OnlyTheLineEndsOrTheEncodingAndItsMarkChange) {
  const std::string sami = fixtures::bilingualKoreanSAMI(0);  // UTF-8, Windows line ends
  std::string samiUnix = sami;
  for (std::string::size_type at; (at = samiUnix.find("\r\n")) != std::string::npos;) samiUnix.erase(at, 1);
  const std::string subRip = fixtures::twoCueSubRip();  // Unix line ends
  const std::string mixed = "1\r\n00:00:01,000 --> 00:00:02,000\nOne\r\n\n2\n00:00:03,000 --> 00:00:04,500\r\nTwo\n";
  const struct {
    const char* name;
    const char* file;
    std::string input;
    std::vector<std::string> options;
    std::string output;
  } cases[] = {
      {"SubRip to Windows line ends", "a.srt", subRip, {"--line-ending", "windows"}, withCRLF(subRip)},
      {"SubRip to Unix line ends", "a.srt", withCRLF(subRip), {"--line-ending", "unix"}, subRip},
      {"mixed line ends made one", "a.srt", mixed, {"--line-ending", "unix"}, subRip},
      {"SAMI to Unix line ends", "a.smi", sami, {"--to", "smi", "--line-ending", "unix"}, samiUnix},
      {"UTF-16 with its mark to Windows line ends",
       "a.srt",
       encoded(subRip, vq::kEncodingUTF16LE),  // the encoder gives it its mark
       {"--line-ending", "windows"},
       encoded(withCRLF(subRip), vq::kEncodingUTF16LE)},
      {"UTF-8 with its mark to UTF-16LE, which gets its own",
       "a.srt",
       "\xEF\xBB\xBF" + subRip,
       {"--output-encoding", "utf-16le"},
       encoded(subRip, vq::kEncodingUTF16LE)},
      {"UTF-16 with its mark to code page 949, which has none",
       "a.smi",
       encoded(sami, vq::kEncodingUTF16LE),
       {"--to", "smi", "--output-encoding", "cp949"},
       encoded(sami, vq::kEncodingDOSKorean)},
  };
  for (const auto& c : cases) {
    TemporaryFolder folder;
    folder.write(c.file, c.input);
    std::vector<std::string> args = c.options;
    args.push_back(c.file);
    ProgramRun run = subconv(folder, args);
    EXPECT_EQ(run.exit, 0) << c.name << ": " << run.err;
    EXPECT_EQ(run.err, "") << c.name;
    EXPECT_EQ(folder.read(c.file), c.output) << c.name;
    EXPECT_EQ(folder.entryCount(), 1u) << c.name;
  }
}

TEST(SameFormat, ASAMIDocumentNamedSrtStaysSAMI) {
  TemporaryFolder folder;
  const std::string sami = fixtures::bilingualKoreanSAMI(0);
  folder.write("film.srt", sami);

  // Its SubRip would take its own name: refused, whatever the offset, and said so beforehand.
  const std::string refusal = "film.srt: holds SAMI; its SubRip would replace it: rename it or use -o DIR";
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"film.srt"}, {"--offset", "1", "film.srt"}, {"--to", "srt", "film.srt"}}) {
    ProgramRun run = subconv(folder, args);
    EXPECT_EQ(run.exit, 1) << ::testing::PrintToString(args);
    EXPECT_THAT(run.err, HasSubstr("subconv: " + refusal)) << ::testing::PrintToString(args);
    EXPECT_EQ(folder.read("film.srt"), sami);
  }
  ProgramRun dry = subconv(folder, {"--dry-run", "film.srt"});
  EXPECT_EQ(dry.exit, 1);
  EXPECT_EQ(dry.out, "film.srt: fails: " + refusal.substr(10) + "\n");

  // In its own format it is re-timed as SAMI: only the sync digits change.
  ProgramRun dryAsSAMI = subconv(folder, {"--dry-run", "--to", "smi", "film.srt"});
  EXPECT_EQ(dryAsSAMI.out, "film.srt: unchanged (already in the output format, offset 0)\n");
  ProgramRun unchanged = subconv(folder, {"--to", "smi", "film.srt"});
  EXPECT_EQ(unchanged.exit, 0) << unchanged.err;
  EXPECT_THAT(unchanged.err, HasSubstr("film.srt left unchanged: it is already SAMI"));
  ProgramRun kept = subconv(folder, {"-n", "--to", "smi", "--offset", "1.25", "film.srt"});
  EXPECT_EQ(kept.exit, 0) << kept.err;
  EXPECT_THAT(kept.err, HasSubstr("film.srt skipped: the output exists"));
  EXPECT_EQ(folder.read("film.srt"), sami);
  ProgramRun reTimed = subconv(folder, {"--to", "smi", "--offset", "1.25", "film.srt"});
  EXPECT_EQ(reTimed.exit, 0) << reTimed.err;
  EXPECT_EQ(folder.read("film.srt"), fixtures::bilingualKoreanSAMI(1250));
  EXPECT_EQ(folder.entryCount(), 1u);

  // Through a pipe its SubRip replaces nothing.
  ProgramRun piped = subconv(folder, {"--stdout", "film.srt"});
  EXPECT_EQ(piped.exit, 0) << piped.err;
  EXPECT_EQ(piped.out.substr(0, 32), "1\n00:00:02,250 --> 00:00:03,750\n");

  // Into an output folder its SubRip has a name of its own.
  ProgramRun elsewhere = subconv(folder, {"-o", "out", "film.srt"});
  EXPECT_EQ(elsewhere.exit, 0) << elsewhere.err;
  EXPECT_EQ(folder.read("out/film.srt").substr(0, 34),
            "1\n00:00:02,250 --> 00:00:03,750\n" + fixtures::kGaUTF8.substr(0, 2));
  EXPECT_EQ(folder.read("film.srt"), fixtures::bilingualKoreanSAMI(1250));
}

TEST(SameFormat, ASubRipDocumentNamedSmiStaysSubRip) {
  TemporaryFolder folder;
  const std::string subRip = fixtures::twoCueSubRip();
  folder.write("film.smi", subRip);
  ProgramRun other = subconv(folder, {"--to", "other", "film.smi"});
  EXPECT_EQ(other.exit, 1);
  EXPECT_THAT(other.err, HasSubstr("film.smi: holds SubRip; its SAMI would replace it: rename it or use -o DIR"));
  EXPECT_EQ(folder.read("film.smi"), subRip);

  // The default output type is its own: re-timed in place as SubRip.
  ProgramRun reTimed = subconv(folder, {"--offset", "1", "film.smi"});
  EXPECT_EQ(reTimed.exit, 0) << reTimed.err;
  EXPECT_EQ(folder.read("film.smi"),
            "1\n00:00:02,000 --> 00:00:03,000\nOne\n\n2\n00:00:04,000 --> 00:00:05,500\nTwo\n");
  EXPECT_EQ(folder.entryCount(), 1u);
}

}  // namespace
