#include "kit/StandardLocations.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

TEST(FileURL, EncodesThePathAndReadsItBack) {
  // The directory flag adds one closing slash to the text if the path lacks it, and path() takes
  // it off again except for the root. Characters such as #, ? and % are escaped because they would
  // otherwise start a fragment, a query or an escape; other text is escaped byte by byte in UTF-8.
  struct Case {
    const char* path;
    bool directory;
    const char* text;
    const char* readBack;
  } cases[] = {
      {"/", true, "file:///", "/"},
      {"/home/user/Documents", true, "file:///home/user/Documents/", "/home/user/Documents"},
      {"/home/user/Documents/", true, "file:///home/user/Documents/", "/home/user/Documents"},
      {"/srv/my films/a#b?c%d.srt", false, "file:///srv/my%20films/a%23b%3Fc%25d.srt", "/srv/my films/a#b?c%d.srt"},
      {"/\xED\x95\x9C/x", false, "file:///%ED%95%9C/x", "/\xED\x95\x9C/x"},
  };
  for (const Case& c : cases) {
    const vq::URL url = vq::fileURLWithPath(c.path, c.directory);
    EXPECT_EQ(url.text, c.text) << c.path;
    EXPECT_TRUE(url.isFileURL()) << c.path;
    EXPECT_EQ(url.path(), c.readBack) << c.path;
  }
}

TEST(FileURL, PathOfOtherURLText) {
  struct Case {
    const char* text;
    bool isFile;
    const char* path;
  } cases[] = {
      {"FILE:///a/b", true, "/a/b"}, {"file://localhost/a/b/", true, "/a/b"}, {"file:/a", true, "/a"},
      {"file:///a%2", true, ""},  // malformed escape
      {"/tmp/", false, "/tmp"},      {"/var/tmp/x y", false, "/var/tmp/x y"}, {"http://host/a", false, ""},
  };
  for (const Case& c : cases) {
    const vq::URL url{c.text};
    EXPECT_EQ(url.isFileURL(), c.isFile) << c.text;
    EXPECT_EQ(url.path(), c.path) << c.text;
  }
}

TEST(BundleURL, IsTheFolderOfTheRunningProgram) {
  const std::optional<vq::URL> url = vq::bundleURL();
  ASSERT_TRUE(url);
  EXPECT_TRUE(url->isFileURL());
  EXPECT_EQ(url->text.back(), '/');
  // This is argv[0] as glibc keeps it. canonical() throws if the name does not exist relative to
  // the current folder, so the test must be started by a path and not through a PATH search. It
  // also resolves symbolic links, so bundleURL must name the real folder.
  const fs::path self = fs::canonical(program_invocation_name);
  EXPECT_EQ(fs::path(url->path()), self.parent_path());
}

// Points HOME at a fresh folder; restores the environment it changes.
class EnvironmentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : kVariables) {
      const char* value = std::getenv(name);
      saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
    fs::create_directories(home());
    ::setenv("HOME", home().c_str(), 1);
    ::unsetenv("XDG_CONFIG_HOME");
  }
  void TearDown() override {
    for (const auto& [name, value] : saved_) {
      if (value)
        ::setenv(name, value->c_str(), 1);
      else
        ::unsetenv(name);
    }
  }
  fs::path home() const { return root_ / "home"; }
  void writeUserDirs(const fs::path& configHome, const std::string& text) {
    fs::create_directories(configHome);
    std::ofstream(configHome / "user-dirs.dirs") << text;
  }
  std::string documentText() {
    std::optional<vq::URL> url = vq::documentURL();
    return url ? url->text : "(nothing)";
  }
  static constexpr const char* kVariables[] = {"HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME", "TMPDIR"};
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
  testsupport::TemporaryFolder root_;
};

