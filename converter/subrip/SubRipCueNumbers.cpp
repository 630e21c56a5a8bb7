// SPDX-License-Identifier: GPL-3.0-or-later
#include "converter/subrip/SubRipCueNumbers.h"

#include "converter/SubtitleConverter.h"
#include "converter/subrip/SubRipBlocks.h"
#include "converter/subrip/SubRipTime.h"

#include <charconv>
#include <cstdio>
#include <string>

namespace subconv {
namespace {

bool isLineEnd(char16_t c) { return c == u'\n' || c == u'\r'; }
bool isBlank(char16_t c) { return c == u' ' || c == u'\t' || c == 0xFEFF; }

// The number on the last line of `stretch` that holds anything.
std::optional<std::size_t> numberLine(std::u16string_view stretch) {
  std::size_t end = stretch.size();
  while (end > 0 && (isLineEnd(stretch[end - 1]) || isBlank(stretch[end - 1]))) --end;
  std::size_t start = end;
  while (start > 0 && !isLineEnd(stretch[start - 1])) --start;
  while (start < end && isBlank(stretch[start])) ++start;
  if (start == end || end - start > 18) return std::nullopt;
  std::string digits;
  for (std::size_t i = start; i < end; ++i) {
    if (stretch[i] < u'0' || stretch[i] > u'9') return std::nullopt;
    digits.push_back(static_cast<char>(stretch[i]));
  }
  std::size_t value = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), value);
  return value;
}

}  // namespace

std::optional<double> subRipCueStart(std::u16string_view document, std::size_t number) {
  SubRipBlocks blocks(document);
  std::size_t previousEnd = 0;
  for (SubRipBlock block; blocks.next(block);) {
    const auto start = static_cast<std::size_t>(block.units.data() - document.data());
    const std::size_t before = previousEnd;
    previousEnd = start + block.units.size();
    if (!block.readable) continue;
    // The number line lies between the block before and the time line:
    // the first block starts at the document's start, number line and all.
    const auto stamp = static_cast<std::size_t>(block.startStamp.data() - document.data());
    if (stamp < before) continue;
    if (numberLine(document.substr(before, stamp - before)) == number)
      return subRipSecondsFromString(block.startStamp).value_or(0);
  }
  return std::nullopt;
}

std::optional<SaveResult> setSyncPointsOf(SubtitleConverter& job, std::vector<TimingPoint> points) {
  SaveResult refusal;
  refusal.status = SaveStatus::Failed;
  refusal.inputEncoding = job.inputEncoding();  // it was read: the report says how
  for (TimingPoint& point : points) {
    if (!point.oldCue) continue;
    const std::optional<double> start = job.subRipCueStart(*point.oldCue);
    if (!start) {
      refusal.reason = FailureReason::SyncCueAbsent;
      refusal.detail = "#" + std::to_string(*point.oldCue);
      return refusal;
    }
    point.oldSeconds = *start;
  }
  const SyncSolution solution = solveSyncPoints(points);
  if (solution.problem != SyncProblem::None) {
    refusal.reason = FailureReason::SyncScaleUnusable;
    if (solution.problem == SyncProblem::SameOldTimes) {
      refusal.detail = "both cues start at one time";
    } else {
      char scale[32];
      std::snprintf(scale, sizeof scale, "%.6f", solution.scale);
      refusal.detail = std::string("scale ") + scale;
    }
    return refusal;
  }
  job.setTimeMap(solution.map);
  return std::nullopt;
}

std::optional<double> SubtitleConverter::subRipCueStart(std::size_t number) const {
  if (inputType_ != SubtitleTypeSubRip) return std::nullopt;
  return subconv::subRipCueStart(originalText(), number);
}

}  // namespace subconv
