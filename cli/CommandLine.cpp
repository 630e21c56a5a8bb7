#include "cli/CommandLine.h"

#include "cli/BatchConversion.h"
#include "cli/FileDiscovery.h"
#include "cli/JsonReport.h"
#include "cli/LanguageCommands.h"
#include "cli/OptionValues.h"
#include "cli/PlanReport.h"
#include "cli/StandardStreams.h"
#include "cli/StatusOutput.h"
#include "converter/SubRipTime.h"
#include "kit/ApplicationIdentity.h"
#include "kit/Log.h"
#include "kit/TextEncoding.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <thread>

#ifndef SUBCONV_VERSION
#define SUBCONV_VERSION "unknown"
#endif

namespace subconv::cli {
namespace {

// From this many files on, a terminal gets a progress bar.
constexpr std::size_t kLongBatch = 10;

constexpr const char* kDescription =
    "subconv converts subtitle files between SAMI (.smi, .sami) and SubRip (.srt).\n"
    "Each FILE is converted into a file beside it with the same name and the\n"
    "extension of the output format (movie.smi gives movie.srt). Converting a file\n"
    "into its own format only re-times it, and only when --offset is not 0; the\n"
    "input is then replaced in place. A file named twice is converted once, and\n"
    "a file whose output would replace another input, or the output of another,\n"
    "fails without a write. Files are converted on several threads; an output is\n"
    "always written whole or not at all.\n";

constexpr const char* kFooter =
    "Encodings (ENC):\n"
    "  A number (decimal or 0x-hex), a name shown by --list-encodings, or one of\n"
    "  utf-8, utf-16, utf-16le, utf-16be, utf-32le, utf-32be, cp949, euc-kr; any\n"
    "  letter case. Automatic input detection trusts a byte-order mark, otherwise\n"
    "  it chooses between Korean cp949 (Windows code page 949) and UTF-8.\n"
    "\n"
    "Examples:\n"
    "  subconv movie.smi                    SAMI to UTF-8 SubRip: movie.srt\n"
    "  subconv --to smi *.srt               SubRip to SAMI, kept in UTF-8\n"
    "  subconv --to smi --output-encoding cp949 movie.srt\n"
    "                                       SAMI for players that want cp949\n"
    "  subconv --offset -1.5 movie.srt      show every cue 1.5 s earlier, in place\n"
    "  subconv --to other --output-encoding same --line-ending windows *.smi *.srt\n"
    "                                       swap each file's format, keep its encoding\n"
    "  subconv -n -o subs *.smi             SubRip into subs/, never replacing one\n"
    "\n"
    "Examples with folders, pipes and scripts:\n"
    "  subconv ~/Videos                     the subtitle files directly in the folder\n"
    "  subconv -r ~/Videos                  ... and in every sub-folder; links and\n"
    "                                       dot-names (hidden files) are left out\n"
    "  unzip -p subs.zip movie.smi | subconv - > movie.srt\n"
    "                                       standard input to standard output\n"
    "  subconv --stdout --to smi movie.srt | less\n"
    "  subconv --json -r ~/Videos | jq -r 'select(.status == \"failed\") | .input'\n"
    "                                       one JSON object per file on standard\n"
    "                                       output: input, output, status (written,\n"
    "                                       unchanged, skipped, failed), reason,\n"
    "                                       encoding, cues, warnings\n"
    "\n"
    "Examples with languages (of SAMI files; a re-timed file keeps all of them):\n"
    "  subconv --list-languages film.smi    film.smi: ko (KRCC, Korean): 1200 cues\n"
    "  subconv --language en film.smi       the English lines only: film.srt\n"
    "  subconv --split-languages film.smi   film.ko.srt and film.en.srt, named as\n"
    "                                       players and media servers expect\n"
    "  subconv --to smi --merge film.ko.srt film.en.srt\n"
    "                                       one bilingual SAMI file: film.smi\n"
    "  subconv --keep-styling film.smi      italics, bold, underline and colours kept\n"
    "\n"
    "Exit status: 0 when every file was written, left unchanged or skipped, 1 when\n"
    "any file failed or a folder could not be read (one line each on standard\n"
    "error), 2 on a usage error. With --dry-run: 1 when any file would fail.\n";

// A CLI11 check built from one of the value readers.
template <typename Parser>
CLI::Validator acceptedBy(Parser parser, std::string refusal) {
  return CLI::Validator(
      [parser, refusal](std::string& value) -> std::string {
        return parser(value) ? std::string() : "'" + value + "' " + refusal;
      },
      "");
}

// Routes the engine's log lines for the duration of a run.
class ScopedLogSink {
 public:
  explicit ScopedLogSink(std::function<void(const std::string&)> sink) : previous_(vq::setLogSink(std::move(sink))) {}
  ~ScopedLogSink() { vq::setLogSink(std::move(previous_)); }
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
    default:
      return "in the output format";
  }
}

// One line per kind of warning of a file that was written or left alone:
// "subconv: warning: FILE: 3 blocks could not be read and were left out
// (the first at line 12)".
void reportWarnings(StatusOutput& status, const FileOutcome& outcome) {
  for (const subconv::Warning& warning : outcome.result.warnings)
    status.message("subconv: warning: " + outcome.path + ": " + subconv::describeWarning(warning));
}

std::string failureLine(const FileOutcome& outcome) {
  std::string line = "subconv: " + outcome.path + ": ";
  if (!outcome.internalError.empty()) return line + "internal error: " + outcome.internalError;
  const SaveResult& result = outcome.result;
  line += reasonWithContext(result);
  // Why a file read no cue is most often in the blocks it could not read.
  if (const subconv::Warning* blocks = result.warning(subconv::WarningKind::UnreadableBlocks))
    line += "; " + subconv::describeWarning(*blocks);
  return line;
}

// "film.ko.srt, film.en.srt" for a file per language.
std::string writtenPaths(const SaveResult& result) {
  if (result.languageOutputPaths.empty()) return result.outputPath;
  std::string paths;
  for (const std::string& path : result.languageOutputPaths) paths += (paths.empty() ? "" : ", ") + path;
  return paths;
}

std::string unchangedLine(const FileOutcome& outcome) {
  return "subconv: note: " + outcome.path + " left unchanged: it is already " + formatName(outcome.inputType) +
         " and the offset is 0";
}

std::string folderLine(const FolderReport& folder) {
  if (folder.unreadable) {
    return "subconv: " + folder.folder + ": cannot read the folder" +
           (folder.detail.empty() ? "" : " (" + folder.detail + ")");
  }
  return "subconv: note: " + folder.folder + " holds no subtitle files (.smi, .sami, .srt)" +
         (folder.hasSubFolders ? "; -r converts those in its sub-folders" : "");
}

// Why the standard-stream options cannot go together, or null when they can.
const char* streamUsageError(bool fromStandardInput, std::size_t fileCount, bool fromGiven, bool toStandardOutput,
                             bool json, bool fileOptions) {
  if (fromStandardInput && fileCount > 1) return "- (standard input) takes no other FILE";
  if (fromGiven && !fromStandardInput) return "--from names the format of standard input; it needs - as the FILE";
  if (fileOptions && (fromStandardInput || toStandardOutput)) {
    return "-o, -n and --dry-run concern files written beside their inputs; - and --stdout write standard output";
  }
  if (json && (fromStandardInput || toStandardOutput)) {
    return "--json reports on standard output, which - and --stdout use for the subtitles";
  }
  return nullptr;
}

// Why the language options cannot go as given, or "" when they can.
// `outputType` is None unless --to was given.
std::string languageUsageError(const std::string& language, bool split, bool list, bool merge, SubtitleType outputType,
                               bool streams, bool reportOptions) {
  if (!language.empty() && !parseLanguageList(language)) return "--language '" + language + "' names an empty language";
  if (split && !language.empty()) return "--split-languages writes every language; --language keeps one";
  if (list && (split || merge)) return "--list-languages only lists; it writes nothing";
  if (list && streams) return "--list-languages reads the FILEs named; - and --stdout are for converting";
  if (merge) {
    if (outputType == SubtitleTypeSubRip) return "--merge writes SAMI: use --to smi";
    if (split) return "--merge joins languages; --split-languages parts them";
    if (streams || reportOptions) return "--merge writes one file; it takes no -, --stdout, --json, --dry-run or -r";
  } else if (!language.empty() && parseLanguageList(language)->size() > 1) {
    return "--language keeps one language; a list (" + language + ") goes with --merge";
  }
  if (split && streams) return "--split-languages writes files beside their inputs; - and --stdout write one";
  return "";
}

bool makeOutputFolder(const std::string& outputFolder, std::ostream& err) {
  if (outputFolder.empty()) return true;
  std::error_code error;
  std::filesystem::create_directories(outputFolder, error);
  if (!error) return true;
  err << "subconv: cannot make the output folder " << outputFolder << ": " << error.message() << '\n';
  return false;
}

// '-' or --stdout: one conversion whose result goes to `out`.
int runStandardStreams(const std::vector<std::string>& files, bool recursive, SubtitleType inputType,
                       const ConversionSettings& settings, bool verbose, std::istream& in, std::ostream& out,
                       std::ostream& err) {
  ScopedLogSink logSink([&err, verbose](const std::string& line) {
    if (verbose) err << "subconv: " << line << '\n';
  });
  std::string document;
  FileOutcome outcome;
  if (files.front() == "-") {
    std::optional<std::string> bytes = readAllBytes(in);
    if (!bytes) {
      err << "subconv: cannot read standard input\n";
      return kExitFileFailed;
    }
    outcome = convertBytesToDocument(*bytes, inputType, settings, document);
  } else {
    DiscoveredInputs inputs = discoverInputs(files, recursive);
    if (inputs.files.size() != 1) {
      err << "subconv: --stdout takes exactly one subtitle file; the arguments give " << inputs.files.size()
          << "\nRun 'subconv --help' for more information.\n";
      return kExitUsage;
    }
    outcome = convertFileToDocument(inputs.files.front(), settings, document);
  }
  if (!outcome.internalError.empty() || outcome.result.status == SaveStatus::Failed) {
    err << failureLine(outcome) << '\n';
    return kExitFileFailed;
  }
  if (outcome.result.status == SaveStatus::Unchanged) {
    err << unchangedLine(outcome) << '\n';
  } else if (verbose) {
    err << "subconv: " << outcome.path << " -> standard output\n";
  }
  out.write(document.data(), static_cast<std::streamsize>(document.size()));
  out.flush();
  if (!out) {
    err << "subconv: cannot write to standard output\n";
    return kExitFileFailed;
  }
  return kExitSuccess;
}

std::string skippedLine(const FileOutcome& outcome) {
  return "subconv: note: " + outcome.path + " skipped: " + reasonWithContext(outcome.result);
}

void listEncodings(std::ostream& out) {
  for (const vq::EncodingInfo& entry : vq::availableEncodings()) {
    char number[32];
    std::snprintf(number, sizeof number, "0x%llx", static_cast<unsigned long long>(entry.number));
    out << number << '\t' << entry.displayName << '\n';
  }
}

std::optional<unsigned> parseJobCount(const std::string& text) {
  unsigned count = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), count);
  if (ec != std::errc() || end != text.data() + text.size() || count < 1 || count > 4096) return std::nullopt;
  return count;
}

}  // namespace

