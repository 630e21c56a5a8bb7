#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// The application's controller: fills and restores the window's pop-ups,
// takes files from the open panel, the desktop shell and drops, and runs the
// batches that convert them. Everything here runs on the main thread except
// the fan-out of a batch, which only posts tasks back to it.
//
// The controls belong to the window; the controller holds them as outlets
// that the window resource sets and that become null if a control goes away.

#include "app/BatchArguments.h"
#include "app/DragginView.h"
#include "app/DropViewDelegate.h"
#include "app/EncodingCatalogue.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QListWidget>
#include <QObject>
#include <QPointer>
#include <QProgressBar>
#include <QStringList>

#include <deque>
#include <memory>

#include <unicode/regex.h>

class QTimer;

namespace subconv::app {

// A file of the current batch that was not converted, and why.
struct FailedFile {
  QString path;
  QString reason;  // translated
};

class AppDelegate : public QObject, public DropViewDelegate {
  Q_OBJECT

 public:
  explicit AppDelegate(QObject* parent = nullptr);
  ~AppDelegate() override;

  // Settings store location and keys.
  static constexpr const char* kOutputTypeKey = "OutputType";
  static constexpr const char* kInputEncodingKey = "InputEncoding";
  static constexpr const char* kOutputEncodingKey = "OutputEncoding";
  static constexpr const char* kLineDelimiterKey = "LineDelimiter";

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

  // Enables or disables the captions, the pop-ups and the sync field, in
  // that order; the window, drop view, progress bar and message stay as they are.
  void setEnabled(bool enabled);

  // File intake.
  // The Open command: a non-blocking open panel for several subtitle files.
  void openDocument();
  // An open request from the desktop shell (the command line or a second
  // launch): converts the files on a later turn of the event loop, so files
  // given at start-up see the restored settings. Not filtered by extension.
  void application(const QStringList& filenames);
  // True when every path's extension is smi, sami or srt in any letter case.
  bool checkFiles(const QStringList& paths) const;
  Qt::DropAction draggingEntered(const QDropEvent& drag) override;
  bool performDragOperation(const QDropEvent& drag) override;

  // Batch conversion with the window's current choices. Returns once the
  // files' tasks are posted; the files are converted one per event later.
  // A batch started while another runs joins it. An empty list does nothing.
  void convertFiles(const QStringList& paths);
  // The five arguments the window's choices give right now (the sync field
  // as it reads, without rewriting it).
  BatchArguments batchArguments() const;

  // Sync offset field.
  double timeFromString(const QString& text) const;
  void updateSyncTextField(double seconds);
  // The sync field's editing ended: normalise what it holds.
  void controlTextDidEndEditing();

  // Replaces the job that converts one file the batch plan lets through
  // (tests observe it through this); none: the planned job.
  void setConversionRunner(ConversionRunner runner);

  bool run() const { return _run; }
  bool hide() const { return _hide; }
  const EncodingCatalogue& encodings() const { return _encodings; }
  int finishedFileCount() const { return _finished; }
  int batchFileCount() const { return _total; }
  const QList<FailedFile>& failedFiles() const { return _failures; }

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
  QProgressBar* progressIndicator() const { return _progressIndicator; }
  void setProgressIndicator(QProgressBar* bar) { _progressIndicator = bar; }
  QLabel* messageLabelTextField() const { return _messageLabelTextField; }
  void setMessageLabelTextField(QLabel* label) { _messageLabelTextField = label; }
  // The list of the files a batch could not convert; hidden while it is empty.
  QListWidget* failureListWidget() const { return _failureListWidget; }
  void setFailureListWidget(QListWidget* list) { _failureListWidget = list; }

 signals:
  // The controller wants the application to end; the entry point quits.
  void terminateRequested();
  // The last file of a batch (and of every batch that joined it) is done.
  void batchCompleted();

 private:
  struct ConversionTask {
    std::shared_ptr<const QStringList> paths;
    qsizetype index = 0;
    BatchArguments arguments;
    std::shared_ptr<const BatchPlan> plan;
  };

  void restoreSettings();
  void enqueueTask(const ConversionTask& task);
  void runNextTask();
  void finishTask(const QString& path, const SaveResult& result);
  void showFailures();

  EncodingCatalogue _encodings;
  std::unique_ptr<icu::RegexPattern> _syncRegularExpression;
  std::unique_ptr<icu::RegexPattern> _fileCheckRegularExpression;
  bool _run = false;
  bool _hide = false;
  QPointer<QWidget> _window;
  QPointer<DragginView> _dragginView;
  QPointer<QLabel> _outputTypeLabelTextField;
  QPointer<QLabel> _inputCharsetLabelTextField;
  QPointer<QLabel> _outputCharsetLabelTypeTextField;
  QPointer<QLabel> _lineDelimiterLabelTextField;
  QPointer<QLabel> _syncLabelTextField;
  QPointer<QComboBox> _outputTypePopUpButton;
  QPointer<QComboBox> _inputCharsetPopUpButton;
  QPointer<QComboBox> _outputCharsetPopUpButton;
  QPointer<QComboBox> _lineDelimiterPopUpButton;
  QPointer<QLineEdit> _syncTextField;
  QPointer<QProgressBar> _progressIndicator;
  QPointer<QLabel> _messageLabelTextField;
  QPointer<QListWidget> _failureListWidget;

  // Files of the running batch (including the batches that joined it), how
  // many are done, and those that failed. The progress bar only mirrors the
  // count: it ignores values outside its range.
  int _total = 0;
  int _finished = 0;
  QList<FailedFile> _failures;

  // Tasks posted by the fan-out, run one per timer event so that the window
  // repaints and takes input between two files.
  std::deque<ConversionTask> _pendingTasks;
  QTimer* _taskTimer = nullptr;
  ConversionRunner _runner;
};

}  // namespace subconv::app
