#pragma once
// An exclusive advisory lock (flock) on the file a path names, held until
// the object goes. Runs of this program that re-time a file in place take it
// first, so that a second run waits and then reads the first one's result
// instead of writing its own shift over it.

#include <string>

namespace vq {

class FileLock {
 public:
  enum class State {
    Locked,
    NotOpened,   // the path cannot be opened for reading (missing, no permission)
    LockFailed,  // the file system refused the lock
  };

  // Waits until the lock is ours. A replacement is renamed over the path, so
  // the file locked may by then no longer be the one the path names; the
  // path is then opened and locked again.
  explicit FileLock(const std::string& path);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  State state() const { return state_; }
  // strerror-style text when the state is not Locked.
  const std::string& error() const { return error_; }

 private:
  int fd_ = -1;
  State state_ = State::NotOpened;
  std::string error_;
};

}  // namespace vq
