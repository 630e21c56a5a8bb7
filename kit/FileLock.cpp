#include "kit/FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vq {

FileLock::FileLock(const std::string& path) {
  for (;;) {
    // O_NONBLOCK: opening a FIFO must not wait for a writer.
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd_ < 0) {
      error_ = std::strerror(errno);
      return;
    }
    int locked;
    do {
      locked = ::flock(fd_, LOCK_EX);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
      state_ = State::LockFailed;
      error_ = std::strerror(errno);
      ::close(fd_);
      fd_ = -1;
      return;
    }
    struct stat held {};
    struct stat named {};
    if (::fstat(fd_, &held) != 0 || ::stat(path.c_str(), &named) != 0) {
      error_ = std::strerror(errno);
      ::close(fd_);
      fd_ = -1;
      return;
    }
    if (held.st_dev == named.st_dev && held.st_ino == named.st_ino) {
      state_ = State::Locked;
      return;
    }
    ::close(fd_);  // the run before us replaced the file: lock its successor
    fd_ = -1;
  }
}

FileLock::~FileLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace vq
