#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// The pop-ups' choices in the settings store, as words that do not change
// with the window's language (the titles do): a pop-up's item is stored as
// its word and a stored word selects its item, so switching the language
// keeps the choices. Titles that earlier versions stored under other keys
// are read once, moved to the word and removed.

#include <QList>
#include <QString>

#include <optional>
#include <utility>

class QComboBox;
class QSettings;

namespace subconv::app {

// The stable word and the title (as listed now) of each item.
using StoredWords = QList<std::pair<QString, QString>>;

struct StoredChoice {
  QComboBox* popUp = nullptr;  // none: nothing is selected, and storing removes the key
  const char* key = nullptr;
  const char* legacyKey = nullptr;  // where a title was stored before
  StoredWords words;
  QString fallback;  // the title selected when the store names no item
  // Titles of earlier versions and the titles that replaced them.
  QList<std::pair<QString, QString>> successors;
};

// Selects the stored word's item (moving an earlier title first), else the
// fallback.
void restoreChoice(QSettings& settings, const StoredChoice& choice);
// Stores the selected item's word; removes the key when nothing is selected.
void storeChoice(QSettings& settings, const StoredChoice& choice);

// Selects the item titled exactly `title`; `fallback` when none is.
void selectItemWithTitle(QComboBox* popUp, const QString& title, const QString& fallback);
// The selected title, or nothing when no item is selected.
std::optional<QString> selectedTitle(const QComboBox* popUp);

}  // namespace subconv::app
