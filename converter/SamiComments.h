#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// The SAMI reader's view of a document with its comments taken out, shared
// with the same-format re-timing so that both take the same sync points.

#include "converter/LinearScans.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace subconv {

// Where the last "-->" ends; 0 when there is none.
size_t endOfLastCommentClose(std::u16string_view text);

// splitAtSyncTags of the document with its comments removed, one piece at a
// time. Files keep their comments in the style sheet, ahead of the first sync
// tag, so only the document up to the end of its last comment is copied (and
// freed of its comments) into `head`, together with the first sync tag after
// that; the rest is split where it lies. Views of the head point into `head`,
// which must outlive them, the others into `document`.
class SyncPieces {
 public:
  SyncPieces(std::u16string_view document, std::u16string& head);
  SyncPieces(const SyncPieces&) = delete;
  SyncPieces& operator=(const SyncPieces&) = delete;

  // Whether there are pieces at all (a sync tag outside the comments).
  bool found() const { return found_; }
  // The next piece into `piece`; false after the last.
  bool next(std::u16string_view& piece);

 private:
  std::vector<std::u16string_view> headPieces_;
  size_t headAt_ = 0;
  std::optional<SyncTagSplitter> rest_;
  bool found_ = false;
};

// All of SyncPieces' pieces; nothing when there are none.
std::optional<std::vector<std::u16string_view>> piecesWithoutComments(std::u16string_view document,
                                                                      std::u16string& head);

}  // namespace subconv
