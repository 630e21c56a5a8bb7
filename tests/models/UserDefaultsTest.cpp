/*
 * Exercises the settings store from construction through saving to the next start, against real
 * QSettings files in a throwaway folder. A store finds its entry by a name derived from its
 * identifier, opens it with a key derived the same way, and works on the resulting dictionary
 * until synchronize() seals it back. The tests stand in for a restart by building a second store
 * with the same identifier, and plant damaged or oversized entries by writing through QSettings
 * directly. The settings path has to be redirected before a store is built, which the fixture does
 * ahead of each test.
 */
#include "models/VQUserDefaults.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QByteArray>
#include <QSettings>
#include <QString>
#include <cstdlib>
#include <limits>
#include <memory>

#include "ModelTestSupport.h"
#include "kit/DataTransforms.h"
#include "models/PropertyListSerialization.h"
#include "models/SealedPropertyList.h"
#include "models/UserDefaultsEntry.h"

namespace {

using modeltest::LogCapture;
using modeltest::readFile;
using modeltest::TemporaryFolder;
using vq::ByteBuffer;
using vq::Dictionary;
using vq::Value;
using vq::VQUserDefaults;

const char* const kIdentifier = "org.example.tests";

// A store with a dynamic property, the way an application would extend it.
class CountingDefaults : public VQUserDefaults {
  // The setter "setCount:" stores under "Count", with a capital, while the getter is sent as
  // "count". Tests that read the dictionary directly therefore ask for "Count".
  VQ_OBJECT(CountingDefaults, VQUserDefaults, vq::property<int>("count"), vq::property<std::string>("name"))

 public:
  using VQUserDefaults::VQUserDefaults;
};

// Every test gets a settings folder of its own: XDG_CONFIG_HOME for new
// processes and QSettings' cached user path for this one.
class UserDefaultsTest : public ::testing::Test {
 protected:
  // The folder must exist and be in place before the test body builds a store, because
  // QSettings::setPath does not affect QSettings objects that already exist.
  void SetUp() override {
    folder_ = std::make_unique<TemporaryFolder>();
    useSettingsFolder(folder_->path());
  }
  // Destroying the folder object deletes the settings file, so no entry leaks into the next test.
  void TearDown() override { folder_.reset(); }

  static void useSettingsFolder(const std::filesystem::path& path) {
    ::setenv("XDG_CONFIG_HOME", path.c_str(), 1);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString(path.string()));
  }

  // Must match the organization and application names given in settings(), from which QSettings
  // builds folder and file name on Unix.
  std::filesystem::path settingsFile() const { return folder_->path() / "subconv" / "subconv.conf"; }

  static std::unique_ptr<QSettings> settings() {
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, "subconv", "subconv");
  }

  // Reads through a new QSettings object, independent of the store, and gives an empty array when
  // the entry is absent.
  static QByteArray storedEntry(const VQUserDefaults& store) {
    return settings()->value(QString::fromStdString(store.userDefaultsKey())).toByteArray();
  }

  // Plants raw bytes under the name the store will look up. The sync() writes them out before the
  // caller builds the store that is to read them.
  static void replaceEntry(const VQUserDefaults& store, const QByteArray& bytes) {
    auto defaults = settings();
    defaults->setValue(QString::fromStdString(store.userDefaultsKey()), bytes);
    defaults->sync();
  }

  std::unique_ptr<TemporaryFolder> folder_;
};

