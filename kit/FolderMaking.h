#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// Making the folders of a tree inside a folder the user named, without ever
// following a link that someone planted on the way.

#include <string>
#include <string_view>

namespace vq {

struct FolderMaking {
  bool ok = false;
  std::string folder;  // the folder that could not be made or entered
  std::string error;   // why, in strerror-style words
};

// Makes the folders of `relative` ("Season 1/Extras") inside `base`, which
// must be a folder (a link to one counts: the user named it). Each level is
// made with mkdirat when it is missing and entered with O_NOFOLLOW |
// O_DIRECTORY from the one above, so a link or a file where a folder should
// be is refused ("a symbolic link is there, which is not followed"), never
// followed. Folders are made with mode 0777 under the umask. An empty
// `relative` only checks `base`.
FolderMaking makeFoldersInside(const std::string& base, std::string_view relative);

}  // namespace vq
