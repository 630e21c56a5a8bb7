#include "cli/CommandLine.h"

#include "cli/BatchConversion.h"
#include "cli/CheckedOutput.h"
#include "cli/EngineTexts.h"
#include "cli/FileDiscovery.h"
#include "cli/JsonLine.h"
#include "cli/JsonReport.h"
#include "cli/LanguageCommands.h"
#include "cli/MessageCatalogue.h"
#include "cli/OptionValues.h"
#include "cli/ParserMessages.h"
#include "cli/PlanReport.h"
#include "cli/ShownText.h"
#include "cli/StandardStreams.h"
#include "cli/StatusOutput.h"
#include "cli/TimingOptions.h"
#include "cli/UnfinishedBatch.h"
#include "converter/subrip/SubRipTime.h"
#include "kit/ApplicationIdentity.h"
#include "kit/FileIO.h"
#include "kit/Log.h"
#include "kit/TextEncoding.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <thread>
#include <utility>

#ifndef SUBCONV_VERSION
// Must be a string literal, because the version flag joins it to "subconv " by literal
// concatenation.
#define SUBCONV_VERSION "unknown"
#endif

namespace subconv::cli {
namespace {

// From this many files on, a terminal gets a progress bar.
constexpr std::size_t kLongBatch = 10;

std::string usageHint() { return std::string(tr("Run 'subconv --help' for more information.")) + '\n'; }

constexpr const char* kDescription =
    N_("subconv converts subtitle files between SAMI (.smi, .sami) and SubRip (.srt).\n"
       "Each FILE is converted into a file beside it with the same name and the\n"
       "extension of the output format (movie.smi gives movie.srt). A file already in\n"
       "the output format (by its content) is rewritten in place only with --offset\n"
       "not 0, or --output-encoding or --line-ending given: only its times, encoding\n"
       "and line ends change. A file named twice is converted once; an input that is\n"
       "another input's output (movie.srt from an earlier run) is replaced by it, not\n"
       "converted; a file whose output would replace any other input, or the output\n"
       "of another, fails without a write. Files are converted on several threads;\n"
       "an output is always written whole or not at all.\n");

// Laid out for help2man as well as for a terminal: each example is its
// command line alone, then its description in the second column, so that
// the manual page gives each its own entry; every line fits 80 columns.
constexpr const char* kFooter =
    N_("Encodings (ENC):\n"
       "  A name from the first column of --list-encodings (cp949, euc-kr, utf-8,\n"
       "  windows-1252, shift_jis, ...), its number (decimal or 0x-hex), or a common\n"
       "  alias such as utf8 or uhc, in any letter case. How auto detects an input's\n"
       "  encoding: DETECTION in subconv(1), the README's Detection paragraph.\n"
       "\n"
       "Offsets (--offset):\n"
       "  Seconds (1.5, -2, +0.25) or a time [-][HH:]MM:SS[.,]mmm, such as 1:02.5,\n"
       "  00:00:01,500 or -01:02:03.004; at most 99:59:59.999 either way.\n"
       "\n"
       "JSON (--json):\n"
       "  One object per file and line, always with input, output (or null), status\n"
       "  (written, unchanged, skipped or failed), reason (null when written),\n"
       "  encoding (as --list-encodings describes it, or null), cues (or null) and\n"
       "  warnings (a list), and outputs for a file per language. --dry-run --json\n"
       "  gives the lines the run would give; --list-languages --json gives status\n"
       "  listed (or failed) and languages: code, classes, name and cues of each.\n"
       "\n"
       "Examples:\n"
       "  subconv movie.smi                    SAMI to UTF-8 SubRip: movie.srt\n"
       "  subconv --to smi *.srt               SubRip to SAMI, kept in UTF-8\n"
       "  subconv --to smi --output-encoding cp949 movie.srt\n"
       "                                       SAMI for players that want cp949\n"
       "  subconv --offset -1.5 movie.srt      show every cue 1.5 s earlier, in place\n"
       "  subconv --offset 1:02.5 movie.srt    show every cue 62.5 s later\n"
       "  subconv --to vtt movie.smi           WebVTT for browsers and media servers\n"
       "  subconv --output-encoding utf-8 old.srt\n"
       "                                       re-encode a SubRip file in place\n"
       "  subconv --to other --output-encoding same *.smi *.srt\n"
       "                                       swap each file's format, keep its\n"
       "                                       encoding\n"
       "  subconv -n -o subs *.smi             SubRip into subs/, never replacing one\n"
       "  subconv --dry-run *.smi              what each file would give, reasons\n"
       "                                       included; nothing is written\n"
       "\n"
       "Examples with folders, pipes and scripts:\n"
       "  subconv ~/Videos                     the subtitle files directly in the\n"
       "                                       folder\n"
       "  subconv -r ~/Videos                  ... and in every sub-folder; links and\n"
       "                                       dot-names (hidden files) are left out\n"
       "  unzip -p subs.zip movie.smi | subconv - > movie.srt\n"
       "                                       standard input to standard output\n"
       "  subconv --stdout --to smi movie.srt | less\n"
       "                                       one file's result on standard output\n"
       "  subconv --json -r ~/Videos | jq -r 'select(.status==\"failed\").input'\n"
       "                                       the files that failed, from the JSON\n"
       "                                       report on standard output\n"
       "  subconv --list-encodings | cut -f1   the encoding names ENC takes\n"
       "\n"
       "Examples with languages (of SAMI files; a re-timed file keeps all of them):\n"
       "  subconv --list-languages film.smi    film.smi: ko (KRCC, Korean): 1200 cues\n"
       "  subconv --language en film.smi       the English lines only: film.srt\n"
       "  subconv --split-languages film.smi   film.ko.srt and film.en.srt, named as\n"
       "                                       players and media servers expect\n"
       "  subconv --to smi --merge film.ko.srt film.en.srt\n"
       "                                       one bilingual SAMI file: film.smi\n"
       "  subconv --keep-styling film.smi      italics, bold, underline and colours\n"
       "                                       kept\n"
       "\n"
       "Exit status:\n"
       "  0 when every file was written, left unchanged or skipped, 1 when any file\n"
       "  failed, a folder could not be read or standard output could not be\n"
       "  written (one line each on standard error), 2 on a usage error. A dry run\n"
       "  exits with 1 when any file would fail.\n");

// The help's option descriptions start at this column, and the help fits
// 80 columns.
constexpr std::size_t kHelpColumn = 30;
constexpr std::size_t kHelpWidth = 80;

// The columns `word` takes on a terminal: a translation's Hangul and other
// three-byte UTF-8 characters are wide ones, two columns each.
std::size_t columnsOf(std::string_view word) {
  std::size_t columns = 0;
  for (const char byte : word) {
    const auto value = static_cast<unsigned char>(byte);
    if ((value & 0xC0) == 0x80) continue;  // the rest of a character
    columns += (value & 0xF0) == 0xE0 ? 2 : 1;
  }
  return columns;
}

// `text` broken at spaces into lines that fit beside the option names; the
// help indents each further line to the description column. No line but
// the first starts with "-": help2man and the completions would take it for
// an option.
std::string helpText(std::string_view text) {
  std::vector<std::vector<std::string_view>> lines(1);
  std::size_t lineLength = 0;
  while (!text.empty()) {
    const std::size_t space = text.find(' ');
    const std::string_view word = text.substr(0, space);
    text.remove_prefix(space == std::string_view::npos ? text.size() : space + 1);
    std::vector<std::string_view>& line = lines.back();
    if (line.empty() || lineLength + 1 + columnsOf(word) <= kHelpWidth - kHelpColumn) {
      lineLength += (line.empty() ? 0 : 1) + columnsOf(word);
      line.push_back(word);
      continue;
    }
    std::vector<std::string_view> next;
    if (word.front() == '-' && line.size() > 1) {
      next.push_back(line.back());
      line.pop_back();
    }
    next.push_back(word);
    lineLength = 0;
    for (std::string_view placed : next) lineLength += (lineLength ? 1 : 0) + columnsOf(placed);
    lines.push_back(std::move(next));
  }
  std::string wrapped;
  for (const std::vector<std::string_view>& line : lines) {
    if (!wrapped.empty()) wrapped += '\n';
    for (std::size_t i = 0; i < line.size(); ++i) (wrapped += i ? " " : "") += line[i];
  }
  return wrapped;
}

// A CLI11 check built from one of the value readers.
template <typename Parser>
CLI::Validator acceptedBy(Parser parser, std::string refusal) {
  return CLI::Validator(
      [parser, refusal](std::string& value) -> std::string {
        return parser(value) ? std::string() : trFormat("'{1}' {2}", {value, refusal});
      },
      "");
}

// Routes the engine's log lines for the duration of a run.
class ScopedLogSink {
 public:
  // setLogSink hands back the sink it replaces, and the destructor puts that one back. A sink that
  // captures local variables by reference is safe only while they live, so declare this object
  // after them.
  explicit ScopedLogSink(std::function<void(const std::string&)> sink) : previous_(vq::setLogSink(std::move(sink))) {}
  ~ScopedLogSink() { vq::setLogSink(std::move(previous_)); }
  // A copy would restore the previous sink a second time, and the first of the two to go would do
  // so too early.
  ScopedLogSink(const ScopedLogSink&) = delete;
  ScopedLogSink& operator=(const ScopedLogSink&) = delete;

