#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// Re-timing a SAMI document in place of rewriting it.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace subconv {

// `document` (as decoded, line ends as they are) with every sync point the
// reader takes moved by `offset` seconds: only the digits of each start
// attribute change; header, title, style sheet, classes, comments, white space
// and line ends stay as they are. A time moved below 0 becomes 0, so that a
// sync point moved before the start gives way to the next one there. Nothing
// when an offset would move a sync point past 99:59:59.999 (without one, the
// times are those the reader bounded). Sync tags inside comments are not read
// and are left alone.
std::optional<std::u16string> retimedSAMIDocument(std::u16string_view document, double offset);
// The same document handed to `put` a part at a time, in order, so that it
// is never held whole; false when a moved time lies out of range, and then
// what was put is only a beginning.
bool retimeSAMIDocument(std::u16string_view document, double offset,
                        const std::function<void(std::u16string_view)>& put);

}  // namespace subconv
