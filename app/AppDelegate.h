#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// The application's controller: fills and restores the window's pop-ups,
// takes files and folders from the open panel, the desktop shell and drops,
// asks before replacing files, runs the batches that convert them and lists
// what became of every file. Everything here runs on the main thread except
// a batch's planning and its conversions, which run on the batch runner's
// workers and report back.
//
// The controls belong to the window; the controller holds them as outlets
// that the window resource sets and that become null if a control goes away.
//
// Its definitions are kept by what changes together: the intake and the
// facade's small commands (AppDelegate.cpp), the lifecycle and the settings
// (AppDelegateLifecycle.cpp), the pop-ups' filling and the batch arguments
// they give (AppDelegatePopUps.cpp), the batch loop with its questions,
// progress and status (AppDelegateBatch.cpp), the result list and its
// actions (AppDelegateResults.cpp) and the sync field (AppDelegateSync.cpp).

#include "app/AdjustTimingDialog.h"
#include "app/BatchArguments.h"
#include "app/BatchPlanning.h"
#include "app/BatchRunner.h"
#include "app/ChoiceSettings.h"
#include "app/DragginView.h"
#include "app/DropViewDelegate.h"
#include "app/EncodingCatalogue.h"
#include "app/FailuresOnlyFilter.h"
#include "app/FileIntake.h"
#include "app/FileListModel.h"
#include "app/FilePaths.h"
#include "app/LanguagePopUp.h"
#include "app/RememberedAnswers.h"
#include "app/ResultRow.h"
#include "app/SyncOffset.h"

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeView>
#include <QUrl>

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>

class QTimer;

namespace subconv::app {

class AppDelegate : public QObject, public DropViewDelegate {
  Q_OBJECT

 public:
  explicit AppDelegate(QObject* parent = nullptr);
  ~AppDelegate() override;

  // Settings store location and keys. The pop-ups' choices are stored as
  // words that do not change with the window's language: "smi" or "srt";
  // "auto" or an encoding's English name; "lf" or "crlf".
  static constexpr const char* kOutputTypeKey = "Choices/OutputType";
  static constexpr const char* kInputEncodingKey = "Choices/InputEncoding";
  static constexpr const char* kOutputEncodingKey = "Choices/OutputEncoding";
  static constexpr const char* kLineDelimiterKey = "Choices/LineDelimiter";
  // Where earlier versions stored the selected titles, in the language of
  // the day; read once at launch, moved to the keys above and removed.
  static constexpr const char* kLegacyOutputTypeKey = "OutputType";
  static constexpr const char* kLegacyInputEncodingKey = "InputEncoding";
  static constexpr const char* kLegacyOutputEncodingKey = "OutputEncoding";
  static constexpr const char* kLegacyLineDelimiterKey = "LineDelimiter";
  // What to do, without asking, when outputs would replace files: "Replace"
  // or "Skip"; absent to ask (see RememberedAnswers).
  static constexpr const char* kExistingFilesKey = RememberedAnswers::kReplaceExistingKey;
  static constexpr const char* kRetimeOriginalsKey = RememberedAnswers::kRetimeOriginalsKey;
  // The window's size and position when the program last ended.
  static constexpr const char* kWindowGeometryKey = "Window/Geometry";
  // "All", "Each" or a language's code (see LanguagePopUp).
  static constexpr const char* kLanguagesKey = "Languages";
  static constexpr const char* kKeepStylingKey = "KeepStyling";
  // Folders give at most this many files before the user is asked.
  static constexpr std::size_t kFolderFileLimit = 10000;
  // The data role of a result row's state: "pending", "written", "warning",
  // "unchanged", "failed", "skipped" or "cancelled".
  static constexpr int kResultStateRole = FileListModel::kStateRole;