 private:
  std::function<void(const std::string&)> previous_;
};

const char* formatName(SubtitleType type) {
  switch (type) {
    case SubtitleTypeSAMI:
      return "SAMI";
    case SubtitleTypeSubRip:
      return "SubRip";
    case SubtitleTypeWebVTT:
      return "WebVTT";
    default:
      return tr("in the output format");
  }
}

// One line per kind of warning of a file that was written or left alone:
// "subconv: warning: FILE: 3 blocks could not be read and were left out
// (the first at line 12)".
void reportWarnings(StatusOutput& status, const FileOutcome& outcome) {
  for (const subconv::ConversionWarning& warning : outcome.result.warnings)
    status.message(trFormat("subconv: warning: {1}: {2}", {outcome.path, warningText(warning)}));
}

std::string failureLine(const FileOutcome& outcome) {
  return trFormat("subconv: {1}: {2}", {outcome.path, failureText(outcome)});
}

// "film.ko.srt, film.en.srt" for a file per language.
std::string writtenPaths(const SaveResult& result) {
  // The list of language paths is filled only for a file per language; otherwise the single output
  // path is the answer.
  if (result.languageOutputPaths.empty()) return result.outputPath;
  std::string paths;
  for (const std::string& path : result.languageOutputPaths) paths += (paths.empty() ? "" : ", ") + path;
  return paths;
}

// `asked`: an encoding or line ends were asked for, which it already has.
std::string unchangedLine(const FileOutcome& outcome, bool asked) {
  return trFormat(asked ? N_("subconv: note: {1} left unchanged: it is already {2}, in the encoding and line ends "
                             "asked for, and the offset is 0")
                        : N_("subconv: note: {1} left unchanged: it is already {2} and the offset is 0"),
                  {outcome.path, formatName(outcome.inputType)});
}

std::string folderLine(const FolderReport& folder) {
  if (folder.unreadable) {
    return folder.detail.empty()
               ? trFormat("subconv: {1}: cannot read the folder", {folder.folder})
               : trFormat("subconv: {1}: cannot read the folder ({2})", {folder.folder, folder.detail});
  }
  return trFormat(folder.hasSubFolders
                      ? N_("subconv: note: {1} holds no subtitle files (.smi, .sami, .srt, .vtt); -r converts those in "
                           "its sub-folders")
                      : N_("subconv: note: {1} holds no subtitle files (.smi, .sami, .srt, .vtt)"),
                  {folder.folder});
}

// Why the standard-stream options cannot go together, or null when they can.
const char* streamUsageError(bool fromStandardInput, std::size_t fileCount, bool fromGiven, bool toStandardOutput,
                             bool json, bool fileOptions) {
  if (fromStandardInput && fileCount > 1) return tr("- (standard input) takes no other FILE");
  if (fromGiven && !fromStandardInput) return tr("--from names the format of standard input; it needs - as the FILE");
  if (fileOptions && (fromStandardInput || toStandardOutput)) {
    return tr("-o, -n and --dry-run concern files written beside their inputs; - and --stdout write standard output");
  }
  if (json && (fromStandardInput || toStandardOutput)) {
    return tr("--json reports on standard output, which - and --stdout use for the subtitles");
  }
  return nullptr;
}

// Why the output options do not fit WebVTT, or null when they do: the format
// is written in UTF-8 alone, and a WebVTT input has no one "other" format.
const char* webVttUsageError(const std::vector<std::string>& files, const std::string& from, SubtitleType outputType,
                             StringEncoding outputEncoding) {
  if (outputType == SubtitleTypeWebVTT && outputEncoding != 0 && outputEncoding != vq::kEncodingUTF8)
    return tr("--to vtt writes UTF-8, the only encoding WebVTT has: leave out --output-encoding");
  const bool webVttInput = (!from.empty() && parseInputType(from) == SubtitleTypeWebVTT) ||
                           std::any_of(files.begin(), files.end(), [](const std::string& file) {
                             return formatOfExtension(file) == SubtitleTypeWebVTT;
                           });
  if (outputType == SubtitleTypeNone && webVttInput)
    return tr("--to other has two meanings for WebVTT (.vtt) inputs: choose --to srt or --to smi");
  return nullptr;
}

// Why the language options cannot go as given, or "" when they can.
// `outputType` is None unless --to was given.
std::string languageUsageError(const std::string& language, bool split, bool list, bool merge, SubtitleType outputType,
                               bool streams, bool reportOptions) {
  if (!language.empty() && !parseLanguageList(language))
    return trFormat("--language '{1}' names an empty language", {language});
  if (split && !language.empty()) return tr("--split-languages writes every language; --language keeps one");
  if (list && (split || merge)) return tr("--list-languages only lists; it writes nothing");
  if (list && streams) return tr("--list-languages reads the FILEs named; - and --stdout are for converting");
  if (merge) {
    if (outputType == SubtitleTypeSubRip) return tr("--merge writes SAMI: use --to smi");
    if (split) return tr("--merge joins languages; --split-languages parts them");
    if (streams || reportOptions)
      return tr("--merge writes one file; it takes no -, --stdout, --json, --dry-run or -r");
  } else if (!language.empty() && parseLanguageList(language)->size() > 1) {
    return trFormat("--language keeps one language; a list ({1}) goes with --merge", {language});
  }
  if (split && streams) return tr("--split-languages writes files beside their inputs; - and --stdout write one");
  return "";
}

// Why the folders up to `outputFolder` could not be made: the first part
// of the path that is there but no folder, or the nearest folder that is
// there when it takes no new entry. Nothing is made.
std::error_code outputFolderRefusal(const std::filesystem::path& outputFolder) {
  std::filesystem::path folder = outputFolder;
  std::error_code error;
  while (!folder.empty()) {
    const std::filesystem::file_status status = std::filesystem::status(folder, error);
    if (status.type() == std::filesystem::file_type::not_found) {
      folder = folder.has_relative_path() && folder.filename().empty() ? folder.parent_path().parent_path()
                                                                       : folder.parent_path();
      if (folder.empty()) folder = ".";
      continue;
    }
    if (error) return error;
    if (status.type() != std::filesystem::file_type::directory) return std::make_error_code(std::errc::not_a_directory);
    if (folder != outputFolder && ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0)
      return std::error_code(errno, std::generic_category());
    return {};
  }
  return {};
}

// With `dryRun` only judged, as the run would find it.
bool makeOutputFolder(const std::string& outputFolder, bool dryRun, std::ostream& err) {
  if (outputFolder.empty()) return true;
  std::error_code error;
  if (dryRun) {
    error = outputFolderRefusal(outputFolder);
  } else {
    std::filesystem::create_directories(outputFolder, error);
  }
  if (!error) return true;
  err << shownText(trFormat("subconv: cannot make the output folder {1}: {2}", {outputFolder, error.message()}))
      << '\n';
  return false;
}

// '-' or --stdout: one conversion whose result goes to `out`.
int runStandardStreams(const std::vector<std::string>& files, bool recursive, SubtitleType inputType,
                       const ConversionSettings& settings, bool verbose, std::istream& in, std::ostream& out,
                       std::ostream& err) {
  ScopedLogSink logSink([&err, verbose](const std::string& line) {
    if (verbose) err << shownText("subconv: " + line) << '\n';
  });
  std::string document;
  FileOutcome outcome;
  if (files.front() == "-") {
    // The stream keeps no error code; the read that failed left it in errno.
    errno = 0;
    // Standard input is held to the same limit as a file.
    bool tooLarge = false;
    std::optional<std::string> bytes = readAllBytes(in, vq::kLargestReadableFile, tooLarge);
    if (tooLarge) {
      err << tr("subconv: standard input too large (the limit is 256 MB)") << '\n';
      return kExitFileFailed;
    }
    if (!bytes) {
      const int error = errno;
      err << (error ? trFormat("subconv: cannot read standard input: {1}", {std::strerror(error)})
                    : std::string(tr("subconv: cannot read standard input")))
          << '\n';
      return kExitFileFailed;
    }
    outcome = convertBytesToDocument(*bytes, inputType, settings, document);
  } else {
    DiscoveredInputs inputs = discoverInputs(files, recursive);
    if (inputs.files.size() != 1) {
      err << trFormat("subconv: --stdout takes exactly one subtitle file; the arguments give {1}",
                      {std::to_string(inputs.files.size())})
          << '\n'
          << usageHint();
      return kExitUsage;
    }
    outcome = convertFileToDocument(inputs.files.front(), settings, document);
  }
  if (!outcome.internalError.empty() || outcome.result.status == SaveStatus::Failed) {
    err << shownText(failureLine(outcome)) << '\n';
    return kExitFileFailed;
  }
  if (outcome.result.status == SaveStatus::Unchanged) {
    err << shownText(unchangedLine(outcome, settings.outputEncodingChosen || settings.lineDelimiterChosen)) << '\n';
  } else if (verbose) {
    err << shownText(trFormat("subconv: {1} -> standard output", {outcome.path})) << '\n';
  }
  CheckedOutput standardOutput(out);
  standardOutput.write(document);
  return standardOutput.finish(err) ? kExitSuccess : kExitFileFailed;
}

// The list of the files an interrupted batch did not finish, and how to go
// on with them.
void reportUnfinished(const std::vector<std::string>& unfinished, const std::vector<std::string>& arguments,
                      const std::vector<std::string>& files, std::ostream& err) {
  const std::optional<std::string> list = unfinishedListPath();
  if (!list) {
    err << tr("subconv: cannot write the list of the files not done: no home folder") << '\n';
    return;
  }
  if (std::optional<std::string> error = writeUnfinishedList(*list, unfinished)) {
    err << trFormat("subconv: cannot write the list of the files not done: {1}", {*error}) << '\n';
    return;
  }
  err << trFormat("subconv: interrupted; the list of the files not done ({1}) is {2}",
                  {std::to_string(unfinished.size()), *list})
      << '\n'
      << trFormat("subconv: to go on with them alone: {1}", {resumeCommand(*list, arguments, files)}) << '\n';
}

std::string skippedLine(const FileOutcome& outcome) {
  return trFormat("subconv: note: {1} skipped: {2}", {outcome.path, reasonWithContext(outcome.result)});
}

// The name a shell user types first, so that `cut -f1` gives names to paste.
void listEncodings(bool json, std::ostream& out) {
  for (const vq::EncodingInfo& entry : vq::availableEncodings()) {
    if (json) {
      out << JsonLine()
                 .string("name", entry.shellName)
                 .numberOrNull("number", entry.number)
                 .string("description", entry.displayName)
                 .line()
          << '\n';
      continue;
    }
    char number[32];
    std::snprintf(number, sizeof number, "0x%llx", static_cast<unsigned long long>(entry.number));
    out << entry.shellName << '\t' << number << '\t' << entry.displayName << '\n';
  }
}

std::optional<unsigned> parseJobCount(const std::string& text) {
  unsigned count = 0;
  // from_chars takes no leading space or sign and reports overflow through `ec`. Comparing `end`
  // with the end of the text refuses "4x", which would otherwise read as 4. 0 is refused too,
  // since inside the program it means that the batch chooses the number.
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), count);
  if (ec != std::errc() || end != text.data() + text.size() || count < 1 || count > 4096) return std::nullopt;
  return count;
}

}  // namespace

