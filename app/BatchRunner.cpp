#include "app/BatchRunner.h"

#include <QElapsedTimer>
#include <QThread>

#include <algorithm>
#include <exception>
#include <utility>

namespace subconv::app {
namespace {

// The command line's rule: small files cost system calls more than
// conversion, and beyond four threads creating and renaming files in one
// folder only adds the kernel's lock spinning; larger inputs keep every
// hardware thread busy.
std::size_t workersFor(const BatchPlan& plan) {
  const auto hardware = static_cast<std::size_t>(std::max(1, QThread::idealThreadCount()));
  constexpr std::uint64_t kBytesPerThread = 256 << 10;
  const std::uint64_t wanted = std::max<std::uint64_t>(4, plan.inputBytes() / kBytesPerThread);
  return static_cast<std::size_t>(std::min<std::uint64_t>(hardware, wanted));
}

// How long one delivery may keep the window's thread: outcomes beyond it wait
// for the next turn of the event loop, after input and painting.
constexpr qint64 kDeliveryBudgetMs = 15;

PlannedOutcome convertGuarded(const BatchRunner::Job& job) {
  try {
    return runPlannedJob(job.plan->files()[job.planIndex], job.arguments);
  } catch (const std::exception&) {
    // Out of memory, say: the file fails (a default result is a failed
    // read), the batch goes on.
    return PlannedOutcome{};
  }
}

}  // namespace

BatchRunner::BatchRunner(OutcomeHandler onOutcomes, QObject* parent, std::uint64_t inputBytesInFlight)
    : QObject(parent), _onOutcomes(std::move(onOutcomes)), _inFlight(inputBytesInFlight) {
  // One thread more than converting takes, for the ordered tasks.
  _pool.setMaxThreadCount(std::max(1, QThread::idealThreadCount()) + 1);
  _pool.setExpiryTimeout(5000);
}

BatchRunner::~BatchRunner() {
  {
    std::lock_guard lock(_mutex);
    _queued.clear();
    _orderedTasks.clear();
  }
  _pool.waitForDone();
}

void BatchRunner::add(std::vector<Job> jobs) {
  if (jobs.empty()) return;
  const std::size_t wanted = workersFor(*jobs.front().plan);
  std::lock_guard lock(_mutex);
  for (Job& job : jobs) _queued.push_back(std::move(job));
  _wantedWorkers = std::max(_wantedWorkers, wanted);
  if (!_paused) startWorkers(_wantedWorkers);
}

void BatchRunner::startWorkers(std::size_t wanted) {
  // Called with _mutex held.
  while (_workers < wanted && _workers < _queued.size()) {
    ++_workers;
    _pool.start([this] { work(); });
  }
}

void BatchRunner::work() {
  std::unique_lock lock(_mutex);
  while (!_paused && !_queued.empty()) {
    Job job = std::move(_queued.front());
    _queued.pop_front();
    lock.unlock();
    // Waits, if need be, for the jobs at work to give back room.
    const std::uint64_t size = job.plan->files()[job.planIndex].inputSize;
    _inFlight.take(size);
    Outcome outcome{job.row, true, convertGuarded(job)};
    _inFlight.give(size);
    lock.lock();
    _finished.push_back(std::move(outcome));
    postDelivery();
  }
  --_workers;
  if (_workers == 0 && _queued.empty()) _wantedWorkers = 0;
}

void BatchRunner::postDelivery() {
  // Called with _mutex held: one delivery on its way carries every outcome
  // that finished before it runs.
  if (_deliveryPosted) return;
  _deliveryPosted = true;
  QMetaObject::invokeMethod(this, &BatchRunner::deliver, Qt::QueuedConnection);
}

void BatchRunner::cancel() {
  std::lock_guard lock(_mutex);
  for (Job& job : _queued) _finished.push_back(Outcome{job.row, false, {}});
  _queued.clear();
  if (!_finished.empty()) postDelivery();
}

void BatchRunner::setPaused(bool paused) {
  std::lock_guard lock(_mutex);
  _paused = paused;
  if (!paused) startWorkers(_wantedWorkers);
}

void BatchRunner::runInOrder(std::function<Continuation()> task) {
  std::lock_guard lock(_mutex);
  _orderedTasks.push_back(std::move(task));
  if (_orderedTaskRunning) return;
  _orderedTaskRunning = true;
  _pool.start([this] { runOrderedTasks(); });
}

void BatchRunner::runOrderedTasks() {
  std::unique_lock lock(_mutex);
  while (!_orderedTasks.empty()) {
    std::function<Continuation()> task = std::move(_orderedTasks.front());
    _orderedTasks.pop_front();
    lock.unlock();
    Continuation then;
    try {
      then = task();
    } catch (const std::exception&) {
      // Out of memory, say: nothing to hand back.
    }
    // Posted from this one thread, the continuations keep the tasks' order;
    // the runner's deletion drops those not yet run.
    if (then) QMetaObject::invokeMethod(this, std::move(then), Qt::QueuedConnection);
    lock.lock();
  }
  _orderedTaskRunning = false;
}

void BatchRunner::deliver() {
  QElapsedTimer spent;
  spent.start();
  for (;;) {
    std::vector<Outcome> ready;
    {
      std::lock_guard lock(_mutex);
      if (_finished.empty()) {
        _deliveryPosted = false;
        return;
      }
      // A bunch small enough to hand on well within the budget.
      constexpr std::size_t kBunch = 64;
      const std::size_t count = std::min(kBunch, _finished.size());
      ready.assign(std::make_move_iterator(_finished.begin()),
                   std::make_move_iterator(_finished.begin() + static_cast<std::ptrdiff_t>(count)));
      _finished.erase(_finished.begin(), _finished.begin() + static_cast<std::ptrdiff_t>(count));
    }
    _onOutcomes(std::move(ready));
    if (spent.elapsed() >= kDeliveryBudgetMs) {
      std::lock_guard lock(_mutex);
      if (_finished.empty()) {
        _deliveryPosted = false;
      } else {
        QMetaObject::invokeMethod(this, &BatchRunner::deliver, Qt::QueuedConnection);
      }
      return;
    }
  }
}

}  // namespace subconv::app
