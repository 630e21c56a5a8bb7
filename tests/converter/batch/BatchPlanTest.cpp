// Batch plans over real files: links, second names and colliding outputs.

#include "converter/batch/BatchPlan.h"
#include "converter/batch/PlannedConversion.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

namespace {

using subconv::BatchPlan;
using subconv::BatchSettings;
using subconv::FailureReason;
using subconv::PlannedFile;
using subconv::SaveStatus;
using subconv::SubtitleType;

const std::string kSrt = "1\n00:00:01,000 --> 00:00:02,000\nA\n";
const std::string kSmi = "<SAMI><BODY><SYNC Start=1000><P>A<SYNC Start=2000><P>&nbsp;</BODY></SAMI>";

BatchSettings settingsFor(SubtitleType outputType, double offset = 0) {
  BatchSettings settings;
  settings.outputType = outputType;
  settings.offset = offset;
  return settings;
}

// Runs every file of the plan, as the tool does.
void runAll(const BatchPlan& plan) {
  for (const PlannedFile& file : plan.files()) (void)subconv::convertPlannedFile(file, plan.settings());
}

class BatchPlanning : public ::testing::Test {
 protected:
  testsupport::TemporaryFolder folder;
};

TEST_F(BatchPlanning, BothFormatsOfOneFilmWithTheOutputTypeOtherFailEachNamingTheOther) {
  const std::string smi = folder.write("film.smi", kSmi);
  const std::string srt = folder.write("film.srt", kSrt);
  const BatchPlan plan({smi, srt}, settingsFor(SubtitleType::None));

  ASSERT_EQ(plan.files().size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    const PlannedFile& file = plan.files()[i];
    ASSERT_TRUE(file.refusal) << i;
    EXPECT_EQ(file.refusal->status, SaveStatus::Failed);
    EXPECT_EQ(file.refusal->reason, FailureReason::OutputIsAnInput);
    EXPECT_EQ(file.refusal->otherPath, i == 0 ? srt : smi);
    EXPECT_EQ(file.otherIndex, 1 - i);
  }
  runAll(plan);
  EXPECT_EQ(folder.read("film.smi"), kSmi);
  EXPECT_EQ(folder.read("film.srt"), kSrt);
  EXPECT_EQ(folder.entryCount(), 2u);
}

TEST_F(BatchPlanning, ReTimingInTheSameFormatWritesBackToTheInputsOwnName) {
  const struct {
    const char* name;
    SubtitleType outputType;
  } cases[] = {
      {"film.sami", SubtitleType::SAMI},
      {"FILM.SRT", SubtitleType::SubRip},
      {"Film.Smi", SubtitleType::SAMI},
  };
  for (const auto& c : cases) {
    const std::string input = folder.write(c.name, c.outputType == SubtitleType::SAMI ? kSmi : kSrt);
    const BatchPlan plan({input}, settingsFor(c.outputType, 1));
    const PlannedFile& file = plan.files()[0];
    EXPECT_FALSE(file.refusal) << c.name;
    EXPECT_EQ(BatchPlan::outputPath(file, c.outputType), input) << c.name;
    EXPECT_TRUE(file.lockInput) << c.name;
    EXPECT_FALSE(BatchPlan(std::vector<std::string>{input}, settingsFor(c.outputType, 0)).files()[0].lockInput)
        << c.name;
  }
}

TEST_F(BatchPlanning, AFileNamedAgainByAnyPathIsSkippedAfterItsFirstNaming) {
  const std::string cues = folder.write("cues.srt", kSrt);
  std::filesystem::create_directory(folder.path() / "sub");
  std::filesystem::create_symlink(cues, folder.file("link.srt"));
  std::filesystem::create_hard_link(cues, folder.file("hard.srt"));
  const std::vector<std::string> paths = {
      cues, folder.file("./cues.srt"), folder.file("sub/../cues.srt"), folder.file("link.srt"), folder.file("hard.srt"),
      cues};
  const BatchPlan plan(paths, settingsFor(SubtitleType::SubRip, 1));
  EXPECT_FALSE(plan.files()[0].refusal);
  for (std::size_t i = 1; i < paths.size(); ++i) {
    const PlannedFile& file = plan.files()[i];
    ASSERT_TRUE(file.refusal) << paths[i];
    EXPECT_EQ(file.refusal->status, SaveStatus::Skipped) << paths[i];
    EXPECT_EQ(file.refusal->reason, FailureReason::DuplicateInput) << paths[i];
    EXPECT_EQ(file.refusal->otherPath, cues) << paths[i];
    EXPECT_EQ(file.otherIndex, 0u) << paths[i];
  }
  runAll(plan);
  EXPECT_EQ(folder.read("cues.srt"), "1\n00:00:02,000 --> 00:00:03,000\nA\n");  // shifted once
}

TEST_F(BatchPlanning, InputsThatWouldWriteOneOutputBothFail) {
  const std::string smi = folder.write("film.smi", kSmi);
  const std::string sami = folder.write("film.sami", kSmi);
  const std::string other = folder.write("other.smi", kSmi);
  const BatchPlan plan({smi, other, sami}, settingsFor(SubtitleType::SubRip));
  ASSERT_TRUE(plan.files()[0].refusal);
  ASSERT_TRUE(plan.files()[2].refusal);
  EXPECT_FALSE(plan.files()[1].refusal);
  EXPECT_EQ(plan.files()[0].refusal->reason, FailureReason::SharedOutput);
  EXPECT_EQ(plan.files()[0].refusal->otherPath, sami);
  EXPECT_EQ(plan.files()[0].refusal->outputPath, folder.file("film.srt"));
  EXPECT_EQ(plan.files()[2].refusal->reason, FailureReason::SharedOutput);
  EXPECT_EQ(plan.files()[2].refusal->otherPath, smi);
  runAll(plan);
  EXPECT_FALSE(folder.exists("film.srt"));
  EXPECT_TRUE(folder.exists("other.srt"));
}

TEST_F(BatchPlanning, AnInputThatIsAnotherInputsOutputIsReplacedByItAndNeverReTimed) {
  // The window's case: a.smi chosen together with the a.srt it gives, which
  // is that input's output again and not shifted a second time.
  const std::string smi = folder.write("a.smi", kSmi);
  const std::string earlier = "1\n00:00:05,000 --> 00:00:06,000\nearlier\n";
  const std::string srt = folder.write("a.srt", earlier);
  const BatchPlan plan({smi, srt}, settingsFor(SubtitleType::SubRip, 1));
  EXPECT_FALSE(plan.files()[0].refusal);
  EXPECT_TRUE(plan.files()[0].replacesAnInput);
  ASSERT_TRUE(plan.files()[1].refusal);
  EXPECT_EQ(plan.files()[1].refusal->status, SaveStatus::Skipped);
  EXPECT_EQ(plan.files()[1].refusal->reason, FailureReason::OutputOfAnotherInput);
  EXPECT_EQ(plan.files()[1].refusal->otherPath, smi);
  EXPECT_FALSE(plan.files()[1].lockInput);
  runAll(plan);
  // a.smi's cue, shifted once (however the writer ends its last line).
  EXPECT_EQ(folder.read("a.srt").substr(0, 33), "1\n00:00:02,000 --> 00:00:03,000\nA");
  EXPECT_EQ(folder.read("a.smi"), kSmi);
}

TEST_F(BatchPlanning, AnOutputNameThatLinksToAnotherInputCountsAsThatInput) {
  const std::string a = folder.write("a.smi", kSmi);
  const std::string b = folder.write("b.srt", kSrt);
  std::filesystem::create_symlink("b.srt", folder.file("a.srt"));
  const BatchPlan plan({a, b}, settingsFor(SubtitleType::SubRip, 1));
  ASSERT_TRUE(plan.files()[0].refusal);
  EXPECT_EQ(plan.files()[0].refusal->reason, FailureReason::OutputIsAnInput);
  EXPECT_EQ(plan.files()[0].refusal->outputPath, folder.file("a.srt"));
  EXPECT_EQ(plan.files()[0].refusal->otherPath, b);
}

TEST_F(BatchPlanning, ContentInTheOtherFormatMayChooseEitherOutputSoBothAreClaimed) {
  const std::string input = folder.write("srt-in.smi", kSrt);
  const std::string rival = folder.write("srt-in.srt", kSrt);
  const BatchPlan alone({input}, settingsFor(SubtitleType::None));
  EXPECT_FALSE(alone.files()[0].refusal);
  EXPECT_EQ(alone.files()[0].samiOutputPath, input);
  EXPECT_EQ(alone.files()[0].subRipOutputPath, rival);
  EXPECT_EQ(alone.files()[0].expectedFormat, SubtitleType::SubRip);
  // Read as SubRip, its SAMI would replace it under its own name: it fails
  // and stays.
  const subconv::PlannedOutcome outcome = subconv::convertPlannedFile(alone.files()[0], alone.settings());
  EXPECT_EQ(outcome.result.reason, FailureReason::SubRipUnderOutputName);
  EXPECT_EQ(folder.read("srt-in.smi"), kSrt);
  EXPECT_EQ(folder.read("srt-in.srt"), kSrt);
}

TEST_F(BatchPlanning, NoOutputAppearsUnderTheNameOfAMissingInputWhileItsJobLooksForIt) {
  const std::string film = folder.write("film.smi", kSmi);
  const BatchPlan plan({film, folder.file("./film.srt")}, settingsFor(SubtitleType::SubRip, 1));
  ASSERT_TRUE(plan.files()[0].refusal);
  EXPECT_EQ(plan.files()[0].refusal->reason, FailureReason::OutputIsAnInput);
  EXPECT_EQ(plan.files()[0].refusal->otherPath, folder.file("./film.srt"));
  EXPECT_FALSE(plan.files()[1].refusal);
  runAll(plan);
  EXPECT_FALSE(folder.exists("film.srt"));
}

TEST_F(BatchPlanning, FilesThatCannotBeReadAreLeftToTheirJobs) {
  const std::string missing = folder.file("missing.smi");
  std::filesystem::create_directory(folder.path() / "folder.srt");
  const BatchPlan plan({missing, folder.file("folder.srt"), missing}, settingsFor(SubtitleType::SubRip));
  for (const PlannedFile& file : plan.files()) EXPECT_FALSE(file.refusal) << file.inputPath;
  const auto outcome = subconv::convertPlannedFile(plan.files()[0], plan.settings());
  EXPECT_EQ(outcome.result.reason, FailureReason::Unreadable);
  EXPECT_FALSE(folder.exists("missing.srt"));
}

TEST_F(BatchPlanning, NoClobberSkipsAnExistingOutputAndNamesIt) {
  const std::string a = folder.write("a.smi", kSmi);
  folder.write("a.srt", "mine");
  const std::string b = folder.write("b.smi", kSmi);
  BatchSettings settings = settingsFor(SubtitleType::SubRip);
  settings.noClobber = true;
  const BatchPlan plan({a, b}, settings);
  ASSERT_TRUE(plan.files()[0].refusal);
  EXPECT_EQ(plan.files()[0].refusal->status, SaveStatus::Skipped);
  EXPECT_EQ(plan.files()[0].refusal->reason, FailureReason::OutputExists);
  EXPECT_EQ(plan.files()[0].refusal->outputPath, folder.file("a.srt"));
  EXPECT_FALSE(plan.files()[1].refusal);
  runAll(plan);
  EXPECT_EQ(folder.read("a.srt"), "mine");
  EXPECT_TRUE(folder.exists("b.srt"));
}

TEST_F(BatchPlanning, AnOutputFolderGathersOutputsAndTheirCollisions) {
  std::filesystem::create_directories(folder.path() / "one");
  std::filesystem::create_directories(folder.path() / "two");
  std::filesystem::create_directories(folder.path() / "out");
  const std::string first = folder.write("one/film.smi", kSmi);
  const std::string second = folder.write("two/film.smi", kSmi);
  const std::string single = folder.write("two/solo.srt", kSrt);
  BatchSettings settings = settingsFor(SubtitleType::SubRip, 1);
  settings.outputFolder = folder.file("out");
  const BatchPlan plan({first, second, single}, settings);
  EXPECT_EQ(plan.files()[0].refusal->reason, FailureReason::SharedOutput);
  EXPECT_EQ(plan.files()[1].refusal->reason, FailureReason::SharedOutput);
  ASSERT_FALSE(plan.files()[2].refusal);
  EXPECT_EQ(plan.files()[2].subRipOutputPath, folder.file("out/solo.srt"));
  EXPECT_FALSE(plan.files()[2].lockInput);  // the input is not rewritten
  runAll(plan);
  EXPECT_EQ(folder.read("out/solo.srt"), "1\n00:00:02,000 --> 00:00:03,000\nA\n");
  EXPECT_EQ(folder.read("two/solo.srt"), kSrt);
  EXPECT_FALSE(folder.exists("out/film.srt"));

  // The inputs' own folder as the output folder is re-timing in place.
  settings.outputFolder = folder.file("two");
  const BatchPlan inPlace({single}, settings);
  EXPECT_FALSE(inPlace.files()[0].refusal);
  EXPECT_TRUE(inPlace.files()[0].lockInput);
}

TEST(BatchPlanFormats, TheExtensionPromisesTheFormat) {
  EXPECT_EQ(subconv::formatOfExtension("a.SMI"), SubtitleType::SAMI);
  EXPECT_EQ(subconv::formatOfExtension("dir.srt/a.sami"), SubtitleType::SAMI);
  EXPECT_EQ(subconv::formatOfExtension("a.Srt"), SubtitleType::SubRip);
  EXPECT_EQ(subconv::formatOfExtension("a.sub"), SubtitleType::None);
  EXPECT_EQ(subconv::formatOfExtension(".srt"), SubtitleType::None);
}

}  // namespace

