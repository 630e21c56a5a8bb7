/*
 * Checks that FileLock holds an exclusive lock for its lifetime and that the lock ends up on the
 * file its path currently names. The tests probe from outside through isFree, which opens the file
 * separately and tries to lock it. The replacement test uses a second thread that blocks on the
 * old file while the holder renames a new one over it.
 */
#include "kit/FileLock.h"

#include "tests/support/LockWaiters.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

class FileLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("subconv-filelock-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an earlier process with the same id may have left.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string path(const char* name) const { return (dir_ / name).string(); }
  void write(const std::string& file, const std::string& bytes) const {
    std::ofstream(file, std::ios::binary) << bytes;
  }

  // True when another open file description could take the lock now.
  static bool isFree(const std::string& file) {
    // flock locks belong to the open file description, so a separate open competes with a FileLock
    // even within one process.
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    // LOCK_NB makes the probe return at once instead of waiting. Closing the descriptor drops the
    // lock if the probe got it.
    const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return free;
  }

  fs::path dir_;
};

TEST_F(FileLockTest, HoldsTheLockUntilItGoes) {
  const std::string film = path("film.srt");
  write(film, "old");
  {
    vq::FileLock lock(film);
    ASSERT_EQ(lock.state(), vq::FileLock::State::Locked) << lock.error();
    EXPECT_FALSE(isFree(film));
  }
  EXPECT_TRUE(isFree(film));
}

TEST_F(FileLockTest, ASecondLockWaitsAndThenLocksTheFileThatReplacedTheFirst) {
  const std::string film = path("film.srt");
  write(film, "old");
  auto first = std::make_unique<vq::FileLock>(film);
  ASSERT_EQ(first->state(), vq::FileLock::State::Locked);
  const ino_t oldInode = lockwaiters::inodeOf(film);

  std::unique_ptr<vq::FileLock> second;
  std::thread waiter([&] { second = std::make_unique<vq::FileLock>(film); });
  // The rename must not happen until the waiter is blocked on the old inode; otherwise it could
  // simply open the new file and never meet the replacement.
  ASSERT_TRUE(lockwaiters::waitForWaiters(oldInode));

  // The holder replaces the file the way an atomic write does, then lets go.
  const std::string replacement = path(".film.srt.new");
  write(replacement, "new");
  ASSERT_EQ(::rename(replacement.c_str(), film.c_str()), 0);
  first.reset();
  // Joining first makes it safe to read second, which the thread assigns.
  waiter.join();

  ASSERT_EQ(second->state(), vq::FileLock::State::Locked) << second->error();
  EXPECT_FALSE(isFree(film));  // the lock is on the file the path names now
  second.reset();
  EXPECT_TRUE(isFree(film));
}

TEST_F(FileLockTest, AMissingFileIsNotOpened) {
  vq::FileLock lock(path("missing.srt"));
  EXPECT_EQ(lock.state(), vq::FileLock::State::NotOpened);
  EXPECT_FALSE(lock.error().empty());
}

}  // namespace
