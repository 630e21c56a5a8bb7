// SPDX-License-Identifier: GPL-3.0-or-later
// Loading a sealed model file. The first byte chooses what the rest is, so
// that the fuzzer reaches every layer and not only the cipher:
//   0  the file itself
//   1  a zlib stream, sealed here
//   2  the inner property list, compressed and sealed here
// Then what was loaded must seal and open again.

#include <cstddef>
#include <cstdint>

#include "fuzz/ModelFuzzChecks.h"
#include "kit/DataTransforms.h"
#include "models/SealedPropertyList.h"
#include "models/VQModel.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static modelfuzz::ScratchFile file("fuzz-sealed-model");
  static const vq::ByteBuffer key(32, 0x5a);
  modelfuzz::captureLogLines();
  modelfuzz::loggedLines() = 0;
  if (size == 0) return 0;

  vq::ByteBuffer body(data + 1, data + size);
  switch (data[0] % 3) {
    case 1:
      body = *vq::encryptedAES256DataWithKey(body, key);
      break;
    case 2:
      body = *vq::encryptedAES256DataWithKey(*vq::compressData(body), key);
      break;
    default:
      break;
  }

  vq::VQModel model(file.write(body.data(), body.size()), key);
  FUZZ_CHECK(modelfuzz::loggedLines() <= 1);
  FUZZ_CHECK(modelfuzz::loggedLines() == 0 || model.dictionary().empty());
  FUZZ_CHECK(model.encryptionKey() == key);
  (void)model.description();

  const std::optional<vq::ByteBuffer> sealed = vq::sealPropertyList(model.dictionary(), key);
  FUZZ_CHECK(sealed.has_value() && sealed->size() % 16 == 0);
  const std::optional<vq::Dictionary> opened = vq::openSealedPropertyList(*sealed, key);
  FUZZ_CHECK(opened.has_value());
  modelfuzz::checkDictionary(*opened);
  return 0;
}
