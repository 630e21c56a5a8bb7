#include "kit/FolderWalk.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace vq {
namespace {

struct Walk {
  bool recursive;
  const std::function<bool(std::string_view)>& admit;
  std::size_t limit;
  FolderWalkResult& result;

  static std::string joined(const std::string& folder, const std::string& name) {
    if (folder.empty() || folder.back() == '/') return folder + name;
    return folder + '/' + name;
  }

  void trouble(const std::string& path, int error) {
    result.troubles.push_back({path, std::strerror(error), result.files.size()});
  }

  // The names in the folder open as `fd`, sorted; false when it cannot be
  // listed (errno set). `fd` stays open.
  static bool listNames(int fd, std::vector<std::string>& names) {
    const int listing = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (listing < 0) return false;
    DIR* directory = ::fdopendir(listing);
    if (!directory) {
      const int error = errno;
      ::close(listing);
      errno = error;
      return false;
    }
    errno = 0;
    while (const dirent* entry = ::readdir(directory)) {
      const std::string_view name(entry->d_name);
      if (name != "." && name != "..") names.emplace_back(name);
      errno = 0;
    }
    const int error = errno;
    ::closedir(directory);
    if (error) {
      errno = error;
      return false;
    }
    std::sort(names.begin(), names.end());
    return true;
  }

  // `path` and `relative` name the folder open as `fd` for the caller:
  // its path as given and below the top.
  void folder(int fd, const std::string& path, const std::string& relative) {
    std::vector<std::string> names;
    if (!listNames(fd, names)) {
      trouble(path, errno);
      return;
    }
    for (const std::string& name : names) {
      if (result.overLimit) return;
      if (name.front() == '.') continue;
      struct stat info {};
      if (::fstatat(fd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) continue;  // gone since the listing
      if (S_ISDIR(info.st_mode)) {
        result.sawSubFolder = true;
        if (recursive) enter(fd, name, joined(path, name), relative.empty() ? name : relative + '/' + name);
      } else if (S_ISREG(info.st_mode) && admit(name)) {
        if (result.files.size() == limit) {
          result.overLimit = true;
          return;
        }
        result.files.push_back(joined(path, name));
        result.subFolders.push_back(relative);
      }
    }
  }

  void enter(int parent, const std::string& name, const std::string& path, const std::string& relative) {
    // O_NOFOLLOW: a link put in the folder's place since fstatat is not entered.
    const int fd = ::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
      // A link swapped in for the folder is left out, as a link always is.
      if (errno != ELOOP && errno != ENOTDIR && errno != ENOENT) trouble(path, errno);
      return;
    }
    folder(fd, path, relative);
    ::close(fd);
  }
};

}  // namespace

FolderWalkResult walkFolder(const std::string& folder, bool recursive,
                            const std::function<bool(std::string_view name)>& admit, std::size_t limit) {
  FolderWalkResult result;
  Walk walk{recursive, admit, limit, result};
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    walk.trouble(folder, errno);
    return result;
  }
  walk.folder(fd, folder, {});
  ::close(fd);
  return result;
}

}  // namespace vq
