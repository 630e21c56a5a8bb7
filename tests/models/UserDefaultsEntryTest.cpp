/*
 * Pins down how an application identifier becomes the name and key of its stored settings entry.
 * The identifier turns into UTF-16 data behind a byte order mark, the SHA-256 digest of that data
 * is the key, and the data encrypted under that key, written in hex, is the name. A change to one
 * of these steps would leave settings already saved under the old name out of reach.
 */
#include "models/UserDefaultsEntry.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdio>
#include <string>

#include "kit/DataTransforms.h"

namespace {

using vq::ByteBuffer;

TEST(UserDefaultsEntryTest, IdentifierDataIsUTF16WithAMarkInMachineOrder) {
  const ByteBuffer data = *vq::identifierData("a\xea\xb0\x80");  // "a" and U+AC00
  if constexpr (std::endian::native == std::endian::little) {
    EXPECT_EQ(data, (ByteBuffer{0xff, 0xfe, 0x61, 0x00, 0x00, 0xac}));
  } else {
    EXPECT_EQ(data, (ByteBuffer{0xfe, 0xff, 0x00, 0x61, 0xac, 0x00}));
  }
  // Nineteen characters of two bytes each behind the two-byte mark make 40 bytes.
  EXPECT_EQ(vq::identifierData("org.subconv.subconv")->size(), 2u + 2u * 19u);
  EXPECT_EQ(vq::identifierData("\xf0\x9f\x98\x80")->size(), 6u);  // one surrogate pair
}

TEST(UserDefaultsEntryTest, KeyIsTheDigestAndNameTheSealedDataInHex) {
  const ByteBuffer data = *vq::identifierData("org.subconv.subconv");
  const vq::UserDefaultsEntry entry = *vq::userDefaultsEntry("org.subconv.subconv");
  EXPECT_EQ(entry.key, vq::sha256Data(data));
  EXPECT_EQ(entry.key.size(), 32u);

  const ByteBuffer sealed = *vq::encryptedAES256DataWithKey(data, entry.key);
  std::string hex;
  // Room for two hex digits and the terminating null that snprintf adds.
  char digits[3];
  for (std::uint8_t byte : sealed) {
    std::snprintf(digits, sizeof digits, "%02x", byte);
    hex += digits;
  }
  EXPECT_EQ(entry.name, hex);
}

TEST(UserDefaultsEntryTest, NameLengthIsThirtyTwoPerStartedBlockOfIdentifierData) {
  struct Case {
    const char* identifier;
    std::size_t dataLength;
  } cases[] = {
      {"a", 4},                         // 32 characters
      {"abcdefg", 16},                  // a whole block adds a block of padding: 64
      {"abcdefghijklmn", 30},           // 64
      {"org.subconv.subconv", 40},      // 96
      {"\xea\xb0\x80\xea\xb0\x81", 6},  // 32
  };
  for (const Case& c : cases) {
    const std::string name = vq::userDefaultsEntry(c.identifier)->name;
    // The integer division counts whole blocks and the 1 adds the padded one: 40 bytes give 40 /
    // 16 + 1 = 3 blocks, and 48 sealed bytes are 96 hex digits.
    EXPECT_EQ(name.size(), 32 * (c.dataLength / 16 + 1)) << c.identifier;
    EXPECT_EQ(name.size() % 32, 0u);
    EXPECT_EQ(name.find_first_not_of("0123456789abcdef"), std::string::npos) << name;
  }
}

TEST(UserDefaultsEntryTest, TheSameIdentifierGivesTheSameEntryAndOthersDiffer) {
  const auto first = *vq::userDefaultsEntry("org.subconv.subconv");
  const auto again = *vq::userDefaultsEntry("org.subconv.subconv");
  const auto other = *vq::userDefaultsEntry("org.example.other");
  EXPECT_EQ(first.name, again.name);
  EXPECT_EQ(first.key, again.key);
  EXPECT_NE(first.name, other.name);
  EXPECT_NE(first.key, other.key);
  // An empty identifier yields no entry at all, so callers have to test the result before
  // dereferencing it.
  EXPECT_FALSE(vq::userDefaultsEntry(""));
}

}  // namespace
