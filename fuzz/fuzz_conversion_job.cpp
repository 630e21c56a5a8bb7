// SPDX-License-Identifier: GPL-3.0-or-later
// A whole conversion job on arbitrary file bytes, under the extension the
// build names (SUBCONV_FUZZ_EXTENSION), into both output formats.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "converter/SubtitleConverter.h"
#include "fuzz/FuzzCheck.h"
#include "kit/FileIO.h"
#include "kit/Log.h"
#include "tests/support/TemporaryFolder.h"

namespace {

// One folder per fuzzing process, removed when the process ends normally.
const std::string& workFolder() {
  static const testsupport::TemporaryFolder folder;
  static const std::string path = [] {
    vq::setLogSink([](const std::string&) {});
    return folder.path().string();
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input = workFolder() + "/input." SUBCONV_FUZZ_EXTENSION;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  { std::ofstream(input, std::ios::binary | std::ios::trunc) << bytes; }
  for (subconv::SubtitleType type : {subconv::SubtitleTypeSAMI, subconv::SubtitleTypeSubRip}) {
    subconv::SubtitleConverter job(input, type, 0, 0, subconv::LineDelimiterTypeWindows, -0.25);
    subconv::SaveResult result = job.save();
    if (result.status == subconv::SaveStatus::Written) {
      auto written = vq::readFileBytes(result.outputPath);
      FUZZ_CHECK(written && !written->empty());  // never an empty output
    } else if (result.outputPath != input) {
      FUZZ_CHECK(vq::readFileBytes(input) == bytes);  // a failure leaves the input as it was
    }
    std::ofstream(input, std::ios::binary | std::ios::trunc) << bytes;
  }
  return 0;
}