namespace {

// An output that only reading names (a file per language) is checked against
// the whole batch when the job gets to it.
TEST_F(BatchPlanning, AnOutputNamedLaterMayNotBeAnInputOrAnotherInputsOutput) {
  const std::string film = folder.write("film.smi", kSmi);
  const std::string english = folder.write("film.en.smi", kSmi);
  const std::string korean = folder.write("film.ko.srt", kSrt);
  folder.write("elsewhere.txt", "x");
  std::filesystem::create_symlink(folder.file("film.smi"), folder.file("link.srt"));
  const BatchPlan plan({film, english, korean}, settingsFor(SubtitleType::SubRip));
  ASSERT_TRUE(plan.files()[0].laterOutputRefusal);
  const auto& refusal = plan.files()[0].laterOutputRefusal;
  struct Case {
    const char* name;
    std::string path;
    std::optional<subconv::FailureReason> reason;
    std::string other;
  } cases[] = {
      {"another input", folder.file("film.ko.srt"), subconv::FailureReason::OutputIsAnInput, korean},
      {"a link to its own input", folder.file("link.srt"), subconv::FailureReason::OutputIsAnInput, film},
      {"another input's output, not yet written", folder.file("film.en.srt"), subconv::FailureReason::SharedOutput,
       english},
      {"its own usual output", folder.file("film.srt"), std::nullopt, ""},
      {"a free name", folder.file("film.ja.srt"), std::nullopt, ""},
      {"an unrelated existing file", folder.file("elsewhere.txt"), std::nullopt, ""},
  };
  for (const Case& c : cases) {
    std::optional<subconv::SaveResult> refused = refusal(c.path);
    ASSERT_EQ(refused.has_value(), c.reason.has_value()) << c.name;
    if (!refused) continue;
    EXPECT_EQ(refused->reason, *c.reason) << c.name;
    EXPECT_EQ(refused->otherPath, c.other) << c.name;
    EXPECT_EQ(refused->outputPath, c.path) << c.name;
  }
}

}  // namespace

