// The built subconv against hostile folders: planted links, FIFOs, devices,
// huge files, other users' files and the longest legal names.

#include "SubtitleFixtures.h"
#include "tests/cli/ProgramRuns.h"
#include "tests/support/TemporaryFolder.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using testsupport::TemporaryFolder;

namespace {

using Outcome = testsupport::ProgramRun;

// Runs `program` with `args`, what it prints caught in `folder`.
Outcome run(const TemporaryFolder& folder, const std::string& program, const std::vector<std::string>& args) {
  return testsupport::runCaughtIn(folder, program, args);
}

Outcome subconv(const TemporaryFolder& folder, const std::vector<std::string>& args) {
  return run(folder, SUBCONV_PROGRAM, args);
}

TEST(FileSafetyProgram, ALinkPlantedInADownloadedArchiveIsReplacedNotFollowed) {
  TemporaryFolder folder;
  // The archive as a downloader would get it: a film and a link out of the folder.
  fs::create_directories(folder.file("packing"));
  folder.write("packing/film.smi", fixtures::koreanSAMI());
  // The target is relative, so it is resolved from wherever the link lies. Unpacked at
  // downloads/film/film.srt it leads two folders up and into home/.bashrc, the file written below.
  // In packing/ it leads above the test's folder, which does not matter because tar stores the
  // link itself and not what it points to.
  fs::create_symlink("../../home/.bashrc", folder.file("packing/film.srt"));
  ASSERT_EQ(run(folder, "/usr/bin/tar", {"-C", folder.file("packing"), "-cf", folder.file("film.tar"), "."}).exit, 0);
  fs::create_directories(folder.file("downloads/film"));
  fs::create_directories(folder.file("home"));
  folder.write("home/.bashrc", "export PS1='$ '\n");
  ASSERT_EQ(run(folder, "/usr/bin/tar", {"-C", folder.file("downloads/film"), "-xf", folder.file("film.tar")}).exit, 0);
  // Guards the setup: had tar not restored the link, the checks after the conversion would pass
  // without testing anything.
  ASSERT_TRUE(fs::is_symlink(folder.file("downloads/film/film.srt")));

  Outcome converted = subconv(folder, {folder.file("downloads/film/film.smi")});
  EXPECT_EQ(converted.exit, 0) << converted.err;
  // Writing through the link would have put the subtitles here.
  EXPECT_EQ(folder.read("home/.bashrc"), "export PS1='$ '\n");
  EXPECT_FALSE(fs::is_symlink(folder.file("downloads/film/film.srt")));
  EXPECT_EQ(folder.read("downloads/film/film.srt"), fixtures::koreanSubRip());
}

TEST(FileSafetyProgram, FIFOsDevicesAndHugeFilesFailWithTheirReasonAndTheRestConverts) {
  TemporaryFolder folder;
  ASSERT_EQ(::mkfifo(folder.file("live.smi").c_str(), 0600), 0);  // nobody writes: reading would block
  folder.write("good.smi", fixtures::koreanSAMI());
  { std::ofstream(folder.file("huge.smi")); }
  // 256 << 20 is 268,435,456 bytes, so the file is one byte over the limit. resize_file needs an
  // existing file, which is why an empty one is created first.
  fs::resize_file(folder.file("huge.smi"), (std::uintmax_t{256} << 20) + 1);  // sparse

  // good.smi comes last, so it is converted only if none of the three failures before it ends the
  // run.
  Outcome converted =
      subconv(folder, {folder.file("live.smi"), "/dev/zero", folder.file("huge.smi"), folder.file("good.smi")});
  // One failed input is enough for exit code 1, even though good.smi was converted.
  EXPECT_EQ(converted.exit, 1);
  EXPECT_THAT(converted.err, HasSubstr(folder.file("live.smi") + ": not a regular file"));
  EXPECT_THAT(converted.err, HasSubstr("/dev/zero: not a regular file"));
  EXPECT_THAT(converted.err, HasSubstr(folder.file("huge.smi") + ": file too large (the limit is 256 MB)"));
  EXPECT_EQ(folder.read("good.srt"), fixtures::koreanSubRip());
  EXPECT_FALSE(folder.exists("live.srt"));
  EXPECT_FALSE(folder.exists("huge.srt"));
  EXPECT_FALSE(fs::exists("/dev/zero.srt"));
}

TEST(FileSafetyProgram, AFileNameOfTheLongestLegalLengthConverts) {
  TemporaryFolder folder;
  // 251 letters and the four of ".smi" make 255, the longest file name common Linux file systems
  // allow. The .srt name is just as long, so a working name made by adding anything to it could
  // not be created.
  const std::string stem(251, 'n');
  folder.write(stem + ".smi", fixtures::koreanSAMI());
  Outcome converted = subconv(folder, {folder.file(stem + ".smi")});
  EXPECT_EQ(converted.exit, 0) << converted.err;
  EXPECT_EQ(folder.read(stem + ".srt"), fixtures::koreanSubRip());
  // The input and its output, with no working file left behind.
  EXPECT_EQ(folder.entryCount(), 2u);
}

TEST(FileSafetyProgram, RootRetimingAUsersFileLeavesItTheirs) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can re-time another user's file";
  TemporaryFolder folder;
  const std::string film = folder.write("film.srt", fixtures::twoCueSubRip());
  ASSERT_EQ(::chown(film.c_str(), 65534, 65534), 0);
  // 0640 differs from the 0644 a new file gets under the common umask of 022, so a replacement
  // with default permissions would show.
  ASSERT_EQ(::chmod(film.c_str(), 0640), 0);
  Outcome retimed = subconv(folder, {"--offset", "1", film});
  EXPECT_EQ(retimed.exit, 0) << retimed.err;
  // Shows that the file really was rewritten; otherwise the owner and mode below would hold simply
  // because nothing had happened.
  EXPECT_NE(folder.read("film.srt"), fixtures::twoCueSubRip());
  struct stat info {};
  ASSERT_EQ(::stat(film.c_str(), &info), 0);
  EXPECT_EQ(info.st_uid, 65534u);
  EXPECT_EQ(info.st_gid, 65534u);
  // The mask drops the file type bits from st_mode and keeps the permission, set-id and sticky
  // bits.
  EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST(FileSafetyProgram, AReadOnlyOutputIsRefusedAndKept) {
  TemporaryFolder folder;
  const std::string film = folder.write("film.srt", fixtures::twoCueSubRip());
  ASSERT_EQ(::chmod(film.c_str(), 0444), 0);
  std::vector<std::string> args = {"--offset", "1", film};
  Outcome retimed;
  if (::geteuid() == 0) {
    // root may write anything: run as the file's owner, nobody, instead.
    ASSERT_EQ(::chown(film.c_str(), 65534, 65534), 0);
    // Everyone may write in the folder, so the refusal has to come from the file's own mode and
    // not from the folder's.
    ASSERT_EQ(::chmod(folder.file("").c_str(), 0777), 0);
    // setpriv takes its options first, then the program and its arguments, so all of this goes in
    // front: setpriv --reuid=65534 ... subconv --offset 1 film.srt.
    args.insert(args.begin(), {"--reuid=65534", "--regid=65534", "--clear-groups", SUBCONV_PROGRAM});
    retimed = run(folder, "/usr/bin/setpriv", args);
  } else {
    retimed = subconv(folder, args);
  }
  EXPECT_EQ(retimed.exit, 1);
  EXPECT_THAT(retimed.err, HasSubstr("the output file is read-only"));
  EXPECT_EQ(folder.read("film.srt"), fixtures::twoCueSubRip());
  EXPECT_EQ(folder.entryCount(), 1u);
}

}  // namespace
