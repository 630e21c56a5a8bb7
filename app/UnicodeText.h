#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// Conversions between Qt and ICU text. Both hold UTF-16, so nothing is lost
// either way.

#include <QString>

#include <unicode/unistr.h>

namespace subconv::app {

inline icu::UnicodeString toUnicodeString(const QString& text) {
  return icu::UnicodeString(reinterpret_cast<const UChar*>(text.utf16()), static_cast<int32_t>(text.size()));
}

inline QString toQString(const icu::UnicodeString& text) {
  return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

}  // namespace subconv::app
