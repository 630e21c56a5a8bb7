#include "app/AppDelegate.h"

#include "app/AppDelegateTexts.h"
#include "app/FileManager.h"
#include "app/OverwriteQuestion.h"
#include "app/PreferencesDialog.h"
#include "app/ResultRow.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>

namespace subconv::app {

using namespace appdelegate;

namespace {

constexpr const char* kOpenAction = QT_TRANSLATE_NOOP("AppDelegate", "&Open");
constexpr const char* kShowInFolderAction = QT_TRANSLATE_NOOP("AppDelegate", "Show in &Folder");
constexpr const char* kCopyAction = QT_TRANSLATE_NOOP("AppDelegate", "&Copy");
constexpr const char* kNoProgramOpens = QT_TRANSLATE_NOOP("AppDelegate", "No program on this computer opens %1");

}  // namespace

void AppDelegate::setupResultList() {
  if (_resultListView) {
    _resultListView->setHeaderLabels(
        {QCoreApplication::translate("MainWindow", "File"), QCoreApplication::translate("MainWindow", "Result")});
    connect(_resultListView, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* item) { openResult(item->data(0, Qt::UserRole).toInt()); });
    auto addAction = [this](const char* text, auto slot) {
      auto* action = new QAction(localized(text), _resultListView);
      connect(action, &QAction::triggered, this, slot);
      _resultListView->addAction(action);
    };
    addAction(kOpenAction, [this] { openResult(currentResultRow()); });
    addAction(kShowInFolderAction, [this] { showResultInFolder(currentResultRow()); });
    _resultListView->actions().last()->setObjectName(QStringLiteral("showInFolderAction"));
    connect(_resultListView, &QTreeWidget::currentItemChanged, this, &AppDelegate::updateRowActions);
    addAction(kCopyAction, [this] {
      const int row = currentResultRow();
      if (row >= 0) {
        QGuiApplication::clipboard()->setText(
            localized(kFailureListItem).arg(displayPath(_results[row].input), resultText(row)));
      }
    });
  }
  if (_showInFolderButton) {
    connect(_showInFolderButton, &QPushButton::clicked, this, [this] { showResultInFolder(currentResultRow()); });
  }
  if (_copyFailuresButton) {
    connect(_copyFailuresButton, &QPushButton::clicked, this, &AppDelegate::copyFailures, Qt::UniqueConnection);
  }
  if (_onlyFailuresCheckBox) {
    connect(_onlyFailuresCheckBox, &QCheckBox::toggled, this, &AppDelegate::setOnlyFailuresShown, Qt::UniqueConnection);
  }
  updateRowActions();
  if (_dropZoneStack) _dropZoneStack->setCurrentIndex(0);
}

QString AppDelegate::resultText(int index) const { return rowResultText(_results[index], _encodings); }

bool AppDelegate::rowHasOutput(int index) const {
  return index >= 0 && index < _results.size() && hasOutput(_results[index]);
}

QList<FailedFile> AppDelegate::failedFiles() const { return failedFilesOf(_results); }

void AppDelegate::showRow(int row) {
  if (!_resultListView || row >= _resultListView->topLevelItemCount()) return;
  fillRowItem(_resultListView->topLevelItem(row), row);
}

void AppDelegate::fillRowItem(QTreeWidgetItem* item, int row) const {
  const FileResult& result = _results[row];
  const QString state = rowStateName(result);
  const QString text = resultText(row);
  item->setData(0, kResultStateRole, state);
  item->setIcon(0, rowStateIcon(state));
  item->setText(0, displayFileName(result.input));
  item->setToolTip(0, displayPath(result.input));
  item->setText(1, text);
  item->setToolTip(1, text);
  if (_onlyFailuresCheckBox && _onlyFailuresCheckBox->isChecked()) item->setHidden(state != u"failed");
}

int AppDelegate::currentResultRow() const {
  if (!_resultListView) return _results.isEmpty() ? -1 : 0;
  const QTreeWidgetItem* item = _resultListView->currentItem();
  if (!item) return _results.isEmpty() ? -1 : 0;
  // A row the filter hides is not the one the user sees selected.
  if (item->isHidden()) return -1;
  return item->data(0, Qt::UserRole).toInt();
}

void AppDelegate::updateRowActions() {
  const bool hasOutput = rowHasOutput(currentResultRow());
  if (_showInFolderButton) _showInFolderButton->setEnabled(hasOutput);
  if (_resultListView) {
    if (auto* action = _resultListView->findChild<QAction*>(QStringLiteral("showInFolderAction")))
      action->setEnabled(hasOutput);
  }
}

void AppDelegate::openResult(int index) {
  if (index < 0 || index >= _results.size()) return;
  const FileResult& row = _results[index];
  if (row.state != FileResult::State::Done || !row.result.ok()) return;
  // A file left unchanged is itself the result.
  const FilePath path = row.result.status == SaveStatus::Written && !row.result.outputPath.empty()
                            ? QByteArray::fromStdString(row.result.outputPath)
                            : row.input;
  if (!_urlOpener(urlOfPath(path))) showStatus(localized(kNoProgramOpens).arg(displayFileName(path)));
}

void AppDelegate::showResultInFolder(int index) {
  if (!rowHasOutput(index)) return;
  const FileResult& row = _results[index];
  // A file left unchanged is itself the result.
  const FilePath path =
      row.result.status == SaveStatus::Written ? QByteArray::fromStdString(row.result.outputPath) : row.input;
  showInFileManager(path, _fileManagerService, _urlOpener, this);
}

void AppDelegate::copyFailures() {
  QStringList lines;
  for (const FailedFile& failure : failedFiles())
    lines << localized(kFailureListItem).arg(failure.path, failure.reason);
  if (!lines.isEmpty()) QGuiApplication::clipboard()->setText(lines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
}

void AppDelegate::setOnlyFailuresShown(bool only) {
  if (!_resultListView) return;
  for (int i = 0; i < _resultListView->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = _resultListView->topLevelItem(i);
    item->setHidden(only && item->data(0, kResultStateRole).toString() != u"failed");
  }
  updateRowActions();
}

void AppDelegate::showPreferences() {
  auto* dialog = new PreferencesDialog(_answers, _window);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setWindowModality(Qt::WindowModal);
  dialog->open();
}

void AppDelegate::clearResults() {
  if (batchRunning()) return;
  _results.clear();
  _total = 0;
  _finished = 0;
  if (_resultListView) _resultListView->clear();
  if (_dropZoneStack) _dropZoneStack->setCurrentIndex(0);
  if (_progressIndicator) _progressIndicator->hide();
  if (_copyFailuresButton) _copyFailuresButton->setEnabled(false);
  showStatus(QString());
  if (_messageLabelTextField) _messageLabelTextField->setToolTip(QString());
  updateSecondChanceButtons();
}

}  // namespace subconv::app
