#pragma once
// Folders brought in are taken recursively: the subtitle files under them.

#include "app/FilePaths.h"

#include <cstddef>
#include <functional>

namespace subconv::app {

struct FolderScan {
  FilePaths files;         // folders replaced by the subtitle files under them, in name order
  bool overLimit = false;  // stopped after `limit` files found in folders
  bool hadFolders = false;
};

// Files pass as they are; a folder gives its files for which `admit` is true,
// its subfolders included (links to folders are not followed, so a loop of
// links ends). At most `limit` files come from folders.
FolderScan expandFolders(const FilePaths& paths, const std::function<bool(const FilePath&)>& admit, std::size_t limit);

}  // namespace subconv::app
