// What the file layer refuses to read or replace, what it keeps of a
// replaced file, and what a signal in the middle of a write leaves behind.
// Cases about other users run as "nobody" in a child process when the tests
// run as root, and are skipped otherwise.

#include "kit/FileIO.h"
#include "tests/support/TemporaryFolder.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

namespace fs = std::filesystem;

namespace {

constexpr uid_t kNobody = 65534;
constexpr gid_t kNogroup = 65534;

class FileSafetyTest : public ::testing::Test {
 protected:
  std::string path(const std::string& name) const { return (dir_ / name).string(); }
  void put(const std::string& name, const std::string& bytes) const {
    std::ofstream(path(name), std::ios::binary) << bytes;
  }
  std::vector<std::string> names() const {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(dir_)) found.push_back(entry.path().filename().string());
    std::sort(found.begin(), found.end());
    return found;
  }
  testsupport::TemporaryFolder folder_;
  const fs::path& dir_ = folder_.path();
};

// Runs `body` as nobody in a child and gives its exit code.
int asNobody(const std::function<int()>& body) {
  const pid_t child = ::fork();
  if (child == 0) {
    if (::setgroups(0, nullptr) != 0 || ::setgid(kNogroup) != 0 || ::setuid(kNobody) != 0) ::_exit(99);
    ::_exit(body());
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

int problemCode(const vq::WriteOutcome& outcome) { return static_cast<int>(outcome.problem); }

TEST_F(FileSafetyTest, OnlyRegularFilesWithinTheLimitAreRead) {
  ASSERT_EQ(::mkfifo(path("fifo.smi").c_str(), 0600), 0);
  fs::create_directory(dir_ / "folder.smi");
  put("eleven.srt", "01234567890");
  // Sparse: just over the default limit without using the disk.
  { std::ofstream(path("huge.srt")); }
  fs::resize_file(path("huge.srt"), vq::kLargestReadableFile + 1);
  fs::create_symlink("eleven.srt", path("link.srt"));
  struct Case {
    std::string path;
    std::uint64_t limit;
    vq::ReadProblem problem;
  };
  const Case cases[] = {
      {path("fifo.smi"), vq::kLargestReadableFile, vq::ReadProblem::NotRegularFile},  // no writer: would block
      {"/dev/zero", vq::kLargestReadableFile, vq::ReadProblem::NotRegularFile},       // would never end
      {"/dev/urandom", vq::kLargestReadableFile, vq::ReadProblem::NotRegularFile},
      {path("folder.smi"), vq::kLargestReadableFile, vq::ReadProblem::NotRegularFile},
      {path("missing.srt"), vq::kLargestReadableFile, vq::ReadProblem::Unreadable},
      {path("huge.srt"), vq::kLargestReadableFile, vq::ReadProblem::TooLarge},
      {path("eleven.srt"), 10, vq::ReadProblem::TooLarge},
      {path("eleven.srt"), 11, vq::ReadProblem::None},
      {path("link.srt"), 11, vq::ReadProblem::None},  // a link to a regular file is read
  };
  for (const Case& c : cases) {
    vq::ReadOutcome read = vq::readRegularFile(c.path, c.limit);
    EXPECT_EQ(read.problem, c.problem) << c.path;
    EXPECT_EQ(read.bytes.has_value(), c.problem == vq::ReadProblem::None) << c.path;
  }
  EXPECT_EQ(vq::readRegularFile(path("eleven.srt")).bytes, "01234567890");
}

TEST_F(FileSafetyTest, ADeviceOrFIFOAtTheTargetIsLeftAlone) {
  ASSERT_EQ(::mkfifo(path("fifo.srt").c_str(), 0600), 0);
  std::vector<std::string> targets = {path("fifo.srt")};
  if (::geteuid() == 0) {
    ASSERT_EQ(::mknod(path("null.srt").c_str(), S_IFCHR | 0666, ::makedev(1, 3)), 0);
    targets.push_back(path("null.srt"));
  }
  for (const std::string& target : targets) {
    vq::WriteOutcome outcome = vq::writeFileAtomically(target, "new");
    EXPECT_FALSE(outcome.ok) << target;
    EXPECT_EQ(outcome.problem, vq::WriteProblem::NotRegularFile) << target;
  }
  EXPECT_TRUE(fs::is_fifo(path("fifo.srt")));
  if (::geteuid() == 0) {
    EXPECT_TRUE(fs::is_character_file(path("null.srt")));
  }
  EXPECT_EQ(names().size(), targets.size());  // no temporary file left
}

TEST_F(FileSafetyTest, AReplacedFileKeepsItsOwnerGroupAndMode) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can hand a file to another user";
  struct Case {
    const char* name;
    uid_t owner;
    gid_t group;
    mode_t mode;
  };
  const Case cases[] = {
      {"user.srt", kNobody, kNogroup, 0640},
      {"group-only.srt", 0, kNogroup, 0660},
      {"private.srt", kNobody, kNogroup, 0600},
  };
  for (const Case& c : cases) {
    put(c.name, "old");
    ASSERT_EQ(::chown(path(c.name).c_str(), c.owner, c.group), 0);
    ASSERT_EQ(::chmod(path(c.name).c_str(), c.mode), 0);
    ASSERT_TRUE(vq::writeFileAtomically(path(c.name), "new").ok) << c.name;
    struct stat after {};
    ASSERT_EQ(::stat(path(c.name).c_str(), &after), 0);
    EXPECT_EQ(after.st_uid, c.owner) << c.name;
    EXPECT_EQ(after.st_gid, c.group) << c.name;
    EXPECT_EQ(after.st_mode & 07777, c.mode) << c.name;
    EXPECT_EQ(vq::readFileBytes(path(c.name)), "new") << c.name;
  }
}

TEST_F(FileSafetyTest, AFileThatCannotStayWithItsOwnerIsNotReplaced) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs a second user, which only root can become";
  // nobody may write both the folder and root's file, but cannot give a new file to root.
  fs::permissions(dir_, fs::perms::all);
  put("roots.srt", "old");
  fs::permissions(path("roots.srt"), fs::perms::all);
  const std::string target = path("roots.srt");
  EXPECT_EQ(asNobody([&] { return problemCode(vq::writeFileAtomically(target, "new")); }),
            static_cast<int>(vq::WriteProblem::OwnerNotKept));
  EXPECT_EQ(vq::readFileBytes(target), "old");
  EXPECT_EQ(names(), std::vector<std::string>{"roots.srt"});
}

