#pragma once

#include "kit/TextEncoding.h"

#include <cstdint>

namespace subconv {

using vq::StringEncoding;

// Kind of a cue or a document. As an output type, None (or any other value)
// asks for the format the input is not in (SAMI and SubRip only: a WebVTT
// input has no other).
enum class SubtitleType : std::uint8_t { None = 0, SAMI = 1, SubRip = 2, WebVTT = 3 };
inline constexpr SubtitleType SubtitleTypeNone = SubtitleType::None;
inline constexpr SubtitleType SubtitleTypeSAMI = SubtitleType::SAMI;
inline constexpr SubtitleType SubtitleTypeSubRip = SubtitleType::SubRip;
inline constexpr SubtitleType SubtitleTypeWebVTT = SubtitleType::WebVTT;

// Output line end; writers treat Default as Windows.
enum class LineDelimiterType : std::uint8_t { Default = 0, Unix = 1, Windows = 2 };
inline constexpr LineDelimiterType LineDelimiterTypeUnix = LineDelimiterType::Unix;
inline constexpr LineDelimiterType LineDelimiterTypeWindows = LineDelimiterType::Windows;

}  // namespace subconv
