#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// What every subtitle format gives the conversion job: a name, the
// extensions that promise it, a reader, a writer and a re-timing of its own
// documents. A format holds no state; the job keeps the decoded text, the
// cues' lifetime, the save rules and the output paths.
//
// A new format: implement this class in its own folder of converter/ (the
// reader and its re-timing sharing one tokenizer, so that re-timing moves
// exactly the times the reader takes), give it a SubtitleType, and list it
// in subtitleFormats() (converter/SubtitleFormats.cpp), whose order is the
// order in which content without a name is tried.

#include "converter/ConversionWarning.h"
#include "converter/SaveResult.h"
#include "converter/Subtitle.h"
#include "converter/SubtitleTypes.h"
#include "converter/sami/ClassTimelines.h"
#include "converter/sami/SamiLanguages.h"

#include <unicode/unistr.h>

#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace subconv {

class DocumentOutput;

// What a reader took from a text.
struct ReadDocument {
  // The cues, in the order the format shows them (SAMI sorts its sync
  // points by time; SubRip keeps the document's order). They may refer into
  // the text read, which the caller keeps for as long as it keeps them.
  std::vector<Subtitle> cues;
  // Steps of styling within the cues, for an output that keeps styling
  // (a SAMI document's classes on their own time lines); empty for the
  // others.
  std::vector<StyledStep> styledSteps;
  // The classes the document's style sheet declares; empty for formats
  // without one.
  std::vector<SamiClass> classes;
  // What the reader left out or read otherwise than written.
  std::vector<ConversionWarning> warnings;
};

// How a writer writes: the settings of the job that it reads.
struct WriteSettings {
  TimeMap timeMap;                   // what every time becomes
  bool keepStyling = false;          // styling the format can show is kept
  StringEncoding inputEncoding = 0;  // the input's, which some headers follow
  // A SAMI input's style sheet classes when its languages are written
  // together, for a format that tells each line's language; null otherwise.
  const std::vector<SamiClass>* languageClasses = nullptr;
};

// Makes the output the writer writes into, once it knows it will write
// something: a writer that fails before its first call leaves no trace.
// Every call gives the same output.
using OpenOutput = std::function<DocumentOutput&()>;

// Receives a re-timed document a part at a time, in order.
using PutText = std::function<void(std::u16string_view)>;

class SubtitleFormat {
 public:
  virtual ~SubtitleFormat() = default;

  virtual SubtitleType type() const = 0;
  // The name the command line and the reports give it: "smi", "srt".
  virtual std::string_view name() const = 0;
  // Lower-case, without the dot; the first is the one its outputs take.
  virtual std::span<const std::string_view> extensions() const = 0;
  // The format a request for "the format the input is not in" means for
  // an input of this one; None when that request means nothing here.
  virtual SubtitleType counterpart() const = 0;
  // The one encoding the format may be written in, whatever the job's
  // output encoding; 0 (the default) for any.
  virtual StringEncoding requiredEncoding() const { return 0; }

  // Reads `text` (decoded; a job joins its "\r\n" line ends to "\n" first,
  // but a reader takes every kind). Nothing when the text is not in this
  // format: then nothing was written in `writable` either, and another
  // format may try. `writable`, when given, is `text` itself, which the
  // reader may then rewrite where it lies (the cues refer into what it
  // leaves); without it the text is only read.
  virtual std::optional<ReadDocument> read(const icu::UnicodeString& text, icu::UnicodeString* writable) const = 0;

  // Writes `cues` (at least one) as a document of this format into the
  // output `open` gives. None when written; otherwise why nothing of use
  // was (the output is then left unfinished, and the caller drops it).
  // What the writer did to cues short of failing goes into `warnings` (a
  // writer that fails may leave them, or clear what is no longer true).
  virtual FailureReason write(const std::vector<Subtitle>& cues, const WriteSettings& settings, const OpenOutput& open,
                              std::vector<ConversionWarning>& warnings) const = 0;

  // Hands `document`, a text this format's reader took, to `put` with every
  // time the reader takes mapped by `map` and every other unit as it is;
  // `cues` are those the reader gave. False when a mapped time lies out of
  // range, and then what was put is only a beginning. Cues the map moved
  // before 0 are counted into `warnings`.
  virtual bool retime(std::u16string_view document, const TimeMap& map, const std::vector<Subtitle>& cues,
                      const PutText& put, std::vector<ConversionWarning>& warnings) const = 0;
};

}  // namespace subconv
