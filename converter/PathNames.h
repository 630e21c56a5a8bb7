#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// Path-name rules the job uses for choosing readers and naming outputs.

#include "converter/SubtitleTypes.h"

#include <string>

namespace subconv {

// What follows the last dot of the last path component (trailing slashes
// ignored), without the dot; empty when that component has no dot or its
// only dot is its first character.
std::string pathExtension(const std::string& path);

// The path without its last extension (and without trailing slashes).
std::string deletingPathExtension(const std::string& path);

// The format a file's extension promises (SubtitleFormats.h): SAMI for smi
// and sami, SubRip for srt (any letter case), else None.
SubtitleType formatOfExtension(const std::string& path);

}  // namespace subconv