// Same run with the process's standard input; the overload below takes the stream as an argument,
// so a caller can supply its own.
int runSubconv(std::vector<std::string> args, std::ostream& out, std::ostream& err, bool errIsTerminal) {
  return runSubconv(std::move(args), std::cin, out, err, errIsTerminal);
}

int runSubconv(std::vector<std::string> args, std::istream& in, std::ostream& out, std::ostream& err,
               bool errIsTerminal) {
  const std::vector<std::string> givenArguments = args;  // for the command that resumes an interrupted batch
  CLI::App app(tr(kDescription), kApplicationName);
  app.footer(tr(kFooter));
  app.get_formatter()->column_width(kHelpColumn);
  for (const char* label : {N_("Usage"), N_("OPTIONS"), N_("Positionals")})
    app.get_formatter()->label(label, tr(label));
  app.option_defaults()->group(tr("Options"));
  app.set_help_flag("-h,--help", tr("Show this help and exit"));
  app.set_version_flag("--version", "subconv " SUBCONV_VERSION, tr("Show the version and exit"));
  app.failure_message([](const CLI::App*, const CLI::Error& error) {
    return "subconv: " + translatedParserError(error.what()) + "\n" + usageHint();
  });

  std::string outputType = "srt";
  std::string inputEncoding = "auto";
  std::string outputEncoding = "utf-8";
  std::string lineEnding = "unix";
  std::string offset = "0";
  std::string frameRate;
  std::vector<std::string> syncPoints;
  bool verbose = false;
  bool wantList = false;
  unsigned jobs = 0;  // the batch decides
  std::string outputFolder;
  bool noClobber = false;
  bool dryRun = false;
  std::vector<std::string> files;
  bool recursive = false;
  std::string from;
  bool toStandardOutput = false;
  bool json = false;
  std::string language;
  bool splitLanguages = false;
  bool wantLanguages = false;
  bool merge = false;
  bool keepStyling = false;

  app.add_option("--to", outputType, helpText(tr("srt (default), smi, vtt, or other: the format the input is not in")))
      ->type_name("FORMAT")
      ->check(acceptedBy(parseOutputType, tr("is not an output format (srt, smi, vtt or other)")));
  app.add_option("--input-encoding", inputEncoding, helpText(tr("Encoding of the inputs; default auto: detect it")))
      ->type_name("ENC")
      ->check(acceptedBy(parseInputEncoding, tr("is not a known encoding (see --list-encodings)")));
  app.add_option("--output-encoding", outputEncoding,
                 helpText(tr("Encoding to write; default utf-8 for conversions; same: the input's")))
      ->type_name("ENC")
      ->check(acceptedBy(parseOutputEncoding, tr("is not a known encoding (see --list-encodings)")));
  app.add_option("--line-ending", lineEnding,
                 helpText(tr("Line ends to write: unix (default for conversions) or windows")))
      ->type_name("STYLE")
      ->check(acceptedBy(parseLineEnding, tr("is not a line ending (unix or windows)")));
  app.add_option(
         "--offset", offset,
         helpText(tr("Shift every cue by this time: seconds (-2.5 is earlier) or [-][HH:]MM:SS[.,]mmm; default 0")))
      ->type_name("TIME")
      ->check(acceptedBy(parseOffsetSeconds, tr("is not an offset (such as 1.5, -0.25, 1:02.5 or -00:00:01,500)")))
      ->check(acceptedBy(
          [](const std::string& value) {
            auto seconds = parseOffsetSeconds(value);
            return !seconds || std::fabs(*seconds) <= kLargestSubRipSeconds;
          },
          tr("lies beyond 359999.999 seconds (99:59:59.999), the latest time a subtitle file holds")));
  const std::string timingGroup = tr("Timing beyond an offset");
  app.add_option("--frame-rate", frameRate,
                 helpText(tr("Re-time for another frame rate: FROM:TO, such as pal:ntsc-film or 25:23.976")))
      ->type_name("FROM:TO")
      ->check(acceptedBy(
          [](const std::string& value) { return readFrameRateChange(value).problem != FrameRateProblem::NotRates; },
          tr("is not a frame-rate change (FROM:TO, such as pal:ntsc-film, 25:23.976 or "
             "25:24000/1001)")))
      ->check(acceptedBy(parseFrameRateChange, tr("changes the times by more than twice (FROM/TO outside 0.5 to 2)")))
      ->group(timingGroup);
  app.add_option("--sync", syncPoints,
                 helpText(tr("Move the line at OLD to NEW: OLD=NEW, once (a shift) or twice (first and last "
                             "line); OLD may be #N, SubRip cue N")))
      ->type_name("OLD=NEW")
      ->expected(1)
      ->allow_extra_args(false)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
      ->check(acceptedBy(parseSyncPoint, tr("is not a sync point (OLD=NEW, such as 1:02.5=1:04 or #12=00:01:04,000)")))
      ->group(timingGroup);
  app.add_option("-o,--output-dir", outputFolder,
                 helpText(tr("Write every output into DIR (made if missing); -r keeps sub-folders")))
      ->type_name("DIR");
  app.add_flag("-n,--no-clobber", noClobber, helpText(tr("Never replace an existing output: skip its input")));
  app.add_flag("--dry-run", dryRun,
               helpText(tr("Convert in memory and print what each file would give (output or reason); write nothing")));
  app.add_flag("-v,--verbose", verbose, helpText(tr("Print a line for every file written")));
  app.add_option("-j,--jobs", jobs,
                 helpText(tr("Convert N files at once; default: hardware threads (4 for small files)")))
      ->type_name("N")
      ->check(acceptedBy([](const std::string& value) { return parseJobCount(value).has_value(); },
                         tr("is not a number of files from 1 to 4096")));
  app.add_flag("--list-encodings", wantList, helpText(tr("List the encodings (name, number, description) and exit")));
  app.add_option("FILE", files, helpText(tr("Subtitle files or folders to convert; - is standard input")))
      ->type_name("");
  const std::string scripting = tr("Folders, pipes and scripts");
  app.add_flag("-r,--recursive", recursive, helpText(tr("Also convert the subtitle files in sub-folders of FOLDER")))
      ->group(scripting);
  app.add_option("--from", from, helpText(tr("Format of standard input: smi, srt or vtt; default: by its content")))
      ->type_name("FORMAT")
      ->check(acceptedBy(parseInputType, tr("is not an input format (smi, srt or vtt)")))
      ->group(scripting);
  app.add_flag("--stdout", toStandardOutput, helpText(tr("Write the result of the one FILE to standard output")))
      ->group(scripting);
  app.add_flag("--json", json, helpText(tr("Report each file as one line of JSON on standard output")))
      ->group(scripting);
  const std::string languages = tr("Languages and styling");
  CLI::Option* toOption = app.get_option("--to");
  app.add_option("--language", language, helpText(tr("Keep one language: ko, en or a class name; with --merge: ko,en")))
      ->type_name("CODE")
      ->group(languages);
  app.add_flag("--split-languages", splitLanguages,
               helpText(tr("Write a file per language: NAME.ko.srt, NAME.en.srt (.vtt with --to vtt)")))
      ->group(languages);
  app.add_flag("--list-languages", wantLanguages, helpText(tr("List each file's languages, classes and cue counts")))
      ->group(languages);
  app.add_flag("--merge", merge, helpText(tr("With --to smi: join the SubRip FILEs into one bilingual SAMI")))
      ->group(languages);
  app.add_flag("--keep-styling", keepStyling, helpText(tr("Keep <i>, <b>, <u> and <font color> as SubRip tags")))
      ->group(languages);

  std::reverse(args.begin(), args.end());  // CLI11 consumes from the back
  try {
    app.parse(std::move(args));
  } catch (const CLI::CallForHelp& call) {
    CheckedOutput help(out);
    app.exit(call, help.stream(), err);
    return help.finish(err) ? kExitSuccess : kExitFileFailed;
  } catch (const CLI::CallForVersion& call) {
    CheckedOutput version(out);
    app.exit(call, version.stream(), err);
    return version.finish(err) ? kExitSuccess : kExitFileFailed;
  } catch (const CLI::ParseError& error) {
    app.exit(error, out, err);
    return kExitUsage;
  }

  if (wantList && !files.empty()) {
    err << tr("subconv: --list-encodings takes no files") << '\n' << usageHint();
    return kExitUsage;
  }
  if (wantList) {
    CheckedOutput listed(out);
    listEncodings(json, listed.stream());
    return listed.finish(err) ? kExitSuccess : kExitFileFailed;
  }
  if (files.empty()) {
    err << tr("subconv: no input files") << '\n' << usageHint();
    return kExitUsage;
  }
  const bool fromStandardInput = std::find(files.begin(), files.end(), "-") != files.end();
  if (const std::string refusal =
          languageUsageError(language, splitLanguages, wantLanguages, merge,
                             toOption->count() > 0 ? *parseOutputType(outputType) : SubtitleTypeNone,
                             fromStandardInput || toStandardOutput, json || dryRun || recursive);
      !refusal.empty()) {
    err << shownText(std::string("subconv: ") + refusal) << '\n' << usageHint();
    return kExitUsage;
  }
  if (const char* refusal = streamUsageError(fromStandardInput, files.size(), !from.empty(), toStandardOutput, json,
                                             !outputFolder.empty() || noClobber || dryRun)) {
    err << shownText(std::string("subconv: ") + refusal) << '\n' << usageHint();
    return kExitUsage;
  }

  if (const char* refusal =
          webVttUsageError(files, from, *parseOutputType(outputType), *parseOutputEncoding(outputEncoding))) {
    err << "subconv: " << refusal << '\n' << usageHint();
    return kExitUsage;
  }

  ConversionSettings settings;
  settings.outputType = *parseOutputType(outputType);
  settings.inputEncoding = *parseInputEncoding(inputEncoding);
  settings.outputEncoding = *parseOutputEncoding(outputEncoding);
  settings.lineDelimiter = *parseLineEnding(lineEnding);
  // The defaults serve conversions; a file already in the output format is
  // rewritten only in what was asked for.
  settings.outputEncodingChosen = app.get_option("--output-encoding")->count() > 0 && settings.outputEncoding != 0;
  settings.lineDelimiterChosen = app.get_option("--line-ending")->count() > 0;
  TimingArguments timing;
  if (app.get_option("--offset")->count() > 0) timing.offset = *parseOffsetSeconds(offset);
  if (app.get_option("--frame-rate")->count() > 0) timing.frameRate = frameRate;
  timing.syncPoints = syncPoints;
  if (const std::string refusal = applyTimingArguments(timing, settings); !refusal.empty()) {
    err << "subconv: " << refusal << '\n' << usageHint();
    return kExitUsage;
  }
  // A joined file's cues come from several files, each numbered its own way.
  if (merge && !settings.cueSyncPoints.empty()) {
    err << "subconv: " << tr("--sync #N names a cue of one file; --merge joins several: give times") << '\n'
        << usageHint();
    return kExitUsage;
  }
  // A dry run shows what the options made of every time.
  if (verbose && dryRun && settings.cueSyncPoints.empty()) err << "subconv: " << timeMapLine(settings.timeMap) << '\n';
  settings.outputFolder = outputFolder;
  settings.noClobber = noClobber;
  settings.language = merge ? "" : language;
  settings.splitLanguages = splitLanguages;
  settings.keepStyling = keepStyling;

  if (fromStandardInput || toStandardOutput) {
    const SubtitleType inputType = from.empty() ? SubtitleTypeNone : *parseInputType(from);
    return runStandardStreams(files, recursive, inputType, settings, verbose, in, out, err);
  }

  if (merge) {
    const bool allSubRip = files.size() >= 2 && std::all_of(files.begin(), files.end(), [](const std::string& file) {
                             const SubtitleType format = formatOfExtension(file);
                             return format == SubtitleTypeSubRip || format == SubtitleTypeWebVTT;
                           });
    if (!allSubRip) {
      err << tr("subconv: --merge joins two or more SubRip or WebVTT files (.srt, .vtt)") << '\n' << usageHint();
      return kExitUsage;
    }
    const MergeLanguages codes =
        mergeLanguages(files, language.empty() ? std::vector<std::string>() : *parseLanguageList(language));
    if (!codes.usageError.empty()) {
      err << shownText("subconv: " + codes.usageError) << '\n' << usageHint();
      return kExitUsage;
    }
    if (!makeOutputFolder(outputFolder, false, err)) return kExitFileFailed;
    ScopedLogSink logSink([&err, verbose](const std::string& line) {
      if (verbose) err << shownText("subconv: " + line) << '\n';
    });
    return runMerge(files, codes.codes, settings, verbose, err);
  }

  const DiscoveredInputs inputs = discoverInputs(files, recursive);
  const std::vector<std::string> givenFiles = std::exchange(files, inputs.files);
  if (wantLanguages) {
    CheckedOutput listed(out);
    const int status = listLanguages(files, settings, json, listed, err);
    return listed.finish(err) ? status : kExitFileFailed;
  }

  // A dry run goes the run's way, each job reading and converting its file
  // in memory, so that its answer is the run's; it only writes nothing.
  settings.dryRun = dryRun;
  if (!makeOutputFolder(outputFolder, dryRun, err)) return kExitFileFailed;
  CheckedOutput report(out);

  StatusOutput status(err, errIsTerminal && files.size() >= kLongBatch, files.size());
  // Folder reports take their place among the files, in argument order.
  std::size_t failedFolders = 0;
  std::size_t nextFolder = 0;
  auto reportFoldersBefore = [&](std::size_t fileIndex) {
    for (; nextFolder < inputs.folders.size() && inputs.folders[nextFolder].filesBefore <= fileIndex; ++nextFolder) {
      const FolderReport& folder = inputs.folders[nextFolder];
      if (folder.unreadable) ++failedFolders;
      status.message(folderLine(folder));
      if (json) report.line(jsonReportLine(folder));
    }
  };
  ScopedLogSink logSink([&status, verbose](const std::string& line) {
    if (verbose) status.message("subconv: " + line);
  });

  std::size_t written = 0;
  std::size_t unchanged = 0;
  std::size_t failed = 0;
  std::size_t skipped = 0;
  // A signal lets the files at work finish or fail whole, starts no more,
  // and the files not done are listed for the next run: run again over the
  // whole batch, re-timing would shift the files already done once more.
  if (!dryRun) vq::deferSignalEnding();
  std::vector<std::string> unfinished;
  bool anyInPlace = false;
  BatchCallbacks callbacks;
  callbacks.stopped = [] { return vq::endingSignal() != 0; };
  callbacks.onOutcome = [&](const FileOutcome& outcome) {
    anyInPlace = anyInPlace || outcome.inPlace;
    const bool failedOutcome = !outcome.internalError.empty() || outcome.result.status == SaveStatus::Failed;
    if (outcome.notStarted || (failedOutcome && vq::endingSignal() != 0)) {
      unfinished.push_back(outcome.path);
      return;
    }
    reportFoldersBefore(written + unchanged + failed + skipped);
    if (json) {
      report.line(jsonReportLine(outcome));
    } else if (dryRun) {
      report.line(dryRunLine(outcome));
    }
    if (verbose && dryRun && outcome.timeMap)
      status.message(trFormat("subconv: {1}: {2}", {outcome.path, timeMapLine(*outcome.timeMap)}));
    // A dry run's line on standard output says it all.
    if (!outcome.internalError.empty() || outcome.result.status == SaveStatus::Failed) {
      ++failed;
      if (!dryRun) status.message(failureLine(outcome));
    } else if (outcome.result.status == SaveStatus::Unchanged) {
      ++unchanged;
      if (!dryRun)
        status.message(unchangedLine(outcome, settings.outputEncodingChosen || settings.lineDelimiterChosen));
    } else if (outcome.result.status == SaveStatus::Skipped) {
      ++skipped;
      // An input that is another input's output (a first run's, found again)
      // is that output, which its input's line reports: a nightly run over a
      // folder says nothing of it unless asked.
      if (!dryRun && (verbose || outcome.result.reason != FailureReason::OutputOfAnotherInput))
        status.message(skippedLine(outcome));
    } else {
      ++written;
      if (verbose && !dryRun) {
        status.message(trFormat("subconv: {1} -> {2} (read as {3})", {outcome.path, writtenPaths(outcome.result),
                                                                      vq::displayName(outcome.result.inputEncoding)}));
      }
    }
    if (outcome.result.ok()) reportWarnings(status, outcome);
  };
  callbacks.onProgress = [&status](std::size_t done) { status.progress(done); };
  // Said only where it holds the batch back: more files than fit at once.
  if (const unsigned fitting = jobsWithinOpenFileLimit(jobs);
      jobs > 0 && fitting < std::min<std::size_t>(jobs, files.size())) {
    rlimit limit{};
    ::getrlimit(RLIMIT_NOFILE, &limit);
    status.message(trFormat("subconv: note: -j {1} lowered to {2}: the open-file limit (ulimit -n) is {3}",
                            {std::to_string(jobs), std::to_string(fitting), std::to_string(limit.rlim_cur)}));
    jobs = fitting;
  }
  convertFiles(files, settings, jobs, callbacks, inputs.subFolders, inputs.looks);
  reportFoldersBefore(files.size());
  status.finish();

  if (verbose && !dryRun) {
    const char* tally = files.size() == 1
                            ? (skipped ? N_("subconv: {1} file: {2} written, {3} unchanged, {4} failed, {5} skipped")
                                       : N_("subconv: {1} file: {2} written, {3} unchanged, {4} failed"))
                            : (skipped ? N_("subconv: {1} files: {2} written, {3} unchanged, {4} failed, {5} skipped")
                                       : N_("subconv: {1} files: {2} written, {3} unchanged, {4} failed"));
    status.message(trFormat(tally, {std::to_string(files.size()), std::to_string(written), std::to_string(unchanged),
                                    std::to_string(failed), std::to_string(skipped)}));
  }
  if (const int signal = vq::endingSignal()) {
    vq::reopenWrites();  // every job is over
    if (anyInPlace && !unfinished.empty()) reportUnfinished(unfinished, givenArguments, givenFiles, err);
    report.finish(err);
    out.flush();
    err.flush();
    vq::endBySignal(signal);
  }
  if (!report.finish(err)) return kExitFileFailed;
  return failed || failedFolders ? kExitFileFailed : kExitSuccess;
}

}  // namespace subconv::cli
