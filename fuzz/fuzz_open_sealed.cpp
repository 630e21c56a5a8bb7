// SPDX-License-Identifier: GPL-3.0-or-later
// Opening arbitrary bytes with a key, and sealing round trips. Inputs of 32
// bytes or more carry their own key in the first 32 bytes.

#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzCheck.h"
#include "kit/DataTransforms.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vq::ByteBuffer key(32, 0x4b);
  const std::uint8_t* body = data;
  std::size_t length = size;
  if (size >= 32) {
    key.assign(data, data + 32);
    body += 32;
    length -= 32;
  }
  const vq::ByteBuffer input(body, body + length);

  const std::optional<vq::ByteBuffer> opened = vq::decryptedAES256DataWithKey(input, key);
  if (opened) {
    // Only whole blocks open, to at least one byte less; the padding is
    // canonical, so sealing the result again gives the input back.
    FUZZ_CHECK(!input.empty() && input.size() % 16 == 0);
    FUZZ_CHECK(opened->size() < input.size() && opened->size() + 16 >= input.size());
    FUZZ_CHECK(vq::encryptedAES256DataWithKey(*opened, key) == input);
    (void)vq::decompressData(*opened);  // the next layer of a sealed property list
  }

  const std::optional<vq::ByteBuffer> sealed = vq::encryptedAES256DataWithKey(input, key);
  FUZZ_CHECK(sealed.has_value() && sealed->size() == 16 * (input.size() / 16 + 1));
  FUZZ_CHECK(vq::decryptedAES256DataWithKey(*sealed, key) == input);
  return 0;
}