  // Application lifecycle.
  void applicationDidFinishLaunching();
  void applicationWillTerminate();
  void applicationDidHide();
  void applicationWillUnhide();
  // Asks the application to end (terminateRequested) when the window is
  // closed and the application is not hidden.
  void applicationDidResignActive();
  // Brings the window back when none is visible; true when it did.
  bool applicationShouldHandleReopen(bool hasVisibleWindows);
  // Shows, restores, raises and activates the window; with the activation
  // token of a later launch, if one came, so that the desktop lets it come
  // to the front.
  void bringWindowToFront();
  // The token a later launch was given to bring a window to the front; used
  // by the next bringWindowToFront.
  void setActivationToken(const QByteArray& token) { _activationToken = token; }
  // The user wants to quit (closing the window, File > Quit): ends at once
  // when no batch runs, else asks first.
  void requestTermination();

  // Enables or disables the captions, the pop-ups, the sync field and the
  // styling check box, in that order; the window, drop view, progress bar and
  // message stay as they are.
  void setEnabled(bool enabled);

  // File intake.
  // The Open command: a non-blocking open panel for several subtitle files.
  void openDocument();
  // The Open Folder command: the same for one folder, taken recursively.
  void openFolder();
  // An open request from the desktop shell (the command line or a second
  // launch): converts the files on a later turn of the event loop, so files
  // given at start-up see the restored settings. Files are not filtered by
  // extension; folders give their subtitle files.
  void application(const FilePaths& filenames);
  // Folders replaced by the subtitle files under them (asking past
  // kFolderFileLimit), then a batch.
  void takeFiles(const FilePaths& paths);
  // True when every path is a folder or its extension is smi, sami or srt in
  // any letter case.
  bool checkFiles(const FilePaths& paths) const;
  bool checkFile(const FilePath& path) const;
  Qt::DropAction draggingEntered(const QDropEvent& drag) override;
  void draggingExited() override;
  bool performDragOperation(const QDropEvent& drag) override;

  // Batch conversion with the window's current choices. Refused at once
  // (with the reason in the status line) while the sync field holds no valid
  // offset. Otherwise returns while the batch is planned on a worker; once
  // planned, its rows are listed, after asking once when outputs would
  // replace existing files or re-time originals, and its files convert on
  // the workers. A batch started while another runs or is planned joins it,
  // in the order they came. An empty list does nothing.
  void convertFiles(const FilePaths& paths);
  // Stops the running batch after the current file; the files not yet
  // converted are left alone and listed as cancelled.
  void cancelBatch();
  bool batchRunning() const { return _finished < _total; }
  // Batches whose plan is being made, on a worker, before they start (or
  // ask first).
  bool batchPlanning() const { return _planning > 0; }
  // The arguments the window's choices give right now (the sync field as it
  // reads, 0 when it holds no valid offset).
  BatchArguments batchArguments() const;

  // Sync offset field.
  SyncReading timeFromString(const QString& text) const;
  void updateSyncTextField(double seconds);
  // The sync field's editing ended: normalise what it holds when valid.
  void controlTextDidEndEditing();
  // Opens the Adjust Timing dialog on the batch's map, with the selected
  // row's file's first and last line filled in; its result becomes the
  // batch's map.
  void adjustTiming();
  AdjustTimingDialog* timingDialog() const { return _timingDialog; }
  // The batch's map: a pure offset shows in the Sync field as an offset,
  // which stays editable; any other map shows shortly (shortMapText), read
  // only until an offset replaces it.
  void setTimeMap(const TimeMap& map);
  TimeMap timeMap() const;
  // While the user types: invalid text shows in the error colour, with the
  // reason in the status line.
  void controlTextDidChange();

  // The result list's actions, on the row of `index` in results().
  void openResult(int index);
  void showResultInFolder(int index);
  // All failed files with their reasons, one a line, to the clipboard.
  void copyFailures();
  void setOnlyFailuresShown(bool only);
  // The Help > About box (non-blocking).
  void showAbout();
  // Edit > Preferences: the remembered answers, and their reset (non-blocking).
  void showPreferences();

  // The second chance after a batch.
  // The files of the last batch again, with the choices shown now.
  void convertAgain();
  // Empties the list; the drop zone's hint comes back.
  void clearResults();
  RememberedAnswers& rememberedAnswers() { return _answers; }

