// The folder walk on real trees: depth past PATH_MAX, links, hidden names
// and the limit.

#include "kit/FolderWalk.h"
#include "tests/support/TemporaryFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <linux/limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testsupport::TemporaryFolder;

namespace {

namespace fs = std::filesystem;

bool takesSubtitles(std::string_view name) { return name.ends_with(".srt"); }

// Removes what the folder open as `fd` holds, by descriptor: a path to the
// bottom of a tree deeper than PATH_MAX names nothing the system takes.
void emptyFolder(int fd) {
  std::vector<std::string> names;
  const int listing = ::dup(fd);
  DIR* directory = ::fdopendir(listing);
  ASSERT_NE(directory, nullptr);
  while (const dirent* entry = ::readdir(directory)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  ::closedir(directory);
  for (const std::string& name : names) {
    const int child = ::openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
    if (child >= 0) {
      emptyFolder(child);
      ::close(child);
      EXPECT_EQ(::unlinkat(fd, name.c_str(), AT_REMOVEDIR), 0) << name;
    } else {
      EXPECT_EQ(::unlinkat(fd, name.c_str(), 0), 0) << name;
    }
  }
}

TEST(FolderWalk, ReachesAFileDeeperThanPathMax) {
  TemporaryFolder folder;
  const std::string level(200, 'd');
  int fd = ::open(folder.path().c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(fd, 0);
  const int top = ::dup(fd);
  std::string relative;
  while (relative.size() <= PATH_MAX) {
    ASSERT_EQ(::mkdirat(fd, level.c_str(), 0700), 0);
    const int next = ::openat(fd, level.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(next, 0);
    ::close(fd);
    fd = next;
    relative += (relative.empty() ? "" : "/") + level;
  }
  const int file = ::openat(fd, "deep.srt", O_WRONLY | O_CREAT | O_EXCL, 0600);
  ASSERT_GE(file, 0);
  ::close(file);
  ::close(fd);

  const vq::FolderWalkResult walk = vq::walkFolder(folder.path().string(), true, takesSubtitles);
  EXPECT_THAT(walk.troubles, IsEmpty());
  EXPECT_THAT(walk.files, ElementsAre(folder.path().string() + "/" + relative + "/deep.srt"));
  EXPECT_THAT(walk.subFolders, ElementsAre(relative));

  emptyFolder(top);
  ::close(top);
}

TEST(FolderWalk, LeavesOutLinksAndDotNamesAndShowsAdmitTheNameAlone) {
  TemporaryFolder folder;
  fs::create_directories(folder / "tree/sub");
  fs::create_directories(folder / "tree/.hidden");
  fs::create_directories(folder / "elsewhere");
  for (const char* name :
       {"tree/b.srt", "tree/a.txt", "tree/.c.srt", "tree/sub/d.srt", "tree/.hidden/e.srt", "elsewhere/f.srt"})
    folder.write(name, "x");
  fs::create_symlink("b.srt", folder / "tree/link.srt");
  fs::create_directory_symlink(folder / "elsewhere", folder / "tree/linked");
  ::mkfifo((folder / "tree/pipe.srt").c_str(), 0600);

  std::vector<std::string> asked;
  const auto admit = [&asked](std::string_view name) {
    asked.emplace_back(name);
    return takesSubtitles(name);
  };
  const std::string tree = folder.file("tree");
  const vq::FolderWalkResult walk = vq::walkFolder(tree + "/", true, admit);
  EXPECT_THAT(walk.files, ElementsAre(tree + "/b.srt", tree + "/sub/d.srt"));
  EXPECT_THAT(walk.subFolders, ElementsAre("", "sub"));
  EXPECT_THAT(asked, ElementsAre("a.txt", "b.srt", "d.srt"));
  EXPECT_TRUE(walk.sawSubFolder);

  const vq::FolderWalkResult flat = vq::walkFolder(tree, false, takesSubtitles);
  EXPECT_THAT(flat.files, ElementsAre(tree + "/b.srt"));
  EXPECT_TRUE(flat.sawSubFolder);
}

TEST(FolderWalk, StopsAtTheLimitAndSaysSo) {
  TemporaryFolder folder;
  for (const char* name : {"a.srt", "b.srt", "c.srt"}) folder.write(name, "x");
  const vq::FolderWalkResult two = vq::walkFolder(folder.path().string(), false, takesSubtitles, 2);
  EXPECT_EQ(two.files.size(), 2u);
  EXPECT_TRUE(two.overLimit);
  const vq::FolderWalkResult three = vq::walkFolder(folder.path().string(), false, takesSubtitles, 3);
  EXPECT_EQ(three.files.size(), 3u);
  EXPECT_FALSE(three.overLimit);
}

TEST(FolderWalk, AFolderThatCannotBeOpenedIsATrouble) {
  TemporaryFolder folder;
  const vq::FolderWalkResult walk = vq::walkFolder(folder.file("missing"), true, takesSubtitles);
  ASSERT_EQ(walk.troubles.size(), 1u);
  EXPECT_EQ(walk.troubles[0].folder, folder.file("missing"));
  EXPECT_EQ(walk.troubles[0].detail, "No such file or directory");
  EXPECT_THAT(walk.files, IsEmpty());
}

}  // namespace
