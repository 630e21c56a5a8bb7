/*
 * Checks the SHA-1, SHA-256 and SHA-512 functions against the standard's example digests, then
 * hashDataWithFunction with small digest functions defined here that make success and failure easy
 * to tell apart.
 */
#include "kit/DataTransforms.h"

#include <gtest/gtest.h>

#include "tests/kit/ByteTestSupport.h"

using vq::ByteBuffer;
using namespace testbytes;

namespace {

TEST(Digest, MatchesTheFips180Examples) {
  // These 56 bytes leave no room for the padding and 64-bit length in a 512-bit block, so SHA-1
  // and SHA-256 need a second one. SHA-512, with 1024-bit blocks, still needs one.
  const std::string twoBlock = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";  // 448 bits
  struct Case {
    ByteBuffer (*digest)(const ByteBuffer&);
    std::string input;
    const char* expected;
  } cases[] = {
      {vq::sha1Data, "abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
      {vq::sha1Data, "", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
      {vq::sha1Data, twoBlock, "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
      {vq::sha256Data, "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {vq::sha256Data, "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {vq::sha256Data, twoBlock, "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {vq::sha512Data, "abc",
       "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a2192992a274fc1a836ba3c23a3feebbd454d4423643ce80"
       "e2a9ac94fa54ca49f"},
      {vq::sha512Data, "",
       "cf83e1357eefb8bdf1542850d66d8007d620e4050b5715dc83f4a921d36ce9ce47d0d13c5d85f2b0ff8318d2877eec2f63b931bd47417a8"
       "1a538327af927da3e"},
      {vq::sha512Data, twoBlock,
       "204a8fc6dda82f0a0ced7beb8e08a41657c16ef468b228a8279be331a703c33596fd15c13b1b07f9aa1d3bea57789ca031ad85c7a71dd70"
       "354ec631238ca3445"},
  };
  for (const Case& c : cases) EXPECT_EQ(toHex(c.digest(bytes(c.input))), c.expected) << '"' << c.input << '"';
}

// A null return is how a digest function reports failure.
unsigned char* failingDigest(const void*, std::uint32_t, unsigned char*) { return nullptr; }

// Writes the input length, big-endian, as a 4-byte "digest".
unsigned char* lengthDigest(const void*, std::uint32_t length, unsigned char* md) {
  // The shifts run 24, 16, 8, 0, so 300 = 0x12c is written as 00 00 01 2c.
  for (int i = 0; i < 4; ++i) md[i] = static_cast<unsigned char>(length >> (24 - 8 * i));
  return md;
}

TEST(Digest, HashDataWithFunctionReturnsWhatTheFunctionWroteOrNothing) {
  const ByteBuffer data(300, 0x61);
  // The last argument is the digest size in bytes and has to match what the function writes.
  EXPECT_EQ(vq::hashDataWithFunction(data, lengthDigest, 4), fromHex("0000012c"));
  EXPECT_EQ(vq::hashDataWithFunction(data, vq::sha256Digest, 32), vq::sha256Data(data));
  EXPECT_FALSE(vq::hashDataWithFunction(data, failingDigest, 20));
  // A null function gives nothing instead of being called.
  EXPECT_FALSE(vq::hashDataWithFunction(data, nullptr, 20));
}

}  // namespace
