// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The cues of a SAMI document's sync blocks, each class of paragraphs on a
// time line of its own: a block changes what is shown only for the classes
// it has paragraphs for, and each class keeps its paragraphs until its own
// next sync point (a "&nbsp;" paragraph of the class ends them). A block
// without paragraphs, or with a paragraph of no class, replaces every class.
//
// The cues are what a player showing every class shows: the paragraphs of
// one block that end together are one cue, in the order their classes first
// appear in the body (a block whose classes all end together is one cue of
// its markup as it stands, as when every sync point held every class);
// those that end apart are cues of their own, overlapping, in start order.
// The same text at a group's next sync point goes on as the same cue; a
// blank one ends it.

#include "converter/Subtitle.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace subconv {

// A step of a cue that the plain text alone would not tell: the same text as
// the cue before it but styled otherwise (a karaoke line's next colour). The
// cue goes on over it; `step` holds its markup and its start, and lasts until
// the next step of the same cue or the cue's end.
struct StyledStep {
  std::uint32_t cue;  // the index of the cue it belongs to
  Subtitle step;
};

class ClassTimelines {
 public:
  // `document`: where cues may refer to (markup outside it is copied).
  // `cues` and `steps` receive the results; both are appended to.
  ClassTimelines(std::u16string_view document, std::vector<Subtitle>& cues, std::vector<StyledStep>& steps);
  ~ClassTimelines();
  ClassTimelines(const ClassTimelines&) = delete;
  ClassTimelines& operator=(const ClassTimelines&) = delete;

  // The block of the next sync time, later than every one before it. Its
  // markup need only live for the call.
  void add(double start, std::u16string_view markup);
  // Ends what is still shown: nothing ends the last paragraph of a class
  // but the film, so it gets a fixed length. Sorts the cues by start (of
  // equal starts, one block's in class order) and moves the steps along.
  void finish();

 private:
  // The block's paragraphs (read into the state's list) onto the time
  // lines, each class's its own; `whole`: the block replaces every class.
  void addParagraphs(double start, std::u16string_view markup, bool whole);
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace subconv
