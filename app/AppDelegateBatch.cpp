#include "app/AppDelegate.h"

#include "app/AppDelegateTexts.h"
#include "app/BatchPlanning.h"
#include "app/FileIntake.h"
#include "app/OverwriteQuestion.h"
#include "app/ResultRow.h"

#include <QItemSelectionModel>
#include <QTimer>

#include <exception>
#include <memory>

#include <optional>
#include <utility>

namespace subconv::app {

using namespace appdelegate;

namespace {

constexpr const char* kConverting = QT_TRANSLATE_NOOP("AppDelegate", "Converting");
constexpr const char* kComplete = QT_TRANSLATE_NOOP("AppDelegate", "Complete");
constexpr const char* kBatchEndedSummary = QT_TRANSLATE_NOOP("AppDelegate", "Subtitle conversion ended");
constexpr const char* kCompleteWithFailures = QT_TRANSLATE_NOOP("AppDelegate", "Complete (%1 of %2 failed)");
constexpr const char* kCancelled = QT_TRANSLATE_NOOP("AppDelegate", "Cancelled (%1 of %2 converted)");

}  // namespace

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
  if (!_scaledTiming) updateSyncTextField(arguments.sync);

  // Planning reads every input's folder: on a worker, one batch's plan after
  // another so that batches join in the order they came.
  ++_planning;
  _batchRunner->runInOrder([this, paths, arguments]() -> BatchRunner::Continuation {
    std::shared_ptr<PlannedRows> planned;
    try {
      planned = std::make_shared<PlannedRows>(planRows(paths, arguments));
    } catch (const std::exception&) {
      // Out of memory, say: nothing of this batch is written.
    }
    return [this, planned, arguments] {
      --_planning;
      if (planned) {
        startPlannedBatch(std::move(*planned), arguments);
      } else {
        refuseBatch(localized(kNothingConverted));
      }
      // The batch whose files were done while this was planned ends now,
      // unless this one joined it.
      if (_completionOwed) completeWhenDone();
      emit batchPlanned();
    };
  });
}

void AppDelegate::startPlannedBatch(PlannedRows planned, const BatchArguments& arguments) {
  QList<FileResult> rows = std::move(planned.rows);
  const QList<int>& replacing = planned.replacing;
  const QList<int>& retiming = planned.retiming;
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
  // So does one planned while the other's last files converted.
  if (!batchRunning() && !_completionOwed) {
    _batchClock.start();
    _total = 0;
    _finished = 0;
    _cancelled = false;
    _fileList->clear();
  }
  const int first = static_cast<int>(_fileList->rows().size());
  QList<int> toConvert;
  for (int row = 0; row < rows.size(); ++row) {
    if (rows[row].state == FileResult::State::Pending) toConvert << first + row;
  }
  // The rows go in as one insertion; the view measures its columns once.
  _fileList->append(rows);
  if (_dropZoneStack) _dropZoneStack->setCurrentIndex(1);
  if (toConvert.isEmpty()) {
    completeWhenDone();
    return;
  }
  _completionOwed = false;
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
  for (int row : toConvert) {
    const FileResult& planned = _fileList->rows()[row];
    jobs.push_back({row, planned.plan, planned.planIndex, arguments});
  }
  _batchRunner->add(std::move(jobs));
}

void AppDelegate::enqueueTask(const ConversionTask& task) {
  _pendingTasks.push_back(task);
  if (!_paused && !_taskTimer->isActive()) _taskTimer->start();
}

void AppDelegate::takeOutcomes(std::vector<BatchRunner::Outcome>&& outcomes) {
  for (BatchRunner::Outcome& done : outcomes) {
    QList<OfferedLanguage> languages;
    for (const SamiLanguage& language : done.outcome.languages) {
      if (language.used) {
        languages.append({QString::fromStdString(language.code), QString::fromStdString(language.displayName)});
      }
    }
    _fileList->setOutcome(done.row, done.converted ? FileResult::State::Done : FileResult::State::Cancelled,
                          std::move(done.outcome.result), std::move(languages));
    ++_finished;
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

  // The job may start another batch that joins this one and so grows the
  // list: nothing here refers into it across the job.
  const FilePath input = _fileList->rows()[task.row].input;
  const std::shared_ptr<const BatchPlan> plan = _fileList->rows()[task.row].plan;
  const PlannedFile& planned = plan->files()[_fileList->rows()[task.row].planIndex];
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
  _fileList->setOutcome(task.row, state, std::move(result), std::move(languages));
  ++_finished;
  showFinishedRows();
}

void AppDelegate::showFinishedRows() {
  // The bar repaints at once whenever its text changes, and the list at its
  // next paint: once per bunch of rows, not once per file.
  _fileList->publishChanges();
  if (_progressIndicator) _progressIndicator->setValue(_finished);
  completeWhenDone();
}

void AppDelegate::completeWhenDone() {
  if (batchRunning()) return;
  // A batch being planned joins this one when it comes: the end waits for it.
  if (_planning > 0) {
    _completionOwed = true;
  } else {
    completeBatch();
  }
}

void AppDelegate::cancelBatch() {
  if (!batchRunning()) return;
  _cancelled = true;
  _batchRunner->cancel();
  if (_cancelButton) _cancelButton->setEnabled(false);
}

void AppDelegate::completeBatch() {
  _completionOwed = false;
  const QList<FailedFile> failures = failedFiles();
  QString message;
  if (_cancelled) {
    int converted = 0;
    for (const FileResult& row : _fileList->rows()) converted += row.state == FileResult::State::Done ? 1 : 0;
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
  // A row selected, so that the keyboard and the row's buttons act at once:
  // the one the view holds as current (focus gives it one), else the first.
  if (_resultListView && !_resultListView->selectionModel()->hasSelection() && _failuresFilter->rowCount() > 0) {
    const QModelIndex current = _resultListView->currentIndex();
    _resultListView->setCurrentIndex(current.isValid() ? current : _failuresFilter->index(0, 0));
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

void AppDelegate::convertAgain() {
  if (batchRunning() || _fileList->rows().isEmpty()) return;
  FilePaths inputs;
  inputs.reserve(_fileList->rows().size());
  for (const FileResult& row : _fileList->rows()) inputs << row.input;
  convertFiles(inputs);
}

void AppDelegate::updateSecondChanceButtons() {
  const bool idleWithResults = !batchRunning() && !_fileList->rows().isEmpty();
  if (_clearButton) _clearButton->setEnabled(idleWithResults);
  if (_convertAgainButton) _convertAgainButton->setEnabled(idleWithResults);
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

}  // namespace subconv::app
