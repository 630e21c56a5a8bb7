#include "kit/FolderMaking.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vq {
namespace {

FolderMaking failed(std::string folder, std::string error) { return {false, std::move(folder), std::move(error)}; }

}  // namespace

FolderMaking makeFoldersInside(const std::string& base, std::string_view relative) {
  int fd = ::open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return failed(base, std::strerror(errno));
  std::string folder = base;
  while (!relative.empty()) {
    const std::size_t slash = relative.find('/');
    const std::string name(relative.substr(0, slash));
    relative.remove_prefix(slash == std::string_view::npos ? relative.size() : slash + 1);
    if (name.empty() || name == ".") continue;
    folder += (folder.empty() || folder.back() == '/' ? "" : "/") + name;
    if (name == "..") {
      ::close(fd);
      return failed(folder, std::strerror(EINVAL));
    }
    if (::mkdirat(fd, name.c_str(), 0777) != 0 && errno != EEXIST) {
      const int error = errno;
      ::close(fd);
      return failed(folder, std::strerror(error));
    }
    const int next = ::openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    const int error = errno;
    if (next < 0) {
      struct stat info {};
      const bool link = ::fstatat(fd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(info.st_mode);
      ::close(fd);
      return failed(folder, link ? "a symbolic link is there, which is not followed" : std::strerror(error));
    }
    ::close(fd);
    fd = next;
  }
  ::close(fd);
  return {true, {}, {}};
}

}  // namespace vq
