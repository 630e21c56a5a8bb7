#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// How the C library's allocator serves a batch of conversions: the tool and
// the in-process benchmark both set it, so the benchmark times the program
// as it ships.

namespace vq {

// Buffers up to 16 MB (a film's, and those of inputs of a few megabytes)
// come from the heap and stay there between files (up to 16 MB free at the
// top of a heap), instead of being mapped afresh, zero-filled and
// page-faulted in for every file; larger ones are still mapped, so a large
// document grows by remapping rather than by copying (which held it twice:
// 20 % more peak memory on 16 MB inputs with a 32 MB threshold) and gives
// its memory back when done. With 4 MB, a 4 MB input's buffers were mapped
// and a 1 MB input's not, and the larger took 4.6 times as long. Call once,
// before any thread starts.
void applyBatchAllocatorSettings();

}  // namespace vq
