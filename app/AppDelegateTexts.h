#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// The controller's words that more than one of its files show, and the
// helpers they all use. They keep the "AppDelegate" translation context
// wherever they are shown from.

#include "kit/ApplicationIdentity.h"
#include "models/SettingsFile.h"

#include <QCoreApplication>
#include <QLabel>
#include <QSettings>
#include <QString>

namespace subconv::app::appdelegate {

inline constexpr const char* kSAMITitle = QT_TRANSLATE_NOOP("AppDelegate", "SAMI (smi)");
inline constexpr const char* kSubRipTitle = QT_TRANSLATE_NOOP("AppDelegate", "SubRip (srt)");
inline constexpr const char* kWebVttTitle = QT_TRANSLATE_NOOP("AppDelegate", "WebVTT (vtt)");
inline constexpr const char* kUnixTitle = QT_TRANSLATE_NOOP("AppDelegate", "Unix (LF)");
inline constexpr const char* kWindowsTitle = QT_TRANSLATE_NOOP("AppDelegate", "Windows (CRLF)");
inline constexpr const char* kSecondsUnit = QT_TRANSLATE_NOOP("AppDelegate", "sec");
inline constexpr const char* kFailureListItem = QT_TRANSLATE_NOOP("AppDelegate", "%1: %2");
inline constexpr const char* kCancelButton = QT_TRANSLATE_NOOP("AppDelegate", "Cancel");
inline constexpr const char* kNothingConverted = QT_TRANSLATE_NOOP("AppDelegate", "Nothing was converted");

inline QString localized(const char* english) { return QCoreApplication::translate("AppDelegate", english); }
inline QString localized(const char* english, int n) {
  return QCoreApplication::translate("AppDelegate", english, nullptr, n);
}

// The window's settings; saveSettings() puts what changed in them into the
// settings file (models/SettingsFile.h).
inline QSettings openSettings() {
  vq::useSettingsFile();
  return QSettings(QSettings::NativeFormat, QSettings::UserScope, QString::fromUtf8(kApplicationName),
                   QString::fromUtf8(kApplicationName));
}

inline void saveSettings() { vq::saveSettingsFile(); }

inline void setLabelText(QLabel* label, const QString& text) {
  if (label) label->setText(text);
}

}  // namespace subconv::app::appdelegate
