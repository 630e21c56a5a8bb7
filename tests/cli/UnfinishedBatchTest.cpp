#include "cli/UnfinishedBatch.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

namespace {

using subconv::cli::resumeCommand;
using subconv::cli::writeUnfinishedList;

TEST(UnfinishedBatch, TheResumeCommandIsTheRunLessItsFilesQuotedForTheShell) {
  struct Case {
    std::vector<std::string> arguments;
    std::vector<std::string> files;
    std::string command;
  } cases[] = {
      {{"--offset", "1.5", "a.srt", "b.srt"}, {"a.srt", "b.srt"}, "xargs -0 -a /s/u.list subconv --offset 1.5"},
      {{"a.srt", "--offset", "-0.25", "-j", "2", "b.srt"},
       {"a.srt", "b.srt"},
       "xargs -0 -a /s/u.list subconv --offset -0.25 -j 2"},
      // An option's value that is also a FILE's name stays, the FILE goes.
      {{"-o", "out", "--offset", "1", "out"}, {"out"}, "xargs -0 -a /s/u.list subconv -o out --offset 1"},
      {{"--offset", "1", "-r", "my films"}, {"my films"}, "xargs -0 -a /s/u.list subconv --offset 1 -r"},
      {{"--output-encoding", "it's", "--", "-x.srt"},
       {"-x.srt"},
       "xargs -0 -a /s/u.list subconv --output-encoding 'it'\\''s' --"},
  };
  for (const Case& c : cases) EXPECT_EQ(resumeCommand("/s/u.list", c.arguments, c.files), c.command);
  EXPECT_EQ(resumeCommand("/my state/u.list", {"--offset", "1"}, {}),
            "xargs -0 -a '/my state/u.list' subconv --offset 1");
}

TEST(UnfinishedBatch, TheListIsNulSeparatedPrivateAndMakesItsFolders) {
  testsupport::TemporaryFolder folder;
  const std::string list = folder.file("state/subconv/unfinished.list");
  ASSERT_EQ(writeUnfinishedList(list, {"a b.srt", "dir/\xED\x95\x9C.srt", "new\nline.srt"}), std::nullopt);
  EXPECT_EQ(folder.read("state/subconv/unfinished.list"),
            std::string("a b.srt\0dir/\xED\x95\x9C.srt\0new\nline.srt\0", 33));
  struct stat info {};
  ASSERT_EQ(::stat(list.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0600u);
  ASSERT_EQ(::stat(folder.file("state/subconv").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0700u);
  folder.write("blocked", "a file, not a folder");
  EXPECT_NE(writeUnfinishedList(folder.file("blocked/subconv/u.list"), {"a.srt"}), std::nullopt);
}

}  // namespace
