#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// SubRip time stamps: "HH:MM:SS,fff".

#include <unicode/unistr.h>

#include <optional>
#include <string>

namespace subconv {

// Seconds of a time stamp as the cue pattern captures it (two digits each
// for hours, minutes and seconds, one to three fraction digits, which count
// tenths, hundredths or thousandths). Fields past their clock range carry:
// 25:61:00,000 is 25 hours, 61 minutes. Nothing for any other text.
std::optional<double> subRipSecondsFromString(const icu::UnicodeString& stamp);

// Appends the stamp of a time in seconds (negative counts as 0), to the
// nearest millisecond, with the true number of hours: 25 hours is
// "25:00:00,000".
void appendSubRipTime(std::u16string& out, double seconds);

}  // namespace subconv
