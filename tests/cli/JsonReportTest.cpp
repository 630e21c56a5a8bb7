// The --json writer and report lines, read back with a JSON library.

#include "cli/JsonLine.h"
#include "cli/JsonReport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using subconv::cli::FileOutcome;
using subconv::cli::FolderReport;
using subconv::cli::JsonLine;
using subconv::cli::jsonReportLine;
using subconv::cli::jsonString;

namespace {

TEST(JsonString, EscapesWhatJSONRequiresAndReplacesBytesThatAreNotUTF8) {
  const struct {
    std::string text;
    std::string literal;  // what is written
    std::string decoded;  // what a JSON reader gets back
  } cases[] = {
      {"film.srt", "\"film.srt\"", "film.srt"},
      {"say \"hi\"\\", R"("say \"hi\"\\")", "say \"hi\"\\"},
      {"a\nb\tc\rd\be\ff", R"("a\nb\tc\rd\be\ff")", "a\nb\tc\rd\be\ff"},
      {std::string("\x01\x1f\x7f", 3) + std::string(1, '\0'), R"("\u0001\u001f\u007f\u0000")",
       std::string("\x01\x1f\x7f", 3) + std::string(1, '\0')},
      {"\xEA\xB0\x80.smi", "\"\xEA\xB0\x80.smi\"", "\xEA\xB0\x80.smi"},  // Korean stays as it is
      {"\xC2\x9B"
       "31m",
       R"("\u009b31m")",
       "\xC2\x9B"
       "31m"},                                                                   // CSI, an eight-bit control
      {"\xF0\x9F\x8E\xAC", "\"\xF0\x9F\x8E\xAC\"", "\xF0\x9F\x8E\xAC"},          // four bytes
      {"bad\xFF.smi", "\"bad\xEF\xBF\xBD.smi\"", "bad\xEF\xBF\xBD.smi"},         // not UTF-8 at all
      {"\xB0\xA1", "\"\xEF\xBF\xBD\xEF\xBF\xBD\"", "\xEF\xBF\xBD\xEF\xBF\xBD"},  // code page 949
      {"\xC0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\"", "\xEF\xBF\xBD\xEF\xBF\xBD"},  // overlong
      {"\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\"",
       "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // a surrogate
      {"\xF4\x90\x80\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\"",
       "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},                      // past U+10FFFF
      {"\xEA\xB0", "\"\xEF\xBF\xBD\xEF\xBF\xBD\"", "\xEF\xBF\xBD\xEF\xBF\xBD"},  // cut short
  };
  for (const auto& c : cases) {
    const std::string literal = jsonString(c.text);
    EXPECT_EQ(literal, c.literal);
    nlohmann::json value = nlohmann::json::parse(literal);  // throws on invalid JSON or UTF-8
    EXPECT_EQ(value.get<std::string>(), c.decoded) << c.literal;
  }
}

TEST(JsonLine, WritesOneObjectWithFieldsInOrder) {
  // An absent optional still writes its field, as null, and an empty list is written as [], so a
  // reader finds every key that was added.
  const std::string line = JsonLine()
                               .string("name", "a\nb")
                               .stringOrNull("none", std::nullopt)
                               .numberOrNull("count", 42)
                               .numberOrNull("nothing", std::nullopt)
                               .strings("list", {"x", "\"y\""})
                               .strings("empty", {})
                               .line();
  // Compared as text because the order of the fields matters here; nlohmann::json keeps its keys
  // sorted and would not notice a change.
  EXPECT_EQ(line, R"({"name":"a\nb","none":null,"count":42,"nothing":null,"list":["x","\"y\""],"empty":[]})");
  // The line break inside "a\nb" has to leave as an escape, since a raw one would split the object
  // over two lines.
  EXPECT_EQ(line.find('\n'), std::string::npos);
}

