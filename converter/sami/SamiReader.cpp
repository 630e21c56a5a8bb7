// SPDX-License-Identifier: GPL-3.0-or-later
// The SAMI reader.

#include "converter/WritableText.h"
#include "converter/sami/ClassTimelines.h"
#include "converter/sami/SamiComments.h"
#include "converter/sami/SamiFormat.h"
#include "converter/sami/SamiLanguages.h"
#include "converter/sami/SamiTime.h"
#include "converter/text/LinearScans.h"
#include "kit/AsciiCase.h"
#include "kit/MemoryPages.h"
#include "kit/StringExtended.h"
#include "kit/UnitSearch.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace subconv {
namespace {

// A sync point's time and content. Films have two a cue, so the content is
// kept as its place in the document, or in the comment-free head when the
// top bit of `start` is set: 16 bytes, not the 24 of a view.
struct SyncBlock {
  double time;
  std::uint32_t start;
  std::uint32_t length;
};
constexpr std::uint32_t kInHead = std::uint32_t{1} << 31;
// The smallest document the reader compacts (below, the moves cost more
// than the memory is worth).
constexpr size_t kLeastCompactedUnits = size_t{1} << 20;

bool isASCIILetter(char16_t c, char16_t lower) { return c == lower || c == lower - u'a' + u'A'; }

// The last block without the document's closing tags ("</BODY></SAMI>"),
// which are no text of the film's last line.
std::u16string_view withoutDocumentEnd(std::u16string_view content) {
  for (size_t at = content.find(u"</"); at != std::u16string_view::npos; at = content.find(u"</", at + 1)) {
    std::u16string_view name = content.substr(at + 2, 4);
    if (name.size() < 4) break;
    bool body = isASCIILetter(name[0], u'b') && isASCIILetter(name[1], u'o') && isASCIILetter(name[2], u'd') &&
                isASCIILetter(name[3], u'y');
    bool sami = isASCIILetter(name[0], u's') && isASCIILetter(name[1], u'a') && isASCIILetter(name[2], u'm') &&
                isASCIILetter(name[3], u'i');
    if (body || sami) return vq::trimmedView(content.substr(0, at));
  }
  return content;
}

// Moves the sync blocks' contents, as they are read in document order, to
// the front of the document's own buffer, one after another: a film's sync
// tags and the markup between blocks are most of its text. What the moves
// leave behind goes back to the system as the reading goes on, so the
// document never holds more than it did.
class Compaction {
 public:
  // Nothing is moved unless `text` is given and can be written where it
  // lies.
  Compaction(icu::UnicodeString* text, std::u16string_view document)
      : writable_(text, document), released_(writable_.units()) {}
  ~Compaction() { finish(); }

  bool active() const { return writable_.units() != nullptr; }

  // Moves `content`, which lies before `readEnd` and after everything kept
  // so far, behind the kept contents; returns its new place.
  std::uint32_t keep(std::u16string_view content, const char16_t* readEnd) {
    char16_t* units = writable_.units();
    const size_t at = kept_;
    std::memmove(units + at, content.data(), content.size() * sizeof(char16_t));
    kept_ += content.size();
    const char16_t* from = std::max<const char16_t*>(units + kept_, released_);
    if (static_cast<size_t>(readEnd - from) >= kReleaseStep)
      released_ = static_cast<const char16_t*>(vq::releasePages(from, readEnd, 0));
    return static_cast<std::uint32_t>(at);
  }

  // Ends the moves: the text is the kept contents, the pages past them given
  // back.
  void finish() {
    if (!active()) return;
    const char16_t* end = writable_.capacityEnd();
    const char16_t* kept = writable_.units() + kept_;
    writable_.close(kept_);
    vq::releasePages(kept, end);
  }

 private:
  static constexpr size_t kReleaseStep = (size_t{1} << 20) / sizeof(char16_t);  // units: a megabyte at a time
  WritableText writable_;
  const char16_t* released_;
  size_t kept_ = 0;
};

// Counts a sync point too late to read, at `piece` of `document` or of
// its comment-free `head`; an empty `document` (moved about while read)
// tells no line.
void noteLateSyncPoint(std::vector<ConversionWarning>& warnings, std::u16string_view document, std::u16string_view head,
                       std::u16string_view piece) {
  size_t line = 0;
  const bool first = std::none_of(warnings.begin(), warnings.end(),
                                  [](const ConversionWarning& w) { return w.kind == WarningKind::LateSyncPoints; });
  // The comment-free head has lost the comments' lines: no line there.
  const std::u16string_view within = document;
  if (first && !within.empty() && !isPartOf(piece, head) && isPartOf(piece, within)) {
    line = 1;
    const std::u16string_view before = within.substr(0, static_cast<size_t>(piece.data() - within.data()));
    for (size_t i = 0; i < before.size(); ++i)
      if (before[i] == u'\n' || (before[i] == u'\r' && (i + 1 >= before.size() || before[i + 1] != u'\n'))) ++line;
  }
  addWarning(warnings, WarningKind::LateSyncPoints, line);
}

}  // namespace

