#pragma once
// The open panel. Qt's own dialog decodes file names in the locale's
// encoding, so a name that is not valid there (Korean names in code page 949
// under a UTF-8 locale) shows with replacement characters and its check for
// existence fails on the decoded form. This panel resolves each chosen name
// back to the bytes on disk and hands those over instead.

#include "app/FilePaths.h"

#include <QFileDialog>

namespace subconv::app {

class OpenPanel : public QFileDialog {
  Q_OBJECT

 public:
  OpenPanel(QWidget* parent, const QString& title);

  // The chosen files and folders as the file system names them; valid once
  // the panel was accepted.
  const FilePaths& chosenPaths() const { return chosen_; }

  void accept() override;

 private:
  FilePaths chosen_;
};

}  // namespace subconv::app
