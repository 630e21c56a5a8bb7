#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// libsubconv's entry points: convert a subtitle document held in memory
// (bytes in, bytes out), or a file on disk with the same safe writes as the
// subconv tool. Nothing here keeps state between calls, reads a path it was
// not given or touches a global; calls may run on several threads at once.

#include "subconv/Export.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace subconv {
// Versioned, so that a later incompatible library can sit beside this one.
inline namespace v0 {

enum class Format {
  Auto,    // as input: the content decides (SAMI first); as output: the format the input is not in
  SAMI,    // .smi, .sami
  SubRip,  // .srt
};

enum class LineEnds { Unix, Windows };

struct ConversionOptions {
  Format input = Format::Auto;
  Format output = Format::SubRip;
  // An encoding as `subconv --list-encodings` names them, its number or a
  // common alias ("cp949", "utf-16le"), in any case. "auto" detects the
  // input's; "same" writes the output in the input's.
  std::string inputEncoding = "auto";
  std::string outputEncoding = "utf-8";
  LineEnds lineEnds = LineEnds::Unix;
  // Seconds added to every time; negative or fractional.
  double offsetSeconds = 0;
  // One language of a SAMI input written as SubRip: a code ("ko"), a class
  // ("KRCC") or a "lang:" value ("ko-KR"); empty keeps every language.
  std::string language;
  // Keeps <i>, <b>, <u> and <font color> of a SAMI input as SubRip tags.
  bool keepStyling = false;
};

enum class Status {
  Written,    // the output is complete
  Unchanged,  // same format and no offset: the output is the input as it came
  Failed,     // the reason says why; there is no output
};

// Why a conversion failed. A file conversion can fail for the later ones too.
enum class Error {
  None,
  InvalidOption,     // an encoding name that is not known (message names it)
  Unreadable,        // the input cannot be read
  Undecodable,       // its bytes are not valid in the input encoding
  NoSubtitles,       // no reader found a cue
  NotRepresentable,  // the text does not fit the output encoding
  TimeOutOfRange,    // a time, with the offset, lies past 99:59:59.999
  TooLarge,          // the input is over 256 MB
  LanguageAbsent,    // the language asked for is not in the input
  NotRegularFile,    // the input path is a folder, a FIFO, a device or a socket
  CannotWrite,       // the output file cannot be written (message: the system's reason)
  OutputNotRegularFile,
  OutputReadOnly,
  OutputOwnerNotKept,
  Unlockable,  // another process holds the input locked
  // The content is in the other format, so the output would take the
  // input's own name (a SAMI document named film.srt converted to SubRip).
  WouldReplaceInput,
  Other,  // any other failure (message says which)
};

struct Warning {
  enum class Kind {
    SkippedBlocks,      // blocks no rule could read, left out of the output (where: a line)
    UnshiftedBlocks,    // the same, kept as they were, unshifted, by a re-timing in its own format (a line)
    ReplacedBytes,      // bytes not valid in the chosen input encoding, read as U+FFFD (a line)
    MistypedTimeLines,  // lines read as a time line with a mistyped arrow, each starting a cue (a line)
    LateSyncPoints,     // SAMI sync points past 99:59:59.999, left out (a line)
    EmptyCuesShown,     // cues of no length or ending before they start, shown until the next cue (a cue)
    EmptyCuesLeftOut,   // such cues that the next cue leaves no time to show, left out (a cue)
    CuesBeforeZero,     // cues the offset moves wholly before 0:00, left out (a cue)
    CuesStartedAtZero,  // cues the offset moves partly before 0:00, started at 0:00 (a cue)
    DeepStyling,        // cues whose style tags nest more than 64 deep, the deeper ones left out (a cue)
  };
  Kind kind = Kind::SkippedBlocks;
  std::size_t count = 0;  // how many
  // Where the first one was, as the kind says: a 1-based line of the input,
  // or a 1-based cue number (its place among the cues read); 0 when unknown.
  std::size_t line = 0;
  std::string message;  // English, one line
};

struct ConversionReport {
  Status status = Status::Failed;
  Error error = Error::None;
  std::string message;          // English, one line: why it failed; empty when it did not
  std::string encoding;         // the encoding the input was read in; empty when it was not read
  Format input = Format::Auto;  // the format read; Auto when none was
  std::size_t cues = 0;         // cues read
  std::vector<Warning> warnings;

  bool ok() const { return status != Status::Failed; }
};

struct BytesConversion {
  std::string bytes;  // the output document, whole; empty when the conversion failed
  ConversionReport report;
};

// Converts `input`, a whole document, as `options` ask.
SUBCONV_API BytesConversion convertBytes(std::string_view input, const ConversionOptions& options = {});

struct FileConversion {
  std::string outputPath;  // the file written (or that would have been); empty when none was meant
  ConversionReport report;
};

// Converts the file at `inputPath` and writes the output beside it under
// the same name with the output's extension (a file converted into its own
// format is re-timed in place), as `subconv FILE` does: through a temporary
// file renamed over the output, so that an output is replaced whole or not
// at all, never through a link and never by an empty document.
SUBCONV_API FileConversion convertFile(const std::string& inputPath, const ConversionOptions& options = {});

// The library's version, "MAJOR.MINOR.PATCH".
SUBCONV_API const char* libraryVersion();

}  // namespace v0
}  // namespace subconv
