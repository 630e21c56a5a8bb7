// SPDX-License-Identifier: GPL-3.0-or-later
#include "converter/sami/ClassTimelines.h"

#include "converter/sami/SamiLanguages.h"
#include "converter/sami/SamiTime.h"
#include "converter/subrip/SubRipStyling.h"
#include "converter/text/LinearScans.h"
#include "kit/AsciiCase.h"
#include "kit/StringExtended.h"
#include "kit/UnitSearch.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <string>
#include <unordered_map>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace subconv {
namespace {

constexpr std::uint32_t kNone = static_cast<std::uint32_t>(-1);
// The class of a block that replaces every class: its own time line, which
// every sync point ends.
constexpr std::uint32_t kWholeBlock = 0;

bool isWordStart(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

// Whether the markup is blank at a glance: nothing but tags, ASCII white
// space and "&nbsp;", as end markers are written. Every one of those goes
// from the plain text, so true means blank; false means the plain text must
// tell. Most films clear every line this way, and a cue per marker just to
// find its empty plain text would cost a tenth of the whole job.
bool isPlainlyBlank(std::u16string_view markup) {
  for (size_t at = 0; at < markup.size();) {
    char16_t c = markup[at];
    if (c == u' ' || c == u'\t' || c == u'\n' || c == u'\r') {
      ++at;
    } else if (c == u'&' && markup.substr(at, 6) == std::u16string_view(u"&nbsp;", 6)) {
      at += 6;
    } else if (c == u'<') {
      size_t name = at + 1 < markup.size() && markup[at + 1] == u'/' ? at + 2 : at + 1;
      if (name >= markup.size() || !isWordStart(markup[name])) return false;
      size_t close = vq::findUnit(markup, u'>', name);
      if (close == std::u16string_view::npos) return false;
      at = close + 1;
    } else {
      return false;
    }
  }
  return true;
}

// A paragraph tag without a class and with nothing after it ("<P>" right
// before "<P Class=KRCC>", as writers put an opener in front of a
// paragraph of its own): it shows nothing and replaces nothing.
bool isBareTag(std::u16string_view paragraph) {
  // Only a paragraph's own tag: the text before a block's first paragraph
  // tag is a paragraph of no class, whatever it looks like.
  if (paragraph.size() < 3 || paragraph[0] != u'<' || (paragraph[1] != u'p' && paragraph[1] != u'P')) return false;
  if (paragraph[2] != u'>' && paragraph[2] != u'/' && !isPatternSpace(paragraph[2])) return false;
  const size_t close = vq::findUnit(paragraph, u'>');
  // A "<" inside is no clean tag: the plain text may show some of it.
  if (close == std::u16string_view::npos ||
      vq::findUnit(paragraph.substr(0, close), u'<', 1) != std::u16string_view::npos)
    return false;
  for (char16_t c : paragraph.substr(close + 1))
    if (!isPatternSpace(c)) return false;
  return true;
}

// A paragraph without a "<" that no ">" of it closes at its end: put
// beside a paragraph it did not stand before, that "<" would take the
// other's tag into a tag of its own. Such a "<" ends the plain text anyway.
std::u16string_view withoutOpenTail(std::u16string_view paragraph) {
  const size_t open = vq::findLastUnit(paragraph, u'<', paragraph.size());
  if (open == std::u16string_view::npos || vq::findUnit(paragraph, u'>', open) != std::u16string_view::npos)
    return paragraph;
  return paragraph.substr(0, open);
}

// Where the next paragraph tag ("<p>", "<P Class=X>", "<p/>") may start at
// or after `from`, as samiParagraphs() would split at one if a ">" closes
// it; npos when none does.
size_t nextParagraphTagAt(std::u16string_view markup, size_t from) {
  const char16_t* data = markup.data();
  auto tagAt = [&](size_t open) {
    const char16_t after = open + 2 < markup.size() ? data[open + 2] : u'x';
    return after == u'>' || after == u'/' || isPatternSpace(after);
  };
  size_t at = from;
#if defined(__SSE2__)
  // "<p" or "<P" eight places at a time: films' blocks hold other tags
  // ("<br>", "<font>") that a search for "<" alone would stop at.
  const __m128i open = _mm_set1_epi16(static_cast<short>(u'<'));
  const __m128i lower = _mm_set1_epi16(static_cast<short>(u'p'));
  const __m128i upper = _mm_set1_epi16(static_cast<short>(u'P'));
  auto hitsAt = [&](size_t base) {
    const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + base));
    const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + base + 1));
    const __m128i hits = _mm_and_si128(_mm_cmpeq_epi16(here, open),
                                       _mm_or_si128(_mm_cmpeq_epi16(next, lower), _mm_cmpeq_epi16(next, upper)));
    return static_cast<unsigned>(_mm_movemask_epi8(hits));
  };
  constexpr size_t npos = std::u16string_view::npos;
  auto firstTag = [&](size_t base, unsigned mask) {
    for (; mask != 0;) {
      const unsigned lowest = static_cast<unsigned>(__builtin_ctz(mask));
      if (tagAt(base + lowest / 2)) return base + lowest / 2;
      mask &= ~(3u << lowest);
    }
    return npos;
  };
  for (; at + 9 <= markup.size(); at += 8)
    if (const size_t found = firstTag(at, hitsAt(at)); found != npos) return found;
  // The rest as the last eight places, those already looked at left out.
  if (at + 1 < markup.size() && markup.size() >= 9) {
    const size_t base = markup.size() - 9;
    const unsigned seen = at > base ? (1u << (2 * (at - base))) - 1 : 0;
    return firstTag(base, hitsAt(base) & ~seen);
  }
