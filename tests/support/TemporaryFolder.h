#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// A fresh folder of its own for each test, removed afterwards, with byte-exact file helpers.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "kit/ByteBuffer.h"

namespace testsupport {

class TemporaryFolder {
 public:
  // A new, empty folder under the system's temporary folder; throws when none can be made.
  TemporaryFolder();
  // Removes the folder and everything in it, even after a test took its write permission away.
  ~TemporaryFolder();
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

  // The path of `name` inside the folder, as a string.
  std::string file(std::string_view name) const { return (path_ / name).string(); }

  // Writes `bytes` as `name` and returns its path.
  std::string write(std::string_view name, std::string_view bytes) const;

  // The bytes of `name`; "<missing>" when it does not exist, so a lost file never reads as empty.
  std::string read(std::string_view name) const;

  bool exists(std::string_view name) const;

  // How many entries the folder holds (files, folders and anything else).
  std::size_t entryCount() const;

 private:
  std::filesystem::path path_;
};

// The bytes of a file; "<missing>" when it cannot be read.
std::string readFile(const std::filesystem::path& path);
void writeFile(const std::filesystem::path& path, std::string_view bytes);
void writeFile(const std::filesystem::path& path, const vq::ByteBuffer& bytes);

}  // namespace testsupport
