#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// Byte-buffer transforms: AES-256 sealing and opening, one-shot SHA digests
// and zlib compression. Every operation leaves its input alone and returns a
// new buffer owned by the caller, or nothing. The operations keep no shared
// state and may run on any thread at the same time.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "kit/ByteBuffer.h"

namespace vq {

inline constexpr std::uint32_t kCryptorOperationEncrypt = 0, kCryptorOperationDecrypt = 1;

using InitializationVector = std::array<std::uint8_t, 16>;

// The one vector used by every sealing and opening, in every run. It is fixed
// on purpose: sealed buffers carry no vector of their own, and the encrypted
// settings store finds its entry again only because sealing the same bytes
// with the same key always gives the same bytes. Changing it makes every
// sealed file and stored entry unreadable.
inline constexpr InitializationVector kSealingInitializationVector = {0xdc, 0xf0, 0x69, 0x10, 0x56, 0x72, 0x48, 0x3b,
                                                                      0xcb, 0x47, 0x98, 0x95, 0xc9, 0x43, 0xe6, 0xca};

// AES-256-CBC with PKCS #7 padding and kSealingInitializationVector.
// `operation` is kCryptorOperationEncrypt (seal) or kCryptorOperationDecrypt
// (open); any other number gives nothing. The first 32 bytes of `key` are the
// AES key and later bytes are ignored; a key shorter than 32 bytes gives
// nothing. Sealing n bytes gives 16 * (n / 16 + 1) bytes: the ciphertext
// alone, with no header, vector or tag. Opening gives nothing for input that
// is not whole blocks (the empty buffer included) or whose padding does not
// check out, which a wrong key nearly always causes. Inputs longer than
// INT_MAX - 32 bytes give nothing (the cipher counts in int).
std::optional<ByteBuffer> dataWithCryptorOperation(const ByteBuffer& data, std::uint32_t operation,
                                                   const ByteBuffer& key);
std::optional<ByteBuffer> encryptedAES256DataWithKey(const ByteBuffer& data, const ByteBuffer& key);
std::optional<ByteBuffer> decryptedAES256DataWithKey(const ByteBuffer& data, const ByteBuffer& key);

// The same transform with a vector of the caller's choice, for checks against
// published vectors. Sealed data of this system always uses the fixed vector.
std::optional<ByteBuffer> aes256CBCWithVector(const ByteBuffer& data, std::uint32_t operation, const ByteBuffer& key,
                                              const InitializationVector& vector);

// A one-shot digest routine: reads `length` bytes at `data`, writes the digest
// to `md` and returns `md`, or null on failure.
using DigestFunction = unsigned char* (*)(const void* data, std::uint32_t length, unsigned char* md);

// The FIPS 180-4 digests in DigestFunction shape; `md` must have room for 20,
// 32 or 64 bytes.
unsigned char* sha1Digest(const void* data, std::uint32_t length, unsigned char* md);
unsigned char* sha256Digest(const void* data, std::uint32_t length, unsigned char* md);
unsigned char* sha512Digest(const void* data, std::uint32_t length, unsigned char* md);

// Runs `function` over `data` into a new buffer of `length` bytes, which must
// be the function's own output length. Gives nothing when the function
// returns null, when `function` is null, or when `data` is 2^32 bytes or
// longer (the routine takes a 32-bit length).
std::optional<ByteBuffer> hashDataWithFunction(const ByteBuffer& data, DigestFunction function, std::uint64_t length);

// The SHA-1 (20 bytes), SHA-256 (32) and SHA-512 (64) digest of `data`; an
// empty buffer for inputs of 2^32 bytes or more.
ByteBuffer sha1Data(const ByteBuffer& data);
ByteBuffer sha256Data(const ByteBuffer& data);
ByteBuffer sha512Data(const ByteBuffer& data);

// One zlib stream (RFC 1950) at the default level, with no framing of our
// own. Nothing for input of 2^32 bytes or more or when zlib fails. The empty
// input gives zlib's 8-byte stream of nothing.
std::optional<ByteBuffer> compressData(const ByteBuffer& data);

// Inflates one zlib stream (not gzip, not raw deflate). Nothing for input of
// 2^32 bytes or more, a bad header or data (which random or sealed bytes
// give), or a stream that wants a preset dictionary. A stream cut short gives
// the bytes decoded before the cut, bytes after the end of the stream are
// ignored, and the empty input gives an empty buffer.
std::optional<ByteBuffer> decompressData(const ByteBuffer& data);

// The same, but nothing once the output would exceed `limit` bytes, which
// keeps a small stream that inflates to gigabytes from ever being held.
std::optional<ByteBuffer> decompressData(const ByteBuffer& data, std::size_t limit);

}  // namespace vq
