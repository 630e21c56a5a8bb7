#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// Whole-file reading and atomic replacement of files.

#include <optional>
#include <string>
#include <string_view>

namespace vq {

// The whole file, or nothing when it cannot be read (missing, a folder, no
// permission).
std::optional<std::string> readFileBytes(const std::string& path);

struct WriteOutcome {
  bool ok = false;
  std::string error;  // strerror-style text when !ok
};

// Writes `bytes` to a temporary file beside `path` and renames it over
// `path`; when `path` exists the new bytes are flushed to disk first. An existing target keeps its permission bits; a
// new one gets the usual mode under the process umask. On any failure the
// temporary file is removed and the target is left exactly as it was.
WriteOutcome writeFileAtomically(const std::string& path, std::string_view bytes);

}  // namespace vq