std::optional<ReadDocument> SamiFormat::read(const icu::UnicodeString& text, icu::UnicodeString* writable) const {
  std::u16string head;
  std::u16string_view document = vq::view(text);
  SamiPieces pieces(document, head);
  // At least two pieces, or the text is not taken as SAMI (and may still be
  // SubRip): the first is held until the second shows.
  std::u16string_view first;
  std::u16string_view second;
  if (!pieces.found() || !pieces.next(first) || !pieces.next(second)) return std::nullopt;

  ReadDocument read;
  read.classes = samiClassesOfStyleSheet(samiHead(document));
  auto contentOf = [&](const SyncBlock& block) {
    const char16_t* base = block.start & kInHead ? head.data() : document.data();
    return std::u16string_view(base + (block.start & ~kInHead), block.length);
  };
  std::vector<SyncBlock> blocks;
  // About a film's count, and the same 32 KB for every small file, which the
  // allocator then hands out again as it is; memory reserved but never
  // filled is never touched.
  blocks.reserve(std::max<size_t>(document.size() / 48, 2048));
  {
    // Only a large document is worth the moves.
    const bool compacts = writable && document.size() >= kLeastCompactedUnits;
    Compaction compaction(compacts ? writable : nullptr, document);
    const std::u16string_view ahead[] = {first, second};
    auto nextPiece = [&, taken = size_t{0}](std::u16string_view& piece) mutable {
      if (taken < std::size(ahead)) {
        piece = ahead[taken++];
        return true;
      }
      return pieces.next(piece);
    };
    for (std::u16string_view piece; nextPiece(piece);) {
      // A piece without a readable start leaves the text before it shown.
      std::optional<SyncPoint> point = firstSyncPoint(piece);
      if (!point) continue;
      if (isPastLatestSamiTime(point->digits)) {
        noteLateSyncPoint(read.warnings, compaction.active() ? std::u16string_view() : document, head, piece);
        continue;
      }
      const double time = samiSecondsFromDigits(point->digits);  // read before a move may cover it
      const std::u16string_view content = point->content;
      std::uint32_t start = 0;  // where nothing lies, any place will do
      if (!content.empty() && !isPartOf(content, document)) {
        start = static_cast<std::uint32_t>(content.data() - head.data()) | kInHead;
      } else if (!content.empty()) {
        start = compaction.active() ? compaction.keep(content, piece.data() + piece.size())
                                    : static_cast<std::uint32_t>(content.data() - document.data());
      }
      blocks.push_back({time, start, static_cast<std::uint32_t>(content.size())});
    }
    if (compaction.active()) {
      compaction.finish();
      document = vq::view(text);
    }
  }
  // Files edited by hand list sync points out of order; the display follows
  // the times. Equal times keep their order: bilingual files give each
  // language its own sync point, and the first language comes first.
  auto earlier = [](const SyncBlock& a, const SyncBlock& b) { return a.time < b.time; };
  if (!std::is_sorted(blocks.begin(), blocks.end(), earlier)) std::stable_sort(blocks.begin(), blocks.end(), earlier);

  // At most a cue a block; memory reserved but never filled is never touched.
  read.cues.reserve(blocks.size());
  ClassTimelines timelines(document, read.cues, read.styledSteps);

  std::u16string joined;
  for (size_t i = 0; i < blocks.size();) {
    // Sync points sharing one start are shown together: one block, one
    // language a line.
    std::u16string_view markup = contentOf(blocks[i]);
    size_t next = i + 1;
    for (; next < blocks.size() && blocks[next].time == blocks[i].time; ++next) {
      std::u16string_view more = contentOf(blocks[next]);
      if (more.empty()) continue;
      if (markup.empty()) {
        markup = more;
        continue;
      }
      if (markup.data() != joined.data()) joined = markup;
      joined.append(u"\n").append(more);
      markup = joined;
    }
    timelines.add(blocks[i].time, next < blocks.size() ? markup : withoutDocumentEnd(markup));
    i = next;
  }
  timelines.finish();
  return read;
}

}  // namespace subconv
