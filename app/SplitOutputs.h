#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// Which files a SAMI input written as one SubRip file per language may
// replace, before it is read: its languages are only known then, so every
// file that could be one of them is counted.

#include "app/FilePaths.h"

namespace subconv::app {

// The files that exist among `subRipOutput` (NAME.srt, written when the input
// has fewer than two languages) and NAME.TAG.srt beside it, TAG any
// language's file-name part (lower-case letters, digits, '-' and '_').
// Sorted by name after NAME.srt.
FilePaths existingSplitOutputs(const FilePath& subRipOutput);

}  // namespace subconv::app
