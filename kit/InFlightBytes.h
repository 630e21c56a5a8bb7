#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// A cap on the bytes that workers hold at once: a worker takes its share
// before it reads and gives it back once its output is written, waiting
// meanwhile for room. A share larger than the whole cap is let through when
// nothing else is held, so that no job waits for ever. Thread-safe.

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace vq {

// How much input the jobs of a batch read at once, at most, by default. A job
// holds a few times its input while it works.
inline constexpr std::uint64_t kInputBytesInFlight = std::uint64_t{64} << 20;

class InFlightBytes {
 public:
  explicit InFlightBytes(std::uint64_t limit) : _limit(limit) {}
  InFlightBytes(const InFlightBytes&) = delete;
  InFlightBytes& operator=(const InFlightBytes&) = delete;

  // Blocks until `bytes` fit beside what is held, or nothing is.
  void take(std::uint64_t bytes) {
    std::unique_lock lock(_mutex);
    _roomMade.wait(lock, [&] { return _held == 0 || _held + bytes <= _limit; });
    _held += bytes;
    if (_held > _peak) _peak = _held;
  }
  void give(std::uint64_t bytes) {
    {
      std::lock_guard lock(_mutex);
      _held -= bytes;
    }
    _roomMade.notify_all();
  }

  std::uint64_t limit() const { return _limit; }
  // The most held at once so far.
  std::uint64_t peak() const {
    std::lock_guard lock(_mutex);
    return _peak;
  }

 private:
  const std::uint64_t _limit;
  mutable std::mutex _mutex;
  std::condition_variable _roomMade;
  std::uint64_t _held = 0;
  std::uint64_t _peak = 0;
};

}  // namespace vq