#endif
  for (; at + 1 < markup.size(); ++at) {
    if (data[at] == u'<' && (data[at + 1] == u'p' || data[at + 1] == u'P') && tagAt(at)) return at;
  }
  return std::u16string_view::npos;
}

// Whether two blocks' paragraphs name the same classes in the same order: the
// same text in another language (a "♪" in English after a Korean one) is a
// line of its own, which picking that language must not lose.
bool sameParagraphClasses(std::u16string_view a, std::u16string_view b) {
  const std::vector<SamiParagraph> first = samiParagraphs(a);
  const std::vector<SamiParagraph> second = samiParagraphs(b);
  auto sameName = [](const SamiParagraph& x, const SamiParagraph& y) {
    return std::equal(x.className.begin(), x.className.end(), y.className.begin(), y.className.end(),
                      [](char16_t c, char16_t d) { return vq::asciiLowercase(c) == vq::asciiLowercase(d); });
  };
  return std::equal(first.begin(), first.end(), second.begin(), second.end(), sameName);
}

// Whether the same plain text is styled otherwise in `b` than in `a`.
bool styledOtherwise(std::u16string_view a, std::u16string_view b) {
  if (!mayHoldStyling(a) && !mayHoldStyling(b)) return false;
  return styledSubRipText(a) != styledSubRipText(b);
}

std::u16string lowercased(std::u16string_view name) {
  std::u16string lower(name);
  for (char16_t& c : lower) c = vq::asciiLowercase(c);
  return lower;
}

struct Paragraph {
  std::uint32_t classIndex;
  std::uint32_t begin;  // within the block's markup
  std::uint32_t length;
};

// The paragraphs of one class in one block, shown until the class's next
// sync point.
struct Piece {
  std::uint32_t classIndex;
  std::uint32_t firstParagraph;  // its paragraphs in the block's list
  std::uint32_t paragraphCount;
  bool ended;
};

struct Block {
  double start = 0;
  std::u16string_view markup;  // in the document, or in `copy`
  std::u16string copy;
  std::vector<Paragraph> paragraphs;    // by class, in document order within one; none for a whole block
  std::vector<Piece> pieces;            // one per class, in class order
  std::vector<std::uint32_t> endedNow;  // pieces ended in the current call
  std::uint32_t open = 0;               // pieces not ended
  bool emittedPart = false;             // some pieces ended before the others
  bool touched = false;                 // ended a piece in the current call
};

}  // namespace

struct ClassTimelines::State {
  State(std::u16string_view text, std::vector<Subtitle>& cueList, std::vector<StyledStep>& stepList)
      : document(text), cues(cueList), steps(stepList) {}

  std::u16string_view document;
  std::vector<Subtitle>& cues;
  std::vector<StyledStep>& steps;
  // Per cue: its group's first class, which orders equal starts; kept from
  // the first block whose classes were not all ended together (before it,
  // the cues are in order and start apart).
  std::vector<std::uint32_t> keys;
  bool spread = false;

