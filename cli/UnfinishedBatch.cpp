// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/UnfinishedBatch.h"

#include "kit/FileIO.h"
#include "kit/StandardLocations.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <string_view>

namespace subconv::cli {
namespace {

// `text` as one word of a POSIX shell.
std::string shellWord(std::string_view text) {
  constexpr std::string_view kPlain = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_./=:,+@%";
  if (!text.empty() && text.find_first_not_of(kPlain) == std::string_view::npos) return std::string(text);
  std::string word = "'";
  for (char c : text) {
    if (c == '\'') {
      word += "'\\''";
    } else {
      word += c;
    }
  }
  return word + "'";
}

// Makes `folder` and the folders above it that are missing, each 0700.
bool makeFolders(const std::string& folder) {
  for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
    const std::string step = folder.substr(0, slash);
    if (::mkdir(step.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) return true;
  }
}

}  // namespace

std::optional<std::string> unfinishedListPath() {
  const std::optional<std::string> state = vq::stateFolderPath();
  if (!state) return std::nullopt;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  return *state + "/subconv/unfinished-" + stamp + ".list";
}

std::optional<std::string> writeUnfinishedList(const std::string& listPath, const std::vector<std::string>& paths) {
  const std::string::size_type slash = listPath.rfind('/');
  if (slash != std::string::npos && slash > 0 && !makeFolders(listPath.substr(0, slash)))
    return listPath.substr(0, slash) + ": " + std::strerror(errno);
  std::string bytes;
  for (const std::string& path : paths) {
    bytes += path;
    bytes += '\0';
  }
  const vq::WriteOutcome written = vq::writePrivateFileAtomically(listPath, bytes);
  if (!written.ok) return written.error;
  return std::nullopt;
}

std::string resumeCommand(const std::string& listPath, const std::vector<std::string>& arguments,
                          const std::vector<std::string>& files) {
  // FILEs are matched from the end, where they mostly stand, so that an
  // option's value of the same text before them stays.
  std::vector<bool> isFile(arguments.size(), false);
  std::size_t filesLeft = files.size();
  for (std::size_t i = arguments.size(); i-- > 0 && filesLeft > 0;) {
    if (arguments[i] == files[filesLeft - 1]) {
      isFile[i] = true;
      --filesLeft;
    }
  }
  std::string command = "xargs -0 -a " + shellWord(listPath) + " subconv";
  bool optionsEnded = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    if (isFile[i]) continue;
    if (!optionsEnded && arguments[i] == "--") {
      optionsEnded = true;
      continue;
    }
    command += " " + shellWord(arguments[i]);
  }
  // The names xargs appends stay names, whatever they start with.
  if (optionsEnded) command += " --";
  return command;
}

}  // namespace subconv::cli
