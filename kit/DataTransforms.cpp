/*
 * Encrypts, hashes and compresses whole buffers in memory through OpenSSL and zlib. The AES entry
 * points all lead to aes256CBCWithVector, which runs the cipher in either direction, and the SHA
 * ones to hashDataWithFunction, which sizes the buffer that a digest function fills. Compression
 * and decompression pass the stream through a fixed window on the stack and append each filled
 * part to the result. No state is kept between calls, and contexts and streams are released on
 * every return path.
 */
#include "kit/DataTransforms.h"

#define ZLIB_CONST
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <zlib.h>

#include <climits>
#include <limits>
#include <memory>

namespace vq {
namespace {

constexpr std::size_t kAES256KeyLength = 32;
constexpr std::size_t kAESBlockLength = 16;
// EVP counts bytes in int; keep the input plus the padding block within it.
constexpr std::size_t kLargestCipherInput = static_cast<std::size_t>(INT_MAX) - 2 * kAESBlockLength;
// zlib counts input in unsigned 32-bit numbers and the stream is fed in one piece.
constexpr std::uint64_t kZlibInputLimit = std::uint64_t{1} << 32;
constexpr std::size_t kZlibWindowLength = 16384;

struct CipherContextFree {
  void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree>;

// Releases only what zlib allocated inside the stream; the z_stream itself is a local variable of
// the caller.
struct DeflateEnd {
  void operator()(z_stream* stream) const { deflateEnd(stream); }
};
struct InflateEnd {
  void operator()(z_stream* stream) const { inflateEnd(stream); }
};

unsigned char* digestWith(const EVP_MD* algorithm, const void* data, std::uint32_t length, unsigned char* md) {
  return EVP_Digest(data, length, md, nullptr, algorithm, nullptr) == 1 ? md : nullptr;
}

}  // namespace

// Any operation other than the two known ones gives nothing, as does a key under 32 bytes. A
// longer key is accepted, but the cipher reads only its first 32 bytes.
std::optional<ByteBuffer> aes256CBCWithVector(const ByteBuffer& data, std::uint32_t operation, const ByteBuffer& key,
                                              const InitializationVector& vector) {
  int encrypt = 0;
  if (operation == kCryptorOperationEncrypt) {
    encrypt = 1;
  } else if (operation != kCryptorOperationDecrypt) {
    return std::nullopt;
  }
  if (key.size() < kAES256KeyLength || data.size() > kLargestCipherInput) return std::nullopt;

  CipherContext context(EVP_CIPHER_CTX_new());
  if (!context) return std::nullopt;
  // PKCS #7 padding is EVP's default for block ciphers.
  if (EVP_CipherInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, key.data(), vector.data(), encrypt) != 1)
    return std::nullopt;