namespace {

TEST_F(BatchPlanning, OutcomesListTheLanguagesOfSAMIInputsWhenAsked) {
  const std::string film = folder.write(
      "film.smi",
      "<SAMI><HEAD><STYLE><!--\n.KRCC { lang: ko-KR; }\n.ENCC { lang: en-US; }\n--></STYLE></HEAD><BODY>"
      "<SYNC Start=1000><P Class=KRCC>A<P Class=ENCC>B<SYNC Start=2000><P Class=KRCC>&nbsp;</BODY></SAMI>");
  const std::string subRip = folder.write("other.srt", kSrt);
  for (bool asked : {false, true}) {
    BatchSettings settings = settingsFor(SubtitleType::SubRip);
    settings.collectLanguages = asked;
    const BatchPlan plan({film, subRip}, settings);
    std::vector<std::string> codes;
    for (const subconv::SamiLanguage& language : subconv::convertPlannedFile(plan.files()[0], settings).languages)
      codes.push_back(language.code);
    const std::vector<std::string> expected = asked ? std::vector<std::string>{"ko", "en"} : std::vector<std::string>();
    EXPECT_EQ(codes, expected) << asked;
    EXPECT_TRUE(subconv::convertPlannedFile(plan.files()[1], settings).languages.empty());
  }
}

}  // namespace

