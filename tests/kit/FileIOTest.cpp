#include "kit/FileIO.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

namespace fs = std::filesystem;

namespace {

// gtest builds a new fixture object for each test, so folder_ is constructed anew and entry counts
// need not allow for files of earlier tests.
class FileIOTest : public ::testing::Test {
 protected:
  std::string path(const char* name) const { return folder_.file(name); }
  size_t entries() const { return folder_.entryCount(); }
  testsupport::TemporaryFolder folder_;
};

TEST_F(FileIOTest, ReadsWholeFilesAndRefusesMissingOnesAndFolders) {
  // The explicit length 3 keeps the NUL and the y after it. The unnamed stream closes at the end
  // of the statement, so the bytes are in the file before it is read.
  std::ofstream(path("a.bin"), std::ios::binary) << std::string("x\0y", 3);
  EXPECT_EQ(vq::readFileBytes(path("a.bin")), std::string("x\0y", 3));
  EXPECT_FALSE(vq::readFileBytes(path("missing")));
  EXPECT_FALSE(vq::readFileBytes(folder_.path().string()));
}

TEST_F(FileIOTest, AFileThatCannotBeReadGivesTheSystemsErrorNumber) {
  vq::ReadOutcome missing = vq::readRegularFile(path("missing"));
  EXPECT_EQ(missing.problem, vq::ReadProblem::Unreadable);
  EXPECT_EQ(missing.error, ENOENT);
  std::size_t count = 0;
  int error = 0;
  EXPECT_EQ(vq::readRegularFileInto(
                path("missing"), [](std::size_t) -> char* { return nullptr; }, count, vq::kLargestReadableFile,
                vq::PriorLook::None, &error),
            vq::ReadProblem::Unreadable);
  EXPECT_EQ(error, ENOENT);
  // A folder is no system error: its reason says all.
  EXPECT_EQ(vq::readRegularFile(folder_.path().string()).error, 0);
}

// What a dry run asks before it would write: the writer's own refusals,
// and nothing made.
TEST_F(FileIOTest, TheWritersRefusalIsToldWithoutWriting) {
  fs::create_directory(path("folder"));
  ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
  std::ofstream(path("film.srt")) << "old";
  const std::size_t before = entries();
  const std::optional<vq::WriteOutcome> folder = vq::AtomicFileWriter::refusal(path("folder"));
  ASSERT_TRUE(folder);
  EXPECT_EQ(folder->problem, vq::WriteProblem::System);
  EXPECT_EQ(folder->error, path("folder") + ": " + std::strerror(EISDIR));
  const std::optional<vq::WriteOutcome> fifo = vq::AtomicFileWriter::refusal(path("fifo"));
  ASSERT_TRUE(fifo);
  EXPECT_EQ(fifo->problem, vq::WriteProblem::NotRegularFile);
  EXPECT_FALSE(vq::AtomicFileWriter::refusal(path("film.srt")));
  EXPECT_FALSE(vq::AtomicFileWriter::refusal(path("new.srt")));
  EXPECT_FALSE(vq::AtomicFileWriter::refusal(path("not-yet/new.srt")));  // -o makes it
  EXPECT_EQ(entries(), before);
  EXPECT_EQ(vq::readFileBytes(path("film.srt")), "old");
}

TEST_F(FileIOTest, ReplacesAFileKeepingItsPermissionBits) {
  // The mode set next, 0640, differs from the 0644 a new file gets under a 022 umask, so the mode
  // check shows that the bits were carried over.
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
  // The umask can only be read by setting it, so it is swapped out and put straight back.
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
  // Without write permission on the folder no file can be created or renamed in it. The old file
  // itself stays writable, so an in-place write would have succeeded here.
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
  // Passing the limit raises SIGXFSZ, which by default ends the process. With the signal ignored,
  // the write fails with an error instead.
  auto previous = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  // Only the soft limit drops. Lowering the hard limit too would stop an unprivileged process from
  // raising it again.
  small.rlim_cur = 4096;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  // The text is 1048576 bytes, 256 times the limit. Limit and signal handler are restored before
  // the checks because both apply to the whole process.
  auto outcome = vq::writeFileAtomically(path("keep.srt"), std::string(1 << 20, 'x'));
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);
  EXPECT_FALSE(outcome.ok);
  EXPECT_EQ(vq::readFileBytes(path("keep.srt")), "old");
  EXPECT_EQ(entries(), 1u);
}

