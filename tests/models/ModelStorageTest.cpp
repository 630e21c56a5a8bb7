/*
 * Checks how a model is loaded from and saved to its file, as a plain property list or sealed with
 * a key. A model made with a path reads the file at once, and write() picks the form from the key
 * the model holds. A load that fails gives an empty model that still has its path and key. The
 * helpers open and seal files without a model, so tests can inspect the bytes or prepare damaged
 * ones. A LogCapture must exist before the step it watches.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <memory>
#include <string>

#include "ModelTestSupport.h"
#include "kit/DataTransforms.h"
#include "models/PropertyListSerialization.h"
#include "models/SealedPropertyList.h"
#include "models/VQModel.h"

namespace {

using modeltest::Book;
using modeltest::key;
using modeltest::LogCapture;
using modeltest::readFile;
using modeltest::TemporaryFolder;
using modeltest::writeFile;
using vq::ByteBuffer;
using vq::Dictionary;
using vq::Number;
using vq::PropertyListFormat;
using vq::Value;
using Kind = vq::Number::Kind;

// Opens a sealed file by hand, layer by layer.
std::optional<Value> openByHand(const std::string& sealed, const ByteBuffer& withKey) {
  // Undoes the layers in the reverse order of sealing: decrypt, inflate, then read the property
  // list. The "bplist00" check makes sure the innermost layer is the binary format, since the
  // reader would accept XML too.
  std::optional<ByteBuffer> opened = vq::decryptedAES256DataWithKey(vq::byteBufferFromString(sealed), withKey);
  if (!opened) return std::nullopt;
  std::optional<ByteBuffer> inflated = vq::decompressData(*opened);
  if (!inflated || vq::stringFromByteBuffer(*inflated).rfind("bplist00", 0) != 0) return std::nullopt;
  return vq::propertyListWithData(*inflated);
}

// Seals arbitrary inner bytes the way a sealed file is sealed.
ByteBuffer sealedBytes(const ByteBuffer& inner, const ByteBuffer& withKey) {
  // Compression has to come first, because encrypted bytes hardly compress. Both results are
  // dereferenced directly, so the key must be one that can seal.
  return *vq::encryptedAES256DataWithKey(*vq::compressData(inner), withKey);
}

// Mixes a string, several number types and a list holding raw data, so that a round trip covers
// nested values as well as plain ones. expectFilledBook() checks for exactly these values.
void fillBook(Book& book) {
  book.setTitle(Value("Dune"));
  book.setCount(7);
  book.send("setRatio:", 0.25);
  book.send("setDone:", true);
  book.send("setFlag:", static_cast<signed char>(1));
  book.setValue(Value(vq::Array{Value("a"), Value(ByteBuffer{1, 2})}), "Tags");
}

void expectFilledBook(Book& book) {
  EXPECT_EQ(book.title(), Value("Dune"));
  EXPECT_EQ(book.count(), 7);
  EXPECT_DOUBLE_EQ(book.send<double>("ratio"), 0.25);
  EXPECT_TRUE(book.send<bool>("done"));
  EXPECT_EQ(book.valueForKey("Tags"), Value(vq::Array{Value("a"), Value(ByteBuffer{1, 2})}));
  // The file keeps each number's category.
  EXPECT_EQ(book.valueForKey("Done")->asNumber()->kind(), Kind::Bool);
  EXPECT_TRUE(book.valueForKey("Count")->asNumber()->isInteger());
  // Flag was stored as a Char, but the file is only expected to keep it an integer, not to keep
  // its width.
  EXPECT_TRUE(book.valueForKey("Flag")->asNumber()->isInteger());
  EXPECT_TRUE(book.valueForKey("Ratio")->asNumber()->isReal());
}

// Without a path there is nowhere to write, so write() reports failure.
TEST(ModelStorageTest, AModelWithoutAFileDoesNotWrite) {
  TemporaryFolder folder;
  Book book;
  book.setCount(1);
  EXPECT_FALSE(book.contentsURL());
  EXPECT_FALSE(book.encryptionKey());
  EXPECT_FALSE(book.write());
  EXPECT_EQ(folder.entryCount(), 0u);
}

TEST(ModelStorageTest, AMissingFileGivesAnEmptyModelThatCreatesItOnWrite) {
  TemporaryFolder folder;
  const auto path = folder / "book.plist";
  // Starts before the model is made, so that a line logged while looking for the missing file
  // would be caught.
  LogCapture log;
  Book book(path);
  EXPECT_TRUE(book.dictionary().empty());
  EXPECT_EQ(book.contentsURL(), path);
  book.setTitle(Value("Dune"));
  ASSERT_TRUE(book.write());

  const std::string xml = readFile(path);
  // rfind with position 0 can match only at the very start, so a result of 0 means that the file
  // begins with this text. Later checks use the same idiom.
  EXPECT_EQ(xml.rfind("<?xml", 0), 0u);
  EXPECT_NE(xml.find("<plist version=\"1.0\">"), std::string::npos);
  EXPECT_NE(xml.find("<key>Title</key>\n\t<string>Dune</string>"), std::string::npos) << xml;
  EXPECT_TRUE(log.lines().empty());
}

// Runs once without a key and once with one. The first model is gone before the second is made, so
// what the second holds can only have come from the file.
TEST(ModelStorageTest, RoundTripsKeepValuesAndNumberCategories) {
  for (const std::optional<ByteBuffer>& withKey : {std::optional<ByteBuffer>(), std::optional<ByteBuffer>(key(1))}) {
    TemporaryFolder folder;
    const auto path = folder / "book.plist";
    {
      Book book(path, withKey);
      fillBook(book);
      ASSERT_TRUE(book.write());
    }
    Book again(path, withKey);
    expectFilledBook(again);
    EXPECT_EQ(again.encryptionKey(), withKey);
  }
}

// Loading accepts both XML and binary files, whichever form write() would use. A readable list or
// unreadable text gives an empty model, and neither leaves a line in the log.
TEST(ModelStorageTest, PlainFilesMayBeBinaryButMustHoldADictionary) {
  TemporaryFolder folder;
  const auto binary = folder / "binary.plist";
  writeFile(binary, *vq::dataWithPropertyList(Value(Dictionary{{"Count", Value(3)}}), PropertyListFormat::Binary));
  EXPECT_EQ(Book(binary).count(), 3);

  const auto list = folder / "list.plist";
  writeFile(list, *vq::dataWithPropertyList(Value(vq::Array{Value(1)}), PropertyListFormat::XML));
  LogCapture log;
  EXPECT_TRUE(Book(list).dictionary().empty());
  const auto junk = folder / "junk.plist";
  writeFile(junk, std::string("not a property list"));
  EXPECT_TRUE(Book(junk).dictionary().empty());
  EXPECT_TRUE(log.lines().empty());
}

TEST(ModelStorageTest, SealedFilesHaveNoReadableHeaderAndWholeBlocks) {
  TemporaryFolder folder;
  const auto path = folder / "sealed.dat";
  Book book(path, key(2));
  book.setTitle(Value("A readable title"));
  ASSERT_TRUE(book.write());

  const std::string sealed = readFile(path);
  // AES works on blocks of 16 bytes, so the sealed size must be a multiple of 16.
  EXPECT_EQ(sealed.size() % 16, 0u);
  EXPECT_NE(sealed.rfind("bplist", 0), 0u);
  EXPECT_NE(sealed.rfind("<?xml", 0), 0u);
  EXPECT_EQ(sealed.find("readable"), std::string::npos);
  // AES outside, zlib inside it, and a binary property list at the heart.
  EXPECT_EQ(openByHand(sealed, key(2)), Value(Dictionary{{"Title", Value("A readable title")}}));
}

// A wrong key is not reported; the model just starts empty. It keeps the path and the new key, so
// its next write replaces the earlier contents for good, and the first key no longer opens the
// file.
TEST(ModelStorageTest, AnotherKeyGivesAnEmptyModelWhoseWriteResealsTheFile) {
  TemporaryFolder folder;
  const auto path = folder / "sealed.dat";
  {
    Book book(path, key(3));
    book.setCount(5);
    ASSERT_TRUE(book.write());
  }
  LogCapture log;
  Book other(path, key(4));
  EXPECT_TRUE(other.dictionary().empty());
  EXPECT_EQ(other.contentsURL(), path);
  EXPECT_EQ(other.encryptionKey(), key(4));
  EXPECT_TRUE(log.lines().empty());

  other.setTitle(Value("new"));
  ASSERT_TRUE(other.write());
  EXPECT_EQ(openByHand(readFile(path), key(4)), Value(Dictionary{{"Title", Value("new")}}));
  EXPECT_TRUE(Book(path, key(3)).dictionary().empty());
}

TEST(ModelStorageTest, APlainFileOpenedWithAKeyGivesAnEmptyModel) {
  TemporaryFolder folder;
  const auto path = folder / "plain.plist";
  {
    Book book(path);
    book.setCount(5);
    ASSERT_TRUE(book.write());
  }
  LogCapture log;
  EXPECT_TRUE(Book(path, key(5)).dictionary().empty());
  EXPECT_TRUE(log.lines().empty());
}

// Walks through the layers from the outside in and damages one at a time. Failures to decrypt or
// inflate are silent, and so is a valid list at the top level. A line is logged only when bytes
// were inflated but do not form a readable property list, which includes a stream cut in half.
TEST(ModelStorageTest, SealedLayersThatFailSilentlyOrWithOneLine) {
  const ByteBuffer plist = *vq::dataWithPropertyList(
      Value(Dictionary{{"Title", Value("x")}, {"List", Value(vq::Array{Value(1), Value(2)})}}),
      PropertyListFormat::Binary);
  ByteBuffer cutStream = *vq::compressData(plist);
  cutStream.resize(cutStream.size() / 2);
  const ByteBuffer notZlib = vq::byteBufferFromString("plain bytes, no zlib stream here");
  struct Case {
    const char* name;
    ByteBuffer file;
    std::size_t logLines;
  } cases[] = {
      {"empty file", {}, 0},
      {"does not open", vq::byteBufferFromString(std::string(48, 'x')), 0},
      {"opens but is not zlib", *vq::encryptedAES256DataWithKey(notZlib, key(6)), 0},
      {"zlib of nothing", sealedBytes({}, key(6)), 0},
      {"inner bytes not a property list", sealedBytes(vq::byteBufferFromString("just some text"), key(6)), 1},
      {"cut-short stream", *vq::encryptedAES256DataWithKey(cutStream, key(6)), 1},
      {"top level is a list",
       sealedBytes(*vq::dataWithPropertyList(Value(vq::Array{}), PropertyListFormat::Binary), key(6)), 0},
  };
  for (const Case& c : cases) {
    TemporaryFolder folder;
    const auto path = folder / "sealed.dat";
    writeFile(path, c.file);
    LogCapture log;
    Book book(path, key(6));
    EXPECT_TRUE(book.dictionary().empty()) << c.name;
    EXPECT_EQ(book.contentsURL(), path);
    // Has to stop the test on a mismatch, because the lines below read the first log entry.
    ASSERT_EQ(log.lines().size(), c.logLines) << c.name;
    if (c.logLines == 1) {
      EXPECT_EQ(log.lines()[0].rfind("Property list could not be read: {", 0), 0u) << log.lines()[0];
      EXPECT_NE(log.lines()[0].find("Reason = "), std::string::npos);
    }
  }
}

// A dictionary may hold a model, but a property list cannot. The write must fail before it touches
// the earlier file or leaves another one beside it. Only the sealed form logs the reason, with the
// key path of the value at fault; the plain form just returns false.
TEST(ModelStorageTest, NonPropertyListValuesAreNotWritten) {
  for (const std::optional<ByteBuffer>& withKey : {std::optional<ByteBuffer>(), std::optional<ByteBuffer>(key(7))}) {
    TemporaryFolder folder;
    const auto path = folder / "book.plist";
    Book book(path, withKey);
    book.setCount(1);
    ASSERT_TRUE(book.write());
    const std::string before = readFile(path);

    book.setValue(Value(vq::ObjectReference(std::make_shared<Book>())), "Child");
    LogCapture log;
    EXPECT_FALSE(book.write());
    EXPECT_EQ(readFile(path), before);
    EXPECT_EQ(folder.entryCount(), 1u);
    if (withKey) {
      ASSERT_EQ(log.lines().size(), 1u);
      EXPECT_EQ(log.lines()[0],
                "Property list could not be written: {Format = binary; KeyPath = Child; Reason = \"an object of "
                "class Book is not a property-list value\";}");
    } else {
      EXPECT_TRUE(log.lines().empty());
    }
  }
}

// The form of the file follows the key held at the time of the write, not the form already on
// disk. Dropping the key turns the sealed file into XML, and setting another seals it again.
// Opening a sealed file without a key gives an empty model.
TEST(ModelStorageTest, ChangingTheKeySwitchesTheFileBetweenSealedAndPlain) {
  TemporaryFolder folder;
  const auto path = folder / "book.dat";
  Book book(path, key(8));
  book.setCount(4);
  ASSERT_TRUE(book.write());
  EXPECT_NE(readFile(path).rfind("<?xml", 0), 0u);

  book.setEncryptionKey(std::nullopt);
  ASSERT_TRUE(book.write());
  EXPECT_EQ(readFile(path).rfind("<?xml", 0), 0u);
  EXPECT_EQ(Book(path).count(), 4);

  book.setEncryptionKey(key(9));
  ASSERT_TRUE(book.write());
  EXPECT_EQ(Book(path, key(9)).count(), 4);
  EXPECT_TRUE(Book(path).dictionary().empty());
}

TEST(ModelStorageTest, AKeyTooShortToSealFailsWithoutLoggingOrWriting) {
  TemporaryFolder folder;
  const auto path = folder / "book.dat";
  // Eight bytes are too few for a key, which shows only on writing: the model itself is made
  // without complaint.
  Book book(path, ByteBuffer(8, 1));
  book.setCount(1);
  LogCapture log;
  EXPECT_FALSE(book.write());
  EXPECT_TRUE(log.lines().empty());
  EXPECT_EQ(folder.entryCount(), 0u);
}

// Limits the size of files this process may write while it lives, so that a
// write fails part way through.
class FileSizeLimit {
 public:
  // The default action of SIGXFSZ ends the process, so the signal is ignored before the limit
  // takes effect; a write past the limit then fails with an error. Only the soft limit is lowered,
  // which lets the destructor raise it again without special rights.
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &previous_);
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = previous_;
    limited.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limited);
  }
  // Lifts the limit before the handler returns, the reverse of the constructor, so that at no
  // point can the signal arrive with its old action while the limit is low.
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &previous_);
    std::signal(SIGXFSZ, previousHandler_);
  }

 private:
  // The limits and the handler belong to the whole process, so both are kept here to be put back
  // as they were.
  rlimit previous_{};
  void (*previousHandler_)(int) = nullptr;
};

TEST(ModelStorageTest, AFailedWriteLeavesTheEarlierFile) {
  for (const std::optional<ByteBuffer>& withKey : {std::optional<ByteBuffer>(), std::optional<ByteBuffer>(key(10))}) {
    TemporaryFolder folder;
    const auto path = folder / "book.plist";
    Book book(path, withKey);
    book.setCount(1);
    ASSERT_TRUE(book.write());
    const std::string before = readFile(path);

    // Pseudo-random bytes do not shrink when compressed, so the sealed form also stays far above
    // the limit of 4096 bytes set below.
    book.setValue(Value(modeltest::pseudoRandomBytes(64 * 1024)), "Blob");
    {
      // The inner block keeps the limit to this one write, so that later file output in the
      // process is not affected.
      FileSizeLimit limit(4096);
      EXPECT_FALSE(book.write());
    }
    EXPECT_EQ(readFile(path), before);
    EXPECT_EQ(folder.entryCount(), 1u);  // no temporary file left behind
    EXPECT_EQ(Book(path, withKey).count(), 1);
  }
}

}  // namespace

// The title alone is one byte over the limit, so the inflated property list must exceed it. The
// check on the sealed size shows that the file itself is small, which means that the limit applies
// to the inflated bytes. The refusal is silent, like a wrong key.
TEST(ModelStorageTest, ASealedFileThatInflatesBeyondTheLimitGivesAnEmptyModel) {
  TemporaryFolder folder;
  const auto path = folder / "bomb.dat";
  // A few hundred KB on disk, more than the limit once inflated.
  const Dictionary big{{"Title", Value(std::string(vq::kLargestSealedModel + 1, 'a'))}};
  const ByteBuffer sealed = *vq::sealPropertyList(big, key(3));
  ASSERT_LT(sealed.size(), std::size_t{1} << 20);
  writeFile(path, sealed);
  LogCapture log;
  Book book(path, key(3));
  EXPECT_TRUE(book.dictionary().empty());
  EXPECT_TRUE(log.lines().empty());
}

// Writing must put a regular file in place of the link instead of following it. The target's text
// is not a property list, so the model starts empty even though the path leads to an existing
// file.
TEST(ModelStorageTest, AWriteReplacesALinkAtTheFileAndNotItsTarget) {
  TemporaryFolder folder;
  const auto target = folder / "elsewhere.plist";
  writeFile(target, std::string("keep"));
  const auto path = folder / "book.plist";
  std::filesystem::create_symlink(target, path);
  for (std::optional<ByteBuffer> withKey : {std::optional<ByteBuffer>(), std::optional<ByteBuffer>(key(3))}) {
    Book book(path, withKey);
    book.setCount(5);
    ASSERT_TRUE(book.write());
    EXPECT_FALSE(std::filesystem::is_symlink(path));
    EXPECT_EQ(Book(path, withKey).count(), 5);
    EXPECT_EQ(readFile(target), "keep");
    // The write has replaced the link with a file, so the link is made anew for the pass with a
    // key.
    std::filesystem::remove(path);
    std::filesystem::create_symlink(target, path);
  }
}
