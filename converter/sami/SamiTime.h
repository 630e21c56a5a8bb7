#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// Times as SAMI documents carry them: whole milliseconds in a sync tag's
// start attribute.

#include <string>
#include <string_view>

namespace subconv {

// The latest time written or read, 99:59:59.999 as on the SubRip side: a
// later (or infinite) time is taken as this one, so that whatever is written
// reads back.
inline constexpr long long kLatestSamiMilliseconds = 359'999'999;

// The display length given to the text of a document's last sync point,
// which no later sync point ends (4 s, as pycaption reads it).
inline constexpr double kLastSyncPointSeconds = 4.0;

// The digits of a start attribute (decimal digits of any script) as seconds,
// at most the latest time.
double samiSecondsFromDigits(std::u16string_view digits);

// Whether the digits of a start attribute name a time past the latest one
// (100 hours or more): such a sync point is left out, with a warning, as no
// SubRip or SAMI file written here could hold it.
bool isPastLatestSamiTime(std::u16string_view digits);

// `seconds` as whole milliseconds (rounded as "%.0f" rounds), within 0 and
// the latest time; not a number gives 0.
long long samiMilliseconds(double seconds);

// Appends `milliseconds` (not negative) in decimal ASCII digits; the SubRip
// writer numbers its cues with it too.
void appendDecimal(std::u16string& out, long long milliseconds);

}  // namespace subconv