TEST_F(EnvironmentTest, TemporaryURLIsTheTmpdirTextOrTmp) {
  // The variable's text is taken as it is, with no slash added and no space escaped, which is why
  // the result is not a file URL; an empty value counts as unset.
  struct Case {
    const char* tmpdir;  // null: unset
    const char* text;
  } cases[] = {
      {nullptr, "/tmp/"}, {"", "/tmp/"}, {"/var/tmp/x y", "/var/tmp/x y"}, {"/run/user/1000/", "/run/user/1000/"}};
  for (const Case& c : cases) {
    if (c.tmpdir)
      ::setenv("TMPDIR", c.tmpdir, 1);
    else
      ::unsetenv("TMPDIR");
    const vq::URL url = vq::temporaryURL();
    EXPECT_EQ(url.text, c.text);
    EXPECT_FALSE(url.isFileURL());
  }
}

TEST_F(EnvironmentTest, TheStateFolderIsAnAbsoluteXdgStateHomeOrUnderHome) {
  struct Case {
    const char* stateHome;  // null: unset
    std::string path;
  } cases[] = {{nullptr, home().string() + "/.local/state"},
               {"", home().string() + "/.local/state"},
               {"relative/state", home().string() + "/.local/state"},
               {"/srv/state", "/srv/state"}};
  for (const Case& c : cases) {
    if (c.stateHome)
      ::setenv("XDG_STATE_HOME", c.stateHome, 1);
    else
      ::unsetenv("XDG_STATE_HOME");
    EXPECT_EQ(vq::stateFolderPath(), c.path) << (c.stateHome ? c.stateHome : "(unset)");
  }
}

TEST_F(EnvironmentTest, DocumentURLIsNothingWithoutADocumentsFolder) { EXPECT_EQ(documentText(), "(nothing)"); }

TEST_F(EnvironmentTest, DocumentURLFallsBackToAnExistingDocumentsFolder) {
  fs::create_directories(home() / "Documents");
  // The path is joined here without escaping, so the temporary root must contain no character that
  // a URL would escape.
  EXPECT_EQ(documentText(), "file://" + (home() / "Documents").string() + "/");
}

TEST_F(EnvironmentTest, DocumentURLFollowsUserDirs) {
  const std::string homeText = home().string();
  // Leading blanks are allowed, the last assignment wins, and escaped quotes lose their backslash
  // before URL encoding. None of the named folders is created here, so a configured folder is
  // returned without having to exist, unlike the Documents fallback.
  struct Case {
    const char* file;
    std::string expected;
  } cases[] = {
      {"XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n", "file://" + homeText + "/Papers/"},
      {"# comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n  XDG_DOCUMENTS_DIR=\"/srv/my docs\"\n",
       "file:///srv/my%20docs/"},
      {"XDG_DOCUMENTS_DIR=\"$HOME/a\"\nXDG_DOCUMENTS_DIR=\"$HOME/b\"\n", "file://" + homeText + "/b/"},
      {"XDG_DOCUMENTS_DIR=\"$HOME/with \\\"quote\\\"\"\n", "file://" + homeText + "/with%20%22quote%22/"},
      {"XDG_DOCUMENTS_DIR=\"relative/path\"\n", "(nothing)"},  // invalid, and no ~/Documents
      {"#XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n", "(nothing)"},
  };
  for (const Case& c : cases) {
    writeUserDirs(home() / ".config", c.file);
    EXPECT_EQ(documentText(), c.expected) << c.file;
  }
}

TEST_F(EnvironmentTest, DocumentURLReadsUserDirsFromXdgConfigHome) {
  // The two files give different answers, so the result shows which one was read.
  writeUserDirs(home() / ".config", "XDG_DOCUMENTS_DIR=\"$HOME/Default\"\n");
  writeUserDirs(root_ / "config", "XDG_DOCUMENTS_DIR=\"$HOME/Chosen\"\n");
  ::setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
  EXPECT_EQ(documentText(), "file://" + home().string() + "/Chosen/");
  ::setenv("XDG_CONFIG_HOME", "relative", 1);  // ignored as invalid
  // The relative value sends the lookup back to .config under HOME, the same place as when the
  // variable is unset.
  EXPECT_EQ(documentText(), "file://" + home().string() + "/Default/");
}

}  // namespace
