#include "app/ChoiceSettings.h"

#include <QComboBox>
#include <QSettings>

namespace subconv::app {
namespace {

QString titleOfWord(const StoredWords& words, const QString& word) {
  for (const auto& [stored, title] : words) {
    if (stored == word) return title;
  }
  return {};
}

QString wordOfTitle(const StoredWords& words, const QString& title) {
  for (const auto& [stored, shown] : words) {
    if (shown == title) return stored;
  }
  return {};
}

}  // namespace

void restoreChoice(QSettings& settings, const StoredChoice& choice) {
  const QString key = QLatin1String(choice.key);
  const QString legacy = QLatin1String(choice.legacyKey);
  QString title;
  if (settings.contains(legacy) && !settings.contains(key)) {
    title = settings.value(legacy).toString();
    for (const auto& [old, current] : choice.successors) {
      if (title == old) title = current;
    }
    const QString word = wordOfTitle(choice.words, title);
    if (!word.isEmpty()) settings.setValue(key, word);
  } else {
    title = titleOfWord(choice.words, settings.value(key).toString());
  }
  settings.remove(legacy);
  // A word that names no item falls back to the default rather than leaving
  // the pop-up blank.
  selectItemWithTitle(choice.popUp, title, choice.fallback);
}

void storeChoice(QSettings& settings, const StoredChoice& choice) {
  const auto title = selectedTitle(choice.popUp);
  const QString word = title ? wordOfTitle(choice.words, *title) : QString();
  if (!word.isEmpty()) {
    settings.setValue(QLatin1String(choice.key), word);
  } else {
    settings.remove(QLatin1String(choice.key));
  }
}

void selectItemWithTitle(QComboBox* popUp, const QString& title, const QString& fallback) {
  if (!popUp) return;
  int index = title.isEmpty() ? -1 : popUp->findText(title, Qt::MatchExactly | Qt::MatchCaseSensitive);
  if (index < 0) index = popUp->findText(fallback, Qt::MatchExactly | Qt::MatchCaseSensitive);
  popUp->setCurrentIndex(index);
}

std::optional<QString> selectedTitle(const QComboBox* popUp) {
  if (!popUp || popUp->currentIndex() < 0) return std::nullopt;
  return popUp->currentText();
}

}  // namespace subconv::app
