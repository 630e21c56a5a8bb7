#include "app/FolderScan.h"

#include "kit/FolderWalk.h"

namespace subconv::app {

FolderScan expandFolders(const FilePaths& paths, const std::function<bool(const FilePath&)>& admit, std::size_t limit) {
  FolderScan scan;
  std::size_t found = 0;
  // The tool's walk, so that a folder dropped here gives what `subconv -r`
  // gives for it: the name test is the window's own, on the name alone.
  const auto admitName = [&admit](std::string_view name) {
    return admit(FilePath(name.data(), static_cast<qsizetype>(name.size())));
  };
  for (const FilePath& path : paths) {
    if (!isDirectory(path)) {
      scan.files << path;
      continue;
    }
    scan.hadFolders = true;
    const vq::FolderWalkResult walk = vq::walkFolder(path.toStdString(), true, admitName, limit - found);
    for (const std::string& file : walk.files) scan.files << FilePath(file.data(), static_cast<qsizetype>(file.size()));
    found += walk.files.size();
    if (walk.overLimit) {
      scan.overLimit = true;
      break;
    }
  }
  return scan;
}

}  // namespace subconv::app