TEST(JsonReport, EveryOutcomeGivesTheSameFieldsWithItsStatus) {
  FileOutcome written;
  written.path = "dir/film.smi";
  written.result.status = subconv::SaveStatus::Written;
  written.result.outputPath = "dir/film.srt";
  written.result.inputEncoding = vq::kEncodingDOSKorean;
  written.result.warnings = {{subconv::WarningKind::UnreadableBlocks, 2, 17},
                             {subconv::WarningKind::EmptyCuesShown, 1, 4}};
  written.inputType = subconv::SubtitleTypeSAMI;
  written.cues = 812;

  FileOutcome unchanged;
  unchanged.path = "cues.srt";
  unchanged.result.status = subconv::SaveStatus::Unchanged;
  unchanged.result.inputEncoding = vq::kEncodingUTF8;
  unchanged.inputType = subconv::SubtitleTypeSubRip;
  unchanged.cues = 2;

  FileOutcome cannotWrite;
  cannotWrite.path = "ro/film.smi";
  cannotWrite.result.reason = subconv::FailureReason::CannotWrite;
  cannotWrite.result.outputPath = "ro/film.srt";
  cannotWrite.result.detail = "Permission denied";
  cannotWrite.result.inputEncoding = vq::kEncodingUTF8;
  cannotWrite.cues = 1;

  FileOutcome unreadable;
  unreadable.path = "gone.smi";
  unreadable.result.reason = subconv::FailureReason::Unreadable;

  FileOutcome missing = unreadable;  // with the system's words
  missing.result.detail = "No such file or directory";

  FileOutcome kept;  // -n: the output exists
  kept.path = "kept.smi";
  kept.result.status = subconv::SaveStatus::Skipped;
  kept.result.reason = subconv::FailureReason::OutputExists;
  kept.result.outputPath = "kept.srt";

  FileOutcome again;  // named twice
  again.path = "./film.smi";
  again.result.status = subconv::SaveStatus::Skipped;
  again.result.reason = subconv::FailureReason::DuplicateInput;
  again.result.otherPath = "film.smi";

  FileOutcome unencodable;
  unencodable.path = "smile.smi";
  unencodable.result.reason = subconv::FailureReason::NotRepresentable;
  unencodable.result.outputPath = "smile.srt";
  unencodable.result.detail = "cannot write U+1F600 (\xF0\x9F\x98\x80) in cp949 (line 7)";
  unencodable.result.inputEncoding = vq::kEncodingUTF8;
  unencodable.cues = 2;

  FolderReport empty{"empty", false, "", true, 0};
  FolderReport locked{"locked", true, "Permission denied", false, 3};

  const struct {
    std::string line;
    nlohmann::json expected;
  } cases[] = {
      {jsonReportLine(written),
       {{"input", "dir/film.smi"},
        {"output", "dir/film.srt"},
        {"status", "written"},
        {"reason", nullptr},
        {"encoding", "Korean (Windows, DOS)"},
        {"cues", 812},
        {"warnings",
         {"2 blocks could not be read and were left out (the first at line 17)",
          "1 cue of no length or ending before it starts was shown until the next cue (cue 4)"}},
        {"warningCount", 3}}},
      {jsonReportLine(unchanged),
       {{"input", "cues.srt"},
        {"output", nullptr},
        {"status", "unchanged"},
        {"reason", "already SubRip and the offset is 0"},
        {"encoding", "Unicode (UTF-8)"},
        {"cues", 2},
        {"warnings", nlohmann::json::array()},
        {"warningCount", 0}}},
      {jsonReportLine(cannotWrite),
       {{"input", "ro/film.smi"},
        {"output", "ro/film.srt"},
        {"status", "failed"},
        {"reason", "cannot write the output file: Permission denied"},
        {"encoding", "Unicode (UTF-8)"},
        {"cues", 1},
        {"warnings", nlohmann::json::array()},
        {"warningCount", 0}}},
      {jsonReportLine(unreadable),
       {{"input", "gone.smi"},
        {"output", nullptr},
        {"status", "failed"},
        {"reason", "cannot read the file"},
        {"encoding", nullptr},
        {"cues", nullptr},
        {"warnings", nlohmann::json::array()},
        {"warningCount", 0}}},
      {jsonReportLine(missing),
       {{"input", "gone.smi"},
        {"output", nullptr},
        {"status", "failed"},
        {"reason", "cannot read the file: No such file or directory"},
        {"encoding", nullptr},
        {"cues", nullptr},
        {"warnings", nlohmann::json::array()},
        {"warningCount", 0}}},
      {jsonReportLine(kept),
       {{"input", "kept.smi"},
        {"output", "kept.srt"},
        {"status", "skipped"},
        {"reason", "the output exists and is not replaced"},
        {"encoding", nullptr},
        {"cues", nullptr},
        {"warnings", nlohmann::json::array()},
        {"warningCount", 0}}},
      {jsonReportLine(again),
       {{"input", "./film.smi"},
        {"output", nullptr},
        {"status", "skipped"},
        {"reason", "the same file is named earlier in this batch (film.smi)"},
        {"encoding", nullptr},
        {"cues", nullptr},
        {"warnings", nlohmann::json::array()},
        {"warningCount", 0}}},
      {jsonReportLine(unencodable),
       {{"input", "smile.smi"},
        {"output", "smile.srt"},
        {"status", "failed"},
        {"reason", "cannot write U+1F600 (\xF0\x9F\x98\x80) in cp949 (line 7)"},
        {"encoding", "Unicode (UTF-8)"},
        {"cues", 2},
        {"warnings", nlohmann::json::array()},
        {"warningCount", 0}}},
      {jsonReportLine(empty),
       {{"input", "empty"},
        {"output", nullptr},
        {"status", "skipped"},
        {"reason", "no subtitle files (.smi, .sami, .srt) in the folder; -r converts those in its sub-folders"},
        {"encoding", nullptr},
        {"cues", nullptr},
        {"warnings", nlohmann::json::array()},
        {"warningCount", 0}}},
      {jsonReportLine(locked),
       {{"input", "locked"},
        {"output", nullptr},
        {"status", "failed"},
        {"reason", "cannot read the folder: Permission denied"},
        {"encoding", nullptr},
        {"cues", nullptr},
        {"warnings", nlohmann::json::array()},
        {"warningCount", 0}}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.line.find('\n'), std::string::npos) << c.line;
    EXPECT_EQ(nlohmann::json::parse(c.line), c.expected) << c.line;
  }
}

TEST(JsonLine, WritesAnArrayOfObjects) {
  const std::string line = JsonLine()
                               .objects("list", {JsonLine().string("a", "1"), JsonLine().numberOrNull("b", 2)})
                               .objects("none", {})
                               .line();
  EXPECT_EQ(line, R"({"list":[{"a":"1"},{"b":2}],"none":[]})");
}

}  // namespace
