#include "converter/sami/SamiComments.h"
#include "converter/text/LinearScans.h"
#include "kit/StringExtended.h"
#include "tests/converter/JobFixture.h"

#include <random>

#include <gtest/gtest.h>

namespace {

using subconv::SaveStatus;

struct CueView {
  double start, end;
  std::string text;
  bool operator==(const CueView&) const = default;
};
std::ostream& operator<<(std::ostream& out, const CueView& cue) {
  return out << "{" << cue.start << ", " << cue.end << ", \"" << cue.text << "\"}";
}

class SamiReader : public JobTest {
 protected:
  std::vector<CueView> cues(const std::string& body) {
    auto converter = job("in.smi", "<SAMI><BODY>\n" + body + "\n</BODY></SAMI>");
    EXPECT_EQ(converter.inputType(), subconv::SubtitleTypeSAMI);
    std::vector<CueView> out;
    if (!converter.subtitles()) return out;
    for (const auto& cue : *converter.subtitles())
      out.push_back({cue.storedStart, cue.storedEnd, vq::toUTF8(cue.text())});
    return out;
  }
};

TEST_F(SamiReader, MakesOneCuePerShownTextUntilTheNextSyncPoint) {
  struct Case {
    const char* name;
    std::string body;
    std::vector<CueView> expected;
  } cases[] = {
      {"two cues and a clearing block",
       "<SYNC Start=100><P>A\n<SYNC Start=200><P>B\n<SYNC Start=300>",
       {{0.1, 0.2, "<P>A"}, {0.2, 0.3, "<P>B"}}},
      {"same text twice is one cue", "<SYNC Start=100>A<SYNC Start=200>A<SYNC Start=300>", {{0.1, 0.3, "A"}}},
      {"same plain text in other markup goes on",
       "<SYNC Start=100><P Class=KRCC>A<SYNC Start=200><p class=krcc><b>A</b> <SYNC Start=300>",
       {{0.1, 0.3, "<P Class=KRCC>A"}}},
      {"same plain text in another class is that class's line",
       "<SYNC Start=100><P Class=KRCC>A<SYNC Start=200><P>A <SYNC Start=300>",
       {{0.1, 0.2, "<P Class=KRCC>A"}, {0.2, 0.3, "<P>A"}}},
      {"same text after other text is new",
       "<SYNC Start=100>A<SYNC Start=200>B<SYNC Start=300>A<SYNC Start=400>",
       {{0.1, 0.2, "A"}, {0.2, 0.3, "B"}, {0.3, 0.4, "A"}}},
      {"case and quotes do not matter",
       "<sync start='100'>A<SyNc START=\"200\">B<SYNC sTaRt=300>",
       {{0.1, 0.2, "A"}, {0.2, 0.3, "B"}}},
      {"unreadable start keeps the text shown",
       "<SYNC Start=100>A<SYNC Start=x>Y<SYNC Begin=150>Z<SYNC Start=200>",
       {{0.1, 0.2, "A"}}},
      {"comments are removed first",
       "<!-- <SYNC Start=50>hidden -->\n<SYNC Start=100>A<!--note-->B<SYNC Start=200>",
       {{0.1, 0.2, "AB"}}},
      {"unclosed comment is read",
       "<SYNC Start=100>A<!-- <SYNC Start=200>B<SYNC Start=300>",
       {{0.1, 0.2, "A<!--"}, {0.2, 0.3, "B"}}},
  };
  for (const Case& c : cases) EXPECT_EQ(cues(c.body), c.expected) << c.name;
}

// Mended: an empty block let the same text after it continue the earlier cue,
// so our own SAMI of "X at 1-2 s, X at 20-21 s" read back as one cue of 20 s;
// a block of markup only became a cue of its own.
TEST_F(SamiReader, ABlankBlockEndsTheDisplay) {
  struct Case {
    const char* name;
    std::string body;
    std::vector<CueView> expected;
  } cases[] = {
      {"empty block",
       "<SYNC Start=1000>X<SYNC Start=2000><SYNC Start=20000>X<SYNC Start=21000>",
       {{1, 2, "X"}, {20, 21, "X"}}},
      {"no-break space",
       "<SYNC Start=1000>X<SYNC Start=2000>&nbsp;<SYNC Start=3000>X<SYNC Start=4000>&nbsp;",
       {{1, 2, "X"}, {3, 4, "X"}}},
      {"paragraphs holding nothing",
       "<SYNC Start=1000><P Class=KRCC>X<SYNC Start=2000><P Class=KRCC> <br> <SYNC Start=3000><P Class=KRCC>X"
       "<SYNC Start=4000><P Class=KRCC>",
       {{1, 2, "<P Class=KRCC>X"}, {3, 4, "<P Class=KRCC>X"}}},
      {"references to spaces",
       "<SYNC Start=1000>X<SYNC Start=2000>&#160;&#x3000;<SYNC Start=3000>X<SYNC Start=4000>",
       {{1, 2, "X"}, {3, 4, "X"}}},
      {"a tag that is no tag is text", "<SYNC Start=1000>&nbsp;<a<SYNC Start=2000>", {{1, 2, "&nbsp;<a"}}},
      {"only blank blocks", "<SYNC Start=1000>&nbsp;<SYNC Start=2000><p>", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(cues(c.body), c.expected) << c.name;
}

// Mended: sync points out of order gave cues ending before they start.
TEST_F(SamiReader, SyncPointsAreTakenInTimeOrder) {
  struct Case {
    const char* name;
    std::string body;
    std::vector<CueView> expected;
  } cases[] = {
      {"times going back",
       "<SYNC Start=500>A<SYNC Start=900>B<SYNC Start=300>C<SYNC Start=400>",
       {{0.3, 0.4, "C"}, {0.5, 0.9, "A"}, {0.9, 4.9, "B"}}},
      {"a later cue listed first",
       "<SYNC Start=5000>B<SYNC Start=6000>&nbsp;<SYNC Start=1000>A<SYNC Start=2000>&nbsp;",
       {{1, 2, "A"}, {5, 6, "B"}}},
      {"equal times keep their order",
       "<SYNC Start=200>second<SYNC Start=100>first<SYNC Start=200>third<SYNC Start=300>",
       {{0.1, 0.2, "first"}, {0.2, 0.3, "second\nthird"}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cues(c.body), c.expected) << c.name;
    for (const CueView& cue : cues(c.body)) EXPECT_LT(cue.start, cue.end) << c.name;
  }
}

// Mended: the last sync point's text was dropped, the last line of a film.
TEST_F(SamiReader, TheLastSyncPointsTextLastsFourSeconds) {
  struct Case {
    const char* name;
    std::string body;
    std::vector<CueView> expected;
  } cases[] = {
      {"text", "<SYNC Start=100>A<SYNC Start=200>B", {{0.1, 0.2, "A"}, {0.2, 4.2, "B"}}},
      {"the same text goes on", "<SYNC Start=100>A<SYNC Start=200>A", {{0.1, 4.2, "A"}}},
      {"blank", "<SYNC Start=100>A<SYNC Start=200>&nbsp;</BODY></SAMI>", {{0.1, 0.2, "A"}}},
      {"closing tags only", "<SYNC Start=100>A<SYNC Start=200></P></BODY></SAMI>", {{0.1, 0.2, "A"}}},
      {"at the latest time", "<SYNC Start=100>A<SYNC Start=359999999>B", {{0.1, 359999.999, "A"}}},
  };
  for (const Case& c : cases) EXPECT_EQ(cues(c.body), c.expected) << c.name;
}

// Mended: "Start = 1000" was ignored and its text lost.
TEST_F(SamiReader, ReadsWhiteSpaceAroundTheEqualsSignAndInsideQuotes) {
  struct Case {
    const char* tag;
    double start;
  } cases[] = {
      {"<SYNC Start = 1000>", 1},     {"<SYNC Start= 1000>", 1},     {"<SYNC Start =1000>", 1},
      {"<SYNC Start=\" 1000 \">", 1}, {"<SYNC Start = ' 1000'>", 1}, {"<SYNC\tSTART\t=\t\"1000\"\t>", 1},
      {"<SYNC Start\n=\n1000>", 1},   {"<SYNC Start=\"\"1000>", -1}, {"<SYNC Start = x1000>", -1},
      {"<SYNC Sta rt=1000>", -1},
  };
  for (const Case& c : cases) {
    auto read = cues("<SYNC Start=500>A" + std::string(c.tag) + "B<SYNC Start=2000>");
    if (c.start < 0) {
      EXPECT_EQ(read, (std::vector<CueView>{{0.5, 2, "A"}})) << c.tag;
    } else {
      EXPECT_EQ(read, (std::vector<CueView>{{0.5, c.start, "A"}, {c.start, 2, "B"}})) << c.tag;
    }
  }
}

// Mended: a 300-digit start became an infinite time, written back as "inf".
// Mended: a sync point of 100 hours or more was read as 99:59:59.999 and
// stretched the cue before it there, without a word.
TEST_F(SamiReader, SyncPointsPastTheLatestTimeAreLeftOutWithAWarning) {
  const std::string document = "<SYNC Start=100>A<SYNC Start=" + std::string(300, '9') +
                               ">B\n<SYNC Start=" + std::string(30, '8') + ">C\n<SYNC Start=360000000>D";
  // A is the last sync point's text now, shown for 4 s.
  EXPECT_EQ(cues(document), (std::vector<CueView>{{0.1, 4.1, "A"}}));
  JobOptions options;
  auto result = convert("late.smi", document, options);
  ASSERT_EQ(result.status, SaveStatus::Written);
  EXPECT_EQ(result.warnings, (std::vector<subconv::ConversionWarning>{{subconv::WarningKind::LateSyncPoints, 3, 1}}));
  EXPECT_EQ(subconv::describeWarning(result.warnings[0]),
            "3 sync points past 99:59:59.999 were left out (the first at line 1)");
  options.outputType = subconv::SubtitleTypeSAMI;
  options.sync = 1;
  ASSERT_EQ(convert("late.smi", document, options).status, SaveStatus::Written);
  // Re-timed in place, the sync points the reader left out stay as they were.
  EXPECT_EQ(folder.read("late.smi"), "<SYNC Start=1100>A<SYNC Start=" + std::string(300, '9') +
                                         ">B\n<SYNC Start=" + std::string(30, '8') + ">C\n<SYNC Start=360000000>D");
}

// Mended: bilingual files give each language a sync tag of the same start;
// read one by one, the first language became a cue of 0 ms.
TEST_F(SamiReader, SyncPointsSharingAStartFormOneBlock) {
  auto read = cues(
      "<SYNC Start=1000><P Class=KRCC>\xEC\x95\x88\xEB\x85\x95\n"
      "<SYNC Start=1000><P Class=ENCC>Hello\n"
      "<SYNC Start=2000><P Class=KRCC>&nbsp;\n"
      "<SYNC Start=2000><P Class=ENCC>&nbsp;\n"
      "<SYNC Start=3000>");
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read[0], (CueView{1.0, 2.0, "<P Class=KRCC>\xEC\x95\x88\xEB\x85\x95\n<P Class=ENCC>Hello"}));
}

TEST_F(SamiReader, CommentsAnywhereAreReadAsIfCutOutFirst) {
  // The reader copies only the part of a document that its comments reach;
  // wherever they lie (style sheet, between or inside cues, around or inside
  // sync tags, never closed), the cues are those of the text without them.
  static constexpr const char* kSymbols[] = {"<!--",
                                             "-->",
                                             "<!-- c -->",
                                             "<SYNC Start=1000>",
                                             "<sync start=2000>",
                                             "<SYNC ",
                                             "Start=3000>",
                                             " ",
                                             "\n",
                                             "A",
                                             "B",
                                             "&nbsp;",
                                             "<P>",
                                             "<br>",
                                             "<STYLE><!-- P { } --></STYLE>"};
  std::mt19937 random(17);
  std::uniform_int_distribution<size_t> pick(0, std::size(kSymbols) - 1);
  std::uniform_int_distribution<int> length(1, 14);
  int withComments = 0;
  for (int i = 0; i < 1500; ++i) {
    std::string body;
    for (int n = length(random); n > 0; --n) body += kSymbols[pick(random)];
    std::u16string cut(vq::view(icu::UnicodeString::fromUTF8(body)));
    subconv::removeComments(cut);
    const std::string without = vq::toUTF8(vq::makeString(cut));
    if (without != body) ++withComments;
    ASSERT_EQ(cues(body), cues(without)) << body;
  }
  EXPECT_GT(withComments, 300);  // most documents held a comment to cut
}

// A job reading a large file of its own keeps only the sync blocks'
// contents of the text, moved together; its cues must be those of the text
// read where it lies, whatever the order of the sync points, shared starts,
// comments and blank markers, with the memory left behind going back to the
// system as the reading goes on.
TEST_F(SamiReader, AJobsOwnReadingHoldsTheCuesOfTheTextReadWhereItLies) {
  static constexpr const char* kSymbols[] = {"<SYNC Start=1000>",
                                             "<SYNC Start=500>",
                                             "<sync start=1000>",
                                             "<SYNC Start=2000><P Class=ENCC>",
                                             "<SYNC Start=123456789>",
                                             "<!-- c -->",
                                             "<P Class=KRCC>",
                                             "A",
                                             "BB",
                                             "&nbsp;",
                                             "<br>",
                                             "\n",
                                             " ",
                                             "\xEC\x95\x88"};
  auto cuesOf = [](const std::optional<std::vector<subconv::Subtitle>>& read) {
    std::vector<std::pair<CueView, std::string>> out;
    if (read)
      for (const auto& cue : *read)
        out.push_back({{cue.storedStart, cue.storedEnd, vq::toUTF8(cue.text())}, vq::toUTF8(cue.plain())});
    return out;
  };
  // Large enough to be compacted: a million units of text ahead of the body,
  // in a comment or in the title.
  const std::string padding(std::size_t{1} << 20, 'x');
  auto check = [&](const std::string& body, bool commented) {
    const std::string head = commented ? "<STYLE><!-- " + padding + " --></STYLE>" : "<TITLE>" + padding + "</TITLE>";
    const std::string document = "<SAMI><HEAD>" + head + "</HEAD><BODY>\n" + body + "</BODY></SAMI>";
    auto own = job("in.smi", document);
    auto whereItLies = job("in.smi", document);
    const bool accepted = whereItLies.loadingWithSAMI(icu::UnicodeString::fromUTF8(document));
    EXPECT_EQ(own.subtitles().has_value(), accepted) << body;
    EXPECT_EQ(cuesOf(own.subtitles()), cuesOf(whereItLies.subtitles())) << body;
  };
  std::mt19937 random(29);
  std::uniform_int_distribution<size_t> pick(0, std::size(kSymbols) - 1);
  std::uniform_int_distribution<int> length(1, 16);
  for (int i = 0; i < 100; ++i) {
    std::string body;
    for (int n = length(random); n > 0; --n) body += kSymbols[pick(random)];
    check(body, i % 2 == 0);
  }
  std::string film;
  for (int cue = 0; film.size() < (std::size_t{3} << 20); ++cue) {
    film += "<SYNC Start=" + std::to_string(cue * 1000 + (cue % 97 == 0 ? -5000 : 0)) + "><P Class=KRCC>";
    for (int n = length(random) % 5; n > 0; --n) film += kSymbols[6 + pick(random) % 8];
    film += "\n<SYNC Start=" + std::to_string(cue * 1000 + 700) + "><P Class=KRCC>&nbsp;\n";
  }
  check(film, true);
}

// A text of a few units lives inside its string object rather than in a
// buffer of its own: the cues of a short file must refer to the job's
// document, not to the string it was decoded into (found by the fuzzer; the
// sanitized build reads freed stack memory otherwise).
TEST_F(SamiReader, AShortDocumentsCuesReferToTheJobsOwnCopy) {
  const struct {
    const char* name;
    std::string bytes;
    std::string text;
  } cases[] = {
      {"in.smi", "<sync start=1><p cl=b>\xE2\x99\xAA", "<p cl=b>\xE2\x99\xAA"},
      {"in.srt", "1\n0:0:1,0 --> 0:0:2,0\nA", "A"},
  };
  for (const auto& c : cases) {
    const auto type = std::string(c.name).ends_with(".smi") ? subconv::SubtitleTypeSAMI : subconv::SubtitleTypeSubRip;
    auto fromFile = job(c.name, c.bytes);
    subconv::SubtitleConverter fromMemory(c.bytes, type, subconv::SubtitleTypeSubRip, 0, vq::kEncodingUTF8,
                                          subconv::LineDelimiterTypeUnix, 0);
    for (const subconv::SubtitleConverter* read : {&fromFile, &fromMemory}) {
      ASSERT_TRUE(read->subtitles().has_value() && read->subtitles()->size() == 1) << c.bytes;
      EXPECT_EQ(vq::toUTF8(read->subtitles()->front().text()), c.text) << c.bytes;
    }
  }
}

TEST(SamiComments, TheLastCommentCloseEndsWhereItsTagDoes) {
  const struct {
    std::u16string_view text;
    size_t end;
  } cases[] = {{u"", 0},         {u"-->", 3},      {u"a-->b", 4}, {u"--->", 4}, {u"-->-->x", 6},
               {u"- ->", 0},     {u"->", 0},       {u"--", 0},    {u"-->-", 3}, {u"<!-- a --> b --> c", 16},
               {u"x--> - -", 4}, {u"--\u2010>", 0}};
  for (const auto& c : cases)
    EXPECT_EQ(subconv::endOfLastCommentClose(c.text), c.end) << vq::toUTF8(vq::makeString(c.text));
}

TEST_F(SamiReader, RefusesTextWithoutSyncTagsAndAcceptsOnesWithoutTimes) {
  auto plain = job("in.smi", "<SAMI><BODY><P>no sync</BODY></SAMI>");
  EXPECT_FALSE(plain.subtitles().has_value());
  auto untimed = job("in.smi", "<SAMI><SYNC Begin=1>x<SYNC End=2>y</SAMI>");
  ASSERT_TRUE(untimed.subtitles().has_value());
  EXPECT_TRUE(untimed.subtitles()->empty());
}

class SamiWriter : public JobTest {
 protected:
  // The body of the SAMI written for `srt` (Unix line ends, UTF-8).
  std::string body(const std::string& srt, double sync = 0) {
    JobOptions options;
    options.outputType = subconv::SubtitleTypeSAMI;
    options.sync = sync;
    auto result = convert("body.srt", srt, options);
    EXPECT_EQ(result.status, SaveStatus::Written) << subconv::describeFailure(result.reason);
    std::string document = folder.read("body.smi");
    size_t from = document.find("<BODY>\n");
    size_t to = document.find("</BODY>");
    if (from == std::string::npos || to == std::string::npos) return document;
    return document.substr(from + 7, to - from - 7);
  }
};

TEST_F(SamiWriter, WritesHeaderSyncLinesEndMarkersAndClosing) {
  const std::string srt =
      "1\n00:00:01,000 --> 00:00:02,000\nOne\nline two\n\n"
      "2\n00:00:02,000 --> 00:00:03,500\nTwo\n\n"
      "3\n00:00:05,000 --> 00:00:06,000\nThree\n";
  JobOptions options;
  options.outputType = subconv::SubtitleTypeSAMI;
  auto result = convert("movie.srt", srt, options);
  ASSERT_EQ(result.status, SaveStatus::Written) << subconv::describeFailure(result.reason);
  EXPECT_EQ(result.outputPath, folder.file("movie.smi"));
  // Upper-case tags: the desktop's type sniffing looks for "<SAMI>".
  EXPECT_EQ(folder.read("movie.smi"),
            "<SAMI>\n<HEAD>\n<TITLE></TITLE>\n<STYLE TYPE=\"text/css\"><!--\n"
            "P { font-family: sans-serif; text-align: center; }\n--></STYLE>\n</HEAD>\n<BODY>\n"
            "<SYNC Start=1000><P>One<br>\nline two\n"
            "<SYNC Start=2000><P>Two\n"
            "<SYNC Start=3500><P>&nbsp;\n"
            "<SYNC Start=5000><P>Three\n"
            "<SYNC Start=6000><P>&nbsp;\n</BODY>\n</SAMI>\n");
}

// Mended: overlapping cues could not be shown, and unordered ones gave end
// markers before their cue's start.
TEST_F(SamiWriter, RendersCuesAsATimeLineOfWhatIsShown) {
  struct Case {
    const char* name;
    std::string srt;
    double sync;
    std::string body;  // empty: nothing is written, for `refused`
    subconv::FailureReason refused = subconv::FailureReason::None;
  } cases[] = {
      {"two speakers overlapping", "1\n00:00:01,000 --> 00:00:03,000\nA\n\n2\n00:00:02,000 --> 00:00:04,000\nB\n", 0,
       "<SYNC Start=1000><P>A\n<SYNC Start=2000><P>A\n<P>B\n<SYNC Start=3000><P>B\n<SYNC Start=4000><P>&nbsp;\n"},
      {"one cue inside another", "1\n00:00:01,000 --> 00:00:05,000\nLong\n\n2\n00:00:02,000 --> 00:00:03,000\nShort\n",
       0,
       "<SYNC Start=1000><P>Long\n<SYNC Start=2000><P>Long\n<P>Short\n<SYNC Start=3000><P>Long\n"
       "<SYNC Start=5000><P>&nbsp;\n"},
      {"unordered cues", "1\n00:00:05,000 --> 00:00:06,000\nB\n\n2\n00:00:01,000 --> 00:00:02,000\nA\n", 0,
       "<SYNC Start=1000><P>A\n<SYNC Start=2000><P>&nbsp;\n<SYNC Start=5000><P>B\n<SYNC Start=6000><P>&nbsp;\n"},
      {"same start: in list order", "1\n00:00:01,000 --> 00:00:02,000\nA\n\n2\n00:00:01,000 --> 00:00:03,000\nB\n", 0,
       "<SYNC Start=1000><P>A\n<P>B\n<SYNC Start=2000><P>B\n<SYNC Start=3000><P>&nbsp;\n"},
      // Mended: such cues were left out without a word.
      {"ending before starting or lasting no time: shown until the next cue, at most 4 s",
       "1\n00:00:05,000 --> 00:00:02,000\nBack\n\n2\n00:00:01,000 --> 00:00:01,000\nZero\n\n"
       "3\n00:00:07,000 --> 00:00:08,000\nC\n\n4\n00:00:20,000 --> 00:00:20,000\nLast\n",
       0,
       "<SYNC Start=1000><P>Zero\n<SYNC Start=5000><P>Back\n<SYNC Start=7000><P>C\n<SYNC Start=8000><P>&nbsp;\n"
       "<SYNC Start=20000><P>Last\n<SYNC Start=24000><P>&nbsp;\n"},
      {"one typed time after another: each until the next",
       "1\n00:00:01,000 --> 00:00:01,000\nA\n\n2\n00:00:02,500 --> 00:00:02,500\nB\n", 0,
       "<SYNC Start=1000><P>A\n<SYNC Start=2500><P>B\n<SYNC Start=6500><P>&nbsp;\n"},
      {"an offset leaves out the cue wholly before 0:00",
       "1\n00:00:01,000 --> 00:00:02,000\nA\n\n2\n00:00:03,000 --> 00:00:04,000\nB\n", -2.5,
       "<SYNC Start=500><P>B\n<SYNC Start=1500><P>&nbsp;\n"},
      {"an offset to the end of days fails the file", "1\n00:00:01,000 --> 00:00:02,000\nA\n", 1e300, "",
       subconv::FailureReason::TimeOutOfRange},
      // Mended: the end was pinned at 99:59:59.999 without a word.
      {"an end past the latest time fails the file", "1\n00:00:01,000 --> 00:00:02,000\nA\n", 359998.5, "",
       subconv::FailureReason::TimeOutOfRange},
      {"an end at the latest time is written", "1\n00:00:01,000 --> 00:00:02,000\nA\n", 359997.999,
       "<SYNC Start=359998999><P>A\n<SYNC Start=359999999><P>&nbsp;\n"},
  };
  for (const Case& c : cases) {
    if (c.body.empty()) {
      JobOptions options;
      options.outputType = subconv::SubtitleTypeSAMI;
      options.sync = c.sync;
      auto result = convert("nothing.srt", c.srt, options);
      EXPECT_EQ(result.reason, c.refused) << c.name;
      EXPECT_FALSE(folder.exists("nothing.smi")) << c.name;
      continue;
    }
    EXPECT_EQ(body(c.srt, c.sync), c.body) << c.name;
  }
}

// Mended: a cue's unclosed "<", "<!--" or "<sync" took the next cues, or
// the rest of the document, into a tag, a comment or a sync point of its own.
TEST_F(SamiWriter, ACuesTextCannotReachIntoTheRestOfTheDocument) {
  const std::string srt =
      "1\n00:00:01,000 --> 00:00:03,000\na <b\n\n2\n00:00:02,000 --> 00:00:03,000\nc> d\n\n"
      "3\n00:00:04,000 --> 00:00:05,000\n<!-- e\n\n4\n00:00:06,000 --> 00:00:07,000\nf -->\n\n"
      "5\n00:00:08,000 --> 00:00:09,000\n<SYNC Start=5> <i>g</i>\n";
  EXPECT_EQ(body(srt),
            "<SYNC Start=1000><P>a &lt;b\n<SYNC Start=2000><P>a &lt;b\n<P>c> d\n<SYNC Start=3000><P>&nbsp;\n"
            "<SYNC Start=4000><P>&lt;!-- e\n<SYNC Start=5000><P>&nbsp;\n<SYNC Start=6000><P>f -->\n"
            "<SYNC Start=7000><P>&nbsp;\n<SYNC Start=8000><P>&lt;SYNC Start=5> <i>g</i>\n"
            "<SYNC Start=9000><P>&nbsp;\n");
  JobOptions options;
  options.outputType = subconv::SubtitleTypeSubRip;
  auto result = convert("back.smi", folder.read("body.smi"), options);
  ASSERT_EQ(result.status, SaveStatus::Written);
  EXPECT_EQ(folder.read("back.srt"),
            "1\n00:00:01,000 --> 00:00:02,000\na <b\n\n2\n00:00:02,000 --> 00:00:03,000\na <b\nc> d\n\n"
            "3\n00:00:04,000 --> 00:00:05,000\n<!-- e\n\n4\n00:00:06,000 --> 00:00:07,000\nf -->\n\n"
            "5\n00:00:08,000 --> 00:00:09,000\n<SYNC Start=5> g\n\n");
}

TEST_F(SamiWriter, KoreanInputKeepsTheKoreanClass) {
  // "가" in code page 949; detected automatically.
  const std::string srt = "1\n00:00:00,100 --> 00:00:00,200\n\xB0\xA1\n\n2\n00:00:00,300 --> 00:00:00,400\nb\n";
  JobOptions options;
  options.outputType = subconv::SubtitleTypeSAMI;
  options.outputEncoding = 0;  // same as the input
  options.lineDelimiter = subconv::LineDelimiterTypeWindows;
  auto result = convert("k.srt", srt, options);
  ASSERT_EQ(result.status, SaveStatus::Written);
  EXPECT_EQ(folder.read("k.smi"),
            "<SAMI>\r\n<HEAD>\r\n<TITLE></TITLE>\r\n<STYLE TYPE=\"text/css\"><!--\r\n"
            "P { font-family: sans-serif; text-align: center; }\r\n.KRCC { Name: Korean; lang: ko-KR; }\r\n"
            "--></STYLE>\r\n</HEAD>\r\n<BODY>\r\n"
            "<SYNC Start=100><P Class=KRCC>\xB0\xA1\r\n"
            "<SYNC Start=200><P Class=KRCC>&nbsp;\r\n"
            "<SYNC Start=300><P Class=KRCC>b\r\n"
            "<SYNC Start=400><P Class=KRCC>&nbsp;\r\n</BODY>\r\n</SAMI>\r\n");
}

TEST_F(SamiWriter, RetimingASamiFileShiftsItsCues) {
  // "가" in code page 949.
  const std::string smi = "<SAMI><BODY><SYNC Start=100><P>\xB0\xA1<SYNC Start=200><P>&nbsp;<SYNC Start=300>b</SAMI>";
  JobOptions options;
  options.outputType = subconv::SubtitleTypeSAMI;
  options.outputEncoding = 0;
  options.sync = 0.1;
  auto result = convert("k.smi", smi, options);
  ASSERT_EQ(result.status, SaveStatus::Written);
  EXPECT_EQ(result.outputPath, folder.file("k.smi"));
  auto reread = job("again.smi", folder.read("k.smi"));
  ASSERT_TRUE(reread.subtitles());
  ASSERT_EQ(reread.subtitles()->size(), 2u);
  EXPECT_DOUBLE_EQ((*reread.subtitles())[0].start(0), 0.2);
  EXPECT_DOUBLE_EQ((*reread.subtitles())[0].end(0), 0.3);
  EXPECT_EQ(vq::toUTF8((*reread.subtitles())[0].plain()), "\xEA\xB0\x80");
  EXPECT_DOUBLE_EQ((*reread.subtitles())[1].start(0), 0.4);
  EXPECT_EQ(vq::toUTF8((*reread.subtitles())[1].plain()), "b");
}
TEST_F(SamiWriter, SameFormatWithoutOffsetWritesNothing) {
  const std::string smi = "<SAMI><SYNC Start=100>A<SYNC Start=200></SAMI>";
  JobOptions options;
  options.outputType = subconv::SubtitleTypeSAMI;
  options.outputEncoding = vq::kEncodingUTF16LE;
  options.lineDelimiter = subconv::LineDelimiterTypeWindows;
  auto result = convert("same.smi", smi, options);
  EXPECT_EQ(result.status, SaveStatus::Unchanged);
  EXPECT_EQ(folder.read("same.smi"), smi);
}

TEST_F(SamiWriter, SamiExtensionGetsANewFileBeside) {
  JobOptions options;
  options.outputType = subconv::SubtitleTypeSAMI;
  options.sync = -0.05;
  auto result = convert("film.sami", "<SYNC Start=100>A<SYNC Start=200>", options);
  ASSERT_EQ(result.status, SaveStatus::Written);
  EXPECT_EQ(result.outputPath, folder.file("film.smi"));
  EXPECT_NE(folder.read("film.smi").find("<SYNC Start=50>"), std::string::npos);
}

TEST_F(SamiWriter, NoCueMeansNoFileAndAClearReason) {
  JobOptions options;
  options.outputType = subconv::SubtitleTypeSAMI;
  const std::string srt = "\n\n1\n00:00:01,000 --> bad\nx\n";
  auto result = convert("none.srt", srt, options);
  EXPECT_EQ(result.status, SaveStatus::Failed);
  EXPECT_EQ(result.reason, subconv::FailureReason::NoSubtitles);
  EXPECT_FALSE(folder.exists("none.smi"));
}

}  // namespace
