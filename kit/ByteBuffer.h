#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// The kit's byte buffer. Operations that can fail return std::optional<ByteBuffer>:
// std::nullopt is "nothing", which is distinct from an empty buffer.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vq {

using ByteBuffer = std::vector<std::uint8_t>;

// A copy of the bytes of a string (no terminator, no encoding change).
inline ByteBuffer byteBufferFromString(std::string_view bytes) { return ByteBuffer(bytes.begin(), bytes.end()); }

// The bytes of a buffer as a std::string.
inline std::string stringFromByteBuffer(const ByteBuffer& buffer) { return std::string(buffer.begin(), buffer.end()); }

}  // namespace vq
