#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// The subconv command: parses the arguments, runs the batch and reports.
// Kept apart from main() so that tests can run it in-process.

#include <istream>
#include <ostream>
#include <string>
#include <vector>

namespace subconv::cli {

inline constexpr int kExitSuccess = 0;     // every file written or left unchanged
inline constexpr int kExitFileFailed = 1;  // at least one file failed
inline constexpr int kExitUsage = 2;       // the arguments were refused; nothing converted

// Runs the tool on `args` (the arguments after the program name). Help,
// version, the encodings list, the --json report and the subtitles of '-'
// or --stdout go to `out`; per-file messages, usage
// errors and the progress bar go to `err`, the bar only when errIsTerminal
// and the batch is long. While it runs, the engine's log lines are routed to
// `err` (with --verbose) or dropped, as each failure is reported anyway; the
// process-wide log sink is restored on return, so runs must not overlap.
int runSubconv(std::vector<std::string> args, std::ostream& out, std::ostream& err, bool errIsTerminal);
// The same with `in` as standard input (FILE '-'); the form above reads
// std::cin. Subtitles read from `in` and written to `out` pass byte for byte:
// no locale conversion on either side.
int runSubconv(std::vector<std::string> args, std::istream& in, std::ostream& out, std::ostream& err,
               bool errIsTerminal);

}  // namespace subconv::cli
