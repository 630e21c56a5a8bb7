#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// Edit > Preferences: every answer the user told a question not to ask again,
// for this session or kept for later ones, and one button that forgets them
// all so that every question asks again.

#include "app/RememberedAnswers.h"

#include <QDialog>

class QLabel;

namespace subconv::app {

class PreferencesDialog : public QDialog {
  Q_OBJECT

 public:
  // `answers` outlives the dialog.
  PreferencesDialog(RememberedAnswers& answers, QWidget* parent);

  // The answer to `question` as the dialog lists it.
  QString answerText(Question question) const;

 private:
  void showAnswers();

  RememberedAnswers& _answers;
  QList<QLabel*> _answerLabels;
};

}  // namespace subconv::app
