// SPDX-License-Identifier: GPL-3.0-or-later
#include "converter/sami/SamiComments.h"

#include "converter/text/LinearScans.h"
#include "kit/UnitSearch.h"

namespace subconv {

// The search runs back from the end over the whole body of a film, from one
// "-" to the one before, eight units at a time: dashes are far rarer in a
// film than the ">" of its tags.
size_t endOfLastCommentClose(std::u16string_view text) {
  for (size_t dash = vq::findLastUnit(text, u'-'); dash != std::u16string_view::npos;
       dash = vq::findLastUnit(text, u'-', dash)) {
    if (dash >= 1 && dash + 1 < text.size() && text[dash - 1] == u'-' && text[dash + 1] == u'>') return dash + 2;
  }
  return 0;
}

SyncPieces::SyncPieces(std::u16string_view document, std::u16string& head) {
  // Every comment ends at a "-->", so none reaches past the last one, and
  // the comments of the part before it are those of the whole document.
  const size_t reach = endOfLastCommentClose(document);
  const std::u16string_view rest = document.substr(reach);
  SyncTagSplitter restPieces(rest);
  if (!restPieces.found()) {  // every sync tag lies before a comment's end
    head = document;
    removeComments(head);
    auto pieces = splitAtSyncTags(head);
    found_ = pieces.has_value();
    if (pieces) headPieces_ = std::move(*pieces);
    return;
  }
  // The copy ends with the first sync tag of the rest and the blanks after
  // it; a blank cannot follow there, so the tag is matched in the copy just
  // as in the whole text, and the copy's last piece is empty.
  std::u16string_view first;
  restPieces.next(first);
  const size_t afterTag = restPieces.position();
  head = document.substr(0, reach);
  removeComments(head);
  head.append(rest.substr(0, afterTag));
  auto pieces = splitAtSyncTags(head);
  pieces->pop_back();
  headPieces_ = std::move(*pieces);
  rest_.emplace(restPieces);
  found_ = true;
}

bool SyncPieces::next(std::u16string_view& piece) {
  if (headAt_ < headPieces_.size()) {
    piece = headPieces_[headAt_++];
    return true;
  }
  return rest_ && rest_->next(piece);
}

SamiPieces::SamiPieces(std::u16string_view document, std::u16string& head) {
  if (document.find(u"<!--") == std::u16string_view::npos) {
    plain_.emplace(document);
  } else {
    commentFree_.emplace(document, head);
  }
}

}  // namespace subconv
