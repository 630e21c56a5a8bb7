// SPDX-License-Identifier: GPL-3.0-or-later
#include "converter/SamiComments.h"

#include "converter/LinearScans.h"

#include <cstdint>
#include <cstring>

namespace subconv {

// The search runs back from the end over the whole body of a film, so it
// looks at four units at a time for a ">".
size_t endOfLastCommentClose(std::u16string_view text) {
  auto closesAt = [&](size_t end) { return text.substr(end - 3, 3) == u"-->"; };
  size_t end = text.size();
  while (end >= 4) {
    std::uint64_t word;
    std::memcpy(&word, text.data() + end - 4, sizeof word);
    // A lane of the four that holds ">" (0x003E) becomes zero.
    const std::uint64_t x = word ^ 0x003E003E003E003Eull;
    if (((x - 0x0001000100010001ull) & ~x & 0x8000800080008000ull) == 0) {
      end -= 4;
      continue;
    }
    for (size_t k = 0; k < 4; --end, ++k) {
      if (text[end - 1] == u'>' && end >= 3 && closesAt(end)) return end;
    }
  }
  for (; end >= 3; --end) {
    if (closesAt(end)) return end;
  }
  return 0;
}

std::optional<std::vector<std::u16string_view>> piecesWithoutComments(std::u16string_view document,
                                                                      std::u16string& head) {
  // Every comment ends at a "-->", so none reaches past the last one, and
  // the comments of the part before it are those of the whole document.
  const size_t reach = endOfLastCommentClose(document);
  const std::u16string_view rest = document.substr(reach);
  auto restPieces = splitAtSyncTags(rest);
  if (!restPieces) {  // every sync tag lies before a comment's end
    head = document;
    removeComments(head);
    return splitAtSyncTags(head);
  }
  // The copy ends with the first sync tag of the rest and the blanks after
  // it; a blank cannot follow there, so the tag is matched in the copy just
  // as in the whole text, and the copy's last piece is empty.
  const size_t afterTag = static_cast<size_t>((*restPieces)[1].data() - rest.data());
  head = document.substr(0, reach);
  removeComments(head);
  head.append(rest.substr(0, afterTag));
  auto pieces = splitAtSyncTags(head);
  pieces->pop_back();
  pieces->insert(pieces->end(), restPieces->begin() + 1, restPieces->end());
  return pieces;
}

}  // namespace subconv
