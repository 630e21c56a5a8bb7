#pragma once
// SubRip time stamps: "HH:MM:SS,fff".

#include <unicode/unistr.h>

#include <optional>

namespace subconv {

// Seconds of a time stamp as the cue pattern captures it (two digits each
// for hours, minutes and seconds, one to three fraction digits, which count
// tenths, hundredths or thousandths). Fields past their clock range carry:
// 25:61:00,000 is 25 hours, 61 minutes. Nothing for any other text.
std::optional<double> subRipSecondsFromString(const icu::UnicodeString& stamp);

// The stamp of a time in seconds (not negative), to the nearest millisecond,
// with the true number of hours: 25 hours is "25:00:00,000".
icu::UnicodeString subRipStringFromSeconds(double seconds);

}  // namespace subconv
