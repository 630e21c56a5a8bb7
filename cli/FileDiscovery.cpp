#include "cli/FileDiscovery.h"

#include "converter/SubtitleFormats.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <system_error>

namespace subconv::cli {
namespace {

namespace fs = std::filesystem;

// Holds references into the caller's result, so it must not outlive it. One walker serves one
// folder argument, recursion included, so sawSubFolder speaks for that argument alone.
struct FolderWalk {
  bool recursive;
  std::vector<std::string>& files;
  std::vector<std::string>& subFolders;
  std::vector<std::optional<InputLook>>& looks;
  std::vector<FolderReport>& reports;
  bool sawSubFolder = false;

  // `relative`: `folder` below the folder argument, empty at its top.
  void walk(const fs::path& folder, const fs::path& relative) {
    std::error_code error;
    std::vector<fs::directory_entry> entries;
    // The whole listing is read before any entry is taken, so a folder that fails midway adds a
    // report and no files of its own.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
      entries.push_back(*it);
    }
    if (error) {
      reports.push_back({folder.string(), true, error.message(), false, files.size()});
      return;
    }
    // The iterator's order is unspecified. Files and folders are sorted together, so with -r the
    // files of "b" land between "a.srt" and "c.srt".
    std::sort(entries.begin(), entries.end(), [](const fs::directory_entry& a, const fs::directory_entry& b) {
      return a.path().filename().native() < b.path().filename().native();
    });
    for (const fs::directory_entry& entry : entries) {
      const std::string name = entry.path().filename().string();
      if (name.empty() || name.front() == '.') continue;
      // symlink_status: the entry itself, never what a link points at.
      const fs::file_status status = entry.symlink_status(error);
      if (error) continue;  // gone since the listing
      if (fs::is_directory(status)) {
        sawSubFolder = true;
        if (recursive) walk(entry.path(), relative / entry.path().filename());
      } else if (fs::is_regular_file(status) && isSubtitleFileName(name)) {
        files.push_back(entry.path().string());
        subFolders.push_back(relative.string());
        // An empty look keeps this vector in step with files.
        looks.emplace_back();
      }
    }
  }
};

}  // namespace

bool isSubtitleFileName(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return false;
  return formatOfExtensionName(name.substr(dot + 1)) != SubtitleTypeNone;
}

DiscoveredInputs discoverInputs(const std::vector<std::string>& arguments, bool recursive) {
  DiscoveredInputs inputs;
  for (const std::string& argument : arguments) {
    // stat follows a link, so a link to a folder is a folder.
    struct stat info {};
    // "-" is not looked up, even if a file has that name. It and missing paths go on with an empty
    // look.
    const bool seen = argument != "-" && ::stat(argument.c_str(), &info) == 0;
    if (!seen || !S_ISDIR(info.st_mode)) {
      inputs.files.push_back(argument);
      inputs.subFolders.emplace_back();
      inputs.looks.emplace_back();
      if (seen) {
        inputs.looks.back() =
            InputLook{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
                      static_cast<std::uint64_t>(info.st_size), false, S_ISREG(info.st_mode)};
      }
      continue;
    }
    const std::size_t before = inputs.files.size();
    const std::size_t reportsBefore = inputs.folders.size();
    FolderWalk walk{recursive, inputs.files, inputs.subFolders, inputs.looks, inputs.folders};
    walk.walk(argument, {});
    // A new report means some folder could not be listed. The "no subtitle file" report is then
    // held back, as the walk did not see everything.
    const bool listed = inputs.folders.size() == reportsBefore;
    if (inputs.files.size() == before && listed) {
      inputs.folders.push_back({argument, false, {}, walk.sawSubFolder && !recursive, inputs.files.size()});
    }
  }
  return inputs;
}

}  // namespace subconv::cli
