#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// The sync offset field's number handling: reading the first number of a
// text and writing an offset back in the field's normal form.

#include <QString>

#include <unicode/regex.h>

namespace subconv::app {

// The offset pattern: an optional minus sign directly before the digits, then
// digits with at most one decimal part, or a decimal part alone (".5").
inline constexpr const char16_t* kSyncPattern = u"-?(?:\\d+\\.?\\d*|\\.\\d+)";

// The first match of `pattern` in `text` as a number, read the same way in
// every locale; 0 when nothing matches.
double offsetFromText(const icu::RegexPattern& pattern, const QString& text);

// The offset with at most 16 significant digits, without trailing zeros and
// never in exponent form, so that reading it back gives the value shown;
// followed by " sec".
QString normalForm(double seconds);

}  // namespace subconv::app
