/*
 * Spreads indexed work over a shared pool and the calling thread: all of them draw indices from
 * one atomic counter, so each index runs once.
 */
#include "app/BackgroundApply.h"

#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>

namespace subconv::app {
namespace {

QThreadPool& backgroundPool() {
  // Never destroyed: its idle threads expire by themselves, and no run is
  // ever pending once applyInBackground has returned.
  static QThreadPool* pool = [] {
    auto* created = new QThreadPool;
    created->setThreadPriority(QThread::LowestPriority);
    return created;
  }();
  return *pool;
}

}  // namespace

void applyInBackground(std::size_t count, const std::function<void(std::size_t)>& run) {
  if (count == 0) return;
  std::atomic<std::size_t> next{0};
  auto drain = [&] {
    for (std::size_t i = next.fetch_add(1); i < count; i = next.fetch_add(1)) run(i);
  };

  QThreadPool& pool = backgroundPool();
  QSemaphore finished;
  int helpers = 0;
  // With count 3 and a pool of 8, at most 3 helpers start; the caller drains as well.
  const int wanted = static_cast<int>(std::min<std::size_t>(count, static_cast<std::size_t>(pool.maxThreadCount())));
  for (int h = 0; h < wanted; ++h) {
    if (!pool.tryStart([&] {
          drain();
          finished.release();
        }))
      break;
    ++helpers;
  }
  drain();
  // The helpers hold references to this frame's locals, so returning before each has released
  // would leave them dangling.
  finished.acquire(helpers);
}

}  // namespace subconv::app
