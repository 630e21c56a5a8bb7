// SPDX-License-Identifier: GPL-3.0-or-later
// decompressData on arbitrary bytes, and compression round trips.

#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzCheck.h"
#include "kit/DataTransforms.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const vq::ByteBuffer input(data, data + size);

  // Any bytes: nothing or some output, never a crash or a leak.
  (void)vq::decompressData(input);

  const std::optional<vq::ByteBuffer> compressed = vq::compressData(input);
  FUZZ_CHECK(compressed.has_value());
  FUZZ_CHECK(vq::decompressData(*compressed) == input);

  // A stream cut anywhere yields a prefix of the input, never nothing past the header.
  const std::size_t cut = size == 0 ? 0 : data[0] % (compressed->size() + 1);
  const std::optional<vq::ByteBuffer> partial =
      vq::decompressData(vq::ByteBuffer(compressed->begin(), compressed->begin() + static_cast<std::ptrdiff_t>(cut)));
  FUZZ_CHECK(partial.has_value());
  FUZZ_CHECK(partial->size() <= input.size() && std::equal(partial->begin(), partial->end(), input.begin()));
  return 0;
}
