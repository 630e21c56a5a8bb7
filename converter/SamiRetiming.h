#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// Re-timing a SAMI document in place of rewriting it.

#include <string>
#include <string_view>

namespace subconv {

// `document` (as decoded, line ends as they are) with every sync point the
// reader takes moved by `offset` seconds: only the digits of each start
// attribute change; header, title, style sheet, classes, comments, white space
// and line ends stay as they are. Times are bounded as the writer bounds them
// (never below 0, never past 99:59:59.999). Sync tags inside comments are not
// read and are left alone.
std::u16string retimedSAMIDocument(std::u16string_view document, double offset);

}  // namespace subconv
