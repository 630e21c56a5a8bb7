#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// A property that must hold for every fuzz input; a breach aborts, which the
// fuzzer (and the corpus replay) reports as a finding.

#include <cstdio>
#include <cstdlib>

#define FUZZ_CHECK(condition)                                                               \
  do {                                                                                      \
    if (!(condition)) {                                                                     \
      std::fprintf(stderr, "%s:%d: property failed: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                         \
    }                                                                                       \
  } while (false)