int runSubconv(std::vector<std::string> args, std::ostream& out, std::ostream& err, bool errIsTerminal) {
  return runSubconv(std::move(args), std::cin, out, err, errIsTerminal);
}

int runSubconv(std::vector<std::string> args, std::istream& in, std::ostream& out, std::ostream& err,
               bool errIsTerminal) {
  CLI::App app(kDescription, kApplicationName);
  app.footer(kFooter);
  app.set_help_flag("-h,--help", "Show this help and exit");
  app.set_version_flag("--version", "subconv " SUBCONV_VERSION, "Show the version and exit");
  app.failure_message([](const CLI::App*, const CLI::Error& error) {
    return "subconv: " + std::string(error.what()) + "\nRun 'subconv --help' for more information.\n";
  });

  std::string outputType = "srt";
  std::string inputEncoding = "auto";
  std::string outputEncoding = "utf-8";
  std::string lineEnding = "unix";
  std::string offset = "0";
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

  app.add_option("--to", outputType, "srt (default), smi, or other: the format the input is not in")
      ->type_name("FORMAT")
      ->check(acceptedBy(parseOutputType, "is not an output format (srt, smi or other)"));
  app.add_option("--input-encoding", inputEncoding, "Encoding of the inputs; default auto: detect it")
      ->type_name("ENC")
      ->check(acceptedBy(parseInputEncoding, "is not a known encoding (see --list-encodings)"));
  app.add_option("--output-encoding", outputEncoding, "Encoding to write; default utf-8; same: the input's")
      ->type_name("ENC")
      ->check(acceptedBy(parseOutputEncoding, "is not a known encoding (see --list-encodings)"));
  app.add_option("--line-ending", lineEnding, "Line ends to write: unix (default) or windows")
      ->type_name("STYLE")
      ->check(acceptedBy(parseLineEnding, "is not a line ending (unix or windows)"));
  app.add_option("--offset", offset, "Shift every cue by this many seconds (-2.5 is earlier); default 0")
      ->type_name("SECONDS")
      ->check(acceptedBy(parseOffsetSeconds, "is not a number of seconds (such as 1.5 or -0.25)"))
      ->check(acceptedBy(
          [](const std::string& value) {
            auto seconds = parseOffsetSeconds(value);
            return !seconds || std::fabs(*seconds) <= kLargestSubRipSeconds;
          },
          "lies beyond 359999.999 seconds (99:59:59.999), the latest time a subtitle file holds"));
  app.add_option("-o,--output-dir", outputFolder, "Write every output into DIR (made if missing); -r keeps sub-folders")
      ->type_name("DIR");
  app.add_flag("-n,--no-clobber", noClobber, "Never replace an existing output: skip its input");
  app.add_flag("--dry-run", dryRun, "Print what each file would give (output or reason); write nothing");
  app.add_flag("-v,--verbose", verbose, "Print a line for every file written");
  app.add_option("-j,--jobs", jobs, "Convert N files at once; default: hardware threads (4 for small files)")
      ->type_name("N")
      ->check(acceptedBy([](const std::string& value) { return parseJobCount(value).has_value(); },
                         "is not a number of files from 1 to 4096"));
  app.add_flag("--list-encodings", wantList, "List the encodings (number, tab, name) and exit");
  app.add_option("FILE", files, "Subtitle files or folders to convert; - is standard input")->type_name("");
  const std::string scripting = "Folders, pipes and scripts";
  app.add_flag("-r,--recursive", recursive, "Also convert the subtitle files in sub-folders of FOLDER")
      ->group(scripting);
  app.add_option("--from", from, "Format of standard input: smi or srt; default: by its content")
      ->type_name("FORMAT")
      ->check(acceptedBy(parseInputType, "is not an input format (smi or srt)"))
      ->group(scripting);
  app.add_flag("--stdout", toStandardOutput, "Write the result of the one FILE to standard output")->group(scripting);
  app.add_flag("--json", json, "Report each file as one line of JSON on standard output")->group(scripting);
  const std::string languages = "Languages and styling";
  CLI::Option* toOption = app.get_option("--to");
  app.add_option("--language", language, "Keep one language: ko, en or a class name; with --merge: ko,en")
      ->type_name("CODE")
      ->group(languages);
  app.add_flag("--split-languages", splitLanguages, "Write a SubRip file per language: NAME.ko.srt, NAME.en.srt")
      ->group(languages);
  app.add_flag("--list-languages", wantLanguages, "List each file's languages, classes and cue counts")
      ->group(languages);
  app.add_flag("--merge", merge, "With --to smi: join the SubRip FILEs into one bilingual SAMI")->group(languages);
  app.add_flag("--keep-styling", keepStyling, "Keep <i>, <b>, <u> and <font color> as SubRip tags")->group(languages);

  std::reverse(args.begin(), args.end());  // CLI11 consumes from the back
  try {
    app.parse(std::move(args));
  } catch (const CLI::CallForHelp& call) {
    app.exit(call, out, err);
    return kExitSuccess;
  } catch (const CLI::CallForVersion& call) {
    app.exit(call, out, err);
    return kExitSuccess;
  } catch (const CLI::ParseError& error) {
    app.exit(error, out, err);
    return kExitUsage;
  }

  if (wantList && !files.empty()) {
    err << "subconv: --list-encodings takes no files\nRun 'subconv --help' for more information.\n";
    return kExitUsage;
  }
  if (wantList) {
    listEncodings(out);
    return kExitSuccess;
  }
  if (files.empty()) {
    err << "subconv: no input files\nRun 'subconv --help' for more information.\n";
    return kExitUsage;
  }
  const bool fromStandardInput = std::find(files.begin(), files.end(), "-") != files.end();
  if (const std::string refusal =
          languageUsageError(language, splitLanguages, wantLanguages, merge,
                             toOption->count() > 0 ? *parseOutputType(outputType) : SubtitleTypeNone,
                             fromStandardInput || toStandardOutput, json || dryRun || recursive);
      !refusal.empty()) {
    err << "subconv: " << refusal << "\nRun 'subconv --help' for more information.\n";
    return kExitUsage;
  }
  if (const char* refusal = streamUsageError(fromStandardInput, files.size(), !from.empty(), toStandardOutput, json,
                                             !outputFolder.empty() || noClobber || dryRun)) {
    err << "subconv: " << refusal << "\nRun 'subconv --help' for more information.\n";
    return kExitUsage;
  }

  ConversionSettings settings;
  settings.outputType = *parseOutputType(outputType);
  settings.inputEncoding = *parseInputEncoding(inputEncoding);
  settings.outputEncoding = *parseOutputEncoding(outputEncoding);
  settings.lineDelimiter = *parseLineEnding(lineEnding);
  settings.offset = *parseOffsetSeconds(offset);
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
                             return formatOfExtension(file) == SubtitleTypeSubRip;
                           });
    if (!allSubRip) {
      err << "subconv: --merge joins two or more SubRip files (.srt)\nRun 'subconv --help' for more information.\n";
      return kExitUsage;
    }
    const MergeLanguages codes =
        mergeLanguages(files, language.empty() ? std::vector<std::string>() : *parseLanguageList(language));
    if (!codes.usageError.empty()) {
      err << "subconv: " << codes.usageError << "\nRun 'subconv --help' for more information.\n";
      return kExitUsage;
    }
    if (!makeOutputFolder(outputFolder, err)) return kExitFileFailed;
    ScopedLogSink logSink([&err, verbose](const std::string& line) {
      if (verbose) err << "subconv: " << line << '\n';
    });
    return runMerge(files, codes.codes, settings, verbose, err);
  }

  const DiscoveredInputs inputs = discoverInputs(files, recursive);
  files = inputs.files;
  if (wantLanguages) return listLanguages(files, settings, out, err);

  if (dryRun)
    return printPlan(BatchPlan(files, settings, inputs.subFolders, inputs.looks), out) ? kExitFileFailed : kExitSuccess;
  if (!makeOutputFolder(outputFolder, err)) return kExitFileFailed;

  StatusOutput status(err, errIsTerminal && files.size() >= kLongBatch, files.size());
  // Folder reports take their place among the files, in argument order.
  std::size_t failedFolders = 0;
  std::size_t nextFolder = 0;
  auto reportFoldersBefore = [&](std::size_t fileIndex) {
    for (; nextFolder < inputs.folders.size() && inputs.folders[nextFolder].filesBefore <= fileIndex; ++nextFolder) {
      const FolderReport& folder = inputs.folders[nextFolder];
      if (folder.unreadable) ++failedFolders;
      status.message(folderLine(folder));
      if (json) out << jsonReportLine(folder) << '\n' << std::flush;
    }
  };
  ScopedLogSink logSink([&status, verbose](const std::string& line) {
    if (verbose) status.message("subconv: " + line);
  });

  std::size_t written = 0;
  std::size_t unchanged = 0;
  std::size_t failed = 0;
  std::size_t skipped = 0;
  BatchCallbacks callbacks;
  callbacks.onOutcome = [&](const FileOutcome& outcome) {
    reportFoldersBefore(written + unchanged + failed + skipped);
    if (json) out << jsonReportLine(outcome) << '\n' << std::flush;
    if (!outcome.internalError.empty() || outcome.result.status == SaveStatus::Failed) {
      ++failed;
      status.message(failureLine(outcome));
    } else if (outcome.result.status == SaveStatus::Unchanged) {
      ++unchanged;
      status.message(unchangedLine(outcome));
    } else if (outcome.result.status == SaveStatus::Skipped) {
      ++skipped;
      status.message(skippedLine(outcome));
    } else {
      ++written;
      if (verbose) {
        status.message("subconv: " + outcome.path + " -> " + writtenPaths(outcome.result) + " (read as " +
                       vq::displayName(outcome.result.inputEncoding) + ")");
      }
    }
    if (outcome.result.ok()) reportWarnings(status, outcome);
  };
  callbacks.onProgress = [&status](std::size_t done) { status.progress(done); };
  convertFiles(files, settings, jobs, callbacks, inputs.subFolders, inputs.looks);
  reportFoldersBefore(files.size());
  status.finish();

  if (verbose) {
    status.message("subconv: " + std::to_string(files.size()) + (files.size() == 1 ? " file: " : " files: ") +
                   std::to_string(written) + " written, " + std::to_string(unchanged) + " unchanged, " +
                   std::to_string(failed) + " failed" + (skipped ? ", " + std::to_string(skipped) + " skipped" : ""));
  }
  if (json && !out) {
    err << "subconv: cannot write the report to standard output\n";
    return kExitFileFailed;
  }
  return failed || failedFolders ? kExitFileFailed : kExitSuccess;
}

}  // namespace subconv::cli
