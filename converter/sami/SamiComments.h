#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// The SAMI reader's view of a document with its comments taken out, shared
// with the same-format re-timing so that both take the same sync points.

#include "converter/text/LinearScans.h"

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

// The pieces the SAMI reader takes, one at a time: the document split where
// it lies, or SyncPieces when it holds a comment.
class SamiPieces {
 public:
  SamiPieces(std::u16string_view document, std::u16string& head);

  bool commented() const { return commentFree_.has_value(); }
  bool found() const { return commented() ? commentFree_->found() : plain_->found(); }
  bool next(std::u16string_view& piece) { return commented() ? commentFree_->next(piece) : plain_->next(piece); }

 private:
  std::optional<SyncPieces> commentFree_;
  std::optional<SyncTagSplitter> plain_;
};

}  // namespace subconv
