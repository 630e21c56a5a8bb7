#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// Memory a buffer still holds but no longer needs, handed back to the system.

#include <cstddef>

namespace vq {

// Gives the whole pages between `from` and `to` back to the system; they read
// as zeros when touched again. Spans under `least` bytes are kept: a small
// file's pages go back to the allocator, and the next file reuses them
// without faulting them in again. Returns where the released span ends (the
// last page boundary before `to`), or `from` when nothing was released.
const void* releasePages(const void* from, const void* to, std::size_t least = std::size_t{1} << 20);

}  // namespace vq
