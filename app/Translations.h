#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// Loads the program's own translation and Qt's for a locale. Without a
// translation for the locale the English texts stay.

#include <QLocale>

class QCoreApplication;

namespace subconv::app {

// Installs the translators on `application`, which owns them. Returns true
// when the program's own translation for `locale` was found.
bool installTranslations(QCoreApplication& application, const QLocale& locale = QLocale());

}  // namespace subconv::app
