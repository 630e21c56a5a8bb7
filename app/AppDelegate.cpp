#include "app/AppDelegate.h"

#include "app/AppDelegateTexts.h"
#include "app/BatchNotification.h"
#include "app/DragginView.h"
#include "app/FileIntake.h"
#include "app/FileManager.h"
#include "app/FolderScan.h"
#include "app/OpenPanel.h"
#include "app/OverwriteQuestion.h"
#include "app/StartupNotification.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QTimer>
#include <QUrl>

#include <limits>
#include <optional>
#include <utility>

namespace subconv::app {

using namespace appdelegate;

namespace {

constexpr const char* kOpenPanelTitle = QT_TRANSLATE_NOOP("AppDelegate", "Open Subtitle Files");
constexpr const char* kOpenFolderTitle = QT_TRANSLATE_NOOP("AppDelegate", "Open a Folder of Subtitle Files");
constexpr const char* kOpenPanelFilter = QT_TRANSLATE_NOOP("AppDelegate", "Subtitle files (*.smi *.sami *.srt *.vtt)");
constexpr const char* kFolderTitle = QT_TRANSLATE_NOOP("AppDelegate", "Convert Every File?");
constexpr const char* kFolderText =
    QT_TRANSLATE_NOOP("AppDelegate", "The folders hold more than %1 subtitle files. Convert all of them?");
constexpr const char* kConvertAllButton = QT_TRANSLATE_NOOP("AppDelegate", "Convert &All");
constexpr const char* kNoSubtitleFiles =
    QT_TRANSLATE_NOOP("AppDelegate", "No subtitle files (.smi, .sami, .srt, .vtt) in the folders");
constexpr const char* kFoundInFolders = QT_TRANSLATE_N_NOOP("AppDelegate", "Subtitle files found in the folders: %n");
constexpr const char* kAboutTitle = QT_TRANSLATE_NOOP("AppDelegate", "About subconv");
constexpr const char* kAboutText = QT_TRANSLATE_NOOP(
    "AppDelegate",
    "<p><b>subconv %1</b></p><p>Converts SAMI (.smi, .sami), SubRip (.srt) and WebVTT (.vtt) subtitle files into each "
    "other, in "
    "batches, with the text encoding, line ends and time offset of your choice.</p><p>The same engine runs as the "
    "command-line tool <tt>subconv</tt>.</p>");

}  // namespace

AppDelegate::AppDelegate(QObject* parent)
    : QObject(parent),
      _urlOpener([](const QUrl& url) { return QDesktopServices::openUrl(url); }),
      _notifier(notifyBatchEnded) {
  if (QGuiApplication::platformName() == u"xcb") _startupIdActivator = activateWithStartupId;
  _fileList = new FileListModel(_encodings, this);
  _failuresFilter = new FailuresOnlyFilter(this);
  _failuresFilter->setSourceModel(_fileList);
  _taskTimer = new QTimer(this);
  _taskTimer->setInterval(0);
  connect(_taskTimer, &QTimer::timeout, this, &AppDelegate::runNextTask);
  _batchRunner = std::make_unique<BatchRunner>(
      [this](std::vector<BatchRunner::Outcome>&& outcomes) { takeOutcomes(std::move(outcomes)); });
}

AppDelegate::~AppDelegate() = default;

// Opens the panel without blocking; the choice arrives with the finished signal. Accepted files go
// to takeFiles, the same way as dropped ones.
void AppDelegate::openDocument() {
  auto* panel = new OpenPanel(_window, localized(kOpenPanelTitle));
  panel->setFileMode(QFileDialog::ExistingFiles);
  panel->setNameFilter(localized(kOpenPanelFilter));
  connect(panel, &QFileDialog::finished, this, [this, panel](int result) {
    const FilePaths chosen = panel->chosenPaths();
    // deleteLater and not delete, because the panel is still sending the signal that runs this
    // handler. The chosen paths were copied out one line earlier.
    panel->deleteLater();
    if (result == QDialog::Accepted) takeFiles(chosen);
  });
  panel->open();
}

// Works like openDocument but picks a directory, which takeFiles then expands into the subtitle
// files it holds.
void AppDelegate::openFolder() {
  auto* panel = new OpenPanel(_window, localized(kOpenFolderTitle));
  panel->setFileMode(QFileDialog::Directory);
  panel->setOption(QFileDialog::ShowDirsOnly, true);
  connect(panel, &QFileDialog::finished, this, [this, panel](int result) {
    const FilePaths chosen = panel->chosenPaths();
    panel->deleteLater();
    if (result == QDialog::Accepted) takeFiles(chosen);
  });
  panel->open();
}

// Queues the files with a copy of the list and returns at once, so the caller is not held up by
// the folder scan, and files handed over before the event loop runs wait for it.
void AppDelegate::application(const FilePaths& filenames) {
  QMetaObject::invokeMethod(
      this, [this, filenames] { takeFiles(filenames); }, Qt::QueuedConnection);
}

// The common entry for every source of files. A scan within the limit goes straight on to
// convertFiles, and folders without a subtitle file are refused with a message. A scan over the
// limit leads to a question, and converting then starts only from its answer.
void AppDelegate::takeFiles(const FilePaths& paths) {
  const auto admit = [this](const FilePath& path) { return checkFile(path); };
  FolderScan scan = expandFolders(paths, admit, kFolderFileLimit);
  if (scan.hadFolders && scan.files.isEmpty()) {
    refuseBatch(localized(kNoSubtitleFiles));
    return;
  }
  if (!scan.overLimit) {
    // startBatch replaces this count with "Converting", so it stays readable mainly while the
    // question about existing files is open.
    if (scan.hadFolders) showStatus(localized(kFoundInFolders, static_cast<int>(scan.files.size())));
    convertFiles(scan.files);
    return;
  }
  QMessageBox* box =
      question(localized(kFolderTitle),
               localized(kFolderText).arg(QLocale().toString(static_cast<qulonglong>(kFolderFileLimit))));
  QPushButton* all = box->addButton(localized(kConvertAllButton), QMessageBox::AcceptRole);
  all->setObjectName(QStringLiteral("convertAllButton"));
  QPushButton* cancel = box->addButton(localized(kCancelButton), QMessageBox::RejectRole);
  cancel->setObjectName(QStringLiteral("cancelButton"));
  // Enter cancels here, so a folder chosen by mistake does not start a very large batch.
  box->setDefaultButton(cancel);
  connect(box, &QMessageBox::finished, this, [this, box, all, paths, admit] {
    if (box->clickedButton() != all) {
      refuseBatch(localized(kNothingConverted));
      return;
    }
    // The first scan was bound by kFolderFileLimit, so its list cannot be used. The folders are
    // read again from the original paths with the largest possible limit, and what they hold at
    // this moment is what gets converted.
    convertFiles(expandFolders(paths, admit, std::numeric_limits<std::size_t>::max()).files);
  });
  box->open();
}

bool AppDelegate::checkFile(const FilePath& path) const { return _intake.admits(path); }

bool AppDelegate::checkFiles(const FilePaths& paths) const { return _intake.admitsAll(paths); }

Qt::DropAction AppDelegate::draggingEntered(const QDropEvent& drag) {
  if (const std::optional<QString> reason = _intake.refusal(drag, _run)) {
    if (!_noticeShown && _messageLabelTextField) _statusBeforeNotice = _messageLabelTextField->text();
    _noticeShown = true;
    setLabelText(_messageLabelTextField, *reason);
    return Qt::IgnoreAction;
  }
  draggingExited();
  return Qt::CopyAction;
}

// Puts back the status a notice has covered. Notices about the sync field use the same flag and
// saved text, so showSyncReading calls this too when the offset becomes valid.
void AppDelegate::draggingExited() {
  if (!_noticeShown) return;
  _noticeShown = false;
  setLabelText(_messageLabelTextField, _statusBeforeNotice);
}

bool AppDelegate::performDragOperation(const QDropEvent& drag) {
  const std::optional<FilePaths> paths = FileIntake::dragFilenames(drag);
  if (!paths) return false;
  _run = true;
  takeFiles(*paths);
  return true;
}

void AppDelegate::showAbout() {
  // The text is shown as HTML, so the version is escaped before it goes in.
  QMessageBox* box = question(localized(kAboutTitle),
                              localized(kAboutText).arg(QCoreApplication::applicationVersion().toHtmlEscaped()));
  box->setTextFormat(Qt::RichText);
  box->setIconPixmap(QGuiApplication::windowIcon().pixmap(64, 64));
  box->addButton(QMessageBox::Close);
  box->open();
}

// An empty runner brings back the engine, as runNextTask tests for one before each file.
void AppDelegate::setConversionRunner(ConversionRunner runner) { _runner = std::move(runner); }

// The opener must not be empty: openResult and showResultInFolder call it without a test. The
// value it returns is not used.
void AppDelegate::setUrlOpener(std::function<bool(const QUrl&)> opener) { _urlOpener = std::move(opener); }

}  // namespace subconv::app