TEST_F(FileIOTest, AWriterInPiecesReplacesTheFileOnlyOnCommit) {
  std::ofstream(path("t.srt")) << "old";
  ::chmod(path("t.srt").c_str(), 0640);
  {
    // The inner scope destroys the writer before the last checks, so they also show that its
    // destructor leaves the committed file in place.
    vq::AtomicFileWriter writer(path("t.srt"));
    ASSERT_TRUE(writer.write("ne"));
    ASSERT_TRUE(writer.write("w"));
    EXPECT_EQ(vq::readFileBytes(path("t.srt")), "old");
    EXPECT_EQ(entries(), 2u);  // the temporary file beside it
    auto outcome = writer.commit();
    ASSERT_TRUE(outcome.ok) << outcome.error;
  }
  EXPECT_EQ(vq::readFileBytes(path("t.srt")), "new");
  struct stat info {};
  ::stat(path("t.srt").c_str(), &info);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_EQ(entries(), 1u);
}

TEST_F(FileIOTest, AWriterNeverCommittedLeavesTheTargetAndNoTemporaryFile) {
  std::ofstream(path("t.srt")) << "old";
  {
    // Leaving the scope without commit() has to discard the temporary file, here with an existing
    // target and below with a name that was free.
    vq::AtomicFileWriter writer(path("t.srt"));
    ASSERT_TRUE(writer.write("partial"));
  }
  EXPECT_EQ(vq::readFileBytes(path("t.srt")), "old");
  EXPECT_EQ(entries(), 1u);
  {
    vq::AtomicFileWriter writer(path("new.srt"));
    ASSERT_TRUE(writer.write("partial"));
  }
  EXPECT_FALSE(fs::exists(path("new.srt")));
  EXPECT_EQ(entries(), 1u);
}

TEST_F(FileIOTest, AWriterKeepsItsFirstFailureForCommit) {
  // A refusal at the start and a write cut short part way both come back from
  // commit(), and later writes are turned down.
  ASSERT_EQ(::mkfifo(path("fifo.srt").c_str(), 0600), 0);
  vq::AtomicFileWriter refused(path("fifo.srt"));
  EXPECT_FALSE(refused.write("x"));
  EXPECT_EQ(refused.commit().problem, vq::WriteProblem::NotRegularFile);

  std::ofstream(path("keep.srt")) << "old";
  struct rlimit saved {};
  ::getrlimit(RLIMIT_FSIZE, &saved);
  auto previous = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  small.rlim_cur = 4096;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  vq::AtomicFileWriter cut(path("keep.srt"));
  // The result is held back so that the limit and the signal handler are restored before any
  // expectation runs.
  const bool first = cut.write(std::string(1 << 20, 'x'));
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);
  EXPECT_FALSE(first);
  // The limit is already lifted and one byte would fit, so this refusal comes from the earlier
  // failure.
  EXPECT_FALSE(cut.write("y"));
  auto outcome = cut.commit();
  EXPECT_FALSE(outcome.ok);
  EXPECT_EQ(outcome.problem, vq::WriteProblem::System);
  EXPECT_EQ(vq::readFileBytes(path("keep.srt")), "old");
  EXPECT_EQ(entries(), 2u);  // the file and the FIFO; no temporary file
}

