#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// What must hold for every dictionary a model file yields: whatever a model
// reads it can write again, in both formats, and the written bytes read back;
// after one round through a file the contents are stable.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz/FuzzCheck.h"
#include "kit/Log.h"
#include "models/PropertyListDescription.h"
#include "models/PropertyListSerialization.h"

namespace modelfuzz {

// One scratch file per fuzzing process, removed when it ends.
class ScratchFile {
 public:
  explicit ScratchFile(const char* name)
      : path_(std::filesystem::temp_directory_path() /
              ("subconv-" + std::string(name) + "-" + std::to_string(::getpid()))) {}
  ~ScratchFile() {
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
  }
  const std::filesystem::path& write(const std::uint8_t* data, std::size_t size) {
    std::ofstream(path_, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path_;
  }

 private:
  std::filesystem::path path_;
};

// Counts log lines instead of printing them.
inline std::size_t& loggedLines() {
  static std::size_t count = 0;
  return count;
}

inline void captureLogLines() {
  static const bool installed = [] {
    vq::setLogSink([](const std::string&) { ++loggedLines(); });
    return true;
  }();
  (void)installed;
}

inline vq::Dictionary reread(const vq::Dictionary& dictionary, vq::PropertyListFormat format) {
  vq::PropertyListError error;
  const std::optional<vq::ByteBuffer> bytes = vq::dataWithPropertyList(dictionary, format, &error);
  FUZZ_CHECK(bytes.has_value());
  const std::optional<vq::Value> back = vq::propertyListWithData(*bytes, nullptr, &error);
  FUZZ_CHECK(back.has_value() && back->asDictionary());
  return *back->asDictionary();
}

inline void checkDictionary(const vq::Dictionary& dictionary) {
  (void)vq::propertyListDescription(dictionary);
  (void)vq::propertyListDescription(dictionary, vq::DescriptionLayout::OneLine);
  for (vq::PropertyListFormat format : {vq::PropertyListFormat::XML, vq::PropertyListFormat::Binary}) {
    const vq::Dictionary once = reread(dictionary, format);
    FUZZ_CHECK(reread(once, format) == once);
  }
}

}  // namespace modelfuzz
