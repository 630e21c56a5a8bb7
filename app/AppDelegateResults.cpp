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
#include <QHeaderView>
#include <QItemSelectionModel>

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
    _resultListView->setModel(_failuresFilter);
    // Widths from the header, not row by row as rows come: the names in view
    // fit, the result takes the rest. Measuring a thousand rows (the
    // header's default) would hold the window some 25 ms per batch.
    QHeaderView* header = _resultListView->header();
    header->setStretchLastSection(true);
    header->setSectionResizeMode(FileListModel::FileColumn, QHeaderView::ResizeToContents);
    header->setResizeContentsPrecision(0);
    connect(_resultListView, &QTreeView::activated, this,
            [this](const QModelIndex& index) { openResult(index.data(FileListModel::kRowRole).toInt()); });
    auto addAction = [this](const char* text, auto slot) {
      auto* action = new QAction(localized(text), _resultListView);
      connect(action, &QAction::triggered, this, slot);
      _resultListView->addAction(action);
    };
    addAction(kOpenAction, [this] { openResult(currentResultRow()); });
    addAction(kShowInFolderAction, [this] { showResultInFolder(currentResultRow()); });
    _resultListView->actions().last()->setObjectName(QStringLiteral("showInFolderAction"));
    connect(_resultListView->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &AppDelegate::updateRowActions);
    addAction(kCopyAction, [this] {
      const int row = currentResultRow();
      if (row >= 0) {
        QGuiApplication::clipboard()->setText(
            localized(kFailureListItem).arg(displayPath(_fileList->rows()[row].input), resultText(row)));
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

QString AppDelegate::resultText(int index) const { return _fileList->resultText(index); }

bool AppDelegate::rowHasOutput(int index) const {
  return index >= 0 && index < _fileList->rows().size() && hasOutput(_fileList->rows()[index]);
}

QList<FailedFile> AppDelegate::failedFiles() const { return failedFilesOf(_fileList->rows()); }

int AppDelegate::currentResultRow() const {
  // A row the filter hides is never current in the view; without a current
  // row, the first one shown stands for it.
  QModelIndex current = _resultListView ? _resultListView->currentIndex() : QModelIndex();
  if (!current.isValid()) current = _failuresFilter->index(0, 0);
  return current.isValid() ? current.data(FileListModel::kRowRole).toInt() : -1;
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
  if (index < 0 || index >= _fileList->rows().size()) return;
  const FileResult& row = _fileList->rows()[index];
  if (row.state != FileResult::State::Done || !row.result.ok()) return;
  // A file left unchanged is itself the result.
  const FilePath path = row.result.status == SaveStatus::Written && !row.result.outputPath.empty()
                            ? QByteArray::fromStdString(row.result.outputPath)
                            : row.input;
  if (!_urlOpener(urlOfPath(path))) showStatus(localized(kNoProgramOpens).arg(displayFileName(path)));
}

void AppDelegate::showResultInFolder(int index) {
  if (!rowHasOutput(index)) return;
  const FileResult& row = _fileList->rows()[index];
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
  _failuresFilter->setFailuresOnly(only);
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
  _fileList->clear();
  _total = 0;
  _finished = 0;
  if (_dropZoneStack) _dropZoneStack->setCurrentIndex(0);
  if (_progressIndicator) _progressIndicator->hide();
  if (_copyFailuresButton) _copyFailuresButton->setEnabled(false);
  showStatus(QString());
  if (_messageLabelTextField) _messageLabelTextField->setToolTip(QString());
  updateSecondChanceButtons();
}

}  // namespace subconv::app
