#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// The window's batch runner: converts the files of a batch plan on a pool of
// worker threads, never on the window's own, and hands what became of each
// back on the thread that owns the runner, several at a time, so that the
// window repaints and takes input (Cancel above all) while files convert.

#include "app/BatchArguments.h"
#include "converter/batch/PlannedConversion.h"
#include "kit/InFlightBytes.h"

#include <QObject>
#include <QThreadPool>

#include <cstddef>
#include <cstdint>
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

  // The jobs at work read at most `inputBytesInFlight` of input together (a
  // larger file alone), as the command line's do: a job holds a few times
  // its input, and a batch of films should not hold them all at once.
  explicit BatchRunner(OutcomeHandler onOutcomes, QObject* parent = nullptr,
                       std::uint64_t inputBytesInFlight = vq::kInputBytesInFlight);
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
  // The most input the jobs held at once so far.
  std::uint64_t peakInputBytesInFlight() const { return _inFlight.peak(); }

  // What a task hands back to run on the runner's thread.
  using Continuation = std::function<void()>;
  // Runs `task` on a worker, after the tasks given to this before it, even
  // while every converting worker is busy; then what it returns runs on the
  // runner's thread, in the same order. A task not started when the runner
  // goes is dropped.
  void runInOrder(std::function<Continuation()> task);

 private:
  void startWorkers(std::size_t wanted);
  void work();
  void deliver();
  void postDelivery();
  void runOrderedTasks();

  OutcomeHandler _onOutcomes;
  vq::InFlightBytes _inFlight;
  QThreadPool _pool;
  std::mutex _mutex;  // guards everything below
  std::deque<Job> _queued;
  std::deque<Outcome> _finished;
  std::size_t _workers = 0;
  std::size_t _wantedWorkers = 0;
  bool _paused = false;
  bool _deliveryPosted = false;
  std::deque<std::function<Continuation()>> _orderedTasks;
  bool _orderedTaskRunning = false;
};

}  // namespace subconv::app
