#pragma once
// Waits until some process or thread is blocked on the flock of a file, as
// the kernel lists it in /proc/locks ("-> FLOCK ..." lines name the waiters
// by device and inode).

#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

namespace lockwaiters {

inline int waitersFor(ino_t inode) {
  std::ifstream locks("/proc/locks");
  const std::string mark = ":" + std::to_string(inode) + " ";
  int waiters = 0;
  for (std::string line; std::getline(locks, line);) {
    if (line.find("-> FLOCK") != std::string::npos && line.find(mark) != std::string::npos) ++waiters;
  }
  return waiters;
}

// False when fewer wait after a long while (the test then fails rather than
// hangs).
inline bool waitForWaiters(ino_t inode, int count = 1) {
  for (int i = 0; i < 20000; ++i) {
    if (waitersFor(inode) >= count) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

inline ino_t inodeOf(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

}  // namespace lockwaiters