TEST_F(UserDefaultsTest, TheFirstStartIsEmpty) {
  LogCapture log;
  VQUserDefaults store(kIdentifier);
  EXPECT_TRUE(store.dictionary().empty());
  EXPECT_EQ(store.integerForKey("anything"), 0);
  EXPECT_FALSE(store.contentsURL());
  EXPECT_FALSE(store.encryptionKey());
  // A missing entry is the normal state of a first start, so it must not be reported as an error.
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(UserDefaultsTest, ValuesComeBackOnTheNextStart) {
  {
    // The inner scope destroys this store before the next one is built, so the values read below
    // can only have come through the saved entry.
    CountingDefaults store(kIdentifier);
    store.send("setCount:", 5);
    store.send("setName:", Value("Kim"));
    store.setValue(Value(Dictionary{{"Ratio", Value(0.5)}, {"On", Value(true)}}), "Nested");
    EXPECT_TRUE(store.synchronize());
  }
  // The entry is on disk, under its name, beside whatever else is stored.
  const std::string file = readFile(settingsFile());
  EXPECT_NE(file.find(vq::userDefaultsEntry(kIdentifier)->name), std::string::npos);

  CountingDefaults again(kIdentifier);
  EXPECT_EQ(again.send<int>("count"), 5);
  EXPECT_EQ(again.send<vq::ObjectValue>("name"), Value("Kim"));
  EXPECT_EQ(again.valueForKeyPath("Nested.Ratio"), Value(0.5));
  EXPECT_EQ(again.valueForKeyPath("Nested.On"), Value(true));
}

TEST_F(UserDefaultsTest, AnotherRunFindsTheEntryAnotherProcessSaved) {
  // The child inherits the redirected settings path, so both processes work on the same file.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The child reports through its exit status, since a failed expectation recorded there would not
  // reach the parent. Leaving with _exit keeps it from running on into TearDown, which would
  // delete the folder the parent still needs.
  if (child == 0) {
    CountingDefaults store(kIdentifier);
    store.send("setCount:", 11);
    ::_exit(store.synchronize() ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // Only a normal exit with status 0 proves that the child saved; a crash fails the first half of
  // the condition.
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  VQUserDefaults store(kIdentifier);
  EXPECT_NE(readFile(settingsFile()).find(store.userDefaultsKey()), std::string::npos);
  // The base class has no count property, yet it reads the value, because a property is an
  // ordinary dictionary entry under its capitalized name.
  EXPECT_EQ(store.integerForKey("Count"), 11);
}

TEST_F(UserDefaultsTest, WriteIsSynchronize) {
  {
    VQUserDefaults store(kIdentifier);
    store.setValue(Value(3), "Three");
    EXPECT_TRUE(store.write());
  }
  EXPECT_EQ(VQUserDefaults(kIdentifier).integerForKey("Three"), 3);
}

TEST_F(UserDefaultsTest, TheEntryNameIsStableHexAndDiffersBetweenApplications) {
  VQUserDefaults first(kIdentifier);
  VQUserDefaults second(kIdentifier);
  VQUserDefaults other("org.example.other");
  EXPECT_EQ(first.userDefaultsKey(), second.userDefaultsKey());
  EXPECT_EQ(first.storeKey(), second.storeKey());
  EXPECT_EQ(first.storeKey().size(), 32u);
  // The identifier has 17 characters, so its data takes 2 * (1 + 17) = 36 bytes including the
  // mark. That is 36 / 16 + 1 = 3 blocks, or 96 hex digits.
  EXPECT_EQ(first.userDefaultsKey().size(), 32u * (2 * (1 + std::string(kIdentifier).size()) / 16 + 1));
  EXPECT_EQ(first.userDefaultsKey().find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_NE(first.userDefaultsKey(), other.userDefaultsKey());
  EXPECT_NE(first.storeKey(), other.storeKey());

  // Both stores share one settings file and were built before either saved. The second save must
  // therefore keep the entry that the first one has just added.
  first.setValue(Value(1), "Which");
  other.setValue(Value(2), "Which");
  ASSERT_TRUE(first.synchronize());
  ASSERT_TRUE(other.synchronize());
  EXPECT_EQ(VQUserDefaults(kIdentifier).integerForKey("Which"), 1);
  EXPECT_EQ(VQUserDefaults("org.example.other").integerForKey("Which"), 2);
}

TEST_F(UserDefaultsTest, TheStoredEntryIsOpaque) {
  VQUserDefaults store(kIdentifier);
  store.setValue(Value("a very readable secret"), "Secret");
  ASSERT_TRUE(store.synchronize());
  const QByteArray entry = storedEntry(store);
  ASSERT_FALSE(entry.isEmpty());
  // AES output comes in whole 16-byte blocks.
  EXPECT_EQ(entry.size() % 16, 0);
  EXPECT_FALSE(entry.contains("readable"));
  EXPECT_FALSE(entry.startsWith("bplist"));
  // The file as a whole is searched too, so that the text cannot have slipped in under some other
  // entry.
  EXPECT_EQ(readFile(settingsFile()).find("readable"), std::string::npos);

  // Sealed like a sealed model file: AES, then zlib, then a binary list.
  const auto opened = vq::decryptedAES256DataWithKey(ByteBuffer(entry.begin(), entry.end()), store.storeKey());
  ASSERT_TRUE(opened);
  const auto inflated = vq::decompressData(*opened);
  ASSERT_TRUE(inflated);
  // Searching backwards from position 0 can match only at the very start, which makes this a
  // prefix test.
  EXPECT_EQ(vq::stringFromByteBuffer(*inflated).rfind("bplist00", 0), 0u);
  EXPECT_EQ(vq::propertyListWithData(*inflated), Value(Dictionary{{"Secret", Value("a very readable secret")}}));
}

TEST_F(UserDefaultsTest, AnEntryThatDoesNotOpenGivesAnEmptyStoreThatTheNextSaveReplaces) {
  {
    VQUserDefaults store(kIdentifier);
    // These 31 bytes are not a multiple of 16, so they cannot be a whole number of AES blocks.
    replaceEntry(store, QByteArray("garbage that is no sealed entry"));
  }
  LogCapture log;
  VQUserDefaults store(kIdentifier);
  EXPECT_TRUE(store.dictionary().empty());
  // An entry that cannot be opened is dropped silently, unlike one that opens but does not parse,
  // which the next test covers.
  EXPECT_TRUE(log.lines().empty());

  store.setValue(Value(8), "Eight");
  ASSERT_TRUE(store.synchronize());
  EXPECT_EQ(VQUserDefaults(kIdentifier).integerForKey("Eight"), 8);
}

TEST_F(UserDefaultsTest, AnEntryWhoseInnerBytesDoNotParseLogsOneLine) {
  VQUserDefaults probe(kIdentifier);
  const ByteBuffer inner = vq::byteBufferFromString("no property list inside");
  // Compression and encryption are done properly here with the store's own key, so loading gets
  // past both and fails only at the property list.
  const ByteBuffer sealed = *vq::encryptedAES256DataWithKey(*vq::compressData(inner), probe.storeKey());
  replaceEntry(probe, QByteArray(reinterpret_cast<const char*>(sealed.data()), static_cast<qsizetype>(sealed.size())));

  // Capturing starts after the probe is built, so the count below covers the second store alone.
  LogCapture log;
  VQUserDefaults store(kIdentifier);
  EXPECT_TRUE(store.dictionary().empty());
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].rfind("Property list could not be read: {", 0), 0u) << log.lines()[0];
}

TEST_F(UserDefaultsTest, AnEntryThatInflatesBeyondTheLimitGivesAnEmptyStore) {
  VQUserDefaults probe(kIdentifier);
  // The probe supplies the entry name and key; each case overwrites the entry of the one before
  // and loads it with a new store.
  struct Case {
    std::size_t textLength;
    bool loads;
  };
  // A string of n bytes is a little over n bytes as a binary property list.
  for (const Case& c : {Case{vq::kLargestSettingsEntry / 2, true}, Case{vq::kLargestSettingsEntry, false}}) {
    const Dictionary big{{"Big", Value(std::string(c.textLength, 'a'))}};
    const ByteBuffer sealed = *vq::sealPropertyList(big, probe.storeKey());
    // A run of one letter compresses far below a hundredth of its length. Both sealed entries are
    // thus small, and it must be the inflated size that decides whether they load.
    ASSERT_LT(sealed.size(), c.textLength / 100);  // small on disk, large inflated
    replaceEntry(probe,
                 QByteArray(reinterpret_cast<const char*>(sealed.data()), static_cast<qsizetype>(sealed.size())));
    VQUserDefaults store(kIdentifier);
    // At half the limit the list fits. At the full limit the text alone uses up the allowance, and
    // the header, key and trailer of the binary list push it over.
    EXPECT_EQ(!store.dictionary().empty(), c.loads) << c.textLength;
  }
}

TEST_F(UserDefaultsTest, ALinkAtTheSettingsFileIsNeitherFollowedNorReplaced) {
  const auto elsewhere = folder_->path() / "elsewhere";
  modeltest::writeFile(elsewhere, std::string("keep"));
  // The fresh folder has no settings subfolder yet, and creating a link does not create its
  // parents.
  std::filesystem::create_directories(settingsFile().parent_path());
  std::filesystem::create_symlink(elsewhere, settingsFile());
  LogCapture log;
  VQUserDefaults store(kIdentifier);
  store.setValue(Value(1), "One");
  EXPECT_FALSE(store.synchronize());
  EXPECT_EQ(readFile(elsewhere), "keep");
  EXPECT_TRUE(std::filesystem::is_symlink(settingsFile()));
  // Capturing began before the store was built, so loading and the failed save together may log
  // just one line.
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].find("not a regular file"), std::string::npos) << log.lines()[0];
}

