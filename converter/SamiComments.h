#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// The SAMI reader's view of a document with its comments taken out, shared
// with the same-format re-timing so that both take the same sync points.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace subconv {

// Where the last "-->" ends; 0 when there is none.
size_t endOfLastCommentClose(std::u16string_view text);

// splitAtSyncTags of the document with its comments removed. Files keep
// their comments in the style sheet, ahead of the first sync tag, so only the
// document up to the end of its last comment is copied (and freed of its
// comments) into `head`, together with the first sync tag after that; the
// rest is split where it lies. Views of the head point into `head`, the
// others into `document`.
std::optional<std::vector<std::u16string_view>> piecesWithoutComments(std::u16string_view document,
                                                                      std::u16string& head);

}  // namespace subconv
