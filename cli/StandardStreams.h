#pragma once
// Conversions whose result goes to standard output instead of a file: a
// document read from standard input ('-'), or one file with --stdout.

#include "cli/BatchConversion.h"

#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <string_view>

namespace subconv::cli {

// The path under which messages name standard input.
inline constexpr const char* kStandardInputName = "standard input";

// All of `in`, byte for byte, up to `limit` bytes; nothing when reading
// fails or when the stream holds more (`tooLarge` set), so that an endless
// stream (/dev/zero) ends the read at the limit instead of filling memory.
std::optional<std::string> readAllBytes(std::istream& in, std::uint64_t limit, bool& tooLarge);

// Converts `bytes` (read as `from`: SAMI, SubRip, or None to let the
// content decide) and sets `document` to what standard output gets: the
// output document when written, the input bytes themselves when unchanged,
// nothing when failed. Never throws.
FileOutcome convertBytesToDocument(std::string_view bytes, SubtitleType from, const ConversionSettings& settings,
                                   std::string& document);

// The same for the file at `path`; no file is written.
FileOutcome convertFileToDocument(const std::string& path, const ConversionSettings& settings, std::string& document);

}  // namespace subconv::cli
