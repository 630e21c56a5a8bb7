// What a replaced file keeps beyond its bytes (ACL entries, extended
// attributes), what a new file takes from its folder, the program's private
// files, and the sweeping of temporaries a killed run left behind. ACL and
// attribute cases use setfacl and setfattr, and are skipped where they are
// missing or the file system refuses them.

#include "kit/FileIO.h"
#include "tests/support/TemporaryFolder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// What the file system held when the writer asked for its bytes to reach
// the disk: the file asked about and the name the writer replaces.
struct FlushSeen {
  std::string flushed;  // the bytes of the file flushed
  std::string target;   // the bytes at the watched path at that moment
};
std::string gWatchedPath;
std::vector<FlushSeen> gFlushes;

std::string bytesOf(int fd) {
  std::string bytes;
  char buffer[4096];
  for (off_t at = 0;;) {
    const ssize_t got = ::pread(fd, buffer, sizeof buffer, at);
    if (got <= 0) break;
    bytes.append(buffer, static_cast<std::size_t>(got));
    at += got;
  }
  return bytes;
}

}  // namespace

// Every fsync of this test program passes through here on its way to the
// system, so a test can see when the writer flushes and what lay where.
extern "C" int fsync(int fd) {
  if (!gWatchedPath.empty()) {
    std::string target = "<missing>";
    const int watched = ::open(gWatchedPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (watched >= 0) {
      target = bytesOf(watched);
      ::close(watched);
    }
    // The writer's descriptor is write-only: read the file anew.
    std::string flushed = "<unreadable>";
    const int reread = ::open(("/proc/self/fd/" + std::to_string(fd)).c_str(), O_RDONLY | O_CLOEXEC);
    if (reread >= 0) {
      flushed = bytesOf(reread);
      ::close(reread);
    }
    gFlushes.push_back({flushed, target});
  }
  return static_cast<int>(::syscall(SYS_fsync, fd));
}

namespace {

class FileKeepingTest : public ::testing::Test {
 protected:
  std::string path(const std::string& name) const { return folder_.file(name); }
  void put(const std::string& name, const std::string& bytes) const { folder_.write(name, bytes); }
  std::vector<std::string> names() const {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(folder_.path())) found.push_back(entry.path().filename().string());
    std::sort(found.begin(), found.end());
    return found;
  }
  mode_t modeOf(const std::string& name) const {
    struct stat info {};
    EXPECT_EQ(::lstat(path(name).c_str(), &info), 0) << name;
    return info.st_mode & 07777;
  }
  // Runs a command of the acl or attr tools; false when it is missing or
  // the file system refuses.
  static bool tool(const std::string& command) { return std::system((command + " 2>/dev/null").c_str()) == 0; }
  testsupport::TemporaryFolder folder_;
};

std::optional<std::string> attribute(const std::string& path, const char* name) {
  const ssize_t size = ::lgetxattr(path.c_str(), name, nullptr, 0);
  if (size < 0) return std::nullopt;
  std::string value(static_cast<std::size_t>(size), '\0');
  if (::lgetxattr(path.c_str(), name, value.data(), value.size()) != size) return std::nullopt;
  return value;
}

TEST_F(FileKeepingTest, AReplacedFileKeepsItsACLEntriesAndExtendedAttributes) {
  put("film.srt", "old");
  ::chmod(path("film.srt").c_str(), 0640);
  if (!tool("setfacl -m u:nobody:rw,g:nogroup:r '" + path("film.srt") + "'") ||
      !tool("setfattr -n user.origin -v 'rip 2' '" + path("film.srt") + "'"))
    GTEST_SKIP() << "setfacl or setfattr is missing, or the file system keeps no ACL or attributes";
  const std::optional<std::string> acl = attribute(path("film.srt"), "system.posix_acl_access");
  ASSERT_TRUE(acl);
  const mode_t mode = modeOf("film.srt");

  const vq::WriteOutcome written = vq::writeFileAtomically(path("film.srt"), "new");
  ASSERT_TRUE(written.ok) << written.error;
  EXPECT_EQ(folder_.read("film.srt"), "new");
  EXPECT_EQ(attribute(path("film.srt"), "system.posix_acl_access"), acl);
  EXPECT_EQ(attribute(path("film.srt"), "user.origin"), "rip 2");
  EXPECT_EQ(modeOf("film.srt"), mode);  // the group bits are the ACL's mask
  EXPECT_EQ(names(), std::vector<std::string>{"film.srt"});
}

TEST_F(FileKeepingTest, AFileWithoutAnACLGetsNoneFromItsFoldersDefault) {
  fs::create_directory(path("films"));
  put("films/film.srt", "old");
  ::chmod(path("films/film.srt").c_str(), 0644);
  if (!tool("setfacl -d -m u:nobody:rw '" + path("films") + "'")) GTEST_SKIP() << "no default ACL here";
  ASSERT_EQ(attribute(path("films/film.srt"), "system.posix_acl_access"), std::nullopt);
  const vq::WriteOutcome written = vq::writeFileAtomically(path("films/film.srt"), "new");
  ASSERT_TRUE(written.ok) << written.error;
  EXPECT_EQ(attribute(path("films/film.srt"), "system.posix_acl_access"), std::nullopt);
  EXPECT_EQ(modeOf("films/film.srt"), 0644u);
}

// A group the folder's default ACL lets write its files can write a new
// output too: the mask comes from the default, not from the umask.
TEST_F(FileKeepingTest, ANewFileTakesItsFoldersDefaultACLWhole) {
  fs::create_directory(path("films"));
  if (!tool("setfacl -d -m u::rw,g::rw,o::r,u:nobody:rw '" + path("films") + "'"))
    GTEST_SKIP() << "no default ACL here";
  const mode_t mask = ::umask(022);
  const vq::WriteOutcome written = vq::writeFileAtomically(path("films/new.srt"), "new");
  ::umask(mask);
  ASSERT_TRUE(written.ok) << written.error;
  EXPECT_EQ(modeOf("films/new.srt"), 0664u);
  // Without a default ACL the umask decides, as before.
  const mode_t before = ::umask(027);
  const vq::WriteOutcome plain = vq::writeFileAtomically(path("plain.srt"), "new");
  ::umask(before);
  ASSERT_TRUE(plain.ok) << plain.error;
  EXPECT_EQ(modeOf("plain.srt"), 0640u);
}

TEST_F(FileKeepingTest, TheNewBytesReachTheDiskBeforeTheyReplaceTheOldOnes) {
  put("film.srt", "old");
  gWatchedPath = path("film.srt");
  gFlushes.clear();
  const vq::WriteOutcome written = vq::writeFileAtomically(path("film.srt"), "new");
  gWatchedPath.clear();
  ASSERT_TRUE(written.ok) << written.error;
  ASSERT_EQ(gFlushes.size(), 1u);
  EXPECT_EQ(gFlushes[0].flushed, "new");
  EXPECT_EQ(gFlushes[0].target, "old");  // flushed while the old file still stood
  EXPECT_EQ(folder_.read("film.srt"), "new");
}

TEST_F(FileKeepingTest, APrivateFileIsWrittenWithMode0600AndNeverThroughALink) {
  const mode_t mask = ::umask(0);
  const vq::WriteOutcome fresh = vq::writePrivateFileAtomically(path("settings.conf"), "a=1\n");
  ::umask(mask);
  ASSERT_TRUE(fresh.ok) << fresh.error;
  EXPECT_EQ(modeOf("settings.conf"), 0600u);
  ::chmod(path("settings.conf").c_str(), 0644);
  ASSERT_TRUE(vq::writePrivateFileAtomically(path("settings.conf"), "a=2\n").ok);
  EXPECT_EQ(modeOf("settings.conf"), 0600u);
  EXPECT_EQ(folder_.read("settings.conf"), "a=2\n");

  put("elsewhere", "theirs");
  fs::create_symlink(path("elsewhere"), path("linked.conf"));
  ASSERT_EQ(::mkfifo(path("fifo.conf").c_str(), 0600), 0);
  for (const char* name : {"linked.conf", "fifo.conf"}) {
    const vq::WriteOutcome refused = vq::writePrivateFileAtomically(path(name), "a=3\n");
    EXPECT_FALSE(refused.ok) << name;
    EXPECT_EQ(refused.problem, vq::WriteProblem::NotRegularFile) << name;
  }
  EXPECT_TRUE(fs::is_symlink(path("linked.conf")));
  EXPECT_EQ(folder_.read("elsewhere"), "theirs");
  EXPECT_EQ(names(), (std::vector<std::string>{"elsewhere", "fifo.conf", "linked.conf", "settings.conf"}));
}

TEST_F(FileKeepingTest, APrivateFileIsReadOnlyWhenItIsARegularFileWithinTheLimit) {
  put("settings.conf", "a=1\n");
  put("elsewhere", "a=2\n");
  fs::create_symlink(path("elsewhere"), path("linked.conf"));
  ASSERT_EQ(::mkfifo(path("fifo.conf").c_str(), 0600), 0);  // nobody writes: a plain open would block
  { std::ofstream(path("huge.conf")); }
  fs::resize_file(path("huge.conf"), std::uintmax_t{1} << 30);  // sparse

  EXPECT_EQ(vq::readPrivateFile(path("settings.conf"), 1 << 20).bytes, "a=1\n");
  EXPECT_EQ(vq::readPrivateFile(path("linked.conf"), 1 << 20).problem, vq::ReadProblem::NotRegularFile);
  EXPECT_EQ(vq::readPrivateFile(path("fifo.conf"), 1 << 20).problem, vq::ReadProblem::NotRegularFile);
  EXPECT_EQ(vq::readPrivateFile("/dev/zero", 1 << 20).problem, vq::ReadProblem::NotRegularFile);
  EXPECT_EQ(vq::readPrivateFile(path("huge.conf"), 1 << 20).problem, vq::ReadProblem::TooLarge);
  EXPECT_EQ(vq::readPrivateFile(path("missing.conf"), 1 << 20).problem, vq::ReadProblem::Unreadable);
}

// Sets the file's modification time `days` days back.
void age(const std::string& path, int days) {
  struct timespec times[2];
  ::clock_gettime(CLOCK_REALTIME, &times[0]);
  times[0].tv_sec -= days * 24 * 60 * 60;
  times[1] = times[0];
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

TEST_F(FileKeepingTest, OnlyOldUnlockedTemporariesOfOursAreSweptAway) {
  // The debris of a killed run, and everything that only looks like it.
  for (const char* name : {".subconv-Ab3dE9", ".subconv-fresh1", ".subconv-locked", ".subconv-toolong1",
                           ".subconv-a-b-c", "subconv-Ab3dE9", ".subconv-nobody", "film.srt"})
    put(name, "x");
  const bool root = ::geteuid() == 0;
  if (root) {
    ASSERT_EQ(::chown(path(".subconv-nobody").c_str(), 65534, 65534), 0);
  }
  fs::create_directory(path(".subconv-folder"));
  fs::create_hard_link(path("film.srt"), path(".subconv-twolnk"));
  fs::create_symlink(path("film.srt"), path(".subconv-symlnk"));
  ASSERT_EQ(::mkfifo(path(".subconv-fifo00").c_str(), 0600), 0);
  for (const std::string& name : names())
    if (name != ".subconv-fresh1") age(path(name), 2);
  // A writer of another run still filling its temporary holds it locked.
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t writer = ::fork();
  if (writer == 0) {
    const int fd = ::open(path(".subconv-locked").c_str(), O_RDONLY);
    ::flock(fd, LOCK_EX);
    ::write(ready[1], "k", 1);
    ::pause();
    ::_exit(0);
  }
  char signal = 0;
  ASSERT_EQ(::read(ready[0], &signal, 1), 1);

  EXPECT_EQ(vq::removeStaleTemporaries(folder_.path().string()), root ? 1u : 2u);
  ::kill(writer, SIGKILL);
  ::waitpid(writer, nullptr, 0);
  ::close(ready[0]);
  ::close(ready[1]);
  std::vector<std::string> left = {".subconv-a-b-c",  ".subconv-fifo00", ".subconv-folder", ".subconv-fresh1",
                                   ".subconv-locked", ".subconv-nobody", ".subconv-symlnk", ".subconv-toolong1",
                                   ".subconv-twolnk", "film.srt",        "subconv-Ab3dE9"};
  if (!root) left.erase(left.begin() + 5);  // the process's own file: swept with the first
  EXPECT_EQ(names(), left);
  // Nobody holds it now.
  EXPECT_EQ(vq::removeStaleTemporaries(folder_.path().string()), 1u);
  EXPECT_FALSE(fs::exists(path(".subconv-locked")));
}

TEST_F(FileKeepingTest, TheFirstFileWrittenIntoAFolderSweepsItsDebris) {
  put(".subconv-Zz9yY8", "half a film");
  age(path(".subconv-Zz9yY8"), 3);
  ASSERT_TRUE(vq::writeFileAtomically(path("film.srt"), "new").ok);
  EXPECT_EQ(names(), std::vector<std::string>{"film.srt"});
}

}  // namespace
