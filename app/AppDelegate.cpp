#include "app/AppDelegate.h"

#include "app/BackgroundApply.h"
#include "app/DragginView.h"
#include "app/SyncOffset.h"
#include "converter/PathNames.h"
#include "kit/ApplicationIdentity.h"
#include "kit/RegexExtended.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QProgressBar>
#include <QSettings>
#include <QTimer>
#include <QUrl>

#include <optional>

namespace subconv::app {
namespace {

// The window's own texts, looked up under their English text.
constexpr const char* kOutputTypeCaption = QT_TRANSLATE_NOOP("AppDelegate", "Output Type");
constexpr const char* kInputEncodingCaption = QT_TRANSLATE_NOOP("AppDelegate", "Input Encoding");
constexpr const char* kOutputEncodingCaption = QT_TRANSLATE_NOOP("AppDelegate", "Output Encoding");
constexpr const char* kLineDelimiterCaption = QT_TRANSLATE_NOOP("AppDelegate", "Line Delimiter");
constexpr const char* kSyncCaption = QT_TRANSLATE_NOOP("AppDelegate", "Sync");
constexpr const char* kSAMITitle = QT_TRANSLATE_NOOP("AppDelegate", "SAMI (smi)");
constexpr const char* kSubRipTitle = QT_TRANSLATE_NOOP("AppDelegate", "SubRip (srt)");
constexpr const char* kAutoTitle = QT_TRANSLATE_NOOP("AppDelegate", "Auto (UTF-8 Or System Default)");
constexpr const char* kDefaultTitle = QT_TRANSLATE_NOOP("AppDelegate", "Default");
constexpr const char* kUnixTitle = QT_TRANSLATE_NOOP("AppDelegate", "Unix");
constexpr const char* kWindowsTitle = QT_TRANSLATE_NOOP("AppDelegate", "Windows");
constexpr const char* kComplete = QT_TRANSLATE_NOOP("AppDelegate", "Complete");
constexpr const char* kCompleteWithFailures = QT_TRANSLATE_NOOP("AppDelegate", "Complete (%1 of %2 failed)");
constexpr const char* kOpenPanelTitle = QT_TRANSLATE_NOOP("AppDelegate", "Open Subtitle Files");
constexpr const char* kOpenPanelFilter = QT_TRANSLATE_NOOP("AppDelegate", "Subtitle files (*.smi *.sami *.srt)");
constexpr const char* kFailureWithDetail = QT_TRANSLATE_NOOP("AppDelegate", "%1 (%2)");
constexpr const char* kFailureListItem = QT_TRANSLATE_NOOP("AppDelegate", "%1: %2");

// The engine's reasons (describeFailure), listed for the translation tools.
[[maybe_unused]] constexpr const char* kFailureReasons[] = {
    QT_TRANSLATE_NOOP("FailureReason", "cannot read the file"),
    QT_TRANSLATE_NOOP("FailureReason", "the text cannot be decoded in the input encoding"),
    QT_TRANSLATE_NOOP("FailureReason", "no subtitles found"),
    QT_TRANSLATE_NOOP("FailureReason", "cannot write the output file"),
    QT_TRANSLATE_NOOP("FailureReason", "the text cannot be represented in the output encoding"),
    QT_TRANSLATE_NOOP("FailureReason", "a time would lie past 99:59:59.999, the latest a subtitle file holds"),
    QT_TRANSLATE_NOOP("FailureReason", "file too large (the limit is 256 MB)"),
    QT_TRANSLATE_NOOP("FailureReason", "not a regular file"),
    QT_TRANSLATE_NOOP("FailureReason", "the output path is not a regular file; it was left alone"),
    QT_TRANSLATE_NOOP("FailureReason", "the output file is read-only"),
    QT_TRANSLATE_NOOP("FailureReason", "the output file's owner cannot be kept"),
    QT_TRANSLATE_NOOP("FailureReason", "the output would replace another input of this batch"),
    QT_TRANSLATE_NOOP("FailureReason", "another input of this batch would write the same output"),
    QT_TRANSLATE_NOOP("FailureReason", "the same file is named earlier in this batch"),
    QT_TRANSLATE_NOOP("FailureReason", "the output exists and is not replaced"),
    QT_TRANSLATE_NOOP("FailureReason", "the file cannot be locked against another run"),
    QT_TRANSLATE_NOOP("FailureReason", "the language is not in the file"),
};

// Shown as it is, like the file names a batch works on.
const QString kConverting = QStringLiteral("Converting");

QString localized(const char* english) { return QCoreApplication::translate("AppDelegate", english); }

// The local file names a drag carries; nothing when it carries none, or
// anything that is not a local file (a web address, say).
std::optional<QStringList> dragFilenames(const QDropEvent& drag) {
  const QMimeData* data = drag.mimeData();
  if (!data || !data->hasUrls()) return std::nullopt;
  QStringList paths;
  for (const QUrl& url : data->urls()) {
    if (!url.isLocalFile()) return std::nullopt;
    paths << url.toLocalFile();
  }
  // An empty list would start a batch that never completes and so never
  // clears the drop guard.
  if (paths.isEmpty()) return std::nullopt;
  return paths;
}

// Selects the item titled exactly `title`; `fallback` when none is.
void selectItemWithTitle(QComboBox* popUp, const QString& title, const QString& fallback) {
  if (!popUp) return;
  int index = popUp->findText(title, Qt::MatchExactly | Qt::MatchCaseSensitive);
  if (index < 0) index = popUp->findText(fallback, Qt::MatchExactly | Qt::MatchCaseSensitive);
  popUp->setCurrentIndex(index);
}

// The selected title, or nothing when no item is selected.
std::optional<QString> selectedTitle(const QComboBox* popUp) {
  if (!popUp || popUp->currentIndex() < 0) return std::nullopt;
  return popUp->currentText();
}

void setLabelText(QLabel* label, const QString& text) {
  if (label) label->setText(text);
}

QString describeResult(const SaveResult& result) {
  QString reason = QCoreApplication::translate("FailureReason", describeFailure(result.reason));
  // A batch conflict names the other file.
  if (!result.otherPath.empty())
    return localized(kFailureWithDetail).arg(reason, QFile::decodeName(QByteArray::fromStdString(result.otherPath)));
  // Only a failed write carries the system's own words in `detail`.
  if (result.reason != FailureReason::CannotWrite || result.detail.empty()) return reason;
  return localized(kFailureWithDetail).arg(reason, QString::fromStdString(result.detail));
}

}  // namespace

AppDelegate::AppDelegate(QObject* parent) : QObject(parent) {
  _taskTimer = new QTimer(this);
  _taskTimer->setInterval(0);
  connect(_taskTimer, &QTimer::timeout, this, &AppDelegate::runNextTask);
}

AppDelegate::~AppDelegate() = default;

void AppDelegate::applicationDidFinishLaunching() {
  _encodings = EncodingCatalogue::fromAvailableEncodings();
  _fileCheckRegularExpression = vq::compileFixedPattern(icu::UnicodeString(u"^(sa?mi|srt)$"), UREGEX_CASE_INSENSITIVE);
  _syncRegularExpression = vq::compileFixedPattern(icu::UnicodeString(kSyncPattern), 0);

  setLabelText(_outputTypeLabelTextField, localized(kOutputTypeCaption));
  setLabelText(_inputCharsetLabelTextField, localized(kInputEncodingCaption));
  setLabelText(_outputCharsetLabelTypeTextField, localized(kOutputEncodingCaption));
  setLabelText(_lineDelimiterLabelTextField, localized(kLineDelimiterCaption));
  setLabelText(_syncLabelTextField, localized(kSyncCaption));

  if (_outputTypePopUpButton) _outputTypePopUpButton->addItems({localized(kSAMITitle), localized(kSubRipTitle)});
  const QStringList names = _encodings.sortedNames();
  if (_inputCharsetPopUpButton) {
    _inputCharsetPopUpButton->addItem(localized(kAutoTitle));
    _inputCharsetPopUpButton->addItems(names);
  }
  if (_outputCharsetPopUpButton) {
    _outputCharsetPopUpButton->addItems(names);
    const QString utf8 = _encodings.name(vq::kEncodingUTF8);
    selectItemWithTitle(_outputCharsetPopUpButton, utf8, utf8);
  }
  if (_lineDelimiterPopUpButton) {
    _lineDelimiterPopUpButton->addItems({localized(kDefaultTitle), localized(kUnixTitle), localized(kWindowsTitle)});
  }

  if (_messageLabelTextField) {
    _messageLabelTextField->setText(QString());
    _messageLabelTextField->clearFocus();
  }
  if (_failureListWidget) _failureListWidget->hide();

  restoreSettings();

  if (_dragginView) _dragginView->setDelegate(this);
}

void AppDelegate::restoreSettings() {
  QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QString::fromUtf8(kApplicationName),
                     QString::fromUtf8(kApplicationName));
  auto restore = [&](QComboBox* popUp, const char* key, const QString& fallback) {
    const QString stored = settings.value(QLatin1String(key)).toString();
    // A title that matches no item (after a change of language, say) falls
    // back to the default rather than leaving the pop-up blank.
    selectItemWithTitle(popUp, stored.isEmpty() ? fallback : stored, fallback);
  };
  restore(_outputTypePopUpButton, kOutputTypeKey, localized(kSubRipTitle));
  restore(_inputCharsetPopUpButton, kInputEncodingKey, localized(kAutoTitle));
  restore(_outputCharsetPopUpButton, kOutputEncodingKey, _encodings.name(vq::kEncodingUTF8));
  restore(_lineDelimiterPopUpButton, kLineDelimiterKey, localized(kDefaultTitle));
}

