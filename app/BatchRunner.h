#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// The window's batch runner: converts the files of a batch plan on a pool of
// worker threads, never on the window's own, and hands what became of each
// back on the thread that owns the runner, several at a time, so that the
// window repaints and takes input (Cancel above all) while files convert.

#include "app/BatchArguments.h"
#include "converter/batch/PlannedConversion.h"

#include <QObject>
#include <QThreadPool>

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace subconv::app {

class BatchRunner : public QObject {
  Q_OBJECT

 public:
  // One file to convert: its row in the window's list and its place in a plan.
  struct Job {
    int row = 0;
    std::shared_ptr<const BatchPlan> plan;
    std::size_t planIndex = 0;
    BatchArguments arguments;
  };
  // What became of a job; `converted` is false for a job cancelled before it
  // started, which wrote nothing.
  struct Outcome {
    int row = 0;
    bool converted = false;
    PlannedOutcome outcome;
  };
  // Called on the runner's thread with outcomes in the order they finished.
  using OutcomeHandler = std::function<void(std::vector<Outcome>&&)>;

  explicit BatchRunner(OutcomeHandler onOutcomes, QObject* parent = nullptr);
  // Cancels, and waits for the jobs at work: no thread outlives the runner.
  ~BatchRunner() override;

  // Queues jobs behind those already queued, in their order; workers start as
  // the plan's size calls for (as many as the command line would use).
  void add(std::vector<Job> jobs);
  // The jobs not started come back at once, not converted; a job at work
  // finishes its file, since a file is never left half written.
  void cancel();
  // While paused no job starts; the ones at work finish.
  void setPaused(bool paused);

 private:
  void startWorkers(std::size_t wanted);
  void work();
  void deliver();
  void postDelivery();

  OutcomeHandler _onOutcomes;
  QThreadPool _pool;
  std::mutex _mutex;  // guards everything below
  std::deque<Job> _queued;
  std::deque<Outcome> _finished;
  std::size_t _workers = 0;
  std::size_t _wantedWorkers = 0;
  bool _paused = false;
  bool _deliveryPosted = false;
};

}  // namespace subconv::app