namespace {

// A folder converted again holds the outputs of its first run among its
// inputs: each is its input's output, as long as taking it so loses nothing.
TEST_F(BatchPlanning, AnInputThatIsAnotherInputsOutputIsThatOutputWhenNothingIsLost) {
  constexpr int kAny = -1;
  struct Expected {
    std::optional<SaveStatus> status;  // nothing: converted
    FailureReason reason = FailureReason::None;
    int other = kAny;  // the other input, by position
  };
  const Expected converted{};
  auto outputOf = [](int other) { return Expected{SaveStatus::Skipped, FailureReason::OutputOfAnotherInput, other}; };
  struct Case {
    const char* name;
    std::vector<const char*> inputs;  // in the order given
    SubtitleType outputType;
    bool splitLanguages;
    const char* older;  // modified an hour before the others, or null
    std::vector<Expected> expected;
  } cases[] = {
      {"the SubRip a first run wrote",
       {"film.smi", "film.srt"},
       SubtitleType::SubRip,
       false,
       nullptr,
       {converted, outputOf(0)}},
      {"named before its input",
       {"film.srt", "film.smi"},
       SubtitleType::SubRip,
       false,
       nullptr,
       {outputOf(1), converted}},
      {"the SAMI a first run wrote",
       {"film.srt", "film.smi"},
       SubtitleType::SAMI,
       false,
       nullptr,
       {converted, outputOf(0)}},
      {"older than its input, so an original",
       {"film.smi", "film.srt"},
       SubtitleType::SubRip,
       false,
       "film.srt",
       {{SaveStatus::Failed, FailureReason::OutputIsAnInput, 1}, converted}},
      {"each the other's output under \"other\"",
       {"film.smi", "film.srt"},
       SubtitleType::None,
       false,
       nullptr,
       {{SaveStatus::Failed, FailureReason::OutputIsAnInput, 1},
        {SaveStatus::Failed, FailureReason::OutputIsAnInput, 0}}},
      {"claimed by two inputs",
       {"film.smi", "film.sami", "film.srt"},
       SubtitleType::SubRip,
       false,
       nullptr,
       {{SaveStatus::Failed, FailureReason::SharedOutput, 1},
        {SaveStatus::Failed, FailureReason::SharedOutput, 0},
        outputOf(kAny)}},
      {"language files",
       {"film.smi", "film.ko.srt", "film.en.srt", "film.ko.en.srt", "other.ko.srt"},
       SubtitleType::SubRip,
       true,
       nullptr,
       {converted, outputOf(0), outputOf(0), converted, converted}},
      {"language files without a file per language",
       {"film.smi", "film.ko.srt"},
       SubtitleType::SubRip,
       false,
       nullptr,
       {converted, converted}},
      {"an older language file",
       {"film.smi", "film.ko.srt"},
       SubtitleType::SubRip,
       true,
       "film.ko.srt",
       {converted, converted}},
  };
  for (const Case& c : cases) {
    testsupport::TemporaryFolder here;
    std::vector<std::string> paths;
    for (const char* name : c.inputs) {
      paths.push_back(here.write(name, subconv::formatOfExtension(name) == SubtitleType::SAMI ? kSmi : kSrt));
    }
    // One time for all, whatever the order they were written in; the older one an hour before.
    const auto now = std::filesystem::file_time_type::clock::now();
    for (const char* name : c.inputs) {
      const bool older = c.older && std::string_view(name) == c.older;
      std::filesystem::last_write_time(here.file(name), older ? now - std::chrono::hours(1) : now);
    }
    BatchSettings settings = settingsFor(c.outputType);
    settings.splitLanguages = c.splitLanguages;
    const BatchPlan plan(paths, settings);
    ASSERT_EQ(plan.files().size(), c.expected.size()) << c.name;
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
      const Expected& expected = c.expected[i];
      const PlannedFile& file = plan.files()[i];
      ASSERT_EQ(file.refusal.has_value(), expected.status.has_value()) << c.name << ": " << c.inputs[i];
      if (!file.refusal) continue;
      EXPECT_EQ(file.refusal->status, *expected.status) << c.name << ": " << c.inputs[i];
      EXPECT_EQ(file.refusal->reason, expected.reason) << c.name << ": " << c.inputs[i];
      if (expected.other != kAny) {
        EXPECT_EQ(file.refusal->otherPath, paths[static_cast<std::size_t>(expected.other)])
            << c.name << ": " << c.inputs[i];
      }
    }
  }
}

