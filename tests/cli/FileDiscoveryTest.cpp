// Which files a folder argument gives, on real folder trees.

#include "cli/FileDiscovery.h"
#include "tests/support/TemporaryFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>

using subconv::cli::DiscoveredInputs;
using subconv::cli::discoverInputs;
using subconv::cli::isSubtitleFileName;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testsupport::TemporaryFolder;

namespace {

namespace fs = std::filesystem;

// tree/ holds subtitle files of every extension case, files and folders to
// leave out, a sub-folder two levels deep and links into and out of the tree.
class FileDiscovery : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"tree/sub/deeper", "tree/.hidden-folder", "tree/sub/.hid", "tree/x.srt", "outside"}) {
      fs::create_directories(folder.file(name));
    }
    for (const char* name : {"tree/b.srt", "tree/A.SMI", "tree/c.Sami", "tree/notes.txt", "tree/.hidden.srt",
                             "tree/.b.srt.Ab12Cd", "tree/sub/d.srt", "tree/sub/.hid/e.srt", "tree/sub/deeper/f.smi",
                             "tree/.hidden-folder/g.srt", "tree/x.srt/i.srt", "outside/h.srt"}) {
      folder.write(name, "1\n00:00:01,000 --> 00:00:02,000\nx\n");
    }
    fs::create_symlink("b.srt", folder.file("tree/link.srt"));
    fs::create_directory_symlink(folder.file("outside"), folder.file("tree/linked-folder"));
    fs::create_symlink("missing.srt", folder.file("tree/dangling.srt"));
  }

  std::string tree(const std::string& name) const { return folder.file("tree/" + name); }

  TemporaryFolder folder;
};

TEST_F(FileDiscovery, AFolderGivesTheSubtitleFilesDirectlyInItSortedByName) {
  DiscoveredInputs inputs = discoverInputs({folder.file("tree")}, false);
  EXPECT_THAT(inputs.files, ElementsAre(tree("A.SMI"), tree("b.srt"), tree("c.Sami")));
  EXPECT_THAT(inputs.folders, IsEmpty());
}

TEST_F(FileDiscovery, RecursiveDescendsInNameOrderButNeverThroughLinksOrDotNames) {
  DiscoveredInputs inputs = discoverInputs({folder.file("tree")}, true);
  EXPECT_THAT(inputs.files, ElementsAre(tree("A.SMI"), tree("b.srt"), tree("c.Sami"), tree("sub/d.srt"),
                                        tree("sub/deeper/f.smi"), tree("x.srt/i.srt")));
  // Where each lies below the argument, for an output folder to mirror.
  EXPECT_THAT(inputs.subFolders, ElementsAre("", "", "", "sub", "sub/deeper", "x.srt"));
  EXPECT_THAT(inputs.folders, IsEmpty());
}

TEST_F(FileDiscovery, OtherArgumentsStayAsGivenAroundTheFolders) {
  const std::string missing = folder.file("missing.smi");
  DiscoveredInputs inputs =
      discoverInputs({tree("notes.txt"), folder.file("tree/sub") + "/", missing, "-", tree("link.srt")}, false);
  // A trailing slash gives no doubled separator; files named outright are
  // taken whatever their extension or kind.
  EXPECT_THAT(inputs.files, ElementsAre(tree("notes.txt"), tree("sub/d.srt"), missing, "-", tree("link.srt")));
  EXPECT_THAT(inputs.subFolders, ElementsAre("", "", "", "", ""));
}

TEST_F(FileDiscovery, ALinkedOrHiddenFolderNamedAsAnArgumentIsEntered) {
  DiscoveredInputs inputs = discoverInputs({tree("linked-folder"), tree(".hidden-folder")}, true);
  EXPECT_THAT(inputs.files, ElementsAre(tree("linked-folder/h.srt"), tree(".hidden-folder/g.srt")));
}

TEST_F(FileDiscovery, AFolderWithoutSubtitleFilesIsReported) {
  fs::create_directories(folder.file("bare/season 1"));
  folder.write("bare/readme.txt", "x");
  folder.write("bare/.old.srt", "x");
  folder.write("bare/season 1/cover.jpg", "x");

  DiscoveredInputs flat = discoverInputs({tree("b.srt"), folder.file("bare"), tree("c.Sami")}, false);
  EXPECT_THAT(flat.files, ElementsAre(tree("b.srt"), tree("c.Sami")));
  ASSERT_EQ(flat.folders.size(), 1u);
  EXPECT_EQ(flat.folders[0].folder, folder.file("bare"));
  EXPECT_FALSE(flat.folders[0].unreadable);
  EXPECT_TRUE(flat.folders[0].hasSubFolders);  // -r might find some
  EXPECT_EQ(flat.folders[0].filesBefore, 1u);  // between the two files, as given

  DiscoveredInputs deep = discoverInputs({folder.file("bare")}, true);
  EXPECT_THAT(deep.files, IsEmpty());
  ASSERT_EQ(deep.folders.size(), 1u);
  EXPECT_FALSE(deep.folders[0].hasSubFolders);
}

