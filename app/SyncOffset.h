#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// The sync field's offset: reading what the user typed, strictly, and writing
// an offset back in the field's normal form.

#include <QLocale>
#include <QString>

namespace subconv::app {

// The largest offset either way: 99:59:59.
inline constexpr double kMaximumSyncSeconds = 99 * 3600 + 59 * 60 + 59;

struct SyncReading {
  enum class Problem { None, NotAnOffset, OutOfRange };
  double seconds = 0;
  Problem problem = Problem::None;
  bool ok() const { return problem == Problem::None; }
};

// Accepts, around optional spaces: a sign (+, - or U+2212), then either a
// decimal number (full stop or the locale's decimal separator) followed by an
// optional unit (s, sec, secs, second, seconds in any case, or `unit`), or a
// time of the form m:ss, mm:ss.fff or hh:mm:ss,fff. An empty text is 0.
// Anything else is NotAnOffset, never a guess; beyond +/-99:59:59 is
// OutOfRange.
SyncReading readSyncOffset(const QString& text, const QLocale& locale, const QString& unit);

// The offset with at most 16 significant digits, without trailing zeros and
// never in exponent form, so that reading it back gives the value shown;
// followed by a space and `unit`.
QString normalForm(double seconds, const QString& unit);

}  // namespace subconv::app
