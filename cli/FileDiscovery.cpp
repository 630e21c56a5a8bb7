#include "cli/FileDiscovery.h"

#include "converter/SubtitleFormats.h"
#include "kit/FolderWalk.h"

#include <sys/stat.h>

#include <cstdint>
#include <iterator>

namespace subconv::cli {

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
    vq::FolderWalkResult walk = vq::walkFolder(argument, recursive, isSubtitleFileName);
    for (const vq::WalkedFolderTrouble& trouble : walk.troubles)
      inputs.folders.push_back({trouble.folder, true, trouble.detail, false, before + trouble.filesBefore});
    if (walk.files.empty() && walk.troubles.empty())
      inputs.folders.push_back({argument, false, {}, walk.sawSubFolder && !recursive, before});
    inputs.files.insert(inputs.files.end(), std::make_move_iterator(walk.files.begin()),
                        std::make_move_iterator(walk.files.end()));
    inputs.subFolders.insert(inputs.subFolders.end(), std::make_move_iterator(walk.subFolders.begin()),
                             std::make_move_iterator(walk.subFolders.end()));
    inputs.looks.resize(inputs.files.size());
  }
  return inputs;
}

}  // namespace subconv::cli
