#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// The question a batch asks before it writes over files: outputs that exist,
// or originals re-timed in place. Replace, Skip or Cancel, the default, so
// that Enter and Escape destroy nothing; "do not ask again" for the session
// and, under it, "remember after quitting" (see RememberedAnswers).

#include "app/RememberedAnswers.h"

#include <QString>
#include <QStringList>

class QCheckBox;
class QMessageBox;
class QPushButton;

namespace subconv::app {

// The controls added to the question, by object name: replaceButton,
// skipButton, cancelButton, dontAskAgainCheckBox, rememberCheckBox.
struct OverwriteChoices {
  QPushButton* replace = nullptr;
  QPushButton* skip = nullptr;
  QPushButton* cancel = nullptr;
  QCheckBox* dontAskAgain = nullptr;
  QCheckBox* remember = nullptr;
};

QString overwriteQuestionTitle(Question question);
// The count and the first names of the files concerned.
QString overwriteQuestionText(Question question, const QStringList& names);
// Adds the buttons and check boxes to `box`, after its texts are set.
OverwriteChoices addOverwriteChoices(QMessageBox* box, Question question);

// "a.srt, b.srt, c.srt, …": the first names of a list, as questions and the
// status line show them.
QString firstNames(const QStringList& names);

}  // namespace subconv::app
