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

// The forms subconv::readOffsetText takes, with the locale's decimal
// separator beside the full stop and the units s, sec, secs, second,
// seconds (any case) or `unit`: such as "1.5 sec", "-2", "1:02.5" or
// "-00:00:01,500". An empty text is 0. Anything else is NotAnOffset, never a
// guess; beyond +/-99:59:59 is OutOfRange.
SyncReading readSyncOffset(const QString& text, const QLocale& locale, const QString& unit);

// The offset with at most 16 significant digits, without trailing zeros and
// never in exponent form, so that reading it back gives the value shown;
// followed by a space and `unit`.
QString normalForm(double seconds, const QString& unit);

}  // namespace subconv::app
