/*
 * Replaces each folder in a list of paths by the admitted files below it, using one walk whose
 * count spans all the folders.
 */
#include "app/FolderScan.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>

namespace subconv::app {
namespace {

struct Walk {
  const std::function<bool(const FilePath&)>& admit;
  std::size_t limit;
  std::size_t found = 0;
  FilePaths* out;
  bool overLimit = false;

  void folder(const FilePath& path) {
    std::unique_ptr<DIR, int (*)(DIR*)> directory(::opendir(path.constData()), ::closedir);
    if (!directory) return;
    QList<QByteArray> names;
    while (dirent* entry = ::readdir(directory.get())) {
      const QByteArray name(entry->d_name);
      if (name != "." && name != "..") names << name;
    }
    // Closed before descending, so that deep trees do not hold one open directory per level.
    directory.reset();
    std::sort(names.begin(), names.end());
    const FilePath prefix = path.endsWith('/') ? path : path + '/';
    for (const QByteArray& name : names) {
      if (overLimit) return;
      const FilePath child = prefix + name;
      struct stat info {};
      if (::lstat(child.constData(), &info) != 0) continue;
      if (S_ISDIR(info.st_mode)) {
        folder(child);
      } else if ((S_ISREG(info.st_mode) || (S_ISLNK(info.st_mode) && !isDirectory(child))) && admit(child)) {
        // With limit 2, the third admitted file is not added but sets overLimit, which unwinds the
        // recursion; exactly 2 files is not over.
        if (found == limit) {
          overLimit = true;
          return;
        }
        ++found;
        *out << child;
      }
    }
  }
};

}  // namespace

FolderScan expandFolders(const FilePaths& paths, const std::function<bool(const FilePath&)>& admit, std::size_t limit) {
  FolderScan scan;
  Walk walk{admit, limit, 0, &scan.files};
  for (const FilePath& path : paths) {
    if (isDirectory(path)) {
      scan.hadFolders = true;
      walk.folder(path);
      // The paths after this one are left out, plain files too.
      if (walk.overLimit) break;
    } else {
      // Neither passed to admit nor counted; a missing path ends up here as well.
      scan.files << path;
    }
  }
  scan.overLimit = walk.overLimit;
  return scan;
}

}  // namespace subconv::app
