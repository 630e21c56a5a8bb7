// SPDX-License-Identifier: GPL-3.0-or-later
#include "kit/MemoryPages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace vq {

const void* releasePages(const void* from, const void* to, std::size_t least) {
  const auto begin = reinterpret_cast<std::uintptr_t>(from);
  const auto end = reinterpret_cast<std::uintptr_t>(to);
  if (end <= begin || end - begin < least) return from;
  static const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  // The start rounds up and the end down, so that bytes outside the span keep their contents: with
  // 4096-byte pages, 5000 to 13000 releases 8192 to 12288.
  const std::uintptr_t first = (begin + page - 1) / page * page;
  const std::uintptr_t last = end / page * page;
  // A span that covers no whole page ends here.
  if (last <= first) return from;
  ::madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
  return reinterpret_cast<const void*>(last);
}

}  // namespace vq
