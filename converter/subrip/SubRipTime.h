#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// SubRip time stamps: "HH:MM:SS,fff" as written, and the looser forms real
// files hold.

#include <optional>
#include <string>
#include <string_view>

namespace subconv {

// The largest time a SubRip stamp holds here: 99:59:59,999. Readers take
// one or two hour digits, so a later time would be written with three and
// never read back.
inline constexpr double kLargestSubRipSeconds = 359999.999;

// Seconds of a time stamp as the cue pattern captures it: one or two digits
// each for hours, minutes and seconds, then optionally "," or "." and one to
// three fraction digits, which count tenths, hundredths or thousandths.
// Fields past their clock range carry: 25:61:00,000 is 25 hours, 61 minutes.
// Nothing for any other text.
std::optional<double> subRipSecondsFromString(std::u16string_view stamp);

// Whether the twelve units from `stamp` on are a stamp as writers write it,
// "00:00:00,000" (or with "."), in ASCII digits: the form read without the
// general scan. All twelve must be there to read.
bool isPlainSubRipStamp(const char16_t* stamp);

// Whether a time in seconds (negative counts as 0) is written as a stamp
// that reads back: at most kLargestSubRipSeconds to the nearest millisecond.
bool fitsSubRipTime(double seconds);

// Appends the stamp of a time in seconds (negative counts as 0), to the
// nearest millisecond, with the true number of hours: 25 hours is
// "25:00:00,000". `separator` stands before the milliseconds.
void appendSubRipTime(std::u16string& out, double seconds, char16_t separator = u',');

}  // namespace subconv
