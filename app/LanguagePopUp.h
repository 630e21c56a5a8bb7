#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// The Languages pop-up: a bilingual SAMI file's languages all together in
// one SubRip file, each to its own file, or one of the languages the last
// batch found. Its first two items are the first two choices; the languages
// follow a separator, each holding its code as item data.

#include "app/BatchArguments.h"

#include <QComboBox>
#include <QList>
#include <QString>

namespace subconv::app {

struct OfferedLanguage {
  QString code;        // "ko", or a class name when the language is unknown
  QString nameInFile;  // the style sheet's "Name:", may be empty
};

// "Korean (ko)": the language's name, in the window's language for the
// common ones and in its own for the others, then its code; the file's own
// name for it, or the code alone, when the code names no language Qt knows.
QString languageTitle(const OfferedLanguage& language);

// Empties the pop-up and adds the two fixed choices; "all together" selected.
void fillLanguagePopUp(QComboBox* popUp, const QString& allTogether, const QString& eachToItsOwnFile);

// Replaces the languages with `languages` (first mention of a code wins),
// keeping the language chosen even when the list no longer has it.
void offerLanguages(QComboBox* popUp, const QList<OfferedLanguage>& languages);

// What the settings store keeps: "All", "Each" or a language's code.
QString storedLanguageChoice(const QComboBox* popUp);
// Selects a stored choice; a code the pop-up lacks is added. Anything else
// (nothing stored) selects "all together".
void restoreLanguageChoice(QComboBox* popUp, const QString& stored);

// The choice as batch arguments: splitLanguages or language.
void applyLanguageChoice(const QComboBox* popUp, BatchArguments& arguments);

}  // namespace subconv::app