  // Class indices from 1, in order of first appearance in the body.
  std::unordered_map<std::u16string, std::uint32_t> classIndices;
  std::u16string lastName;  // most paragraphs name the class the one before named
  std::uint32_t lastIndex = kNone;
  // Paragraph tags as written ("<P Class=KRCC>") and their classes
  // (kWholeBlock for none), a few: a film's blocks open with the same ones,
  // and a tag known is not read again.
  struct KnownTag {
    std::u16string text;
    std::uint32_t classIndex;
  };
  std::vector<KnownTag> knownTags;
  static constexpr size_t kMostKnownTags = 8;
  // The current block's paragraphs of a class, in document order, and
  // its classes.
  std::vector<Paragraph> parsed;
  std::vector<std::uint32_t> blockClasses;
  // Per class (and kWholeBlock): the block whose piece of it is shown, the
  // last cue of a group it began and that cue's last styled step.
  std::vector<Block*> shown{nullptr};
  std::vector<std::uint32_t> lastCue{kNone};
  std::vector<std::uint32_t> lastStep{kNone};
  // Classes that may have a block in `shown` (each once: `listed`), for a
  // block that replaces every class.
  std::vector<std::uint32_t> shownClasses;
  std::vector<bool> listed{false};

  void list(std::uint32_t classIndex) {
    if (listed[classIndex]) return;
    listed[classIndex] = true;
    shownClasses.push_back(classIndex);
  }

  void endEveryClass() {
    for (std::uint32_t classIndex : shownClasses) {
      endShown(classIndex);
      listed[classIndex] = false;
    }
    shownClasses.clear();
  }

  // The one block shown while a single block is (most files: one class, or
  // every class at every sync point), kept without the pieces' bookkeeping
  // until a block leaves some of its classes shown.
  struct Single {
    bool active = false;
    bool whole = false;
    double start = 0;
    std::u16string_view markup;
    std::u16string copy;
    std::vector<Paragraph> paragraphs;   // as `parsed`
    std::vector<std::uint32_t> classes;  // sorted
  } single;
  std::uint32_t openBlocks = 0;  // blocks with a piece not ended

  // Ends the single block at `at`, as the block of its own time line.
  void endSingle(double at) {
    if (!single.active) return;
    single.active = false;
    emit(single.start, at, single.markup, single.whole ? kWholeBlock : single.classes.front());
  }

  // Hands the single block to the pieces' bookkeeping.
  void spreadSingle() {
    if (!single.active) return;
    single.active = false;
    Block* block = newBlock();
    block->start = single.start;
    if (isPartOf(single.markup, document)) {
      block->markup = single.markup;
    } else {
      block->copy = std::move(single.copy);
      block->markup = block->copy;
    }
    if (!single.whole) block->paragraphs = single.paragraphs;
    fillPieces(*block, single.whole);
    for (const Piece& piece : block->pieces) {
      if (piece.classIndex != kWholeBlock) list(piece.classIndex);
      shown[piece.classIndex] = block;
    }
    block->open = static_cast<std::uint32_t>(block->pieces.size());
    ++openBlocks;
  }

  // The block's pieces, one per class of its paragraphs (sorted by class
  // first), or the one of a whole block.
  static void fillPieces(Block& block, bool whole) {
    if (whole) {
      block.paragraphs.clear();
      block.pieces.push_back({kWholeBlock, 0, 0, false});
      return;
    }
    std::stable_sort(block.paragraphs.begin(), block.paragraphs.end(),
                     [](const Paragraph& a, const Paragraph& b) { return a.classIndex < b.classIndex; });
    for (std::uint32_t at = 0; at < block.paragraphs.size();) {
      const std::uint32_t classIndex = block.paragraphs[at].classIndex;
      std::uint32_t next = at;
      while (next < block.paragraphs.size() && block.paragraphs[next].classIndex == classIndex) ++next;
      block.pieces.push_back({classIndex, at, next - at, false});
      at = next;
    }
  }

  // The paragraphs of `markup` into `parsed` when every paragraph tag of it
  // is a known one and it begins with one; whether it could. `whole` is set
  // when a paragraph of no class shows something.
  bool parseKnown(std::u16string_view markup, bool& whole) {
    size_t at = 0;
    while (true) {
      const KnownTag* tag = nullptr;
      for (const KnownTag& known : knownTags) {
        if (markup.size() - at >= known.text.size() &&
            std::memcmp(markup.data() + at, known.text.data(), known.text.size() * sizeof(char16_t)) == 0) {
          tag = &known;
          break;
        }
      }
      if (!tag) return false;
      const size_t next = nextParagraphTagAt(markup, at + tag->text.size());
      const size_t end = next == std::u16string_view::npos ? markup.size() : next;
      if (tag->classIndex != kWholeBlock) {
        parsed.push_back({tag->classIndex, static_cast<std::uint32_t>(at), static_cast<std::uint32_t>(end - at)});
      } else if (!isBareTag(markup.substr(at, end - at))) {
        whole = true;
      }
      if (next == std::u16string_view::npos) return true;
      at = next;
    }
  }