TEST_F(FileSafetyTest, AFileTheUserMayNotWriteIsRefusedThoughTheFolderIsWritable) {
  const std::string target = path("locked.srt");
  put("locked.srt", "old");
  auto attempt = [target] { return problemCode(vq::writeFileAtomically(target, "new")); };
  int code = 0;
  if (::geteuid() == 0) {
    // root may write anything, so the case is nobody's own read-only file.
    ASSERT_EQ(::chown(dir_.c_str(), kNobody, kNogroup), 0);
    ASSERT_EQ(::chown(target.c_str(), kNobody, kNogroup), 0);
    ASSERT_EQ(::chmod(target.c_str(), 0444), 0);
    code = asNobody(attempt);
  } else {
    ASSERT_EQ(::chmod(target.c_str(), 0444), 0);
    code = attempt();
  }
  EXPECT_EQ(code, static_cast<int>(vq::WriteProblem::ReadOnly));
  EXPECT_EQ(vq::readFileBytes(target), "old");
  EXPECT_EQ(names(), std::vector<std::string>{"locked.srt"});
}

TEST_F(FileSafetyTest, ANameOfTheLongestLegalLengthIsWritten) {
  const std::string name = std::string(251, 'n') + ".srt";
  ASSERT_EQ(name.size(), 255u);
  put(name, "old");  // replacing, so the temporary file is made beside it too
  vq::WriteOutcome outcome = vq::writeFileAtomically(path(name), "new");
  ASSERT_TRUE(outcome.ok) << outcome.error;
  EXPECT_EQ(vq::readFileBytes(path(name)), "new");
  EXPECT_EQ(names(), std::vector<std::string>{name});
}

// A child fills the target with a write far larger than the time it is
// given; the signal comes once its temporary file exists.
TEST_F(FileSafetyTest, ASignalInTheMiddleOfALargeWriteLeavesTheOldFileAndNoTemporary) {
  constexpr std::size_t kLarge = std::size_t{2} << 30;
  for (int signal : {SIGTERM, SIGINT}) {
    put("film.srt", "old");
    const std::string target = path("film.srt");
    const pid_t child = ::fork();
    if (child == 0) {
      vq::removeTemporaryFilesOnSignals();
      // Untouched anonymous pages read as zeros and take no memory.
      void* zeros = ::mmap(nullptr, kLarge, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
      if (zeros == MAP_FAILED) ::_exit(98);
      vq::writeFileAtomically(target, std::string_view(static_cast<const char*>(zeros), kLarge));
      ::_exit(0);
    }
    bool sawTemporary = false;
    for (int wait = 0; wait < 20000 && !sawTemporary; ++wait) {
      for (const std::string& name : names()) sawTemporary |= name.starts_with(".subconv-");
      if (!sawTemporary) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ASSERT_TRUE(sawTemporary);
    ::kill(child, signal);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the write finished before the signal; status " << status;
    EXPECT_EQ(WTERMSIG(status), signal);
    EXPECT_EQ(vq::readFileBytes(target), "old");
    EXPECT_EQ(names(), std::vector<std::string>{"film.srt"});
  }
}

}  // namespace
