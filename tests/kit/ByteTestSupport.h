/*
 * Turns text and hex into byte buffers and back and builds repeatable keys, so tests can state
 * inputs and expected bytes as readable literals.
 */
#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// Byte helpers shared by the transform tests.

#include <cstdint>
#include <string>
#include <string_view>

#include "kit/ByteBuffer.h"
#include "tests/support/RandomBytes.h"

namespace testbytes {

using vq::ByteBuffer;

inline ByteBuffer bytes(std::string_view text) { return vq::byteBufferFromString(text); }

inline ByteBuffer fromHex(std::string_view hex) {
  ByteBuffer out;
  // The bound i + 1 < size drops an odd last digit: "abc" gives the single byte 0xab.
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    out.push_back(static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
  return out;
}

inline std::string toHex(const ByteBuffer& data) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  for (std::uint8_t b : data) {
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
  }
  return out;
}

using testsupport::pseudoRandomBytes;

// Byte i is first + 7i modulo 256, so testKey(250) starts 250, 1, 8.
inline ByteBuffer testKey(std::uint8_t first, std::size_t length = 32) {
  ByteBuffer key(length);
  for (std::size_t i = 0; i < length; ++i) key[i] = static_cast<std::uint8_t>(first + i * 7);
  return key;
}

}  // namespace testbytes