  // The paragraphs of `markup` into `parsed`, read in full; their tags
  // become known.
  void parseAll(std::u16string_view markup, bool& whole) {
    samiParagraphs(markup, scratch);
    for (const SamiParagraph& paragraph : scratch) {
      const bool tagged = !paragraph.markup.empty() && paragraph.markup.front() == u'<' &&
                          (paragraph.markup.size() > 1 && (paragraph.markup[1] == u'p' || paragraph.markup[1] == u'P'));
      if (paragraph.className.empty()) {
        if (!isBareTag(paragraph.markup)) whole = true;
      } else {
        parsed.push_back({classIndexOf(paragraph.className),
                          static_cast<std::uint32_t>(paragraph.markup.data() - markup.data()),
                          static_cast<std::uint32_t>(paragraph.markup.size())});
      }
      if (!tagged || knownTags.size() >= kMostKnownTags) continue;
      const size_t close = vq::findUnit(paragraph.markup, u'>');
      if (close == std::u16string_view::npos) continue;
      const std::u16string_view text = paragraph.markup.substr(0, close + 1);
      if (std::none_of(knownTags.begin(), knownTags.end(), [&](const KnownTag& known) { return known.text == text; }))
        knownTags.push_back(
            {std::u16string(text), paragraph.className.empty() ? kWholeBlock : classIndexOf(paragraph.className)});
    }
  }

  std::vector<std::unique_ptr<Block>> spare;
  std::vector<Block*> touched;
  std::vector<SamiParagraph> scratch;

  std::uint32_t classIndexOf(std::u16string_view name) {
    if (lastIndex != kNone && name == lastName) return lastIndex;
    auto [entry, added] = classIndices.try_emplace(lowercased(name), static_cast<std::uint32_t>(shown.size()));
    if (added) {
      shown.push_back(nullptr);
      lastCue.push_back(kNone);
      lastStep.push_back(kNone);
      listed.push_back(false);
    }
    lastName.assign(name);
    lastIndex = entry->second;
    return lastIndex;
  }

  Block* newBlock() {
    if (spare.empty()) return new Block;
    Block* block = spare.back().release();
    spare.pop_back();
    return block;
  }

  void recycle(Block* block) {
    --openBlocks;
    block->paragraphs.clear();
    block->pieces.clear();
    block->endedNow.clear();
    block->copy.clear();
    block->emittedPart = false;
    spare.emplace_back(block);
  }

  void endPiece(Block* block, std::uint32_t classIndex) {
    auto piece = std::lower_bound(block->pieces.begin(), block->pieces.end(), classIndex,
                                  [](const Piece& known, std::uint32_t wanted) { return known.classIndex < wanted; });
    if (piece == block->pieces.end() || piece->classIndex != classIndex || piece->ended) return;
    piece->ended = true;
    --block->open;
    block->endedNow.push_back(static_cast<std::uint32_t>(piece - block->pieces.begin()));
    if (!block->touched) {
      block->touched = true;
      touched.push_back(block);
    }
  }

  // Every piece ended before the next settleTouched() ends at the time it
  // is given.
  void endShown(std::uint32_t classIndex) {
    Block* block = shown[classIndex];
    if (!block) return;
    shown[classIndex] = nullptr;
    endPiece(block, classIndex);
  }

  // Emits what of each touched block ended at `at`, earlier blocks first.
  void settleTouched(double at) {
    std::sort(touched.begin(), touched.end(), [](const Block* a, const Block* b) { return a->start < b->start; });
    for (Block* block : touched) {
      block->touched = false;
      settle(*block, at);
      block->endedNow.clear();
      if (block->open == 0) recycle(block);
    }
    touched.clear();
  }

