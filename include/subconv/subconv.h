#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// Everything libsubconv offers: #include <subconv/subconv.h> and link
// subconv::converter (CMake) or `pkg-config --libs subconv`.

#include "subconv/Conversion.h"
