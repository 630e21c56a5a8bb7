// SPDX-License-Identifier: GPL-3.0-or-later
// Loading arbitrary bytes as a plain model file (XML or binary property
// list), then writing what was loaded back in both formats.

#include <cstddef>
#include <cstdint>

#include "fuzz/ModelFuzzChecks.h"
#include "models/VQModel.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static modelfuzz::ScratchFile file("fuzz-plain-model");
  modelfuzz::captureLogLines();
  modelfuzz::loggedLines() = 0;

  vq::VQModel model(file.write(data, size));
  FUZZ_CHECK(modelfuzz::loggedLines() == 0);  // plain files fail silently
  FUZZ_CHECK(model.contentsURL().has_value() && !model.encryptionKey());
  (void)model.description();
  modelfuzz::checkDictionary(model.dictionary());
  return 0;
}
