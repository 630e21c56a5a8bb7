#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// Bytes that do not compress, the same for the same seed on every machine.

#include <cstddef>
#include <cstdint>
#include <random>

#include "kit/ByteBuffer.h"

namespace testsupport {

inline vq::ByteBuffer pseudoRandomBytes(std::size_t count, std::uint32_t seed = 1) {
  std::mt19937 generator(seed);
  vq::ByteBuffer bytes(count);
  for (auto& byte : bytes) byte = static_cast<std::uint8_t>(generator());
  return bytes;
}

}  // namespace testsupport