  // Replaces the job that converts one file the batch plan lets through
  // (tests observe it through this); none: the planned job.
  void setConversionRunner(ConversionRunner runner);
  // Replaces how a URL is opened in the desktop's program for it.
  void setUrlOpener(std::function<bool(const QUrl&)> opener);
  // Replaces how the end of a long batch is announced while the window is
  // not active (a desktop notification), and how long a batch must take.
  void setBatchNotifier(std::function<void(const QString& summary, const QString& body)> notifier, int afterMs) {
    _notifier = std::move(notifier);
    _notifyAfterMs = afterMs;
  }
  // Replaces what brings the window forward with a later launch's X11
  // startup id (none: the token is a Wayland one); set on the xcb platform.
  void setStartupIdActivator(std::function<bool(QWidget*, const QByteArray&)> activator) {
    _startupIdActivator = std::move(activator);
  }
  // The D-Bus name of the file manager asked to show items.
  void setFileManagerService(const QString& service) { _fileManagerService = service; }

  bool run() const { return _run; }
  bool hide() const { return _hide; }
  const EncodingCatalogue& encodings() const { return _encodings; }
  int finishedFileCount() const { return _finished; }
  int batchFileCount() const { return _total; }
  const QList<FileResult>& results() const { return _fileList->rows(); }
  const FileListModel& fileList() const { return *_fileList; }
  QList<FailedFile> failedFiles() const;
  // The question on screen (replacing files, a large folder, quitting), if any.
  QMessageBox* pendingQuestion() const { return _question; }
  // The result row's text as listed, for `index` in results().
  QString resultText(int index) const;

  // Outlets.
  QWidget* window() const { return _window; }
  void setWindow(QWidget* window) { _window = window; }
  DragginView* dragginView() const { return _dragginView; }
  void setDragginView(DragginView* view) { _dragginView = view; }
  QLabel* outputTypeLabelTextField() const { return _outputTypeLabelTextField; }
  void setOutputTypeLabelTextField(QLabel* label) { _outputTypeLabelTextField = label; }
  QLabel* inputCharsetLabelTextField() const { return _inputCharsetLabelTextField; }
  void setInputCharsetLabelTextField(QLabel* label) { _inputCharsetLabelTextField = label; }
  QLabel* outputCharsetLabelTypeTextField() const { return _outputCharsetLabelTypeTextField; }
  void setOutputCharsetLabelTypeTextField(QLabel* label) { _outputCharsetLabelTypeTextField = label; }
  QLabel* lineDelimiterLabelTextField() const { return _lineDelimiterLabelTextField; }
  void setLineDelimiterLabelTextField(QLabel* label) { _lineDelimiterLabelTextField = label; }
  QLabel* syncLabelTextField() const { return _syncLabelTextField; }
  void setSyncLabelTextField(QLabel* label) { _syncLabelTextField = label; }
  QLabel* languagesLabelTextField() const { return _languagesLabelTextField; }
  void setLanguagesLabelTextField(QLabel* label) { _languagesLabelTextField = label; }
  QComboBox* outputTypePopUpButton() const { return _outputTypePopUpButton; }
  void setOutputTypePopUpButton(QComboBox* popUp) { _outputTypePopUpButton = popUp; }
  QComboBox* inputCharsetPopUpButton() const { return _inputCharsetPopUpButton; }
  void setInputCharsetPopUpButton(QComboBox* popUp) { _inputCharsetPopUpButton = popUp; }
  QComboBox* outputCharsetPopUpButton() const { return _outputCharsetPopUpButton; }
  void setOutputCharsetPopUpButton(QComboBox* popUp) { _outputCharsetPopUpButton = popUp; }
  QComboBox* lineDelimiterPopUpButton() const { return _lineDelimiterPopUpButton; }
  void setLineDelimiterPopUpButton(QComboBox* popUp) { _lineDelimiterPopUpButton = popUp; }
  QLineEdit* syncTextField() const { return _syncTextField; }
  void setSyncTextField(QLineEdit* field) { _syncTextField = field; }
  QPushButton* adjustTimingButton() const { return _adjustTimingButton; }
  void setAdjustTimingButton(QPushButton* button) { _adjustTimingButton = button; }
  // All languages together, each to its own file, or one the last batch found.
  QComboBox* languagesPopUpButton() const { return _languagesPopUpButton; }
  void setLanguagesPopUpButton(QComboBox* popUp) { _languagesPopUpButton = popUp; }
  QCheckBox* keepStylingCheckBox() const { return _keepStylingCheckBox; }
  void setKeepStylingCheckBox(QCheckBox* box) { _keepStylingCheckBox = box; }
  QProgressBar* progressIndicator() const { return _progressIndicator; }
  void setProgressIndicator(QProgressBar* bar) { _progressIndicator = bar; }
  QLabel* messageLabelTextField() const { return _messageLabelTextField; }
  void setMessageLabelTextField(QLabel* label) { _messageLabelTextField = label; }
  // The drop zone's pages: the hint, then the result list once a batch ran.
  QStackedWidget* dropZoneStack() const { return _dropZoneStack; }
  void setDropZoneStack(QStackedWidget* stack) { _dropZoneStack = stack; }
  // One row per file of the batch: status icon, input name, what became of
  // it. It shows the file list through the failures-only filter.
  QTreeView* resultListView() const { return _resultListView; }
  void setResultListView(QTreeView* list) { _resultListView = list; }
  QPushButton* showInFolderButton() const { return _showInFolderButton; }
  void setShowInFolderButton(QPushButton* button) { _showInFolderButton = button; }
  QPushButton* copyFailuresButton() const { return _copyFailuresButton; }
  void setCopyFailuresButton(QPushButton* button) { _copyFailuresButton = button; }
  QCheckBox* onlyFailuresCheckBox() const { return _onlyFailuresCheckBox; }
  void setOnlyFailuresCheckBox(QCheckBox* box) { _onlyFailuresCheckBox = box; }
  QPushButton* cancelButton() const { return _cancelButton; }
  void setCancelButton(QPushButton* button) { _cancelButton = button; }
  QPushButton* addFilesButton() const { return _addFilesButton; }
  void setAddFilesButton(QPushButton* button) { _addFilesButton = button; }
  QPushButton* addFolderButton() const { return _addFolderButton; }
  void setAddFolderButton(QPushButton* button) { _addFolderButton = button; }
  QPushButton* clearButton() const { return _clearButton; }
  void setClearButton(QPushButton* button) { _clearButton = button; }
  QPushButton* convertAgainButton() const { return _convertAgainButton; }
  void setConvertAgainButton(QPushButton* button) { _convertAgainButton = button; }

