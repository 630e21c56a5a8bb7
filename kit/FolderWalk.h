#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// The one walk of a folder tree that both the tool and the window take
// their files from, so that a folder gives the same files wherever it is
// dropped or named.
//
// Every folder is listed from its own descriptor (openat, fdopendir) and
// each entry looked at through it (fstatat), so depth is bounded by neither
// PATH_MAX nor the folder's name changing under us: a sub-folder is entered
// only with O_NOFOLLOW | O_DIRECTORY from the folder that holds it. Names
// that begin with a dot (hidden files and folders, the temporaries of an
// interrupted write) are left out, links are never followed (a linked file
// is not taken, a linked folder not entered, so the walk stays inside the
// tree and a loop of links ends) and only regular files whose name `admit`
// takes are listed. One descriptor per level below the top is open while
// the walk is below it.

#include <cstddef>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace vq {

struct WalkedFolderTrouble {
  std::string folder;           // the path of the folder that could not be listed
  std::string detail;           // the system's error text
  std::size_t filesBefore = 0;  // how many files of the walk come before it
};

struct FolderWalkResult {
  // Sorted by name (byte order) within each folder, a sub-folder's files
  // where the sub-folder's name sorts. `path` is the folder given joined
  // with the names below it (no doubled slash after a trailing one).
  std::vector<std::string> files;
  // One per file: the sub-folder it lies in below the folder given
  // ("Season 1/Extras"), empty directly in it.
  std::vector<std::string> subFolders;
  std::vector<WalkedFolderTrouble> troubles;
  bool sawSubFolder = false;  // a sub-folder was there, entered or not
  bool overLimit = false;     // a file past `limit` was found: the walk stopped there
};

// Walks `folder` (a link to a folder given as `folder` is entered, as the
// user named it), and its sub-folders when `recursive`. `admit` sees each
// candidate's name alone. At most `limit` files are listed.
FolderWalkResult walkFolder(const std::string& folder, bool recursive,
                            const std::function<bool(std::string_view name)>& admit,
                            std::size_t limit = std::numeric_limits<std::size_t>::max());

}  // namespace vq
