/*
 * Checks AES-256-CBC encryption and decryption of byte buffers against published vectors, against
 * a separate OpenSSL encryption, and through properties such as output length, round trips and
 * refused input. The first test passes its own initialization vector; the others use the calls
 * that take just data and key, where the vector is the fixed kSealingInitializationVector. Results
 * come back as optionals, and a refused key, operation or length shows as an empty one. Because
 * vector and padding are fixed, equal input gives equal output, which lets the tests compare
 * sealed bytes directly.
 */
#include "kit/DataTransforms.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <memory>

#include "tests/kit/ByteTestSupport.h"

using vq::ByteBuffer;
using namespace testbytes;

namespace {

// NIST SP 800-38A, F.2.5 (CBC-AES256.Encrypt).
const ByteBuffer kNistKey = fromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
const vq::InitializationVector kNistVector = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
const ByteBuffer kNistPlaintext = fromHex(
    "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
    "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710");
const ByteBuffer kNistCiphertext = fromHex(
    "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"
    "39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b");

TEST(Sealing, MatchesTheNistCbcVectors) {
  auto sealed = vq::aes256CBCWithVector(kNistPlaintext, vq::kCryptorOperationEncrypt, kNistKey, kNistVector);
  ASSERT_TRUE(sealed);
  ASSERT_EQ(sealed->size(), 80u);  // four blocks and one block of padding
  // The published ciphertext has no padding block, so just the first 64 bytes can be compared with
  // it; decrypting all 80 bytes below covers the last block.
  EXPECT_EQ(ByteBuffer(sealed->begin(), sealed->begin() + 64), kNistCiphertext);
  EXPECT_EQ(vq::aes256CBCWithVector(*sealed, vq::kCryptorOperationDecrypt, kNistKey, kNistVector), kNistPlaintext);
}

// Unpadded EVP encryption with padding added here, so the check does not
// lean on the code under test for the padding.
ByteBuffer referenceSeal(const ByteBuffer& plain, const ByteBuffer& key) {
  ByteBuffer padded = plain;
  // The count runs from 1 to 16 and is never 0: 15 bytes get one byte of value 1, while 16 bytes
  // get a whole block of sixteens.
  const std::size_t padding = 16 - plain.size() % 16;
  padded.insert(padded.end(), padding, static_cast<std::uint8_t>(padding));
  std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
  EVP_EncryptInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, key.data(), vq::kSealingInitializationVector.data());
  // Without this OpenSSL would pad a second time and write one block more than out has room for.
  EVP_CIPHER_CTX_set_padding(context.get(), 0);
  ByteBuffer out(padded.size());
  int written = 0;
  int finished = 0;
  EVP_EncryptUpdate(context.get(), out.data(), &written, padded.data(), static_cast<int>(padded.size()));
  // With padding off and whole blocks as input, nothing is left to write here, so finished stays 0
  // and the size is that of padded.
  EVP_EncryptFinal_ex(context.get(), out.data() + written, &finished);
  out.resize(static_cast<std::size_t>(written + finished));
  return out;
}

TEST(Sealing, UsesTheFixedVectorAndPkcs7Padding) {
  const ByteBuffer key = testKey(3);
  // These lengths lie on and around the block boundary, and each also serves as the seed of its
  // data.
  for (std::size_t length : {0u, 1u, 15u, 16u, 17u, 100u}) {
    const ByteBuffer plain = pseudoRandomBytes(length, static_cast<std::uint32_t>(length));
    EXPECT_EQ(vq::encryptedAES256DataWithKey(plain, key), referenceSeal(plain, key)) << length;
  }
}

TEST(Sealing, OutputIsOneToSixteenBytesLonger) {
  // The sealed size is (input / 16 + 1) * 16: for 1000 bytes that is 62 + 1 blocks, or 1008, and
  // an exact multiple such as 32 still grows by a block.
  struct Case {
    std::size_t input, sealed;
  } cases[] = {{0, 16}, {1, 16}, {15, 16}, {16, 32}, {17, 32}, {31, 32}, {32, 48}, {1000, 1008}};
  for (const Case& c : cases) {
    auto sealed = vq::encryptedAES256DataWithKey(ByteBuffer(c.input, 0x5a), testKey(1));
    ASSERT_TRUE(sealed) << c.input;
    EXPECT_EQ(sealed->size(), c.sealed) << c.input;
  }
}

