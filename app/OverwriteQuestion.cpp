#include "app/OverwriteQuestion.h"

#include "app/AppDelegateTexts.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>

namespace subconv::app {
namespace {

// In the window's translation context.
constexpr const char* kReplaceTitle = QT_TRANSLATE_NOOP("AppDelegate", "Replace Existing Files?");
constexpr const char* kReplaceText =
    QT_TRANSLATE_N_NOOP("AppDelegate", "These files exist and would be replaced (%n): %1");
constexpr const char* kRetimeText =
    QT_TRANSLATE_NOOP("AppDelegate", "Converting into the same format re-times the original file itself.");
constexpr const char* kReplaceButton = QT_TRANSLATE_NOOP("AppDelegate", "&Replace");
constexpr const char* kSkipButton = QT_TRANSLATE_NOOP("AppDelegate", "&Skip Existing");
constexpr const char* kDontAskAgain = QT_TRANSLATE_NOOP("AppDelegate", "&Do not ask again");
constexpr const char* kRememberAnswer = QT_TRANSLATE_NOOP("AppDelegate", "Re&member after quitting");
constexpr const char* kRetimeTitle = QT_TRANSLATE_NOOP("AppDelegate", "Re-time the Originals?");
constexpr const char* kRetimeFilesText =
    QT_TRANSLATE_N_NOOP("AppDelegate", "These files would be re-timed in place (%n): %1");
constexpr const char* kRetimeButton = QT_TRANSLATE_NOOP("AppDelegate", "&Re-time");
constexpr const char* kSkipThemButton = QT_TRANSLATE_NOOP("AppDelegate", "Skip &Them");
using appdelegate::kCancelButton;

// How many names a question lists before it stops.
constexpr int kNamesShown = 5;

using appdelegate::localized;

// A message box holds one check box of its own: the second goes below it,
// above the buttons.
void placeBelow(QMessageBox* box, QCheckBox* first, QCheckBox* second) {
  auto* grid = qobject_cast<QGridLayout*>(box->layout());
  auto* buttons = box->findChild<QDialogButtonBox*>();
  if (!grid || !buttons) return;
  const int firstIndex = grid->indexOf(first);
  const int buttonsIndex = grid->indexOf(buttons);
  if (firstIndex < 0 || buttonsIndex < 0) return;
  int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
  grid->getItemPosition(firstIndex, &row, &column, &rowSpan, &columnSpan);
  int buttonsRow = 0, buttonsColumn = 0, buttonsRowSpan = 0, buttonsColumnSpan = 0;
  grid->getItemPosition(buttonsIndex, &buttonsRow, &buttonsColumn, &buttonsRowSpan, &buttonsColumnSpan);
  grid->removeWidget(buttons);
  grid->addWidget(second, buttonsRow, column, 1, columnSpan);
  grid->addWidget(buttons, buttonsRow + 1, buttonsColumn, buttonsRowSpan, buttonsColumnSpan);
}

}  // namespace

QString overwriteQuestionTitle(Question question) {
  return localized(question == Question::RetimeOriginals ? kRetimeTitle : kReplaceTitle);
}

QString overwriteQuestionText(Question question, const QStringList& names) {
  const bool retimes = question == Question::RetimeOriginals;
  QString text =
      localized(retimes ? kRetimeFilesText : kReplaceText, static_cast<int>(names.size())).arg(firstNames(names));
  if (retimes) text += QStringLiteral("\n\n") + localized(kRetimeText);
  return text;
}

OverwriteChoices addOverwriteChoices(QMessageBox* box, Question question) {
  const bool retimes = question == Question::RetimeOriginals;
  OverwriteChoices choices;
  box->setIcon(QMessageBox::Warning);
  choices.replace = box->addButton(localized(retimes ? kRetimeButton : kReplaceButton), QMessageBox::AcceptRole);
  choices.replace->setObjectName(QStringLiteral("replaceButton"));
  choices.skip = box->addButton(localized(retimes ? kSkipThemButton : kSkipButton), QMessageBox::ActionRole);
  choices.skip->setObjectName(QStringLiteral("skipButton"));
  choices.cancel = box->addButton(localized(kCancelButton), QMessageBox::RejectRole);
  choices.cancel->setObjectName(QStringLiteral("cancelButton"));
  // Enter must not destroy anything.
  box->setDefaultButton(choices.cancel);
  box->setEscapeButton(choices.cancel);
  choices.dontAskAgain = new QCheckBox(localized(kDontAskAgain), box);
  choices.dontAskAgain->setObjectName(QStringLiteral("dontAskAgainCheckBox"));
  box->setCheckBox(choices.dontAskAgain);
  QCheckBox* remember = choices.remember = new QCheckBox(localized(kRememberAnswer), box);
  remember->setObjectName(QStringLiteral("rememberCheckBox"));
  remember->setEnabled(false);
  QObject::connect(choices.dontAskAgain, &QCheckBox::toggled, remember, [remember](bool on) {
    remember->setEnabled(on);
    if (!on) remember->setChecked(false);
  });
  placeBelow(box, choices.dontAskAgain, remember);
  return choices;
}

QString firstNames(const QStringList& names) {
  QString shown = names.mid(0, kNamesShown).join(QStringLiteral(", "));
  if (names.size() > kNamesShown) shown += QStringLiteral(", …");
  return shown;
}

}  // namespace subconv::app
