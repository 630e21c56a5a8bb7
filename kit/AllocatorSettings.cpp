// SPDX-License-Identifier: GPL-3.0-or-later
#include "kit/AllocatorSettings.h"

#include <malloc.h>

namespace vq {

void applyBatchAllocatorSettings() {
  // Setting either fixes both, instead of glibc's threshold that moves with
  // the sizes freed so far (and so differs from one file to the next).
  mallopt(M_MMAP_THRESHOLD, 16 << 20);
  mallopt(M_TRIM_THRESHOLD, 16 << 20);
}

}  // namespace vq
