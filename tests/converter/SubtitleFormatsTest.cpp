#include "converter/DocumentOutput.h"
#include "converter/PathNames.h"
#include "converter/SubtitleConverter.h"
#include "converter/SubtitleFormats.h"
#include "kit/AsciiCase.h"
#include "tests/support/Printers.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using icu::UnicodeString;
using subconv::SubtitleFormat;
using subconv::SubtitleType;

namespace {

std::string upper(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

TEST(SubtitleFormats, EveryNameAndExtensionLeadsBackToItsFormatAndNoneIsShared) {
  std::set<std::string> names;
  std::set<std::string> extensions;
  ASSERT_FALSE(subconv::subtitleFormats().empty());
  for (const SubtitleFormat* format : subconv::subtitleFormats()) {
    EXPECT_NE(format->type(), subconv::SubtitleTypeNone);
    EXPECT_EQ(subconv::subtitleFormat(format->type()), format);
    EXPECT_TRUE(names.insert(std::string(format->name())).second) << format->name();
    EXPECT_EQ(subconv::subtitleFormatNamed(format->name()), format);
    EXPECT_EQ(subconv::subtitleFormatNamed(upper(format->name())), format);
    ASSERT_FALSE(format->extensions().empty()) << format->name();
    EXPECT_EQ(subconv::outputExtension(format->type()), "." + std::string(format->extensions().front()));
    for (std::string_view extension : format->extensions()) {
      EXPECT_TRUE(extensions.insert(std::string(extension)).second) << extension;
      EXPECT_EQ(vq::asciiLowercase(extension), extension);
      EXPECT_EQ(subconv::formatOfExtensionName(extension), format->type()) << extension;
      EXPECT_EQ(subconv::formatOfExtensionName(upper(extension)), format->type()) << extension;
      EXPECT_EQ(subconv::formatOfExtension("dir/film." + upper(extension)), format->type()) << extension;
    }
  }
  for (const char* other : {"", "sub", "ass", "sm", "srtx", "other", "."}) {
    EXPECT_EQ(subconv::formatOfExtensionName(other), subconv::SubtitleTypeNone) << other;
    EXPECT_EQ(subconv::subtitleFormatNamed(other), nullptr) << other;
  }
  EXPECT_EQ(subconv::subtitleFormat(subconv::SubtitleTypeNone), nullptr);
  EXPECT_EQ(subconv::outputExtension(subconv::SubtitleTypeNone), "");
}

TEST(SubtitleFormats, TodaysNamesAndExtensions) {
  struct Case {
    const char* word;
    SubtitleType byName;
    SubtitleType byExtension;
  } cases[] = {
      {"smi", subconv::SubtitleTypeSAMI, subconv::SubtitleTypeSAMI},
      {"sami", subconv::SubtitleTypeNone, subconv::SubtitleTypeSAMI},
      {"srt", subconv::SubtitleTypeSubRip, subconv::SubtitleTypeSubRip},
  };
  for (const Case& c : cases) {
    const SubtitleFormat* named = subconv::subtitleFormatNamed(c.word);
    EXPECT_EQ(named ? named->type() : subconv::SubtitleTypeNone, c.byName) << c.word;
    EXPECT_EQ(subconv::formatOfExtensionName(c.word), c.byExtension) << c.word;
  }
}

TEST(SubtitleFormats, AnOutputTypeOtherThanAFormatAsksForTheInputsCounterpart) {
  struct Case {
    SubtitleType output, input, expected;
  } cases[] = {
      {subconv::SubtitleTypeSAMI, subconv::SubtitleTypeSAMI, subconv::SubtitleTypeSAMI},
      {subconv::SubtitleTypeSAMI, subconv::SubtitleTypeSubRip, subconv::SubtitleTypeSAMI},
      {subconv::SubtitleTypeSubRip, subconv::SubtitleTypeNone, subconv::SubtitleTypeSubRip},
      {subconv::SubtitleTypeNone, subconv::SubtitleTypeSAMI, subconv::SubtitleTypeSubRip},
      {subconv::SubtitleTypeNone, subconv::SubtitleTypeSubRip, subconv::SubtitleTypeSAMI},
      {subconv::SubtitleTypeNone, subconv::SubtitleTypeNone, subconv::SubtitleTypeNone},
      {static_cast<SubtitleType>(200), subconv::SubtitleTypeSubRip, subconv::SubtitleTypeSAMI},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(subconv::outputFormatFor(c.output, c.input), c.expected)
        << static_cast<int>(c.output) << " " << static_cast<int>(c.input);
  }
}

// A SubRip block whose text holds two SAMI sync points: the SAMI and the
// SubRip readers both take it, so only the registry's order decides, and
// SAMI comes before SubRip (WebVTT, tried first, wants its signature line).
TEST(SubtitleFormats, ContentBothReadersTakeIsReadByTheFirstInTheRegistry) {
  const UnicodeString text =
      UnicodeString::fromUTF8("1\n00:00:01,000 --> 00:00:02,000\n<SYNC Start=1000><P>one\n<SYNC Start=2000><P>two\n\n");
  std::vector<subconv::SubtitleType> takers;
  for (const SubtitleFormat* format : subconv::subtitleFormats())
    if (format->read(text, nullptr).has_value()) takers.push_back(format->type());
  EXPECT_EQ(takers, (std::vector<subconv::SubtitleType>{subconv::SubtitleTypeSAMI, subconv::SubtitleTypeSubRip}));
  subconv::SubtitleConverter job(std::string_view(), subconv::SubtitleTypeNone, subconv::SubtitleTypeSubRip, 0,
                                 vq::kEncodingUTF8, subconv::LineDelimiterTypeUnix, 0);
  job.loadingWithSubtitle(text);
  EXPECT_EQ(job.inputType(), takers.front());
}

// A reader that does not take a text leaves it as it was, even when it was
// allowed to write in it: the next format reads the same text.
TEST(SubtitleFormats, AReaderThatDeclinesLeavesTheTextAlone) {
  for (const char* bytes : {"no subtitles here at all\n", "  \n\n", "<html><body>a page</body></html>"}) {
    for (const SubtitleFormat* format : subconv::subtitleFormats()) {
      UnicodeString text = UnicodeString::fromUTF8(bytes);
      const UnicodeString before = text;
      EXPECT_FALSE(format->read(text, &text).has_value()) << format->name() << ": " << bytes;
      EXPECT_EQ(text, before) << format->name();
    }
  }
}

// A writer that has nothing to write asks for no output: a file job then
// leaves no temporary file behind, and nothing is put in place.
TEST(SubtitleFormats, AWriterWithNothingToWriteFailsAndWritesNothing) {
  // Every cue ends before 0 once the offset moves it.
  const std::vector<subconv::Subtitle> cues = {
      subconv::Subtitle(subconv::SubtitleTypeSubRip, 1, 2, UnicodeString("a")),
      subconv::Subtitle(subconv::SubtitleTypeSubRip, 3, 4, UnicodeString("b")),
  };
  const subconv::WriteSettings settings{-10, false, vq::kEncodingUTF8};
  for (const SubtitleFormat* format : subconv::subtitleFormats()) {
    subconv::MemoryTarget memory;
    std::optional<subconv::DocumentOutput> output;
    int opened = 0;
    const subconv::OpenOutput open = [&]() -> subconv::DocumentOutput& {
      ++opened;
      if (!output) output.emplace(vq::kEncodingUTF8, true, false, std::string(), vq::PriorLook::None, &memory);
      return *output;
    };
    std::vector<subconv::ConversionWarning> warnings;
    EXPECT_EQ(format->write(cues, settings, open, warnings), subconv::FailureReason::NoSubtitles) << format->name();
    EXPECT_LE(opened, 1) << format->name();
    if (output) output->finishEncoding();
    EXPECT_EQ(memory.bytes, "") << format->name();
  }
}

}  // namespace
