#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// The fan-out of a batch: one run per index on a background thread pool.

#include <cstddef>
#include <functional>

namespace subconv::app {

// Calls run(i) for every i in [0, count), concurrently on a pool of
// lowest-priority threads, and returns once every call has returned. The
// calling thread takes part, so the call completes even when no pool thread
// is free. `run` must be safe to call from several threads at once.
void applyInBackground(std::size_t count, const std::function<void(std::size_t)>& run);

}  // namespace subconv::app