  void settle(Block& block, double at) {
    if (block.open == 0 && !block.emittedPart) {
      // Every class of the block ended together: the block as it stands.
      emit(block.start, at, block.markup, block.pieces.front().classIndex);
      return;
    }
    block.emittedPart = true;
    std::u16string_view markup;
    std::u16string gathered;
    std::uint32_t key = kNone;
    size_t nextParagraph = 0;  // where the gathered paragraphs would go on in the markup
    bool contiguous = true;
    std::sort(block.endedNow.begin(), block.endedNow.end());
    for (std::uint32_t ended : block.endedNow) {
      const Piece& piece = block.pieces[ended];
      const auto first = block.paragraphs.begin() + piece.firstParagraph;
      const auto last = first + piece.paragraphCount;
      auto text = [&](const Paragraph& paragraph) { return block.markup.substr(paragraph.begin, paragraph.length); };
      // A piece that shows nothing only ended the class's line before.
      if (std::all_of(first, last, [&](const Paragraph& paragraph) { return isPlainlyBlank(text(paragraph)); }))
        continue;
      if (key == kNone) key = piece.classIndex;
      for (auto paragraph = first; paragraph != last; ++paragraph) {
        if (markup.empty() && gathered.empty()) {
          markup = text(*paragraph);
        } else if (contiguous && paragraph->begin == nextParagraph) {
          markup = block.markup.substr(markup.data() - block.markup.data(), markup.size() + paragraph->length);
        } else {
          if (contiguous) gathered.assign(withoutOpenTail(markup));
          contiguous = false;
          if (!gathered.empty() && gathered.back() != u'\n') gathered.push_back(u'\n');
          gathered.append(withoutOpenTail(text(*paragraph)));
        }
        nextParagraph = paragraph->begin + paragraph->length;
      }
    }
    if (key == kNone) return;
    // Trimmed, as the block is: a paragraph ends with the line end before
    // the next one.
    emit(block.start, at, vq::trimmedView(contiguous ? markup : std::u16string_view(gathered)), key);
  }

  // `seenNotBlank`: isPlainlyBlank(markup) is known to be false.
  void emit(double start, double end, std::u16string_view markup, std::uint32_t key, bool seenNotBlank = false) {
    if (end <= start || (!seenNotBlank && isPlainlyBlank(markup))) return;
    // Markup still in the document is referred to; only joined blocks, those
    // the comments were taken out of and gathered paragraphs are copied.
    Subtitle cue = isPartOf(markup, document) ? Subtitle::referring(SubtitleTypeSAMI, start, end, markup)
                                              : Subtitle::owning(SubtitleTypeSAMI, start, end, markup);
    if (cue.plain().isEmpty()) return;  // "&nbsp;", a bare paragraph: nothing on screen
    std::uint32_t& last = lastCue[key];
    if (last != kNone) {
      Subtitle& before = cues[last];
      if (before.storedEnd == start && before.plain() == cue.plain() &&
          sameParagraphClasses(before.textView(), markup)) {
        // The same text goes on being shown; a step of other styling is
        // kept beside it, for an output that shows styling.
        std::uint32_t& step = lastStep[key];
        const Subtitle& latest = step == kNone ? before : steps[step].step;
        if (styledOtherwise(latest.textView(), markup)) {
          steps.push_back({last, std::move(cue)});
          step = static_cast<std::uint32_t>(steps.size() - 1);
        }
        before.storedEnd = end;
        return;
      }
    }
    cues.push_back(std::move(cue));
    if (spread) keys.push_back(key);
    last = static_cast<std::uint32_t>(cues.size() - 1);
    lastStep[key] = kNone;
  }
};

ClassTimelines::ClassTimelines(std::u16string_view document, std::vector<Subtitle>& cues,
                               std::vector<StyledStep>& steps)
    : state_(std::make_unique<State>(document, cues, steps)) {}

ClassTimelines::~ClassTimelines() {
  for (std::uint32_t classIndex = 0; classIndex < state_->shown.size(); ++classIndex) {
    if (Block* block = state_->shown[classIndex]; block && --block->open == 0) delete block;
  }
}

