/*
 * Loads Qt's translation and the program's own independently; only the second decides the result.
 */
#include "app/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace subconv::app {

bool installTranslations(QCoreApplication& application, const QLocale& locale) {
  // Qt's own texts: the file dialog's buttons and the standard shortcuts.
  auto* qtTranslator = new QTranslator(&application);
  // load() also tries less specific names, such as "qtbase_de" after "qtbase_de_AT".
  if (qtTranslator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(qtTranslator);
  } else {
    // Otherwise the unused object would live as long as the application.
    delete qtTranslator;
  }

  auto* ownTranslator = new QTranslator(&application);
  if (ownTranslator->load(locale, QStringLiteral("subconv"), QStringLiteral("_"), QStringLiteral(":/i18n"))) {
    // Qt asks the translator installed last first, so the program's own texts take precedence over
    // Qt's.
    QCoreApplication::installTranslator(ownTranslator);
    return true;
  }
  delete ownTranslator;
  return false;
}

}  // namespace subconv::app
