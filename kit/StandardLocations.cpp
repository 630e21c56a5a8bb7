#include "kit/StandardLocations.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "kit/FileIO.h"

namespace vq {
namespace {

namespace fs = std::filesystem;

std::optional<std::string> environment(const char* name) {
  const char* value = std::getenv(name);
  // A variable set to nothing counts as unset, so callers fall back to their defaults.
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::string(value);
}

std::optional<std::string> homeDirectory() {
  if (auto home = environment("HOME")) return home;
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  // A user without an entry gives success with a null result, so both are checked.
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr ||
      found->pw_dir == nullptr || *found->pw_dir == '\0')
    return std::nullopt;
  return std::string(found->pw_dir);
}

// One value of user-dirs.dirs, a shell assignment: "quoted with \ escapes"
// or a bare word.
std::string shellValue(std::string_view text) {
  std::string value;
  if (text.empty() || text[0] != '"') {
    return std::string(text.substr(0, text.find_first_of(" \t#")));
  }
  for (std::size_t i = 1; i < text.size() && text[i] != '"'; ++i) {
    // Skipping the backslash takes the next character literally, so an escaped quote does not end
    // the value.
    if (text[i] == '\\' && i + 1 < text.size()) ++i;
    value += text[i];
  }
  return value;
}

// XDG_DOCUMENTS_DIR as xdg-user-dirs writes it: "$HOME/..." or an absolute
// path. The last valid assignment wins, as when the shell reads the file.
std::optional<std::string> configuredDocumentsDirectory(const std::string& home) {
  std::string configHome = environment("XDG_CONFIG_HOME").value_or("");
  if (configHome.empty() || configHome[0] != '/') configHome = home + "/.config";  // relative values are invalid
  const std::optional<std::string> file = readFileBytes(configHome + "/user-dirs.dirs");
  if (!file) return std::nullopt;

  constexpr std::string_view kKey = "XDG_DOCUMENTS_DIR=";
  std::optional<std::string> found;
  std::string_view rest = *file;
  while (!rest.empty()) {
    const std::size_t newline = rest.find('\n');
    std::string_view line = rest.substr(0, newline);
    // A last line without a newline uses up the rest, which ends the loop.
    rest.remove_prefix(newline == std::string_view::npos ? rest.size() : newline + 1);
    // On a blank line the search gives npos; the minimum keeps the removal within the line.
    line.remove_prefix(std::min(line.find_first_not_of(" \t"), line.size()));
    if (line.substr(0, kKey.size()) != kKey) continue;
    std::string value = shellValue(line.substr(kKey.size()));
    // "$HOME" is five characters long: with home "/home/u", "$HOME/Docs" becomes "/home/u/Docs".
    if (value == "$HOME" || value.starts_with("$HOME/")) value = home + value.substr(5);
    // A relative or empty value leaves an earlier valid one in place.
    if (!value.empty() && value[0] == '/') found = value;
  }
  return found;
}

}  // namespace

std::optional<URL> bundleURL() {
  std::error_code error;
  const fs::path executable = fs::read_symlink("/proc/self/exe", error);
  if (error || !executable.is_absolute()) return std::nullopt;
  return fileURLWithPath(executable.parent_path().native(), true);
}

std::optional<std::string> stateFolderPath() {
  const std::optional<std::string> state = environment("XDG_STATE_HOME");
  if (state && state->front() == '/') return state;  // relative values are invalid
  const std::optional<std::string> home = homeDirectory();
  if (!home) return std::nullopt;
  return *home + "/.local/state";
}

URL temporaryURL() { return URL{environment("TMPDIR").value_or("/tmp/")}; }

std::optional<URL> documentURL() {
  const std::optional<std::string> home = homeDirectory();
  if (!home) return std::nullopt;
  // A configured folder is returned without a check that it exists, unlike the fallback.
  if (auto configured = configuredDocumentsDirectory(*home)) return fileURLWithPath(*configured, true);
  const std::string fallback = *home + "/Documents";
  std::error_code error;
  if (fs::is_directory(fallback, error)) return fileURLWithPath(fallback, true);
  return std::nullopt;
}

}  // namespace vq