  // One update plus the final step never write more than one block beyond the input.
  ByteBuffer output(data.size() + kAESBlockLength);
  int updated = 0;
  int finished = 0;
  const bool ok =
      EVP_CipherUpdate(context.get(), output.data(), &updated, data.data(), static_cast<int>(data.size())) == 1 &&
      EVP_CipherFinal_ex(context.get(), output.data() + updated, &finished) == 1;
  if (!ok) {
    // A failed opening may have left plaintext of a wrong key or a damaged buffer.
    OPENSSL_cleanse(output.data(), output.size());
    return std::nullopt;
  }
  // The buffer was sized for the worst case and is cut to what was written. Encrypting 20 bytes
  // writes 16 in the update and 16 in the final step, giving 32; decrypting those writes 16 and
  // then 4.
  output.resize(static_cast<std::size_t>(updated) + static_cast<std::size_t>(finished));
  return output;
}

std::optional<ByteBuffer> dataWithCryptorOperation(const ByteBuffer& data, std::uint32_t operation,
                                                   const ByteBuffer& key) {
  // With the same vector on each call, equal data and key give equal output, which the sealing
  // round trips in the fuzz targets rely on.
  return aes256CBCWithVector(data, operation, key, kSealingInitializationVector);
}

std::optional<ByteBuffer> encryptedAES256DataWithKey(const ByteBuffer& data, const ByteBuffer& key) {
  return dataWithCryptorOperation(data, kCryptorOperationEncrypt, key);
}

std::optional<ByteBuffer> decryptedAES256DataWithKey(const ByteBuffer& data, const ByteBuffer& key) {
  return dataWithCryptorOperation(data, kCryptorOperationDecrypt, key);
}

unsigned char* sha1Digest(const void* data, std::uint32_t length, unsigned char* md) {
  return digestWith(EVP_sha1(), data, length, md);
}

unsigned char* sha256Digest(const void* data, std::uint32_t length, unsigned char* md) {
  return digestWith(EVP_sha256(), data, length, md);
}

unsigned char* sha512Digest(const void* data, std::uint32_t length, unsigned char* md) {
  return digestWith(EVP_sha512(), data, length, md);
}

// The function is never told the length, so it must be at least what the function writes: 20, 32
// or 64 bytes for the three above.
std::optional<ByteBuffer> hashDataWithFunction(const ByteBuffer& data, DigestFunction function, std::uint64_t length) {
  if (function == nullptr || data.size() > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
  // A vector asked for more than max_size would throw instead of returning nothing.
  if (length > ByteBuffer().max_size()) return std::nullopt;
  // The digest is written straight into the buffer that becomes the result.
  ByteBuffer digest(static_cast<std::size_t>(length));
  if (function(data.data(), static_cast<std::uint32_t>(data.size()), digest.data()) == nullptr) return std::nullopt;
  return digest;
}

ByteBuffer sha1Data(const ByteBuffer& data) {
  return hashDataWithFunction(data, sha1Digest, 20).value_or(ByteBuffer());
}

ByteBuffer sha256Data(const ByteBuffer& data) {
  return hashDataWithFunction(data, sha256Digest, 32).value_or(ByteBuffer());
}

ByteBuffer sha512Data(const ByteBuffer& data) {
  return hashDataWithFunction(data, sha512Digest, 64).value_or(ByteBuffer());
}

std::optional<ByteBuffer> compressData(const ByteBuffer& data) {
  if (data.size() >= kZlibInputLimit) return std::nullopt;
  z_stream stream{};  // null zalloc, zfree and opaque: zlib's own memory routines
  if (deflateInit_(&stream, Z_DEFAULT_COMPRESSION, ZLIB_VERSION, static_cast<int>(sizeof(z_stream))) != Z_OK)
    return std::nullopt;
  // Declared after the stream, so it is destroyed first, while the stream still exists.
  std::unique_ptr<z_stream, DeflateEnd> ending(&stream);

  stream.next_in = data.data();
  stream.avail_in = static_cast<uInt>(data.size());
  ByteBuffer output;
  Bytef window[kZlibWindowLength];
  // A full window means more may be waiting. Output of 40000 bytes takes passes of 16384, 16384
  // and 7232, and the last one leaves room and ends the loop.
  do {
    stream.next_out = window;
    stream.avail_out = kZlibWindowLength;
    const int result = deflate(&stream, Z_FINISH);
    if (result != Z_OK && result != Z_STREAM_END) return std::nullopt;
    output.insert(output.end(), window, window + (kZlibWindowLength - stream.avail_out));
  } while (stream.avail_out == 0);
  return output;
}

std::optional<ByteBuffer> decompressData(const ByteBuffer& data) {
  return decompressData(data, std::numeric_limits<std::size_t>::max());
}

// The limit counts decompressed bytes: output of exactly that size is returned, and one byte more
// gives nothing rather than a shortened result. Empty input gives an empty buffer.
std::optional<ByteBuffer> decompressData(const ByteBuffer& data, std::size_t limit) {
  if (data.size() >= kZlibInputLimit) return std::nullopt;
  z_stream stream{};
  if (inflateInit_(&stream, ZLIB_VERSION, static_cast<int>(sizeof(z_stream))) != Z_OK) return std::nullopt;
  std::unique_ptr<z_stream, InflateEnd> ending(&stream);

  stream.next_in = data.data();
  stream.avail_in = static_cast<uInt>(data.size());
  ByteBuffer output;
  Bytef window[kZlibWindowLength];
  do {
    stream.next_out = window;
    stream.avail_out = kZlibWindowLength;
    const int result = inflate(&stream, Z_NO_FLUSH);
    if (result == Z_MEM_ERROR || result == Z_DATA_ERROR || result == Z_NEED_DICT) return std::nullopt;
    // Z_BUF_ERROR and the rest are not failures: a pass that leaves room ends
    // the loop, so a stream cut short yields what was decoded before the cut.
    const std::size_t produced = kZlibWindowLength - stream.avail_out;
    // The output never exceeds the limit here, so the subtraction cannot wrap, as adding to the
    // largest size_t could. With a limit of 20000, 3616 bytes remain after one full window.
    if (produced > limit - output.size()) return std::nullopt;
    output.insert(output.end(), window, window + produced);
  } while (stream.avail_out == 0);
  return output;
}

}  // namespace vq
