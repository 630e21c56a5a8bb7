#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// What an interrupted batch leaves for the next run: the list of the files
// it did not finish, so that resuming converts those alone and never
// re-times a file a second time.

#include <optional>
#include <string>
#include <vector>

namespace subconv::cli {

// Where the list of an interruption now goes:
// STATE/subconv/unfinished-YYYYMMDD-HHMMSS.list, STATE the user's state
// folder (vq::stateFolderPath), the time local; nothing without one.
std::optional<std::string> unfinishedListPath();

// Writes `paths`, each followed by a NUL byte (the form xargs -0 reads), to
// `listPath` with mode 0600, making its folder (mode 0700) when missing. The
// system's error text when it cannot; nothing when written.
std::optional<std::string> writeUnfinishedList(const std::string& listPath, const std::vector<std::string>& paths);

// The command that goes on with the batch: `xargs -0 -a LIST subconv` and
// the run's arguments less its FILE arguments (`files`, in order, matched
// from the end), each quoted for a POSIX shell where it needs it, and `--`
// last when the run had one.
std::string resumeCommand(const std::string& listPath, const std::vector<std::string>& arguments,
                          const std::vector<std::string>& files);

}  // namespace subconv::cli
