#include "app/PreferencesDialog.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace subconv::app {
namespace {

constexpr const char* kTitle = QT_TRANSLATE_NOOP("PreferencesDialog", "Preferences");
constexpr const char* kAnswersGroup = QT_TRANSLATE_NOOP("PreferencesDialog", "Questions not asked again");
constexpr const char* kReplaceQuestion = QT_TRANSLATE_NOOP("PreferencesDialog", "Replace existing files");
constexpr const char* kRetimeQuestion = QT_TRANSLATE_NOOP("PreferencesDialog", "Re-time originals in place");
constexpr const char* kAsk = QT_TRANSLATE_NOOP("PreferencesDialog", "Ask every time");
constexpr const char* kReplace = QT_TRANSLATE_NOOP("PreferencesDialog", "Replace");
constexpr const char* kSkip = QT_TRANSLATE_NOOP("PreferencesDialog", "Skip");
constexpr const char* kThisSession = QT_TRANSLATE_NOOP("PreferencesDialog", "%1 (until quitting)");
constexpr const char* kReset = QT_TRANSLATE_NOOP("PreferencesDialog", "&Ask Every Question Again");

QString localized(const char* english) { return QCoreApplication::translate("PreferencesDialog", english); }

}  // namespace

PreferencesDialog::PreferencesDialog(RememberedAnswers& answers, QWidget* parent) : QDialog(parent), _answers(answers) {
  setObjectName(QStringLiteral("preferencesDialog"));
  setWindowTitle(localized(kTitle));
  auto* group = new QGroupBox(localized(kAnswersGroup), this);
  auto* form = new QFormLayout(group);
  for (Question question : kQuestions) {
    auto* label = new QLabel(group);
    label->setObjectName(question == Question::ReplaceExisting ? QStringLiteral("replaceExistingAnswerLabel")
                                                               : QStringLiteral("retimeOriginalsAnswerLabel"));
    form->addRow(localized(question == Question::ReplaceExisting ? kReplaceQuestion : kRetimeQuestion), label);
    _answerLabels << label;
  }
  auto* reset = new QPushButton(localized(kReset), group);
  reset->setObjectName(QStringLiteral("resetAnswersButton"));
  form->addRow(reset);
  connect(reset, &QPushButton::clicked, this, [this] {
    for (Question question : kQuestions) _answers.forget(question);
    showAnswers();
  });

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(group);
  layout->addWidget(buttons);
  showAnswers();
}

QString PreferencesDialog::answerText(Question question) const {
  const std::optional<Answer> answer = _answers.answer(question);
  if (!answer) return localized(kAsk);
  const QString word = localized(*answer == Answer::Replace ? kReplace : kSkip);
  return _answers.isStored(question) ? word : localized(kThisSession).arg(word);
}

void PreferencesDialog::showAnswers() {
  for (std::size_t i = 0; i < kQuestions.size(); ++i)
    _answerLabels[static_cast<qsizetype>(i)]->setText(answerText(kQuestions[i]));
}

}  // namespace subconv::app
