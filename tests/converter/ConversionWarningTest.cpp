// SPDX-License-Identifier: GPL-3.0-or-later
// What a conversion does to a file short of failing it is reported, kind by
// kind, with the place of the first; nothing is dropped without a word.

#include "JobFixture.h"

#include <gtest/gtest.h>

namespace {

using subconv::ConversionWarning;
using subconv::SaveStatus;
using subconv::WarningKind;

class ConversionWarnings : public JobTest {};

TEST_F(ConversionWarnings, EachDroppedMovedOrStretchedCueIsNamed) {
  const std::string shifted =
      "1\n00:00:01,000 --> 00:00:02,000\nGone\n\n2\n00:00:01,500 --> 00:00:03,000\nCut\n\n"
      "3\n00:00:04,000 --> 00:00:05,000\nKept\n\n4\n00:00:00,500 --> 00:00:01,800\nGone too\n";
  struct Case {
    const char* name;
    const char* input;
    std::string document;
    subconv::SubtitleType to;
    double offset;
    std::vector<ConversionWarning> warnings;
    std::string output;  // the bytes written
  } cases[] = {
      // Mended: SubRip -> SAMI dropped such cues without a word.
      {"a cue of no length and one ending before it starts, to SAMI",
       "z.srt",
       "1\n00:00:01,000 --> 00:00:02,000\nA\n\n2\n00:00:03,000 --> 00:00:03,000\nB\n\n"
       "3\n00:00:09,000 --> 00:00:05,000\nC\n",
       subconv::SubtitleTypeSAMI,
       0,
       {{WarningKind::EmptyCuesShown, 2, 2}},
       "<SYNC Start=1000><P>A\n<SYNC Start=2000><P>&nbsp;\n<SYNC Start=3000><P>B\n<SYNC Start=7000><P>&nbsp;\n"
       "<SYNC Start=9000><P>C\n<SYNC Start=13000><P>&nbsp;\n"},
      {"the same cues to SubRip are kept as they are",
       "z.smi.srt",
       "1\n00:00:03,000 --> 00:00:03,000\nB\n\n2\n00:00:09,000 --> 00:00:05,000\nC\n",
       subconv::SubtitleTypeSubRip,
       1,
       {},
       "1\n00:00:04,000 --> 00:00:04,000\nB\n\n2\n00:00:10,000 --> 00:00:06,000\nC\n"},
      {"an offset before 0:00, SubRip to SAMI",
       "s.srt",
       shifted,
       subconv::SubtitleTypeSAMI,
       -2,
       {{WarningKind::CuesBeforeZero, 2, 1}, {WarningKind::CuesStartedAtZero, 1, 2}},
       "<SYNC Start=0><P>Cut\n<SYNC Start=1000><P>&nbsp;\n<SYNC Start=2000><P>Kept\n<SYNC Start=3000><P>&nbsp;\n"},
      // The block of a cue left out goes with its number line; the others
      // keep theirs.
      {"an offset before 0:00, SubRip re-timed in place",
       "r.srt",
       shifted,
       subconv::SubtitleTypeSubRip,
       -2,
       {{WarningKind::CuesBeforeZero, 2, 1}, {WarningKind::CuesStartedAtZero, 1, 2}},
       "2\n00:00:00,000 --> 00:00:01,000\nCut\n\n3\n00:00:02,000 --> 00:00:03,000\nKept\n"},
      {"an offset before 0:00, SAMI to SubRip",
       "b.smi",
       "<SAMI><BODY><SYNC Start=1000><P>Gone<SYNC Start=1500><P>Cut<SYNC Start=3000>&nbsp;"
       "<SYNC Start=4000><P>Kept<SYNC Start=5000>&nbsp;</BODY></SAMI>",
       subconv::SubtitleTypeSubRip,
       -2,
       {{WarningKind::CuesBeforeZero, 1, 1}, {WarningKind::CuesStartedAtZero, 1, 2}},
       "1\n00:00:00,000 --> 00:00:01,000\nCut\n\n2\n00:00:02,000 --> 00:00:03,000\nKept\n\n"},
      {"an offset before 0:00, SAMI re-timed in place",
       "i.smi",
       "<SAMI><BODY><SYNC Start=1000><P>Gone<SYNC Start=1500><P>Cut<SYNC Start=3000>&nbsp;</BODY></SAMI>",
       subconv::SubtitleTypeSAMI,
       -2,
       {{WarningKind::CuesBeforeZero, 1, 1}, {WarningKind::CuesStartedAtZero, 1, 2}},
       "<SAMI><BODY><SYNC Start=0><P>Gone<SYNC Start=0><P>Cut<SYNC Start=1000>&nbsp;</BODY></SAMI>"},
      // Mended: a re-timing reported the blocks it kept unshifted as left out.
      {"an unreadable block re-timed in place stays as it was",
       "u.srt",
       "1\n00:00:01,000 --> 00:00:02,000\nA\n\n2\n00:00:03,0000 --> 00:00:04\nB\n",
       subconv::SubtitleTypeSubRip,
       1,
       {{WarningKind::UnshiftedBlocks, 1, 6}},
       "1\n00:00:02,000 --> 00:00:03,000\nA\n\n2\n00:00:03,0000 --> 00:00:04\nB\n"},
      {"the same block converted is left out",
       "u2.srt",
       "1\n00:00:01,000 --> 00:00:02,000\nA\n\n2\n00:00:03,0000 --> 00:00:04\nB\n",
       subconv::SubtitleTypeSAMI,
       0,
       {{WarningKind::UnreadableBlocks, 1, 6}},
       "<SYNC Start=1000><P>A\n<SYNC Start=2000><P>&nbsp;\n"},
  };
  for (const Case& c : cases) {
    JobOptions options;
    options.outputType = c.to;
    options.sync = c.offset;
    options.lineDelimiter = subconv::LineDelimiterTypeUnix;
    const subconv::SaveResult result = convert(c.input, c.document, options);
    ASSERT_EQ(result.status, SaveStatus::Written) << c.name << ": " << subconv::describeFailure(result.reason);
    EXPECT_EQ(result.warnings, c.warnings) << c.name;
    std::string written = folder.read(result.outputPath.substr(folder.file("").size()));
    if (c.to == subconv::SubtitleTypeSAMI && written.find("<BODY>\n") != std::string::npos) {
      const size_t from = written.find("<BODY>\n") + 7;
      written = written.substr(from, written.find("</BODY>") - from);
    }
    EXPECT_EQ(written, c.output) << c.name;
  }
}

TEST_F(ConversionWarnings, AnOffsetPastTheLatestTimeFailsEitherFormat) {
  const std::string srt = "1\n00:00:01,000 --> 00:00:02,000\nA\n";
  const std::string smi = "<SAMI><BODY><SYNC Start=1000><P>A<SYNC Start=2000>&nbsp;</BODY></SAMI>";
  const struct {
    const char* input;
    const std::string& document;
    subconv::SubtitleType to;
  } cases[] = {{"a.srt", srt, subconv::SubtitleTypeSAMI},
               {"b.srt", srt, subconv::SubtitleTypeSubRip},
               {"c.smi", smi, subconv::SubtitleTypeSubRip},
               {"d.smi", smi, subconv::SubtitleTypeSAMI}};
  for (const auto& c : cases) {
    JobOptions options;
    options.outputType = c.to;
    options.sync = 359998.5;
    const subconv::SaveResult result = convert(c.input, c.document, options);
    EXPECT_EQ(result.reason, subconv::FailureReason::TimeOutOfRange) << c.input;
    EXPECT_EQ(folder.read(c.input), c.document) << c.input;
  }
}

TEST_F(ConversionWarnings, AnOffsetThatMovesEveryCueAwayWritesNothing) {
  const std::string srt = "1\n00:00:01,000 --> 00:00:02,000\nA\n";
  for (subconv::SubtitleType to : {subconv::SubtitleTypeSAMI, subconv::SubtitleTypeSubRip}) {
    JobOptions options;
    options.outputType = to;
    options.sync = -5;
    const subconv::SaveResult result = convert("all.srt", srt, options);
    EXPECT_EQ(result.reason, subconv::FailureReason::NoSubtitles);
    EXPECT_EQ(folder.read("all.srt"), srt);
    EXPECT_FALSE(folder.exists("all.smi"));
  }
}

// Style tags nested past what SubRip players show cost a bounded state: the
// deeper ones are left out, and the file says so once, whatever their count.
TEST_F(ConversionWarnings, StyleTagsNestedTooDeepAreLeftOutWithOneWarning) {
  std::string fonts;
  for (int i = 0; i < 64; ++i) fonts += "<font color=red>";
  std::string closed;
  for (int i = 0; i < 64; ++i) closed += "</font>";
  std::string opened;
  for (int i = 0; i < 64; ++i) opened += "<font color=\"#ff0000\">";
  const std::string document = "<SAMI><BODY>\n<SYNC Start=1000><P>A\n<SYNC Start=2000><P>" + fonts +
                               "<i><b>deep</b></i> still red\n<SYNC Start=3000><P>" + fonts +
                               "<u>x</u>\n"
                               "<SYNC Start=4000><P>" +
                               fonts.substr(16) + "<u>kept</u>\n</BODY></SAMI>\n";
  JobOptions options;
  options.keepStyling = true;
  const subconv::SaveResult result = convert("deep.smi", document, options);
  ASSERT_EQ(result.status, SaveStatus::Written) << subconv::describeFailure(result.reason);
  EXPECT_EQ(result.warnings, (std::vector<ConversionWarning>{{WarningKind::DeepStyling, 2, 2}}));
  EXPECT_EQ(folder.read("deep.srt"), "1\n00:00:01,000 --> 00:00:02,000\nA\n\n2\n00:00:02,000 --> 00:00:03,000\n" +
                                         opened + "deep still red" + closed + "\n\n3\n00:00:03,000 --> 00:00:04,000\n" +
                                         opened + "x" + closed + "\n\n4\n00:00:04,000 --> 00:00:08,000\n" +
                                         opened.substr(22) + "<u>kept</u>" + closed.substr(7) + "\n\n");
}

TEST(ConversionWarningText, SaysWhatHappenedWithTheCountAndThePlace) {
  const struct {
    ConversionWarning warning;
    const char* text;
  } cases[] = {
      {{WarningKind::UnreadableBlocks, 2, 14}, "2 blocks could not be read and were left out (the first at line 14)"},
      {{WarningKind::UnshiftedBlocks, 1, 6},
       "1 block could not be read and was kept as written, unshifted (the first at line 6)"},
      {{WarningKind::EmptyCuesShown, 1, 3},
       "1 cue of no length or ending before it starts was shown until the next cue (cue 3)"},
      {{WarningKind::CuesBeforeZero, 2, 1},
       "2 cues would lie wholly before 00:00:00 with the offset and were left out (the first is cue 1)"},
      {{WarningKind::CuesStartedAtZero, 1, 2},
       "1 cue would start before 00:00:00 with the offset and starts at 00:00:00 (cue 2)"},
      {{WarningKind::ReplacedBytes, 3, 7},
       "3 byte sequences not valid in the input encoding were read as U+FFFD (the first on line 7)"},
      {{WarningKind::DeepStyling, 1, 2},
       "1 cue held style tags nested more than 64 deep, and those deeper were left out (cue 2)"},
  };
  for (const auto& c : cases) EXPECT_EQ(subconv::describeWarning(c.warning), c.text);
  std::vector<ConversionWarning> warnings;
  subconv::addWarning(warnings, WarningKind::CuesBeforeZero, 4);
  subconv::addWarning(warnings, WarningKind::CuesStartedAtZero, 5);
  subconv::addWarning(warnings, WarningKind::CuesBeforeZero, 9);
  EXPECT_EQ(warnings, (std::vector<ConversionWarning>{{WarningKind::CuesBeforeZero, 2, 4},
                                                      {WarningKind::CuesStartedAtZero, 1, 5}}));
  EXPECT_EQ(subconv::warningCount(warnings), 3u);
}

}  // namespace
