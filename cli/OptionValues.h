#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// Readers for the tool's option values. Each returns nothing for text it
// does not accept, so the caller can report a usage error.

#include "converter/SubtitleTypes.h"
#include "converter/TimingText.h"

#include <optional>
#include <string_view>

namespace subconv::cli {

// Seconds, optionally signed and fractional ("-1.5", "+2", ".25"), or a
// time [-][HH:]MM:SS[.,]mmm ("1:02.5", "-00:00:01,500"), as readOffsetText
// reads them. Refuses empty text, white space, units ("1.5s"), exponents,
// infinities and NaN. The caller bounds the value.
std::optional<double> parseOffsetSeconds(std::string_view text);

// FROM:TO as readFrameRateChange reads it, without white space; nothing
// also for a change whose scale is out of range.
std::optional<FrameRateChange> parseFrameRateChange(std::string_view text);

// OLD=NEW as readSyncPoint reads it, OLD and NEW in the --offset forms (or
// #N for OLD).
std::optional<TimingPoint> parseSyncPoint(std::string_view text);

// "auto" (or 0) for detection, otherwise any name parseEncodingName knows.
// Detection is 0.
std::optional<StringEncoding> parseInputEncoding(std::string_view text);

// "same" (or 0) for the input's encoding, otherwise any name
// parseEncodingName knows. The input's encoding is 0.
std::optional<StringEncoding> parseOutputEncoding(std::string_view text);

// "srt", "smi" or "other", any case.
std::optional<SubtitleType> parseOutputType(std::string_view text);

// "smi" (or "sami") or "srt", any case.
std::optional<SubtitleType> parseInputType(std::string_view text);

// "unix" or "windows", any case.
std::optional<LineDelimiterType> parseLineEnding(std::string_view text);

}  // namespace subconv::cli
