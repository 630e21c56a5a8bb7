#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// WebVTT time stamps: "MM:SS.mmm" or "HH:MM:SS.mmm", hours of two digits or
// more, as browsers read them and as we write them.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace subconv {

// The seconds of the time stamp at `at` in `text`, as the browsers' parser
// collects one, with `at` moved past it: "MM:SS.mmm" when the first field
// has exactly two digits and is at most 59 and no third field follows, else
// "H+:MM:SS.mmm"; minutes and seconds at most 59, exactly three fraction
// digits. Nothing when no stamp starts there (`at` then lies anywhere).
std::optional<double> readWebVttTimestamp(std::u16string_view text, std::size_t& at);

// The whole of `stamp` as one time stamp, or nothing.
std::optional<double> webVttSecondsFromString(std::u16string_view stamp);

// Appends "HH:MM:SS.mmm" for a time in seconds (negative counts as 0), to
// the nearest millisecond. Hours are always written, two digits or as many
// as they take, so that any time reads back.
void appendWebVttTime(std::u16string& out, double seconds);

}  // namespace subconv
