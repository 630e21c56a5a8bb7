#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// What a conversion did to a file short of failing it: cues or blocks left
// out, moved or shown otherwise than written, bytes read as U+FFFD. One
// vocabulary, so that the tool's warning lines, its JSON report and the
// window's row say the same.

#include <cstddef>
#include <string>
#include <vector>

namespace subconv {

enum class WarningKind {
  UnreadableBlocks,   // blocks no rule reads, left out of the output (where: a line)
  UnshiftedBlocks,    // the same, kept as they were, unshifted, by a re-timing in place (a line)
  ReplacedBytes,      // bytes not valid in the chosen input encoding, read as U+FFFD (a line)
  MistypedTimeLines,  // lines read as a time line with a mistyped arrow, each starting a cue (a line)
  LateSyncPoints,     // SAMI sync points past the latest writable time, left out (a line)
  EmptyCuesShown,     // cues of no length or ending before they start, shown until the next cue (a cue)
  EmptyCuesLeftOut,   // such cues that the next cue leaves no time to show, left out (a cue)
  CuesBeforeZero,     // cues the offset moves wholly before 0:00, left out (a cue)
  CuesStartedAtZero,  // cues the offset moves partly before 0:00, started at 0:00 (a cue)
  DeepStyling,        // cues whose style tags nest more than 64 deep, the deeper ones left out (a cue)
};

// One kind of warning for one file: how many times it happened and where
// the first time was, a 1-based line of the input or a 1-based cue number
// (the cue's place among the cues read), as the kind says; 0 where no line
// can be told.
struct ConversionWarning {
  WarningKind kind;
  std::size_t count = 0;
  std::size_t first = 0;

  bool operator==(const ConversionWarning&) const = default;
};

// Counts one more `kind` at `where` into `warnings`: a kind is listed once,
// with the place of its first.
void addWarning(std::vector<ConversionWarning>& warnings, WarningKind kind, std::size_t where, std::size_t count = 1);
// Adds every warning of `more` to `warnings`.
void addWarnings(std::vector<ConversionWarning>& warnings, const std::vector<ConversionWarning>& more);

// "2 blocks could not be read and were left out (the first at line 14)".
std::string describeWarning(const ConversionWarning& warning);

// Everything warned about: the counts of all kinds together.
std::size_t warningCount(const std::vector<ConversionWarning>& warnings);

}  // namespace subconv
