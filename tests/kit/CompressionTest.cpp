/*
 * Checks compressData and decompressData against each other and against streams that deflateWith
 * builds by calling zlib directly. The direct streams fix the exact bytes expected and supply
 * framings that must be refused. Other cases cut a stream short, append bytes, seal it with AES or
 * cap the inflated size. Failure is an empty optional, which is distinct from a present but empty
 * buffer.
 */
#include "kit/DataTransforms.h"

#include <gtest/gtest.h>

#define ZLIB_CONST
#include <zlib.h>

#include "tests/kit/ByteTestSupport.h"

using vq::ByteBuffer;
using namespace testbytes;

namespace {

// A stream made directly with zlib, in any of its framings.
ByteBuffer deflateWith(const ByteBuffer& data, int windowBits, const ByteBuffer* dictionary = nullptr) {
  // Value-initialising nulls zalloc, zfree and opaque, which deflateInit2 reads and takes as a
  // request for zlib's default allocators.
  z_stream stream{};
  deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
  // zlib accepts a dictionary for this framing only between initialisation and the first deflate
  // call.
  if (dictionary) deflateSetDictionary(&stream, dictionary->data(), static_cast<uInt>(dictionary->size()));
  // The bound leaves room for the whole stream, so one Z_FINISH call can reach Z_STREAM_END
  // without a loop.
  ByteBuffer out(deflateBound(&stream, static_cast<uLong>(data.size())) + 64);
  stream.next_in = data.data();
  stream.avail_in = static_cast<uInt>(data.size());
  stream.next_out = out.data();
  stream.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

TEST(Compression, EmptyInputIsTheEightByteStreamAndBack) {
  auto compressed = vq::compressData({});
  ASSERT_TRUE(compressed);
  EXPECT_EQ(toHex(*compressed), "789c030000000001");
  auto restored = vq::decompressData(*compressed);
  ASSERT_TRUE(restored);
  EXPECT_TRUE(restored->empty());
}

TEST(Compression, DecompressingTheEmptyBufferGivesAnEmptyBuffer) {
  // Zero bytes are not a zlib stream, yet they count as success with no data.
  auto restored = vq::decompressData({});
  ASSERT_TRUE(restored);
  EXPECT_TRUE(restored->empty());
}

TEST(Compression, IsOneZlibStreamAtTheDefaultLevel) {
  const ByteBuffer text = bytes(std::string(5000, 'x') + "subtitle lines, repeated lines, subtitle lines");
  // Equal bytes ask for more than a round trip: another level, strategy or framing would still
  // decompress but fail here.
  EXPECT_EQ(vq::compressData(text), deflateWith(text, 15));
}

TEST(Compression, RoundTripsAcrossWindowBoundaries) {
  struct Case {
    const char* name;
    ByteBuffer data;
  } cases[] = {
      {"one byte", ByteBuffer(1, 7)},
      {"exactly one window", pseudoRandomBytes(16384, 1)},
      {"exactly two windows", ByteBuffer(32768, 0)},
      {"window plus one", pseudoRandomBytes(16385, 2)},
      {"large repetitive", ByteBuffer(1 << 20, 'a')},
      {"large incompressible", pseudoRandomBytes(100000, 3)},
  };
  for (const Case& c : cases) {
    auto compressed = vq::compressData(c.data);
    ASSERT_TRUE(compressed) << c.name;
    EXPECT_EQ(vq::decompressData(*compressed), c.data) << c.name;
  }
  // Compressed output of several windows comes out whole too.
  auto compressed = vq::compressData(pseudoRandomBytes(100000, 3));
  // Random bytes barely shrink, so the output must exceed 3 * 16384 = 49152 bytes.
  EXPECT_GT(compressed->size(), 3u * 16384);
  EXPECT_EQ(*compressed, deflateWith(pseudoRandomBytes(100000, 3), 15));
}

TEST(Compression, TruncatedStreamGivesWhatWasDecodedBeforeTheCut) {
  const ByteBuffer data = pseudoRandomBytes(60000, 4);
  const ByteBuffer compressed = *vq::compressData(data);
  // A cut at 1 leaves half of the two-byte zlib header. Dropping 10 bytes loses the four-byte
  // trailer and the last six bytes of deflate data.
  for (std::size_t cut : {compressed.size() / 2, compressed.size() - 10, std::size_t{1}}) {
    auto partial = vq::decompressData(ByteBuffer(compressed.begin(), compressed.begin() + cut));
    ASSERT_TRUE(partial) << cut;
    EXPECT_LT(partial->size(), data.size()) << cut;
    // Compares over the partial length only, so what came out must be a prefix of the data.
    EXPECT_TRUE(std::equal(partial->begin(), partial->end(), data.begin())) << cut;
  }
  // Cut in the Adler-32 trailer only: all data was decoded.
  EXPECT_EQ(vq::decompressData(ByteBuffer(compressed.begin(), compressed.end() - 2)), data);
}

TEST(Compression, BytesAfterTheStreamAreIgnored) {
  const ByteBuffer data = bytes("00:00:01,000 --> 00:00:02,000");
  ByteBuffer compressed = *vq::compressData(data);
  compressed.insert(compressed.end(), {'t', 'r', 'a', 'i', 'l'});
  EXPECT_EQ(vq::decompressData(compressed), data);
}

TEST(Compression, RefusesOtherFramingsAndNonStreams) {
  const ByteBuffer data = bytes("hello hello hello hello");
  const ByteBuffer dictionary = bytes("hello");
  // The windowBits value picks the framing: 31 is 15 + 16 for gzip, -15 is raw deflate with no
  // header or trailer, and 15 is zlib. The dictionary case has the accepted framing but needs a
  // dictionary that decompressData is not given.
  struct Case {
    const char* name;
    ByteBuffer input;
  } cases[] = {
      {"gzip", deflateWith(data, 31)},
      {"raw deflate", deflateWith(data, -15)},
      {"preset dictionary", deflateWith(data, 15, &dictionary)},
      {"sealed bytes", *vq::encryptedAES256DataWithKey(*vq::compressData(data), testKey(8))},
      {"text", bytes("not compressed at all")},
  };
  for (const Case& c : cases) EXPECT_FALSE(vq::decompressData(c.input)) << c.name;
}

TEST(Compression, StacksWithSealingAsTheSealedPropertyList) {
  const ByteBuffer plist = bytes(std::string("bplist00") + std::string(3000, '\x01'));
  // Compression goes inside the seal, so opening has to come before inflating, with the same key.
  auto sealed = vq::encryptedAES256DataWithKey(*vq::compressData(plist), testKey(6));
  ASSERT_TRUE(sealed);
  auto opened = vq::decryptedAES256DataWithKey(*sealed, testKey(6));
  ASSERT_TRUE(opened);
  EXPECT_EQ(vq::decompressData(*opened), plist);
}

}  // namespace

TEST(Compression, ABoundedInflationGivesNothingPastItsLimit) {
  // 64 MB of zeros squeeze into about 64 KB: the shape of a decompression bomb.
  const ByteBuffer zeros(std::size_t{64} << 20, 0);
  const auto bomb = vq::compressData(zeros);
  ASSERT_TRUE(bomb);
  ASSERT_LT(bomb->size(), std::size_t{1} << 17);
  struct Case {
    std::size_t limit;
    bool gives;
  };
  // The limit is inclusive: output of exactly that size is given, and one byte less gives nothing
  // at all, not a shortened buffer.
  for (const Case& c :
       {Case{zeros.size(), true}, Case{zeros.size() - 1, false}, Case{std::size_t{4} << 20, false}, Case{0, false}}) {
    auto inflated = vq::decompressData(*bomb, c.limit);
    EXPECT_EQ(inflated.has_value(), c.gives) << c.limit;
    if (inflated) {
      EXPECT_EQ(*inflated, zeros);
    }
  }
  // A limit of 0 still admits a stream that inflates to nothing, and the result must be a present,
  // empty buffer.
  EXPECT_EQ(vq::decompressData(*vq::compressData({}), 0), ByteBuffer());
}
