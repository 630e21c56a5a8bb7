#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// Inputs that make backtracking pattern matchers take quadratic time or
// worse. A conversion that is linear takes about four times as long on the
// 4 MB file of a kind as on its 1 MB file.

#include <cstddef>
#include <string>
#include <vector>

namespace subconv::bench {

struct AdversarialKind {
  const char* name;       // also the benchmark's name part
  const char* extension;  // "smi" or "srt": decides the reader
  bool windowsLineEnds;   // the input has them, and the output is written with them
  const char* what;
  bool retimed = false;      // re-timed in its own format, in memory, instead of converted
  bool keepStyling = false;  // converted with the styling tags kept
};

// Every kind, in a fixed order.
const std::vector<AdversarialKind>& adversarialKinds();

// The subconv arguments that run a kind's file as the benchmark does, the
// file's name not included: to the other format, or re-timed in its own.
std::string adversarialArguments(const AdversarialKind& kind);

// A file of the kind, of about `bytes` bytes (ASCII, so any encoding reads
// it the same). Unknown names give an empty text.
std::string adversarialInput(const std::string& kind, std::size_t bytes);

}  // namespace subconv::bench
