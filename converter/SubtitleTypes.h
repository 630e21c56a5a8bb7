#pragma once

#include "kit/TextEncoding.h"

#include <cstdint>

namespace subconv {

using vq::StringEncoding;

// Kind of a cue or a document.
using SubtitleType = std::uint8_t;
inline constexpr SubtitleType SubtitleTypeNone = 0;
inline constexpr SubtitleType SubtitleTypeSAMI = 1;
inline constexpr SubtitleType SubtitleTypeSubRip = 2;

// Output line end; writers treat 0 as Windows.
using LineDelimiterType = std::uint8_t;
inline constexpr LineDelimiterType LineDelimiterTypeUnix = 1;
inline constexpr LineDelimiterType LineDelimiterTypeWindows = 2;

}  // namespace subconv