void AppDelegate::applicationWillTerminate() {
  QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QString::fromUtf8(kApplicationName),
                     QString::fromUtf8(kApplicationName));
  auto store = [&](const QComboBox* popUp, const char* key) {
    if (auto title = selectedTitle(popUp)) {
      settings.setValue(QLatin1String(key), *title);
    } else {
      settings.remove(QLatin1String(key));
    }
  };
  store(_outputTypePopUpButton, kOutputTypeKey);
  store(_inputCharsetPopUpButton, kInputEncodingKey);
  store(_outputCharsetPopUpButton, kOutputEncodingKey);
  store(_lineDelimiterPopUpButton, kLineDelimiterKey);
  settings.sync();
}

void AppDelegate::applicationDidHide() { _hide = true; }

void AppDelegate::applicationWillUnhide() { _hide = false; }

void AppDelegate::applicationDidResignActive() {
  if (!_hide && !(_window && _window->isVisible())) emit terminateRequested();
}

bool AppDelegate::applicationShouldHandleReopen(bool hasVisibleWindows) {
  if (hasVisibleWindows || !_window) return false;
  _window->setWindowState(_window->windowState() & ~Qt::WindowMinimized);
  _window->show();
  _window->raise();
  _window->activateWindow();
  return true;
}

void AppDelegate::setEnabled(bool enabled) {
  const QList<QWidget*> controls = {
      _outputTypeLabelTextField,
      _inputCharsetLabelTextField,
      _outputCharsetLabelTypeTextField,
      _lineDelimiterLabelTextField,
      _syncLabelTextField,
      _outputTypePopUpButton,
      _inputCharsetPopUpButton,
      _outputCharsetPopUpButton,
      _lineDelimiterPopUpButton,
      _syncTextField,
  };
  for (QWidget* control : controls) {
    if (control) control->setEnabled(enabled);
  }
}