 signals:
  // The controller wants the application to end; the entry point quits.
  void terminateRequested();
  // The last file of a batch (and of every batch that joined it) is done,
  // or the batch was cancelled.
  void batchCompleted();
  // A batch's plan came back from its worker: its rows are listed, or its
  // question is asked (or it was refused).
  void batchPlanned();

 private:
  struct ConversionTask {
    int row = 0;  // in the file list
    BatchArguments arguments;
  };

  void restoreSettings();
  // Every pop-up whose choice is stored, with its words and titles.
  QList<StoredChoice> storedChoices() const;
  // The catalogue's names, after `firstTitle` (when given) and the common ones.
  void fillEncodingPopUp(QComboBox* popUp, const QString& firstTitle);
  void setupResultList();
  // The questions still to ask before the batch of `rows` starts, each with
  // the rows it concerns.
  using PendingQuestions = QList<std::pair<Question, QList<int>>>;
  void askOrStart(QList<FileResult> rows, PendingQuestions questions, const BatchArguments& arguments);
  void askBeforeReplacing(const QList<FileResult>& rows, const PendingQuestions& questions,
                          const BatchArguments& arguments);
  void updateSecondChanceButtons();
  bool eventFilter(QObject* watched, QEvent* event) override;
  void startPlannedBatch(PlannedRows planned, const BatchArguments& arguments);
  void startBatch(const QList<FileResult>& rows, const BatchArguments& arguments);
  void refuseBatch(const QString& message);
  void enqueueTask(const ConversionTask& task);
  void runNextTask();
  void takeOutcomes(std::vector<BatchRunner::Outcome>&& outcomes);
  void showFinishedRows();
  void completeBatch();
  // Completes the batch when its files are done and no plan is on its way.
  void completeWhenDone();
  void offerLanguagesOfResults();
  int currentResultRow() const;
  // Whether the row's file has an output to show: written, or left unchanged.
  bool rowHasOutput(int index) const;
  // Show in Folder only for a row with an output.
  void updateRowActions();
  void showStatus(const QString& message);
  QMessageBox* question(const QString& title, const QString& text);
  SyncReading readSyncField() const;
  void showSyncReading(const SyncReading& reading);

