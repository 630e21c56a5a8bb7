#include "kit/FileIO.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

class FileIOTest : public ::testing::Test {
 protected:
  std::string path(const char* name) const { return folder_.file(name); }
  size_t entries() const { return folder_.entryCount(); }
  testsupport::TemporaryFolder folder_;
};

TEST_F(FileIOTest, ReadsWholeFilesAndRefusesMissingOnesAndFolders) {
  std::ofstream(path("a.bin"), std::ios::binary) << std::string("x\0y", 3);
  EXPECT_EQ(vq::readFileBytes(path("a.bin")), std::string("x\0y", 3));
  EXPECT_FALSE(vq::readFileBytes(path("missing")));
  EXPECT_FALSE(vq::readFileBytes(folder_.path().string()));
}

TEST_F(FileIOTest, ReplacesAFileKeepingItsPermissionBits) {
  std::ofstream(path("t.srt")) << "old";
  ::chmod(path("t.srt").c_str(), 0640);
  auto outcome = vq::writeFileAtomically(path("t.srt"), "new");
  ASSERT_TRUE(outcome.ok) << outcome.error;
  EXPECT_EQ(vq::readFileBytes(path("t.srt")), "new");
  struct stat info {};
  ::stat(path("t.srt").c_str(), &info);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_EQ(entries(), 1u);  // no temporary file left behind
}

TEST_F(FileIOTest, ANewFileGetsTheUsualPermissionsLessTheUmask) {
  const mode_t mask = ::umask(022);
  ::umask(mask);
  auto outcome = vq::writeFileAtomically(path("new.srt"), "new");
  ASSERT_TRUE(outcome.ok) << outcome.error;
  struct stat info {};
  ASSERT_EQ(::stat(path("new.srt").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0666u & ~mask);
  EXPECT_EQ(entries(), 1u);
}

TEST_F(FileIOTest, FailedWriteLeavesTheTargetUntouched) {
  if (::geteuid() == 0) GTEST_SKIP() << "root ignores folder permissions";
  std::ofstream(path("t.srt")) << "old";
  fs::permissions(folder_.path(), fs::perms::owner_read | fs::perms::owner_exec);
  auto outcome = vq::writeFileAtomically(path("t.srt"), "new");
  EXPECT_FALSE(outcome.ok);
  EXPECT_FALSE(outcome.error.empty());
  EXPECT_EQ(vq::readFileBytes(path("t.srt")), "old");
}

TEST_F(FileIOTest, FailsOnAFolderTargetOrMissingFolder) {
  fs::create_directory(folder_ / "sub.srt");
  EXPECT_FALSE(vq::writeFileAtomically(path("sub.srt"), "x").ok);
  EXPECT_FALSE(vq::writeFileAtomically(path("nofolder/x.srt"), "x").ok);
  EXPECT_TRUE(fs::is_directory(folder_ / "sub.srt"));
}

TEST_F(FileIOTest, WriteCutShortLeavesTheTargetUntouched) {
  // A file-size limit makes the write fail part-way, even for root.
  std::ofstream(path("keep.srt")) << "old";
  struct rlimit saved {};
  ::getrlimit(RLIMIT_FSIZE, &saved);
  auto previous = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  small.rlim_cur = 4096;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  auto outcome = vq::writeFileAtomically(path("keep.srt"), std::string(1 << 20, 'x'));
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);
  EXPECT_FALSE(outcome.ok);
  EXPECT_EQ(vq::readFileBytes(path("keep.srt")), "old");
  EXPECT_EQ(entries(), 1u);
}

TEST_F(FileIOTest, ALinkAtTheTargetIsReplacedAndItsTargetNeverTouched) {
  fs::create_directory(folder_.path() / "outside");
  std::ofstream(path("outside/bashrc")) << "old";
  ASSERT_EQ(::mkfifo(path("outside/fifo").c_str(), 0600), 0);
  struct Case {
    const char* name;
    std::string target;
  };
  const Case cases[] = {
      {"relative.srt", "outside/bashrc"},
      {"absolute.srt", path("outside/bashrc")},
      {"dangling.srt", "outside/missing"},
      {"fifo.srt", "outside/fifo"},
  };
  for (const Case& c : cases) {
    fs::create_symlink(c.target, path(c.name));
    ASSERT_TRUE(vq::writeFileAtomically(path(c.name), "new").ok) << c.name;
    EXPECT_FALSE(fs::is_symlink(path(c.name))) << c.name;
    EXPECT_TRUE(fs::is_regular_file(path(c.name))) << c.name;
    EXPECT_EQ(vq::readFileBytes(path(c.name)), "new") << c.name;
  }
  EXPECT_EQ(vq::readFileBytes(path("outside/bashrc")), "old");
  EXPECT_FALSE(fs::exists(folder_.path() / "outside/missing"));
  EXPECT_TRUE(fs::is_fifo(folder_.path() / "outside/fifo"));
}

}  // namespace