TEST_F(UserDefaultsTest, IntegerForKeyReadsExactlyTheKeyGiven) {
  CountingDefaults store(kIdentifier);
  store.send("setCount:", 5);
  EXPECT_EQ(store.integerForKey("Count"), 5);
  EXPECT_EQ(store.integerForKey("count"), 0);

  struct Case {
    Value stored;
    std::int64_t read;
  } cases[] = {
      {Value(2.7), 2},
      {Value(-2.7), -2},
      {Value(true), 1},
      {Value(std::numeric_limits<long long>::max()), std::numeric_limits<std::int64_t>::max()},
      {Value(static_cast<unsigned short>(65535)), 65535},
      {Value("12"), 0},
      {Value(vq::Array{Value(1)}), 0},
  };
  for (const Case& c : cases) {
    store.setValue(c.stored, "Entry");
    EXPECT_EQ(store.integerForKey("Entry"), c.read);
  }
}

TEST_F(UserDefaultsTest, ANonPropertyListValueLogsOneLineAndKeepsTheEntry) {
  VQUserDefaults store(kIdentifier);
  store.setValue(Value(1), "One");
  ASSERT_TRUE(store.synchronize());
  // The bytes of a good save, kept to show that the failed one below leaves the stored entry
  // untouched.
  const QByteArray before = storedEntry(store);

  // The dictionary accepts an object in memory; the refusal comes only when synchronize() has to
  // turn it into a property list.
  store.setValue(Value(vq::ObjectReference(std::make_shared<VQUserDefaults>(""))), "Object");
  LogCapture log;
  EXPECT_FALSE(store.synchronize());
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].find("an object of class VQUserDefaults is not a property-list value"), std::string::npos);
  EXPECT_EQ(storedEntry(store), before);
}

