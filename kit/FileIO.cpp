#include "kit/FileIO.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace vq {
namespace {

mode_t processUmask() {
  // umask can only be read by setting it; do it once, before worker threads.
  static const mode_t mask = [] {
    mode_t old = ::umask(022);
    ::umask(old);
    return old;
  }();
  return mask;
}

WriteOutcome failure(const std::string& what, int error) { return {false, what + ": " + std::strerror(error)}; }

// Follows a symbolic link so that the link keeps pointing at the new file.
std::string resolvedTarget(const std::string& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved)) return resolved;
  }
  return path;
}

}  // namespace

std::optional<std::string> readFileBytes(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
    ::close(fd);
    return std::nullopt;
  }
  std::string bytes;
  if (info.st_size > 0) bytes.reserve(static_cast<size_t>(info.st_size));
  char buffer[1 << 16];
  for (;;) {
    ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      return std::nullopt;
    }
    if (got == 0) break;
    bytes.append(buffer, static_cast<size_t>(got));
  }
  ::close(fd);
  return bytes;
}

WriteOutcome writeFileAtomically(const std::string& requestedPath, std::string_view bytes) {
  const std::string path = resolvedTarget(requestedPath);
  mode_t mode = 0666 & ~processUmask();
  struct stat existing {};
  const bool replacing = ::stat(path.c_str(), &existing) == 0;
  if (replacing) {
    if (S_ISDIR(existing.st_mode)) return failure(path, EISDIR);
    mode = existing.st_mode & 07777;
  }

  std::string slashPath = path;
  std::string::size_type slash = slashPath.rfind('/');
  std::string folder = slash == std::string::npos ? "." : slashPath.substr(0, slash == 0 ? 1 : slash);
  std::string name = slash == std::string::npos ? slashPath : slashPath.substr(slash + 1);
  std::string temporary = (folder == "/" ? "" : folder) + "/." + name + ".XXXXXX";

  int fd = ::mkstemp(temporary.data());
  if (fd < 0) return failure(path, errno);

  auto abandon = [&](int error) {
    ::close(fd);
    ::unlink(temporary.c_str());
    return failure(path, error);
  };

  size_t written = 0;
  while (written < bytes.size()) {
    ssize_t put = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (put < 0) {
      if (errno == EINTR) continue;
      return abandon(errno);
    }
    written += static_cast<size_t>(put);
  }
  if (::fchmod(fd, mode) != 0) return abandon(errno);
  // Before a file is replaced its successor must be on disk, or a crash could
  // leave neither. A new file has no predecessor to lose, so it skips the wait.
  if (replacing && ::fsync(fd) != 0) return abandon(errno);
  if (::close(fd) != 0) {
    int error = errno;
    ::unlink(temporary.c_str());
    return failure(path, error);
  }
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    int error = errno;
    ::unlink(temporary.c_str());
    return failure(path, error);
  }
  return {true, {}};
}

}  // namespace vq