void AppDelegate::openDocument() {
  auto* panel = new QFileDialog(_window, localized(kOpenPanelTitle));
  panel->setFileMode(QFileDialog::ExistingFiles);
  panel->setNameFilter(localized(kOpenPanelFilter));
  connect(panel, &QFileDialog::finished, this, [this, panel](int result) {
    const QStringList chosen = panel->selectedFiles();
    panel->deleteLater();
    if (result == QDialog::Accepted) convertFiles(chosen);
  });
  panel->open();
}

void AppDelegate::application(const QStringList& filenames) {
  QMetaObject::invokeMethod(
      this, [this, filenames] { convertFiles(filenames); }, Qt::QueuedConnection);
}

bool AppDelegate::checkFiles(const QStringList& paths) const {
  if (!_fileCheckRegularExpression) return false;
  for (const QString& path : paths) {
    // The engine's rule, so that a file admitted here is read by its extension.
    const icu::UnicodeString extension = icu::UnicodeString::fromUTF8(pathExtension(path.toStdString()));
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> matcher(_fileCheckRegularExpression->matcher(extension, status));
    if (U_FAILURE(status) || !matcher->find(status) || U_FAILURE(status)) return false;
  }
  return true;
}

Qt::DropAction AppDelegate::draggingEntered(const QDropEvent& drag) {
  if (_run) return Qt::IgnoreAction;
  const std::optional<QStringList> paths = dragFilenames(drag);
  if (!paths) return Qt::IgnoreAction;
  if (!(drag.possibleActions() & Qt::CopyAction)) return Qt::IgnoreAction;
  return checkFiles(*paths) ? Qt::CopyAction : Qt::IgnoreAction;
}

bool AppDelegate::performDragOperation(const QDropEvent& drag) {
  const std::optional<QStringList> paths = dragFilenames(drag);
  if (!paths) return false;
  _run = true;
  convertFiles(*paths);
  return true;
}

BatchArguments AppDelegate::batchArguments() const {
  BatchArguments arguments;
  if (auto title = selectedTitle(_outputTypePopUpButton)) {
    if (*title == localized(kSAMITitle)) {
      arguments.outputType = SubtitleTypeSAMI;
    } else if (*title == localized(kSubRipTitle)) {
      arguments.outputType = SubtitleTypeSubRip;
    }
  }
  if (auto title = selectedTitle(_inputCharsetPopUpButton)) {
    arguments.inputEncoding = _encodings.number(*title).value_or(0);
  }
  if (auto title = selectedTitle(_outputCharsetPopUpButton)) {
    arguments.outputEncoding = _encodings.number(*title).value_or(0);
  }
  const auto lineDelimiter = selectedTitle(_lineDelimiterPopUpButton);
  arguments.lineDelimiter =
      lineDelimiter && *lineDelimiter == localized(kWindowsTitle) ? LineDelimiterTypeWindows : LineDelimiterTypeUnix;
  arguments.sync = _syncTextField ? timeFromString(_syncTextField->text()) : 0;
  return arguments;
}