TEST_F(UserDefaultsTest, AnEmptyIdentifierGivesAStoreThatNeverWrites) {
  // With no entry name or key there is nowhere to save, but the store still works as a dictionary
  // in memory.
  VQUserDefaults store("");
  EXPECT_TRUE(store.userDefaultsKey().empty());
  EXPECT_TRUE(store.storeKey().empty());
  store.setValue(Value(1), "One");
  EXPECT_EQ(store.integerForKey("One"), 1);
  EXPECT_FALSE(store.synchronize());
  EXPECT_FALSE(std::filesystem::exists(settingsFile()));
}

TEST_F(UserDefaultsTest, AStoreThatCannotSaveAnswersFalse) {
  const auto blocked = folder_->path() / "a-file";
  modeltest::writeFile(blocked, std::string("not a folder"));
  // A path beneath a regular file cannot be created by any user, root included, so the failure
  // does not depend on permissions. The next SetUp points the settings elsewhere again.
  useSettingsFolder(blocked / "config");
  VQUserDefaults store(kIdentifier);
  store.setValue(Value(1), "One");
  EXPECT_FALSE(store.synchronize());
}

TEST_F(UserDefaultsTest, TheSharedInstanceIsMadeOnceForTheApplication) {
  // The shared instance belongs to the process and not to this test, so only its address and entry
  // name are checked, not its contents.
  VQUserDefaults& loaded = VQUserDefaults::load();
  EXPECT_EQ(&VQUserDefaults::standardUserDefaults(), &loaded);
  EXPECT_EQ(&VQUserDefaults::load(), &loaded);
  EXPECT_EQ(loaded.userDefaultsKey(), vq::userDefaultsEntry(VQUserDefaults::kApplicationIdentifier)->name);
  EXPECT_EQ(std::string(VQUserDefaults::kApplicationIdentifier), "org.subconv.subconv");
}

}  // namespace