TEST_F(FileIOTest, ALinkAtTheTargetIsReplacedAndItsTargetNeverTouched) {
  fs::create_directory(folder_.path() / "outside");
  std::ofstream(path("outside/bashrc")) << "old";
  ASSERT_EQ(::mkfifo(path("outside/fifo").c_str(), 0600), 0);
  struct Case {
    const char* name;
    // The link text as stored: a relative one is resolved from the folder that holds the link.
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
  // Had a write followed its link, bashrc would now hold "new" and outside/missing would exist.
  EXPECT_EQ(vq::readFileBytes(path("outside/bashrc")), "old");
  EXPECT_FALSE(fs::exists(folder_.path() / "outside/missing"));
  EXPECT_TRUE(fs::is_fifo(folder_.path() / "outside/fifo"));
}

TEST_F(FileIOTest, AWriterToldTheNameWasFreeJudgesWhateverAppearedThereSince) {
  fs::create_directory(folder_.path() / "outside");
  std::ofstream(path("outside/bashrc")) << "old";
  struct Case {
    const char* name;
    std::function<void(const std::string&)> appear;  // what shows up at the name after the caller looked
    bool written;
    vq::WriteProblem problem;
    mode_t mode;  // of the written file
  };
  const mode_t mask = ::umask(022);
  ::umask(mask);
  // A regular file that turned up is replaced and passes on its mode 0600, while a link gives way
  // to a new file with the default mode. A FIFO or a folder makes the commit fail and stays.
  const Case cases[] = {
      {"still-free.srt", [](const std::string&) {}, true, vq::WriteProblem::None, 0666 & ~mask},
      {"file.srt",
       [](const std::string& at) {
         std::ofstream(at) << "old";
         ::chmod(at.c_str(), 0600);
       },
       true, vq::WriteProblem::None, 0600},
      {"link.srt", [this](const std::string& at) { fs::create_symlink(path("outside/bashrc"), at); }, true,
       vq::WriteProblem::None, 0666 & ~mask},
      {"fifo.srt", [](const std::string& at) { ::mkfifo(at.c_str(), 0600); }, false, vq::WriteProblem::NotRegularFile,
       0},
      {"folder.srt", [](const std::string& at) { fs::create_directory(at); }, false, vq::WriteProblem::System, 0},
  };
  for (const Case& c : cases) {
    // Counted afresh on each pass, because the entries of earlier cases stay in the folder.
    const std::size_t before = entries();
    // Free tells the writer that the caller found nothing at the name. The entry appears between
    // write() and commit(), so only a check made at commit can notice it.
    vq::AtomicFileWriter writer(path(c.name), vq::PriorLook::Free);
    ASSERT_TRUE(writer.write("new")) << c.name;
    c.appear(path(c.name));
    const vq::WriteOutcome outcome = writer.commit();
    EXPECT_EQ(outcome.ok, c.written) << c.name << ": " << outcome.error;
    EXPECT_EQ(outcome.problem, c.problem) << c.name;
    // The count grows by one either way: by the written file, or by the FIFO or folder that was
    // left in place.
    EXPECT_EQ(entries(), before + 1) << c.name;  // the file itself; no temporary file left
    if (!c.written) continue;
    struct stat info {};
    // lstat does not follow links, so a link still standing there would fail the regular-file
    // check.
    ASSERT_EQ(::lstat(path(c.name).c_str(), &info), 0) << c.name;
    EXPECT_TRUE(S_ISREG(info.st_mode)) << c.name;
    EXPECT_EQ(info.st_mode & 07777, c.mode) << c.name;
    EXPECT_EQ(vq::readFileBytes(path(c.name)), "new") << c.name;
  }
  EXPECT_EQ(vq::readFileBytes(path("outside/bashrc")), "old");
  EXPECT_TRUE(fs::is_fifo(path("fifo.srt")));
  EXPECT_TRUE(fs::is_directory(path("folder.srt")));
}

TEST_F(FileIOTest, AReaderToldThePathWasARegularFileStillChecksWhatItOpened) {
  // Something other than the file seen may stand there by the time it is
  // opened: it is refused, and a FIFO does not block the reader.
  ASSERT_EQ(::mkfifo(path("fifo.srt").c_str(), 0600), 0);
  fs::create_directory(path("folder.srt"));
  std::ofstream(path("film.srt")) << "bytes";
  // Opening a FIFO for reading normally waits for a writer. None exists here, so a blocking open
  // would hang the test.
  EXPECT_EQ(vq::readRegularFile(path("fifo.srt"), vq::kLargestReadableFile, vq::PriorLook::RegularFile).problem,
            vq::ReadProblem::NotRegularFile);
  EXPECT_EQ(vq::readRegularFile(path("folder.srt"), vq::kLargestReadableFile, vq::PriorLook::RegularFile).problem,
            vq::ReadProblem::NotRegularFile);
  // A path that has vanished is reported as Unreadable, apart from one that holds the wrong kind
  // of file.
  EXPECT_EQ(vq::readRegularFile(path("gone.srt"), vq::kLargestReadableFile, vq::PriorLook::RegularFile).problem,
            vq::ReadProblem::Unreadable);
  EXPECT_EQ(vq::readRegularFile(path("film.srt"), vq::kLargestReadableFile, vq::PriorLook::RegularFile).bytes, "bytes");
}

}  // namespace