TEST(Sealing, OpeningGivesBackTheInputExactly) {
  const ByteBuffer key = testKey(9);
  for (std::size_t length : {0u, 1u, 15u, 16u, 17u, 4096u, 1u << 20}) {
    const ByteBuffer plain = pseudoRandomBytes(length, 77);
    auto sealed = vq::encryptedAES256DataWithKey(plain, key);
    ASSERT_TRUE(sealed) << length;
    EXPECT_NE(*sealed, plain);
    EXPECT_EQ(vq::decryptedAES256DataWithKey(*sealed, key), plain) << length;
  }
}

TEST(Sealing, IsDeterministicAndIgnoresKeyBytesAfterThe32nd) {
  const ByteBuffer plain = bytes("the settings entry");
  // The comparisons rely on this key beginning with the same 32 bytes as testKey(5).
  ByteBuffer longKey = testKey(5, 48);
  ByteBuffer otherTail = longKey;
  otherTail[40] ^= 0xff;
  const auto sealed = vq::encryptedAES256DataWithKey(plain, testKey(5));
  ASSERT_TRUE(sealed);
  EXPECT_EQ(vq::encryptedAES256DataWithKey(plain, testKey(5)), sealed);
  EXPECT_EQ(vq::encryptedAES256DataWithKey(plain, longKey), sealed);
  EXPECT_EQ(vq::encryptedAES256DataWithKey(plain, otherTail), sealed);
  EXPECT_EQ(vq::decryptedAES256DataWithKey(*sealed, otherTail), plain);

  ByteBuffer changedInside = testKey(5);
  // Index 31 is the last key byte that counts, so one flipped bit here must change the result,
  // whereas index 40 above must not.
  changedInside[31] ^= 1;
  EXPECT_NE(vq::encryptedAES256DataWithKey(plain, changedInside), sealed);
}

TEST(Sealing, RefusesShortKeysAndUnknownOperations) {
  const ByteBuffer plain = bytes("x");
  const ByteBuffer sealed = *vq::encryptedAES256DataWithKey(plain, testKey(2));
  for (std::size_t length : {0u, 16u, 31u}) {
    EXPECT_FALSE(vq::encryptedAES256DataWithKey(plain, testKey(2, length))) << length;
    EXPECT_FALSE(vq::decryptedAES256DataWithKey(sealed, testKey(2, length))) << length;
  }
  // The last value would be -1 as a signed number, so a check for "greater than 1" made on a
  // signed type would let it through.
  for (std::uint32_t operation : {2u, 3u, 0xffffffffu})
    EXPECT_FALSE(vq::dataWithCryptorOperation(plain, operation, testKey(2))) << operation;
  // The same data and key succeed with the two known operations, which shows that the refusals
  // above came from the operation number.
  EXPECT_EQ(vq::dataWithCryptorOperation(plain, vq::kCryptorOperationEncrypt, testKey(2)), sealed);
  EXPECT_EQ(vq::dataWithCryptorOperation(sealed, vq::kCryptorOperationDecrypt, testKey(2)), plain);
}

TEST(Sealing, OpeningRefusesPartialBlocksAndTheEmptyBuffer) {
  const ByteBuffer sealed = *vq::encryptedAES256DataWithKey(ByteBuffer(20, 1), testKey(4));  // 32 bytes
  // Length 16 is left out on purpose: it is a whole block, so its outcome depends on whether the
  // decrypted bytes happen to end in valid padding.
  for (std::size_t length : {0u, 1u, 15u, 17u, 31u}) {
    EXPECT_FALSE(vq::decryptedAES256DataWithKey(ByteBuffer(sealed.begin(), sealed.begin() + length), testKey(4)))
        << length;
  }
  ByteBuffer longer = sealed;
  longer.push_back(0);
  EXPECT_FALSE(vq::decryptedAES256DataWithKey(longer, testKey(4)));
}

TEST(Sealing, AnotherKeyNearlyAlwaysFailsAndNeverGivesThePlaintext) {
  const ByteBuffer plain = bytes("a property list of settings, compressed");
  const ByteBuffer sealed = *vq::encryptedAES256DataWithKey(plain, testKey(0));
  int opened = 0;
  // Key 0 sealed the data, so the loop starts at 1; up to 200 the number fits in a byte and no key
  // number repeats.
  for (int k = 1; k <= 200; ++k) {
    auto result = vq::decryptedAES256DataWithKey(sealed, testKey(static_cast<std::uint8_t>(k)));
    if (!result) continue;
    ++opened;  // the padding checked out by chance
    EXPECT_NE(*result, plain);
  }
  // A wrong key leaves bytes that look random, and these end in valid padding about once in 256
  // tries, mostly as a single 1. Over 200 keys that is about 0.8 expected, so 5 leaves room for
  // chance but not for a missing padding check.
  EXPECT_LE(opened, 5);
}

}  // namespace