  EncodingCatalogue _encodings;
  FileIntake _intake;
  bool _run = false;
  bool _hide = false;
  QPointer<QWidget> _window;
  QPointer<DragginView> _dragginView;
  QPointer<QLabel> _outputTypeLabelTextField;
  QPointer<QLabel> _inputCharsetLabelTextField;
  QPointer<QLabel> _outputCharsetLabelTypeTextField;
  QPointer<QLabel> _lineDelimiterLabelTextField;
  QPointer<QLabel> _syncLabelTextField;
  QPointer<QLabel> _languagesLabelTextField;
  QPointer<QComboBox> _outputTypePopUpButton;
  QPointer<QComboBox> _inputCharsetPopUpButton;
  QPointer<QComboBox> _outputCharsetPopUpButton;
  QPointer<QComboBox> _lineDelimiterPopUpButton;
  QPointer<QLineEdit> _syncTextField;
  QPointer<QPushButton> _adjustTimingButton;
  QPointer<AdjustTimingDialog> _timingDialog;
  // A map from the Adjust Timing dialog that is more than an offset; unset
  // while the Sync field's offset is the map.
  std::optional<TimeMap> _scaledTiming;
  QString _offsetToolTip;  // the Sync field's own, while it shows such a map
  QPointer<QComboBox> _languagesPopUpButton;
  QPointer<QCheckBox> _keepStylingCheckBox;
  QPointer<QProgressBar> _progressIndicator;
  QPointer<QLabel> _messageLabelTextField;
  QPointer<QStackedWidget> _dropZoneStack;
  QPointer<QTreeView> _resultListView;
  QPointer<QPushButton> _showInFolderButton;
  QPointer<QPushButton> _copyFailuresButton;
  QPointer<QCheckBox> _onlyFailuresCheckBox;
  QPointer<QPushButton> _cancelButton;
  QPointer<QPushButton> _addFilesButton;
  QPointer<QPushButton> _addFolderButton;
  QPointer<QPushButton> _clearButton;
  QPointer<QPushButton> _convertAgainButton;
  QPointer<QMessageBox> _question;

  // Files of the running batch (including the batches that joined it): how
  // many are converted or to be, how many are done, and every file's row.
  int _total = 0;
  int _finished = 0;
  bool _cancelled = false;
  int _planning = 0;  // plans on their way
  // The files of the batch are done, but its end waits for a plan on its way.
  bool _completionOwed = false;
  bool _paused = false;  // while the question about quitting waits
  // The rows of the batch, and what the list shows of them.
  FileListModel* _fileList = nullptr;
  FailuresOnlyFilter* _failuresFilter = nullptr;
  RememberedAnswers _answers;
  QByteArray _activationToken;
  // The status line's text before a drag's refusal or a sync problem
  // replaced it, to put back when that is over.
  QString _statusBeforeNotice;
  bool _noticeShown = false;

  // With a runner replaced (tests), its tasks run here one per timer event,
  // so that the window repaints and takes input between two files.
  std::deque<ConversionTask> _pendingTasks;
  QTimer* _taskTimer = nullptr;
  ConversionRunner _runner;
  std::function<bool(const QUrl&)> _urlOpener;
  std::function<bool(QWidget*, const QByteArray&)> _startupIdActivator;
  std::function<void(const QString&, const QString&)> _notifier;
  // Batches that take longer than this end with a notification when the
  // window is not active.
  int _notifyAfterMs = 10000;
  QElapsedTimer _batchClock;
  QString _fileManagerService = QStringLiteral("org.freedesktop.FileManager1");
  // Last, so that it is destroyed first: no job outlives what it reports to.
  std::unique_ptr<BatchRunner> _batchRunner;
};

}  // namespace subconv::app