void ClassTimelines::add(double start, std::u16string_view markup) {
  State& s = *state_;
  // A paragraph without a class that shows something, or no paragraph of
  // a class, replaces every class.
  bool whole = false;
  s.parsed.clear();
  if (!s.parseKnown(markup, whole)) {
    s.parsed.clear();
    whole = false;
    s.parseAll(markup, whole);
  }
  if (s.parsed.empty()) whole = true;
  if (whole) s.parsed.clear();
  std::vector<std::uint32_t>& classes = s.blockClasses;
  classes.clear();
  if (s.parsed.size() == 1) {
    classes.push_back(s.parsed.front().classIndex);
  } else {
    for (const Paragraph& paragraph : s.parsed) classes.push_back(paragraph.classIndex);
    std::sort(classes.begin(), classes.end());
    classes.erase(std::unique(classes.begin(), classes.end()), classes.end());
  }
  auto showsAllOfSingle = [&] {
    const std::vector<std::uint32_t>& before = s.single.classes;
    if (before.size() == 1 && classes.size() == 1) return before.front() == classes.front();
    return std::includes(classes.begin(), classes.end(), before.begin(), before.end());
  };

  if (s.openBlocks == 0 && (whole || !s.single.active || s.single.whole || showsAllOfSingle())) {
    // The block before, alone on screen, ends here as a whole.
    s.endSingle(start);
    s.single.active = true;
    s.single.whole = whole;
    s.single.start = start;
    // Swapped, not copied: the lists are read afresh for the next block.
    std::swap(s.single.paragraphs, s.parsed);
    std::swap(s.single.classes, classes);
    if (isPartOf(markup, s.document)) {
      s.single.markup = markup;
    } else {
      s.single.copy.assign(markup);
      s.single.markup = s.single.copy;
    }
    return;
  }
  addParagraphs(start, markup, whole);
}

void ClassTimelines::addParagraphs(double start, std::u16string_view markup, bool whole) {
  State& s = *state_;
  if (!s.spread) {
    s.spread = true;
    s.keys.assign(s.cues.size(), kWholeBlock);
  }
  s.spreadSingle();
  s.endShown(kWholeBlock);
  Block* block = s.newBlock();
  block->start = start;
  if (isPartOf(markup, s.document)) {
    block->markup = markup;
  } else {
    block->copy.assign(markup);
    block->markup = block->copy;
  }
  if (whole) s.endEveryClass();
  block->paragraphs.assign(s.parsed.begin(), s.parsed.end());
  State::fillPieces(*block, whole);
  for (const Piece& piece : block->pieces) {
    if (piece.classIndex == kWholeBlock) continue;
    s.endShown(piece.classIndex);
    s.list(piece.classIndex);
  }
  s.settleTouched(start);
  block->open = static_cast<std::uint32_t>(block->pieces.size());
  ++s.openBlocks;
  for (const Piece& piece : block->pieces) s.shown[piece.classIndex] = block;
}

void ClassTimelines::finish() {
  State& s = *state_;
  if (s.single.active) s.endSingle(std::min(s.single.start + kLastSyncPointSeconds, kLatestSamiMilliseconds / 1000.0));
  // What is still shown ends a fixed length after its own sync point,
  // earlier blocks first, so that a line going on is found where it began.
  std::vector<Block*> blocks;
  for (Block* block : s.shown)
    if (block) blocks.push_back(block);
  std::sort(blocks.begin(), blocks.end(), [](const Block* a, const Block* b) { return a->start < b->start; });
  blocks.erase(std::unique(blocks.begin(), blocks.end()), blocks.end());
  for (Block* block : blocks) {
    const double end = std::min(block->start + kLastSyncPointSeconds, kLatestSamiMilliseconds / 1000.0);
    for (const Piece& piece : block->pieces)
      if (!piece.ended) s.endShown(piece.classIndex);
    s.settleTouched(end);
  }
  s.endEveryClass();

  if (!s.spread) return;
  std::vector<Subtitle>& cues = s.cues;
  auto earlier = [&](std::uint32_t a, std::uint32_t b) {
    if (cues[a].storedStart != cues[b].storedStart) return cues[a].storedStart < cues[b].storedStart;
    return s.keys[a] < s.keys[b];
  };
  std::vector<std::uint32_t> order(cues.size());
  std::iota(order.begin(), order.end(), 0u);
  if (std::is_sorted(order.begin(), order.end(), earlier)) return;
  // Lines timed apart end out of their order of start.
  std::stable_sort(order.begin(), order.end(), earlier);
  std::vector<std::uint32_t> placeOf(cues.size());
  for (std::uint32_t place = 0; place < order.size(); ++place) placeOf[order[place]] = place;
  for (StyledStep& step : s.steps) step.cue = placeOf[step.cue];
  // Each cue moved to its place where it lies: no second list of a film's
  // cues is held.
  for (std::uint32_t at = 0; at < cues.size(); ++at) {
    while (placeOf[at] != at) {
      const std::uint32_t to = placeOf[at];
      std::swap(cues[at], cues[to]);
      std::swap(placeOf[at], placeOf[to]);
    }
  }
  std::stable_sort(s.steps.begin(), s.steps.end(),
                   [](const StyledStep& a, const StyledStep& b) { return a.cue < b.cue; });
}

}  // namespace subconv
