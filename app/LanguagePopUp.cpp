/*
 * Fills a combo box with two fixed choices followed by the languages found, and turns the
 * selection into a settings string or batch arguments and back. The fixed choices are told by
 * their index, a language by the code in its item data. fillLanguagePopUp() has to come first,
 * because the other functions take the fixed items to be at indexes 0 and 1. The separator at
 * index 2 appears only together with the first language, so a pop-up without languages holds just
 * two items.
 */
#include "app/LanguagePopUp.h"

#include <QCoreApplication>
#include <QLocale>

namespace subconv::app {
namespace {

constexpr int kAllTogetherIndex = 0;
constexpr int kEachToItsOwnFileIndex = 1;
constexpr int kFirstLanguageIndex = 3;  // after the separator

// The languages subtitle files come in most, named in the window's language;
// others are named in their own. The keys are Qt's English names.
constexpr const char* kLanguageNames[] = {
    QT_TRANSLATE_NOOP("Language", "Korean"),     QT_TRANSLATE_NOOP("Language", "English"),
    QT_TRANSLATE_NOOP("Language", "Japanese"),   QT_TRANSLATE_NOOP("Language", "Chinese"),
    QT_TRANSLATE_NOOP("Language", "French"),     QT_TRANSLATE_NOOP("Language", "German"),
    QT_TRANSLATE_NOOP("Language", "Spanish"),    QT_TRANSLATE_NOOP("Language", "Russian"),
    QT_TRANSLATE_NOOP("Language", "Vietnamese"), QT_TRANSLATE_NOOP("Language", "Thai"),
};

QString nameOfLanguage(QLocale::Language language) {
  const QString english = QLocale::languageToString(language);
  for (const char* name : kLanguageNames) {
    if (english == QLatin1String(name)) return QCoreApplication::translate("Language", name);
  }
  return QLocale(language).nativeLanguageName();
}

// Stored untranslated, so a saved choice still matches after the window's language changes.
const QString kAllTogetherValue = QStringLiteral("All");
const QString kEachToItsOwnFileValue = QStringLiteral("Each");

QString chosenCode(const QComboBox* popUp) {
  // Index -1 (no selection), the fixed choices and the separator all lie below 3 and give an empty
  // code.
  if (!popUp || popUp->currentIndex() < kFirstLanguageIndex) return {};
  return popUp->currentData().toString();
}

void addLanguage(QComboBox* popUp, const OfferedLanguage& language) {
  // An empty code would read as "no language chosen" in chosenCode(); a code already listed keeps
  // its first title.
  if (language.code.isEmpty() || popUp->findData(language.code) >= 0) return;
  // With only the fixed items the count is 2, so the separator lands at index 2 and the first
  // language at 3.
  if (popUp->count() < kFirstLanguageIndex) popUp->insertSeparator(popUp->count());
  popUp->addItem(languageTitle(language), language.code);
}

}  // namespace

QString languageTitle(const OfferedLanguage& language) {
  // Class names such as "SUBTTL" are no language codes; only two- and
  // three-letter codes are looked up.
  const QLocale::Language known =
      language.code.size() <= 3 ? QLocale::codeToLanguage(language.code) : QLocale::AnyLanguage;
  QString name;
  if (known != QLocale::AnyLanguage && known != QLocale::C) name = nameOfLanguage(known);
  if (name.isEmpty()) name = language.nameInFile;
  // Avoids a title such as "ENCC (ENCC)" when the name adds nothing to the code.
  if (name.isEmpty() || name == language.code) return language.code;
  return QStringLiteral("%1 (%2)").arg(name, language.code);
}

void fillLanguagePopUp(QComboBox* popUp, const QString& allTogether, const QString& eachToItsOwnFile) {
  if (!popUp) return;
  popUp->clear();
  popUp->addItem(allTogether);
  popUp->addItem(eachToItsOwnFile);
  popUp->setCurrentIndex(kAllTogetherIndex);
}

void offerLanguages(QComboBox* popUp, const QList<OfferedLanguage>& languages) {
  if (!popUp || popUp->count() < kFirstLanguageIndex - 1) return;
  // The selection is read before the items go, since removing the selected item changes it.
  const int chosenIndex = popUp->currentIndex();
  const QString chosen = chosenCode(popUp);
  const QString chosenTitle = chosen.isEmpty() ? QString() : popUp->currentText();
  while (popUp->count() > kFirstLanguageIndex - 1) popUp->removeItem(popUp->count() - 1);
  for (const OfferedLanguage& language : languages) addLanguage(popUp, language);
  // The choice was one of the fixed items, which were not removed, so its old index still holds.
  if (chosen.isEmpty()) {
    popUp->setCurrentIndex(chosenIndex);
    return;
  }
  // The new list lacks the chosen language: it returns at the end under its old title.
  if (popUp->findData(chosen) < 0) {
    if (popUp->count() < kFirstLanguageIndex) popUp->insertSeparator(popUp->count());
    popUp->addItem(chosenTitle, chosen);
  }
  popUp->setCurrentIndex(popUp->findData(chosen));
}

QString storedLanguageChoice(const QComboBox* popUp) {
  if (!popUp) return {};
  // Tested before the code, because chosenCode() is empty for both fixed choices and would give
  // "All" here.
  if (popUp->currentIndex() == kEachToItsOwnFileIndex) return kEachToItsOwnFileValue;
  const QString code = chosenCode(popUp);
  return code.isEmpty() ? kAllTogetherValue : code;
}

void restoreLanguageChoice(QComboBox* popUp, const QString& stored) {
  if (!popUp) return;
  if (stored == kEachToItsOwnFileValue) {
    popUp->setCurrentIndex(kEachToItsOwnFileIndex);
    return;
  }
  if (stored.isEmpty() || stored == kAllTogetherValue) {
    popUp->setCurrentIndex(kAllTogetherIndex);
    return;
  }
  // Does nothing when the code is listed already. Without a name from a file, a code Qt does not
  // know is titled by the code alone.
  addLanguage(popUp, {stored, {}});
  popUp->setCurrentIndex(popUp->findData(stored));
}

void applyLanguageChoice(const QComboBox* popUp, BatchArguments& arguments) {
  // Both fields are always written, so no earlier choice lingers in `arguments`; a null pop-up
  // counts as "all together".
  arguments.splitLanguages = popUp && popUp->currentIndex() == kEachToItsOwnFileIndex;
  arguments.language = chosenCode(popUp).toStdString();
}

}  // namespace subconv::app