// The plan goes by names; the job of the input looks at the file it replaces
// first, and a document of the other format is never lost under it.
TEST_F(BatchPlanning, AnInputTakenForAnotherInputsOutputIsReplacedOnlyWhenItHoldsThatFormat) {
  const std::string smi = folder.write("film.smi", kSmi);
  const std::string sami = kSmi.substr(0, kSmi.size() - 14) + "<SYNC Start=9000><P>B</BODY></SAMI>";
  const std::string misnamed = folder.write("film.srt", sami);
  const BatchPlan plan({smi, misnamed}, settingsFor(SubtitleType::SubRip));
  ASSERT_TRUE(plan.files()[0].replacesAnInput);
  const subconv::PlannedOutcome refused = subconv::convertPlannedFile(plan.files()[0], plan.settings());
  EXPECT_EQ(refused.result.status, SaveStatus::Failed);
  EXPECT_EQ(refused.result.reason, FailureReason::OutputIsAnInput);
  EXPECT_EQ(refused.result.otherPath, misnamed);
  EXPECT_EQ(folder.read("film.srt"), sami);

  folder.write("film.srt", kSrt + "\n2\n00:00:05,000 --> 00:00:06,000\nearlier\n");
  const BatchPlan again({smi, misnamed}, settingsFor(SubtitleType::SubRip));
  const subconv::PlannedOutcome replaced = subconv::convertPlannedFile(again.files()[0], again.settings());
  EXPECT_EQ(replaced.result.status, SaveStatus::Written);
  EXPECT_EQ(folder.read("film.srt").substr(0, kSrt.size() - 1), kSrt.substr(0, kSrt.size() - 1));
}

}  // namespace
