#include "app/RememberedAnswers.h"

#include "app/AppDelegateTexts.h"

#include <QSettings>

namespace subconv::app {
namespace {

using appdelegate::openSettings;
using appdelegate::saveSettings;

std::optional<Answer> answerOfWord(const QString& word) {
  if (word == u"Replace") return Answer::Replace;
  if (word == u"Skip") return Answer::Skip;
  return std::nullopt;
}

QString wordOf(Answer answer) { return answer == Answer::Replace ? QStringLiteral("Replace") : QStringLiteral("Skip"); }

std::size_t indexOf(Question question) { return static_cast<std::size_t>(question); }

}  // namespace

const char* RememberedAnswers::keyOf(Question question) {
  return question == Question::ReplaceExisting ? kReplaceExistingKey : kRetimeOriginalsKey;
}

void RememberedAnswers::migrateStoredAnswers() {
  {
    QSettings settings = openSettings();
    const QString legacy = QLatin1String(kLegacyExistingFilesKey);
    if (!settings.contains(legacy)) return;
    const std::optional<Answer> answer = answerOfWord(settings.value(legacy).toString());
    if (answer && !settings.contains(QLatin1String(kReplaceExistingKey)))
      settings.setValue(QLatin1String(kReplaceExistingKey), wordOf(*answer));
    settings.remove(legacy);
  }
  saveSettings();
}

std::optional<Answer> RememberedAnswers::answer(Question question) const {
  if (const auto& given = _session[indexOf(question)]) return given;
  return answerOfWord(openSettings().value(QLatin1String(keyOf(question))).toString());
}

bool RememberedAnswers::isStored(Question question) const {
  return answerOfWord(openSettings().value(QLatin1String(keyOf(question))).toString()).has_value();
}

void RememberedAnswers::remember(Question question, Answer answer, bool acrossSessions) {
  _session[indexOf(question)] = answer;
  if (!acrossSessions) return;
  openSettings().setValue(QLatin1String(keyOf(question)), wordOf(answer));
  saveSettings();
}

void RememberedAnswers::forget(Question question) {
  _session[indexOf(question)].reset();
  openSettings().remove(QLatin1String(keyOf(question)));
  saveSettings();
}

}  // namespace subconv::app
