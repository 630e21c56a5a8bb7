#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// SUBCONV_API marks what libsubconv exports; everything else in the library
// is hidden, so that only these declarations are its ABI.

#if defined(__GNUC__) || defined(__clang__)
#define SUBCONV_API __attribute__((visibility("default")))
#else
#define SUBCONV_API
#endif
