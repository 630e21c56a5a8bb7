#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// What a save did: the one vocabulary the command-line tool and the window
// both report from.

#include "converter/ConversionWarning.h"
#include "converter/SubtitleTypes.h"
#include "kit/TextEncoding.h"

#include <cstddef>
#include <string>
#include <vector>

namespace subconv {

enum class SaveStatus {
  Written,    // the output file was written
  Unchanged,  // same format and no offset: nothing to do
  Failed,
  Skipped,  // not converted, on purpose: the reason says why
};

enum class FailureReason {
  None,
  Unreadable,            // the input file cannot be read
  Undecodable,           // its bytes are not valid in the input encoding
  NoSubtitles,           // no reader found a cue to write
  CannotWrite,           // the output file cannot be written
  NotRepresentable,      // the text does not fit the output encoding
  TimeOutOfRange,        // a time (with the offset) lies past the latest one the format holds
  TooLarge,              // the input is over the size limit (vq::kLargestReadableFile)
  NotRegularFile,        // the input is a folder, a FIFO, a device or a socket
  OutputNotRegularFile,  // a device, FIFO or socket sits at the output path; it is left alone
  OutputReadOnly,        // the file at the output path may not be written
  OutputOwnerNotKept,    // the file at the output path belongs to someone it cannot stay with
  OutputIsAnInput,       // the output would replace another input of the batch (otherPath)
  SharedOutput,          // another input of the batch (otherPath) would write the same output
  DuplicateInput,        // Skipped: the same file is named earlier in the batch (otherPath)
  OutputExists,          // Skipped: the output exists and the batch never replaces one
  Unlockable,            // the input cannot be locked against another run re-timing it
  LanguageAbsent,        // the language asked for is not in the file (detail: the ones it has)
  // A document whose name promises the output's format holds the other one:
  // its conversion would replace it under that very name. underOutputName()
  // gives the one for a format.
  SAMIUnderOutputName,
  SubRipUnderOutputName,
  WebVTTUnderOutputName,
  // Skipped: the file is another input's output in this batch (otherPath),
  // which replaces it; it is not converted itself.
  OutputOfAnotherInput,
  // Each language to its own file, and the input has more languages than
  // one input may write files for (kLargestLanguageSplit): none is written.
  TooManyLanguages,
  // A sync point names a SubRip cue by a number the file does not hold
  // (detail: "#N"), or the file is not SubRip.
  SyncCueAbsent,
  // The file's cues that the sync points name give no usable scale (detail:
  // why).
  SyncScaleUnusable,
};

// The most files one input is split into, one per language: real films
// have two or three, and a style sheet of thousands of classes must not
// fill a folder with thousands of files.
inline constexpr std::size_t kLargestLanguageSplit = 32;

struct SaveResult {
  SaveStatus status = SaveStatus::Failed;
  FailureReason reason = FailureReason::None;
  std::string outputPath;   // set when written, and for write failures
  std::string detail;       // the system's error text of a failed read or write
  std::string otherPath{};  // the other file of a batch conflict or of a duplicate, as given
  // One file per language: every file written, outputPath the first of them.
  std::vector<std::string> languageOutputPaths{};

  // What the job read, for the tool's and the window's per-file report.
  vq::StringEncoding inputEncoding = 0;  // the encoding the input was decoded in; 0 when not read
  // What reading and writing did short of failing, one entry a kind, in the
  // order first met. A file written with warnings is still Written.
  std::vector<ConversionWarning> warnings{};
  // The warning of `kind`, or null.
  const ConversionWarning* warning(WarningKind kind) const;

  bool ok() const { return status != SaveStatus::Failed; }
};

// Short English text for a reason, such as "no subtitles found".
const char* describeFailure(FailureReason reason);

// The reason a document of `content` fails when its conversion would
// replace it under the name of the output's format.
FailureReason underOutputName(SubtitleType content);

}  // namespace subconv