void AppDelegate::convertFiles(const QStringList& paths) {
  if (paths.isEmpty()) return;

  // A batch started while another converts joins it: the files add up and
  // the completion comes after the last file of all of them.
  if (_finished >= _total) {
    _total = 0;
    _finished = 0;
    _failures.clear();
    showFailures();
  }
  _total += static_cast<int>(paths.size());

  if (_progressIndicator) {
    _progressIndicator->setRange(0, _total);
    _progressIndicator->setValue(_finished);
    _progressIndicator->setTextVisible(true);
  }
  setLabelText(_messageLabelTextField, kConverting);
  setEnabled(false);

  BatchArguments arguments = batchArguments();
  updateSyncTextField(arguments.sync);

  auto list = std::make_shared<const QStringList>(paths);
  auto plan = std::make_shared<const BatchPlan>(planBatch(paths, arguments));
  applyInBackground(static_cast<std::size_t>(paths.size()), [this, list, plan, arguments](std::size_t i) {
    ConversionTask task{list, static_cast<qsizetype>(i), arguments, plan};
    QMetaObject::invokeMethod(
        this, [this, task] { enqueueTask(task); }, Qt::QueuedConnection);
  });
}

void AppDelegate::enqueueTask(const ConversionTask& task) {
  _pendingTasks.push_back(task);
  if (!_taskTimer->isActive()) _taskTimer->start();
}

void AppDelegate::runNextTask() {
  if (_pendingTasks.empty()) {
    _taskTimer->stop();
    return;
  }
  const ConversionTask task = std::move(_pendingTasks.front());
  _pendingTasks.pop_front();
  if (_pendingTasks.empty()) _taskTimer->stop();

  const QString& path = task.paths->at(task.index);
  const PlannedFile& planned = task.plan->files()[static_cast<std::size_t>(task.index)];
  if (planned.refusal) {
    finishTask(path, *planned.refusal);
  } else if (_runner) {
    finishTask(path, _runner(path, task.arguments));
  } else {
    finishTask(path, runPlannedJob(planned, task.arguments));
  }
}

void AppDelegate::finishTask(const QString& path, const SaveResult& result) {
  // A file left as it was (same format, no offset) is not a failure.
  if (!result.ok()) _failures.append({path, describeResult(result)});
  ++_finished;
  if (_progressIndicator) _progressIndicator->setValue(_finished);
  if (_finished != _total) return;

  const QString message =
      _failures.isEmpty() ? localized(kComplete) : localized(kCompleteWithFailures).arg(_failures.size()).arg(_total);
  setLabelText(_messageLabelTextField, message);
  showFailures();
  setEnabled(true);
  _run = false;
  emit batchCompleted();
}

void AppDelegate::showFailures() {
  QStringList lines;
  for (const FailedFile& failure : _failures) lines << localized(kFailureListItem).arg(failure.path, failure.reason);
  if (_messageLabelTextField) _messageLabelTextField->setToolTip(lines.join(QLatin1Char('\n')));
  if (!_failureListWidget) return;
  _failureListWidget->clear();
  for (const FailedFile& failure : _failures) {
    auto* item = new QListWidgetItem(
        localized(kFailureListItem).arg(QFileInfo(failure.path).fileName(), failure.reason), _failureListWidget);
    item->setToolTip(failure.path);
  }
  _failureListWidget->setVisible(!_failures.isEmpty());
  // Make room for the list rather than squeezing the choices above it.
  if (_window && !_failures.isEmpty()) {
    const int wanted = _window->sizeHint().height();
    if (_window->height() < wanted) _window->resize(_window->width(), wanted);
  }
}

double AppDelegate::timeFromString(const QString& text) const {
  if (!_syncRegularExpression) return 0;
  return offsetFromText(*_syncRegularExpression, text);
}

void AppDelegate::updateSyncTextField(double seconds) {
  if (_syncTextField) _syncTextField->setText(normalForm(seconds));
}

void AppDelegate::controlTextDidEndEditing() {
  if (_syncTextField) updateSyncTextField(timeFromString(_syncTextField->text()));
}

void AppDelegate::setConversionRunner(ConversionRunner runner) { _runner = std::move(runner); }

}  // namespace subconv::app
