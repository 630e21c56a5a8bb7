#include "app/OpenPanel.h"

namespace subconv::app {

OpenPanel::OpenPanel(QWidget* parent, const QString& title) : QFileDialog(parent, title) {
  // A desktop's own dialog returns decoded names too, and never calls accept()
  // here, so the names that need resolving would be lost.
  setOption(QFileDialog::DontUseNativeDialog, true);
}

void OpenPanel::accept() {
  FilePaths chosen;
  bool allExist = true;
  for (const QString& name : selectedFiles()) {
    const FilePath path = pathFromDisplayedName(name);
    allExist = allExist && pathExists(path);
    chosen << path;
  }
  // A name typed that matches nothing, or a folder to enter in the file
  // modes: Qt's own handling says so or goes there.
  const bool enterFolder = fileMode() != QFileDialog::Directory && chosen.size() == 1 && isDirectory(chosen.front());
  if (chosen.isEmpty() || !allExist || enterFolder) {
    QFileDialog::accept();
    return;
  }
  chosen_ = chosen;
  QDialog::accept();
}

}  // namespace subconv::app
