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

// Files pass as they are; a folder gives its files whose names `admit`
// takes, its sub-folders included, by the walk of kit/FolderWalk.h that the
// tool takes too (hidden names and links left out, in name order). At most
// `limit` files come from folders.
FolderScan expandFolders(const FilePaths& paths, const std::function<bool(const FilePath&)>& admit, std::size_t limit);

}  // namespace subconv::app
