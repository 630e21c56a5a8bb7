#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// Plain property-list files holding a dictionary.

#include <filesystem>
#include <optional>

#include "models/PropertyListValue.h"

namespace vq {

// The dictionary in the file (XML or binary), or nothing when the file is
// missing, unreadable, not a property list or not a dictionary at the top.
// Nothing is logged.
std::optional<Dictionary> dictionaryWithContentsOfFile(const std::filesystem::path& path);

// Writes the dictionary as an XML property list (version 1.0), atomically:
// a temporary file beside the target is renamed over it, so a failure leaves
// any earlier file as it was. False, and nothing written, when the
// dictionary holds a value that is not a property-list value or the file
// cannot be written.
bool writeDictionaryToFile(const Dictionary& dictionary, const std::filesystem::path& path);

}  // namespace vq
