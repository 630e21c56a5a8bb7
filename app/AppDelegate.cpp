#include "app/AppDelegate.h"

#include "app/BatchNotification.h"
#include "app/ChoiceSettings.h"
#include "app/DragginView.h"
#include "app/FileIntake.h"
#include "app/FileManager.h"
#include "app/FolderScan.h"
#include "app/OpenPanel.h"
#include "app/OverwriteQuestion.h"
#include "app/PreferencesDialog.h"
#include "app/ResultRow.h"
#include "app/SplitOutputs.h"
#include "converter/PathNames.h"
#include "kit/ApplicationIdentity.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QSettings>
#include <QStyle>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>

namespace subconv::app {
namespace {

// The window's own texts, looked up under their English text. Captions
// carry their mnemonic.
constexpr const char* kOutputTypeCaption = QT_TRANSLATE_NOOP("AppDelegate", "Output &Type");
constexpr const char* kInputEncodingCaption = QT_TRANSLATE_NOOP("AppDelegate", "&Input Encoding");
constexpr const char* kOutputEncodingCaption = QT_TRANSLATE_NOOP("AppDelegate", "Output &Encoding");
constexpr const char* kLineDelimiterCaption = QT_TRANSLATE_NOOP("AppDelegate", "&Line Delimiter");
constexpr const char* kSyncCaption = QT_TRANSLATE_NOOP("AppDelegate", "S&ync");
constexpr const char* kLanguagesCaption = QT_TRANSLATE_NOOP("AppDelegate", "Lan&guages");
constexpr const char* kAllTogetherTitle = QT_TRANSLATE_NOOP("AppDelegate", "All together");
constexpr const char* kEachToItsOwnFileTitle = QT_TRANSLATE_NOOP("AppDelegate", "Each to its own file");
constexpr const char* kKeepStylingTitle = QT_TRANSLATE_NOOP("AppDelegate", "&Keep italics, bold and colours");
constexpr const char* kSAMITitle = QT_TRANSLATE_NOOP("AppDelegate", "SAMI (smi)");
constexpr const char* kSubRipTitle = QT_TRANSLATE_NOOP("AppDelegate", "SubRip (srt)");
constexpr const char* kAutomaticTitle = QT_TRANSLATE_NOOP("AppDelegate", "Automatic (detect)");
// Output encoding and line ends: each file keeps its own when it is written in
// its own format (a conversion gets the input's encoding and Unix line ends).
constexpr const char* kSameAsInputTitle = QT_TRANSLATE_NOOP("AppDelegate", "Same as input");
constexpr const char* kUnixTitle = QT_TRANSLATE_NOOP("AppDelegate", "Unix (LF)");
constexpr const char* kWindowsTitle = QT_TRANSLATE_NOOP("AppDelegate", "Windows (CRLF)");
// Titles earlier versions stored; a stored one selects its successor.
constexpr const char* kLegacyAutoTitle = QT_TRANSLATE_NOOP("AppDelegate", "Auto (UTF-8 Or System Default)");
constexpr const char* kLegacyDefaultTitle = QT_TRANSLATE_NOOP("AppDelegate", "Default");
constexpr const char* kLegacyUnixTitle = QT_TRANSLATE_NOOP("AppDelegate", "Unix");
constexpr const char* kLegacyWindowsTitle = QT_TRANSLATE_NOOP("AppDelegate", "Windows");
constexpr const char* kSecondsUnit = QT_TRANSLATE_NOOP("AppDelegate", "sec");
constexpr const char* kConverting = QT_TRANSLATE_NOOP("AppDelegate", "Converting");
constexpr const char* kComplete = QT_TRANSLATE_NOOP("AppDelegate", "Complete");
constexpr const char* kBatchEndedSummary = QT_TRANSLATE_NOOP("AppDelegate", "Subtitle conversion ended");
constexpr const char* kCompleteWithFailures = QT_TRANSLATE_NOOP("AppDelegate", "Complete (%1 of %2 failed)");
constexpr const char* kCancelled = QT_TRANSLATE_NOOP("AppDelegate", "Cancelled (%1 of %2 converted)");
constexpr const char* kOpenPanelTitle = QT_TRANSLATE_NOOP("AppDelegate", "Open Subtitle Files");
constexpr const char* kOpenFolderTitle = QT_TRANSLATE_NOOP("AppDelegate", "Open a Folder of Subtitle Files");
constexpr const char* kOpenPanelFilter = QT_TRANSLATE_NOOP("AppDelegate", "Subtitle files (*.smi *.sami *.srt)");
constexpr const char* kFailureListItem = QT_TRANSLATE_NOOP("AppDelegate", "%1: %2");
constexpr const char* kCancelButton = QT_TRANSLATE_NOOP("AppDelegate", "Cancel");
constexpr const char* kNothingConverted = QT_TRANSLATE_NOOP("AppDelegate", "Nothing was converted");
constexpr const char* kFolderTitle = QT_TRANSLATE_NOOP("AppDelegate", "Convert Every File?");
constexpr const char* kFolderText =
    QT_TRANSLATE_NOOP("AppDelegate", "The folders hold more than %1 subtitle files. Convert all of them?");
constexpr const char* kConvertAllButton = QT_TRANSLATE_NOOP("AppDelegate", "Convert &All");
constexpr const char* kNoSubtitleFiles =
    QT_TRANSLATE_NOOP("AppDelegate", "No subtitle files (.smi, .sami, .srt) in the folders");
constexpr const char* kFoundInFolders = QT_TRANSLATE_N_NOOP("AppDelegate", "Subtitle files found in the folders: %n");
constexpr const char* kQuitTitle = QT_TRANSLATE_NOOP("AppDelegate", "Quit While Converting?");
constexpr const char* kQuitText = QT_TRANSLATE_NOOP(
    "AppDelegate",
    "%1 of %2 files are converted. Quitting stops after the current file; the others are left as they are.");
constexpr const char* kQuitButton = QT_TRANSLATE_NOOP("AppDelegate", "Stop and &Quit");
constexpr const char* kContinueButton = QT_TRANSLATE_NOOP("AppDelegate", "&Continue Converting");
constexpr const char* kSyncNotAnOffset = QT_TRANSLATE_NOOP(
    "AppDelegate", "Sync: \"%1\" is not an offset; type seconds such as 1.5 or -2, or a time such as 1:30.5");
constexpr const char* kSyncOutOfRange =
    QT_TRANSLATE_NOOP("AppDelegate", "Sync: the offset must lie between -99:59:59 and 99:59:59");
constexpr const char* kOpenAction = QT_TRANSLATE_NOOP("AppDelegate", "&Open");
constexpr const char* kShowInFolderAction = QT_TRANSLATE_NOOP("AppDelegate", "Show in &Folder");
constexpr const char* kCopyAction = QT_TRANSLATE_NOOP("AppDelegate", "&Copy");
constexpr const char* kNoProgramOpens = QT_TRANSLATE_NOOP("AppDelegate", "No program on this computer opens %1");
constexpr const char* kAboutTitle = QT_TRANSLATE_NOOP("AppDelegate", "About subconv");
constexpr const char* kAboutText = QT_TRANSLATE_NOOP(
    "AppDelegate",
    "<p><b>subconv %1</b></p><p>Converts SAMI (.smi, .sami) and SubRip (.srt) subtitle files into each other, in "
    "batches, with the text encoding, line ends and time offset of your choice.</p><p>The same engine runs as the "
    "command-line tool <tt>subconv</tt>.</p>");

// The encodings most subtitle files come in, listed first (then every
// encoding in order): Korean users should not scroll past two hundred names.
constexpr vq::StringEncoding kCommonEncodings[] = {
    vq::kEncodingUTF8, 0x80000422, 0x80000940, 10, 0x94000100, 0x90000100,
};

QString localized(const char* english) { return QCoreApplication::translate("AppDelegate", english); }
QString localized(const char* english, int n) {
  return QCoreApplication::translate("AppDelegate", english, nullptr, n);
}

QSettings openSettings() {
  return QSettings(QSettings::NativeFormat, QSettings::UserScope, QString::fromUtf8(kApplicationName),
                   QString::fromUtf8(kApplicationName));
}

void setLabelText(QLabel* label, const QString& text) {
  if (label) label->setText(text);
}

}  // namespace

AppDelegate::AppDelegate(QObject* parent)
    : QObject(parent),
      _urlOpener([](const QUrl& url) { return QDesktopServices::openUrl(url); }),
      _notifier(notifyBatchEnded) {
  _taskTimer = new QTimer(this);
  _taskTimer->setInterval(0);
  connect(_taskTimer, &QTimer::timeout, this, &AppDelegate::runNextTask);
  _batchRunner = std::make_unique<BatchRunner>(
      [this](std::vector<BatchRunner::Outcome>&& outcomes) { takeOutcomes(std::move(outcomes)); });
}

AppDelegate::~AppDelegate() = default;

void AppDelegate::applicationDidFinishLaunching() {
  _encodings = EncodingCatalogue::fromAvailableEncodings();
  _intake.prepare();

  setLabelText(_outputTypeLabelTextField, localized(kOutputTypeCaption));
  setLabelText(_inputCharsetLabelTextField, localized(kInputEncodingCaption));
  setLabelText(_outputCharsetLabelTypeTextField, localized(kOutputEncodingCaption));
  setLabelText(_lineDelimiterLabelTextField, localized(kLineDelimiterCaption));
  setLabelText(_syncLabelTextField, localized(kSyncCaption));
  setLabelText(_languagesLabelTextField, localized(kLanguagesCaption));
  if (_keepStylingCheckBox) _keepStylingCheckBox->setText(localized(kKeepStylingTitle));
  fillLanguagePopUp(_languagesPopUpButton, localized(kAllTogetherTitle), localized(kEachToItsOwnFileTitle));

  if (_outputTypePopUpButton) _outputTypePopUpButton->addItems({localized(kSAMITitle), localized(kSubRipTitle)});
  fillEncodingPopUp(_inputCharsetPopUpButton, localized(kAutomaticTitle));
  fillEncodingPopUp(_outputCharsetPopUpButton, localized(kSameAsInputTitle));
  if (_outputCharsetPopUpButton) {
    const QString utf8 = _encodings.name(vq::kEncodingUTF8);
    selectItemWithTitle(_outputCharsetPopUpButton, utf8, utf8);
  }
  if (_lineDelimiterPopUpButton) {
    _lineDelimiterPopUpButton->addItems(
        {localized(kSameAsInputTitle), localized(kUnixTitle), localized(kWindowsTitle)});
  }

  if (_messageLabelTextField) {
    _messageLabelTextField->setText(QString());
    _messageLabelTextField->clearFocus();
  }
  if (_syncTextField) {
    _syncTextField->setText(normalForm(0, localized(kSecondsUnit)));
    // File drags belong to the window, not to the field's text.
    _syncTextField->setAcceptDrops(false);
  }
  // An empty bar looks like a text field: it appears with the first batch.
  if (_progressIndicator) _progressIndicator->hide();
  if (_cancelButton) {
    _cancelButton->setText(localized(kCancelButton));
    _cancelButton->hide();
    connect(_cancelButton, &QPushButton::clicked, this, &AppDelegate::cancelBatch, Qt::UniqueConnection);
  }
  setupResultList();

  RememberedAnswers::migrateStoredAnswers();
  restoreSettings();
  // The hint page is a button too: a click opens the file chooser.
  if (_window) _window->installEventFilter(this);
  if (_dropZoneStack && _dropZoneStack->widget(0)) {
    _dropZoneStack->widget(0)->installEventFilter(this);
    _dropZoneStack->widget(0)->setCursor(Qt::PointingHandCursor);
  }
  updateSecondChanceButtons();

  if (_dragginView) _dragginView->setDelegate(this);
}

void AppDelegate::fillEncodingPopUp(QComboBox* popUp, const QString& firstTitle) {
  if (!popUp) return;
  const bool withFirst = !firstTitle.isEmpty();
  if (withFirst) popUp->addItem(firstTitle);
  QStringList common;
  for (vq::StringEncoding encoding : kCommonEncodings) {
    const QString name = _encodings.name(encoding);
    if (!name.isEmpty()) common << name;
  }
  if (!common.isEmpty()) {
    if (withFirst) popUp->insertSeparator(popUp->count());
    popUp->addItems(common);
    popUp->insertSeparator(popUp->count());
  }
  popUp->addItems(_encodings.sortedNames());
  // Fusion lays a non-editable pop-up out as a menu over the whole screen
  // height; a scrolled list of maxVisibleItems is what a long list needs.
  popUp->setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
}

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

void AppDelegate::restoreSettings() {
  QSettings settings = openSettings();
  for (const StoredChoice& choice : storedChoices()) restoreChoice(settings, choice);
  restoreLanguageChoice(_languagesPopUpButton, settings.value(QLatin1String(kLanguagesKey)).toString());
  if (_keepStylingCheckBox) _keepStylingCheckBox->setChecked(settings.value(QLatin1String(kKeepStylingKey)).toBool());
  if (_window) {
    const QByteArray geometry = settings.value(QLatin1String(kWindowGeometryKey)).toByteArray();
    if (!geometry.isEmpty()) _window->restoreGeometry(geometry);
  }
}

QList<StoredChoice> AppDelegate::storedChoices() const {
  const QString automatic = localized(kAutomaticTitle);
  const QString unix = localized(kUnixTitle);
  const QString windows = localized(kWindowsTitle);
  const QString sameAsInput = localized(kSameAsInputTitle);
  StoredWords inputEncodings{{QStringLiteral("auto"), automatic}};
  StoredWords outputEncodings{{QStringLiteral("same"), sameAsInput}};
  for (const vq::EncodingInfo& info : vq::availableEncodings()) {
    const QString title = _encodings.name(info.number);
    if (title.isEmpty()) continue;
    inputEncodings.append({QString::fromLatin1(info.displayName), title});
    outputEncodings.append({QString::fromLatin1(info.displayName), title});
  }
  return {
      {_outputTypePopUpButton,
       kOutputTypeKey,
       kLegacyOutputTypeKey,
       {{QStringLiteral("smi"), localized(kSAMITitle)}, {QStringLiteral("srt"), localized(kSubRipTitle)}},
       localized(kSubRipTitle),
       {}},
      {_inputCharsetPopUpButton,
       kInputEncodingKey,
       kLegacyInputEncodingKey,
       inputEncodings,
       automatic,
       {{QString::fromLatin1(kLegacyAutoTitle), automatic}, {localized(kLegacyAutoTitle), automatic}}},
      {_outputCharsetPopUpButton,
       kOutputEncodingKey,
       kLegacyOutputEncodingKey,
       outputEncodings,
       _encodings.name(vq::kEncodingUTF8),
       {}},
      // "Default" wrote what "Unix" writes. A line end stored by an earlier
      // version never applied to a file in its own format: Unix becomes
      // "Same as input", which converts with Unix line ends and leaves a
      // re-timed file its own, as those versions did; so is the default.
      {_lineDelimiterPopUpButton,
       kLineDelimiterKey,
       kLegacyLineDelimiterKey,
       {{QStringLiteral("same"), sameAsInput}, {QStringLiteral("lf"), unix}, {QStringLiteral("crlf"), windows}},
       sameAsInput,
       {{QString::fromLatin1(kLegacyDefaultTitle), unix},
        {localized(kLegacyDefaultTitle), unix},
        {QString::fromLatin1(kLegacyUnixTitle), unix},
        {localized(kLegacyUnixTitle), unix},
        {QString::fromLatin1(kLegacyWindowsTitle), windows},
        {localized(kLegacyWindowsTitle), windows},
        {unix, sameAsInput}}},
  };
}

void AppDelegate::applicationWillTerminate() {
  QSettings settings = openSettings();
  for (const StoredChoice& choice : storedChoices()) storeChoice(settings, choice);
  if (_languagesPopUpButton)
    settings.setValue(QLatin1String(kLanguagesKey), storedLanguageChoice(_languagesPopUpButton));
  if (_keepStylingCheckBox) settings.setValue(QLatin1String(kKeepStylingKey), _keepStylingCheckBox->isChecked());
  if (_window) settings.setValue(QLatin1String(kWindowGeometryKey), _window->saveGeometry());
  settings.sync();
}

void AppDelegate::applicationDidHide() { _hide = true; }

void AppDelegate::applicationWillUnhide() { _hide = false; }

void AppDelegate::applicationDidResignActive() {
  if (!_hide && !(_window && _window->isVisible())) emit terminateRequested();
}

bool AppDelegate::applicationShouldHandleReopen(bool hasVisibleWindows) {
  if (hasVisibleWindows || !_window) return false;
  bringWindowToFront();
  return true;
}

void AppDelegate::bringWindowToFront() {
  if (!_window) return;
  // Qt's Wayland platform hands this token to the compositor with the next
  // activation request, and then drops it.
  if (!_activationToken.isEmpty()) qputenv("XDG_ACTIVATION_TOKEN", std::exchange(_activationToken, {}));
  _window->setWindowState((_window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
  _window->show();
  _window->raise();
  _window->activateWindow();
}

void AppDelegate::requestTermination() {
  if (!batchRunning()) {
    emit terminateRequested();
    return;
  }
  QMessageBox* box = question(localized(kQuitTitle), localized(kQuitText).arg(_finished).arg(_total));
  QPushButton* quit = box->addButton(localized(kQuitButton), QMessageBox::DestructiveRole);
  quit->setObjectName(QStringLiteral("quitButton"));
  QPushButton* keepOn = box->addButton(localized(kContinueButton), QMessageBox::RejectRole);
  keepOn->setObjectName(QStringLiteral("continueButton"));
  box->setDefaultButton(keepOn);
  // No file starts while the question waits: the answer may be to stop.
  _paused = true;
  _batchRunner->setPaused(true);
  connect(box, &QMessageBox::finished, this, [this, box, quit] {
    _paused = false;
    const bool quitting = box->clickedButton() == quit;
    if (quitting) cancelBatch();
    _batchRunner->setPaused(false);
    if (!_pendingTasks.empty()) _taskTimer->start();
    if (quitting) emit terminateRequested();
  });
  box->open();
}

void AppDelegate::setEnabled(bool enabled) {
  const QList<QWidget*> controls = {
      _outputTypeLabelTextField,    _inputCharsetLabelTextField, _outputCharsetLabelTypeTextField,
      _lineDelimiterLabelTextField, _syncLabelTextField,         _languagesLabelTextField,
      _outputTypePopUpButton,       _inputCharsetPopUpButton,    _outputCharsetPopUpButton,
      _lineDelimiterPopUpButton,    _languagesPopUpButton,       _syncTextField,
      _keepStylingCheckBox,
  };
  for (QWidget* control : controls) {
    if (control) control->setEnabled(enabled);
  }
}

void AppDelegate::openDocument() {
  auto* panel = new OpenPanel(_window, localized(kOpenPanelTitle));
  panel->setFileMode(QFileDialog::ExistingFiles);
  panel->setNameFilter(localized(kOpenPanelFilter));
  connect(panel, &QFileDialog::finished, this, [this, panel](int result) {
    const FilePaths chosen = panel->chosenPaths();
    panel->deleteLater();
    if (result == QDialog::Accepted) takeFiles(chosen);
  });
  panel->open();
}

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

void AppDelegate::application(const FilePaths& filenames) {
  QMetaObject::invokeMethod(
      this, [this, filenames] { takeFiles(filenames); }, Qt::QueuedConnection);
}

void AppDelegate::takeFiles(const FilePaths& paths) {
  const auto admit = [this](const FilePath& path) { return checkFile(path); };
  FolderScan scan = expandFolders(paths, admit, kFolderFileLimit);
  if (scan.hadFolders && scan.files.isEmpty()) {
    refuseBatch(localized(kNoSubtitleFiles));
    return;
  }
  if (!scan.overLimit) {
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
  box->setDefaultButton(cancel);
  connect(box, &QMessageBox::finished, this, [this, box, all, paths, admit] {
    if (box->clickedButton() != all) {
      refuseBatch(localized(kNothingConverted));
      return;
    }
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
  // An encoding or line ends the pop-up names apply to every file, also one
  // written in its own format; "Same as input" (or no choice) leaves it its
  // own.
  arguments.outputEncodingChosen = arguments.outputEncoding != 0;
  const auto lineDelimiter = selectedTitle(_lineDelimiterPopUpButton);
  arguments.lineDelimiter =
      lineDelimiter && *lineDelimiter == localized(kWindowsTitle) ? LineDelimiterTypeWindows : LineDelimiterTypeUnix;
  arguments.lineDelimiterChosen =
      lineDelimiter && (*lineDelimiter == localized(kWindowsTitle) || *lineDelimiter == localized(kUnixTitle));
  const SyncReading sync = readSyncField();
  arguments.sync = sync.ok() ? sync.seconds : 0;
  applyLanguageChoice(_languagesPopUpButton, arguments);
  arguments.keepStyling = _keepStylingCheckBox && _keepStylingCheckBox->isChecked();
  return arguments;
}

void AppDelegate::convertFiles(const FilePaths& paths) {
  if (paths.isEmpty()) return;

  // Never a batch with another offset than the one the field shows.
  const SyncReading sync = readSyncField();
  if (!sync.ok()) {
    showSyncReading(sync);
    _run = batchRunning();
    return;
  }
  const BatchArguments arguments = batchArguments();
  updateSyncTextField(arguments.sync);

  // The plan says where every output goes before anything is written, and
  // refuses an output that would replace another input of the batch.
  auto plan = std::make_shared<const BatchPlan>(planBatch(paths, arguments));
  QList<FileResult> rows;
  QList<int> replacing;
  QList<int> retiming;
  for (std::size_t i = 0; i < plan->files().size(); ++i) {
    const PlannedFile& planned = plan->files()[i];
    FileResult row;
    row.input = paths[static_cast<qsizetype>(i)];
    row.output = QByteArray::fromStdString(BatchPlan::outputPath(planned, arguments.outputType));
    row.plan = plan;
    row.planIndex = i;
    // Re-timing replaces the original itself, which is asked first; a new
    // encoding or new line ends keep every character, and the same format
    // without an offset may leave it alone.
    const bool inPlace = row.output == row.input;
    // A file per language is named only once the input is read: any of
    // them may be there already.
    const bool split = arguments.splitLanguages && !inPlace &&
                       formatOfExtension(planned.inputPath) == SubtitleTypeSAMI &&
                       row.output.toStdString() == planned.subRipOutputPath;
    if (!planned.refusal && !row.output.isEmpty() && (!inPlace || arguments.sync != 0)) {
      if (split) {
        row.existingOutputs = existingSplitOutputs(row.output);
      } else if (pathExists(row.output)) {
        row.existingOutputs = {row.output};
      }
    }
    if (!row.existingOutputs.isEmpty()) (inPlace ? retiming : replacing) << static_cast<int>(rows.size());
    rows << row;
  }
  PendingQuestions questions;
  if (!replacing.isEmpty()) questions.append({Question::ReplaceExisting, replacing});
  if (!retiming.isEmpty()) questions.append({Question::RetimeOriginals, retiming});
  askOrStart(std::move(rows), std::move(questions), arguments);
}

void AppDelegate::askOrStart(QList<FileResult> rows, PendingQuestions questions, const BatchArguments& arguments) {
  while (!questions.isEmpty()) {
    const std::optional<Answer> answer = _answers.answer(questions.front().first);
    if (!answer) {
      askBeforeReplacing(rows, questions, arguments);
      return;
    }
    if (*answer == Answer::Skip) {
      for (int index : questions.front().second) rows[index].state = FileResult::State::Skipped;
    }
    questions.pop_front();
  }
  startBatch(rows, arguments);
}

void AppDelegate::askBeforeReplacing(const QList<FileResult>& rows, const PendingQuestions& questions,
                                     const BatchArguments& arguments) {
  const auto& [asked, concerned] = questions.front();
  QStringList names;
  for (int index : concerned) {
    for (const FilePath& path : rows[index].existingOutputs) names << displayFileName(path);
  }
  QMessageBox* box = question(overwriteQuestionTitle(asked), overwriteQuestionText(asked, names));
  const OverwriteChoices choices = addOverwriteChoices(box, asked);
  QPushButton* replace = choices.replace;
  QPushButton* skip = choices.skip;
  QCheckBox* dontAsk = choices.dontAskAgain;
  QCheckBox* remember = choices.remember;
  connect(box, &QMessageBox::finished, this, [=, this] {
    QAbstractButton* clicked = box->clickedButton();
    if (clicked != replace && clicked != skip) {
      refuseBatch(localized(kNothingConverted));
      return;
    }
    const Answer answer = clicked == replace ? Answer::Replace : Answer::Skip;
    if (dontAsk->isChecked()) _answers.remember(asked, answer, remember->isChecked());
    QList<FileResult> answered = rows;
    if (answer == Answer::Skip) {
      for (int index : concerned) answered[index].state = FileResult::State::Skipped;
    }
    askOrStart(std::move(answered), questions.mid(1), arguments);
  });
  box->open();
}

void AppDelegate::refuseBatch(const QString& message) {
  _run = batchRunning();
  if (!batchRunning()) setLabelText(_messageLabelTextField, message);
}

void AppDelegate::startBatch(const QList<FileResult>& rows, const BatchArguments& arguments) {
  // A batch started while another converts joins it: the files add up and
  // the completion comes after the last file of all of them.
  if (!batchRunning()) {
    _batchClock.start();
    _total = 0;
    _finished = 0;
    _cancelled = false;
    _results.clear();
    if (_resultListView) _resultListView->clear();
  }
  const int first = static_cast<int>(_results.size());
  _results += rows;
  QList<int> toConvert;
  for (int row = first; row < _results.size(); ++row) {
    if (_results[row].state == FileResult::State::Pending) toConvert << row;
  }
  // The rows go in as one insertion, and the name column is measured once:
  // a row at a time costs a layout each, which grows with the list.
  if (_resultListView) {
    QList<QTreeWidgetItem*> items;
    items.reserve(_results.size() - first);
    for (int row = first; row < _results.size(); ++row) {
      auto* item = new QTreeWidgetItem;
      item->setData(0, Qt::UserRole, row);
      fillRowItem(item, row);
      items << item;
    }
    _resultListView->addTopLevelItems(items);
    if (_onlyFailuresCheckBox && _onlyFailuresCheckBox->isChecked()) setOnlyFailuresShown(true);
    _resultListView->resizeColumnToContents(0);
  }
  if (_dropZoneStack) _dropZoneStack->setCurrentIndex(1);
  if (toConvert.isEmpty()) {
    if (!batchRunning()) completeBatch();
    return;
  }
  _total += static_cast<int>(toConvert.size());

  if (_progressIndicator) {
    _progressIndicator->show();
    _progressIndicator->setRange(0, _total);
    _progressIndicator->setValue(_finished);
    _progressIndicator->setTextVisible(true);
  }
  if (_cancelButton) {
    _cancelButton->show();
    _cancelButton->setEnabled(true);
  }
  _noticeShown = false;
  setLabelText(_messageLabelTextField, localized(kConverting));
  if (_messageLabelTextField) _messageLabelTextField->setToolTip(QString());
  setEnabled(false);
  updateSecondChanceButtons();

  if (_runner) {
    for (int row : toConvert) enqueueTask(ConversionTask{row, arguments});
    return;
  }
  std::vector<BatchRunner::Job> jobs;
  jobs.reserve(static_cast<std::size_t>(toConvert.size()));
  for (int row : toConvert) jobs.push_back({row, _results[row].plan, _results[row].planIndex, arguments});
  _batchRunner->add(std::move(jobs));
}

void AppDelegate::enqueueTask(const ConversionTask& task) {
  _pendingTasks.push_back(task);
  if (!_paused && !_taskTimer->isActive()) _taskTimer->start();
}

void AppDelegate::takeOutcomes(std::vector<BatchRunner::Outcome>&& outcomes) {
  for (BatchRunner::Outcome& done : outcomes) {
    FileResult& row = _results[done.row];
    row.state = done.converted ? FileResult::State::Done : FileResult::State::Cancelled;
    row.result = std::move(done.outcome.result);
    row.languages.clear();
    for (const SamiLanguage& language : done.outcome.languages) {
      if (language.used) {
        row.languages.append({QString::fromStdString(language.code), QString::fromStdString(language.displayName)});
      }
    }
    finishRow(done.row);
  }
  showFinishedRows();
}

void AppDelegate::runNextTask() {
  if (_pendingTasks.empty() || _paused) {
    _taskTimer->stop();
    return;
  }
  const ConversionTask task = std::move(_pendingTasks.front());
  _pendingTasks.pop_front();
  if (_pendingTasks.empty()) _taskTimer->stop();

  // The job may start another batch that joins this one and so grows
  // _results: nothing here refers into it across the job.
  const FilePath input = _results[task.row].input;
  const std::shared_ptr<const BatchPlan> plan = _results[task.row].plan;
  const PlannedFile& planned = plan->files()[_results[task.row].planIndex];
  FileResult::State state = FileResult::State::Cancelled;
  SaveResult result;
  QList<OfferedLanguage> languages;
  if (!_cancelled) {
    // A file the plan refuses (its output would replace another input of
    // the batch, say) is not converted at all.
    if (planned.refusal) {
      result = *planned.refusal;
    } else if (_runner) {
      result = _runner(input, task.arguments);
    } else {
      PlannedOutcome outcome = runPlannedJob(planned, task.arguments);
      result = std::move(outcome.result);
      for (const SamiLanguage& language : outcome.languages) {
        if (language.used) {
          languages.append({QString::fromStdString(language.code), QString::fromStdString(language.displayName)});
        }
      }
    }
    state = FileResult::State::Done;
  }
  _results[task.row].state = state;
  _results[task.row].result = std::move(result);
  _results[task.row].languages = std::move(languages);
  finishRow(task.row);
  showFinishedRows();
}

void AppDelegate::finishRow(int row) {
  showRow(row);
  ++_finished;
}

void AppDelegate::showFinishedRows() {
  // The bar repaints at once whenever its text changes: once per bunch of
  // rows, not once per file.
  if (_progressIndicator) _progressIndicator->setValue(_finished);
  if (_finished == _total) completeBatch();
}

void AppDelegate::cancelBatch() {
  if (!batchRunning()) return;
  _cancelled = true;
  _batchRunner->cancel();
  if (_cancelButton) _cancelButton->setEnabled(false);
}

void AppDelegate::completeBatch() {
  const QList<FailedFile> failures = failedFiles();
  QString message;
  if (_cancelled) {
    int converted = 0;
    for (const FileResult& row : _results) converted += row.state == FileResult::State::Done ? 1 : 0;
    message = localized(kCancelled).arg(converted).arg(_total);
    // The bar tells what was done, not that every file had its turn.
    if (_progressIndicator) _progressIndicator->setValue(converted);
  } else if (failures.isEmpty()) {
    message = localized(kComplete);
  } else {
    message = localized(kCompleteWithFailures).arg(failures.size()).arg(_total);
  }
  setLabelText(_messageLabelTextField, message);
  QStringList lines;
  for (const FailedFile& failure : failures) lines << localized(kFailureListItem).arg(failure.path, failure.reason);
  if (_messageLabelTextField) _messageLabelTextField->setToolTip(lines.join(QLatin1Char('\n')));
  if (_copyFailuresButton) _copyFailuresButton->setEnabled(!failures.isEmpty());
  if (_cancelButton) _cancelButton->hide();
  offerLanguagesOfResults();
  if (_onlyFailuresCheckBox) setOnlyFailuresShown(_onlyFailuresCheckBox->isChecked());
  if (_resultListView && !_resultListView->currentItem() && _resultListView->topLevelItemCount() > 0) {
    _resultListView->setCurrentItem(_resultListView->topLevelItem(0));
  }
  updateRowActions();
  setEnabled(true);
  _run = false;
  updateSecondChanceButtons();
  // The user went elsewhere while a long batch ran: tell them it is over.
  if (_notifier && _batchClock.isValid() && _batchClock.elapsed() >= _notifyAfterMs && _window &&
      !_window->isActiveWindow())
    _notifier(localized(kBatchEndedSummary), message);
  emit batchCompleted();
}

void AppDelegate::offerLanguagesOfResults() {
  QList<OfferedLanguage> found;
  for (const FileResult& row : _results) found += row.languages;
  offerLanguages(_languagesPopUpButton, found);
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

void AppDelegate::convertAgain() {
  if (batchRunning() || _results.isEmpty()) return;
  FilePaths inputs;
  inputs.reserve(_results.size());
  for (const FileResult& row : _results) inputs << row.input;
  convertFiles(inputs);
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

void AppDelegate::updateSecondChanceButtons() {
  const bool idleWithResults = !batchRunning() && !_results.isEmpty();
  if (_clearButton) _clearButton->setEnabled(idleWithResults);
  if (_convertAgainButton) _convertAgainButton->setEnabled(idleWithResults);
}

bool AppDelegate::eventFilter(QObject* watched, QEvent* event) {
  // A question asked as the program starts is placed before the window
  // manager has placed the window: it follows the window there, and later
  // moves, so that it stays over the middle of the window.
  if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) && watched == _window) {
    for (QDialog* dialog : _window->findChildren<QDialog*>(Qt::FindDirectChildrenOnly)) {
      if (!dialog->isVisible()) continue;
      const QSize frame = dialog->frameGeometry().size();
      dialog->move(_window->frameGeometry().center() - QPoint(frame.width() / 2, frame.height() / 2));
    }
    return false;
  }
  if (event->type() == QEvent::MouseButtonRelease && _dropZoneStack && watched == _dropZoneStack->widget(0) &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    openDocument();
    return true;
  }
  return QObject::eventFilter(watched, event);
}

void AppDelegate::showAbout() {
  QMessageBox* box = question(localized(kAboutTitle),
                              localized(kAboutText).arg(QCoreApplication::applicationVersion().toHtmlEscaped()));
  box->setTextFormat(Qt::RichText);
  box->setIconPixmap(QGuiApplication::windowIcon().pixmap(64, 64));
  box->addButton(QMessageBox::Close);
  box->open();
}

QMessageBox* AppDelegate::question(const QString& title, const QString& text) {
  auto* box = new QMessageBox(_window);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setIcon(QMessageBox::Question);
  box->setWindowTitle(title);
  box->setText(title);
  box->setInformativeText(text);
  box->setWindowModality(Qt::WindowModal);
  _question = box;
  return box;
}

void AppDelegate::showStatus(const QString& message) {
  _noticeShown = false;
  setLabelText(_messageLabelTextField, message);
}

SyncReading AppDelegate::timeFromString(const QString& text) const {
  return readSyncOffset(text, QLocale(), localized(kSecondsUnit));
}

SyncReading AppDelegate::readSyncField() const {
  return _syncTextField ? timeFromString(_syncTextField->text()) : SyncReading{};
}

void AppDelegate::updateSyncTextField(double seconds) {
  if (_syncTextField) _syncTextField->setText(normalForm(seconds, localized(kSecondsUnit)));
  showSyncReading(SyncReading{seconds, SyncReading::Problem::None});
}

void AppDelegate::showSyncReading(const SyncReading& reading) {
  if (!_syncTextField) return;
  const bool invalid = !reading.ok();
  if (_syncTextField->property("invalid").toBool() == invalid && !invalid) return;
  _syncTextField->setProperty("invalid", invalid);
  QPalette palette = _syncTextField->parentWidget() ? _syncTextField->parentWidget()->palette() : QPalette();
  if (invalid) palette.setColor(QPalette::Text, QColor(0xc0, 0x1c, 0x28));
  _syncTextField->setPalette(palette);
  if (!invalid) {
    _syncTextField->setAccessibleDescription(QString());
    draggingExited();
    return;
  }
  const QString message = reading.problem == SyncReading::Problem::OutOfRange
                              ? localized(kSyncOutOfRange)
                              : localized(kSyncNotAnOffset).arg(_syncTextField->text().trimmed());
  _syncTextField->setAccessibleDescription(message);
  if (!_noticeShown && _messageLabelTextField) _statusBeforeNotice = _messageLabelTextField->text();
  _noticeShown = true;
  setLabelText(_messageLabelTextField, message);
}

void AppDelegate::controlTextDidEndEditing() {
  if (!_syncTextField) return;
  const SyncReading reading = readSyncField();
  if (reading.ok()) {
    updateSyncTextField(reading.seconds);
  } else {
    showSyncReading(reading);
  }
}

void AppDelegate::controlTextDidChange() { showSyncReading(readSyncField()); }

void AppDelegate::setConversionRunner(ConversionRunner runner) { _runner = std::move(runner); }

void AppDelegate::setUrlOpener(std::function<bool(const QUrl&)> opener) { _urlOpener = std::move(opener); }

}  // namespace subconv::app