// Root lists any folder, so under root the discovery runs in a child
// process that has become the unprivileged user "nobody" and sends back
// what it found, one line per file or report.
DiscoveredInputs discoverUnprivileged(const std::vector<std::string>& arguments, bool recursive, const fs::path& root) {
  if (::geteuid() != 0) return discoverInputs(arguments, recursive);
  int channel[2];
  if (::pipe(channel) != 0) throw std::runtime_error("no pipe");
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(channel[0]);
    fs::permissions(root, fs::perms::all & ~fs::perms::others_write & ~fs::perms::group_write);
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(3);
    std::ostringstream lines;
    DiscoveredInputs found = discoverInputs(arguments, recursive);
    for (const std::string& file : found.files) lines << "F\t" << file << '\n';
    for (const auto& report : found.folders) {
      lines << "R\t" << report.folder << '\t' << report.unreadable << '\t' << report.filesBefore << '\t'
            << report.detail << '\n';
    }
    const std::string text = lines.str();
    const bool sent = ::write(channel[1], text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::_exit(sent ? 0 : 4);
  }
  ::close(channel[1]);
  std::string text;
  char chunk[4096];
  for (ssize_t n; (n = ::read(channel[0], chunk, sizeof chunk)) > 0;) text.append(chunk, static_cast<std::size_t>(n));
  ::close(channel[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the unprivileged child failed: " << status;

  DiscoveredInputs inputs;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> fields;
    std::istringstream parts(line);
    for (std::string field; std::getline(parts, field, '\t');) fields.push_back(field);
    if (fields.size() == 2 && fields[0] == "F") inputs.files.push_back(fields[1]);
    if (fields.size() == 5 && fields[0] == "R") {
      inputs.folders.push_back({fields[1], fields[2] == "1", fields[4], false, std::stoul(fields[3])});
    }
  }
  return inputs;
}

TEST_F(FileDiscovery, AFolderThatCannotBeListedIsReportedAndTheRestStillTaken) {
  ::chmod(tree("sub/deeper").c_str(), 0);
  DiscoveredInputs inputs = discoverUnprivileged({folder.file("tree")}, true, folder.path());
  ::chmod(tree("sub/deeper").c_str(), 0755);
  EXPECT_THAT(inputs.files,
              ElementsAre(tree("A.SMI"), tree("b.srt"), tree("c.Sami"), tree("sub/d.srt"), tree("x.srt/i.srt")));
  ASSERT_EQ(inputs.folders.size(), 1u);
  EXPECT_EQ(inputs.folders[0].folder, tree("sub/deeper"));
  EXPECT_EQ(inputs.folders[0].filesBefore, 4u);
  EXPECT_TRUE(inputs.folders[0].unreadable);
  EXPECT_FALSE(inputs.folders[0].detail.empty());
}

TEST_F(FileDiscovery, ThePlanTakesWhatDiscoverySawAsIfItHadLookedItself) {
  // Arguments of every kind: a file, a second naming through a link, a
  // folder named like a subtitle file (which gives its i.srt), a FIFO, a
  // missing file, a file whose output exists, and a folder's files.
  ASSERT_EQ(::mkfifo(tree("pipe.srt").c_str(), 0600), 0);
  folder.write("tree/sub/d.smi", "<SAMI></SAMI>");
  const std::vector<std::string> arguments = {tree("b.srt"),    tree("link.srt"),  tree("x.srt"),     tree("pipe.srt"),
                                              tree("gone.srt"), tree("sub/d.srt"), tree("sub/deeper")};
  const DiscoveredInputs inputs = discoverInputs(arguments, false);
  ASSERT_EQ(inputs.looks.size(), inputs.files.size());
  ASSERT_EQ(inputs.files[2], tree("x.srt/i.srt"));
  subconv::BatchSettings settings;
  settings.outputType = subconv::SubtitleType::SAMI;
  const subconv::BatchPlan looked(inputs.files, settings, inputs.subFolders, inputs.looks);
  const subconv::BatchPlan unaided(inputs.files, settings, inputs.subFolders);
  ASSERT_EQ(looked.files().size(), unaided.files().size());
  for (std::size_t i = 0; i < looked.files().size(); ++i) {
    const subconv::PlannedFile& a = looked.files()[i];
    const subconv::PlannedFile& b = unaided.files()[i];
    SCOPED_TRACE(inputs.files[i]);
    EXPECT_EQ(a.refusal.has_value(), b.refusal.has_value());
    if (a.refusal && b.refusal) {
      EXPECT_EQ(a.refusal->reason, b.refusal->reason);
    }
    EXPECT_EQ(a.otherIndex, b.otherIndex);
    EXPECT_EQ(a.inputSeenRegular, b.inputSeenRegular);
    EXPECT_EQ(a.samiOutputSeenFree, b.samiOutputSeenFree);
  }
  EXPECT_EQ(looked.inputBytes(), unaided.inputBytes());
  // What the plan hands its jobs: only a regular file is seen as one, and
  // only a name with nothing at it as free.
  EXPECT_TRUE(looked.files()[0].inputSeenRegular);
  EXPECT_TRUE(looked.files()[0].samiOutputSeenFree);
  EXPECT_TRUE(looked.files()[1].refusal);           // b.srt named again
  EXPECT_TRUE(looked.files()[2].inputSeenRegular);  // looked at by the plan itself
  EXPECT_FALSE(looked.files()[3].inputSeenRegular);
  EXPECT_FALSE(looked.files()[4].inputSeenRegular);
  EXPECT_TRUE(looked.files()[5].inputSeenRegular);
  EXPECT_FALSE(looked.files()[5].samiOutputSeenFree);  // sub/d.smi exists
}

TEST(SubtitleFileName, TakesTheThreeExtensionsInAnyCase) {
  const struct {
    const char* name;
    bool taken;
  } cases[] = {
      {"a.smi", true},   {"a.SAMI", true}, {"a.Srt", true}, {"a.b.srt", true}, {"a.sub", false},
      {"a.srt~", false}, {"srt", false},   {"a.", false},   {".srt", false},   {"a.smil", false},
  };
  for (const auto& c : cases) EXPECT_EQ(isSubtitleFileName(c.name), c.taken) << c.name;
}

}  // namespace
