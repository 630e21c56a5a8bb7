#pragma once
// The plan of a batch: before any file is written, where each input's output
// goes and which inputs must not be converted. Both the command-line tool and
// the window run their batches from one.
//
// An input is known by its device and inode, so a file named twice (also as
// ./x or through a link) is converted once, under its first name. A file
// whose output would replace another input of the batch, or whose output
// another input would write too, fails with a reason that names the other
// file, and nothing of it is written. Two outputs are one when they are one
// name in one folder (the folder's device and inode, and the name): names
// that are links to one file are each replaced by their own output. The
// plan reads no file: it stats each
// input and each output once (and each output folder once).
//
// A batch run again over its own outputs gives what the first run gave:
// with a fixed output type, an input named as another input's output (not
// through a link) and of that output's format by its name, modified no
// earlier than that input, is that input's output (film.srt beside
// film.smi, under --to srt; with a file per language, film.LANG.srt beside
// it) and is Skipped, not converted itself; the job of the other input
// replaces it, unless its content is in the other format. An older one is
// a file of its own and both fail, as does a pair of files that would write
// each other under the output type "other".

#include "converter/PathNames.h"  // formatOfExtension, for the plan's callers
#include "converter/SaveResult.h"
#include "converter/SubtitleTypes.h"
#include "converter/TimeMap.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace subconv {

// What every job of a batch shares.
struct BatchSettings {
  SubtitleType outputType = SubtitleTypeNone;  // None (or any other value): the format the input is not in
  StringEncoding inputEncoding = 0;            // 0: detect
  StringEncoding outputEncoding = 0;           // 0: the input's
  LineDelimiterType lineDelimiter = LineDelimiterTypeUnix;
  // Whether the user chose the output encoding (other than "the input's")
  // and the line ends, rather than leaving them at a default: only a choice
  // rewrites a file that is already in the output format.
  bool outputEncodingChosen = false;
  bool lineDelimiterChosen = false;
  // What every time becomes (an offset: the map with scale 1).
  TimeMap timeMap;
  // Points that name a SubRip cue by its number: each job solves them
  // against its own file, in place of timeMap.
  std::vector<TimingPoint> cueSyncPoints;
  // Every output goes into this folder under the input's file name (with the
  // output format's extension); empty: beside its input.
  std::string outputFolder;
  // An output that exists is never replaced: its input is Skipped.
  bool noClobber = false;
  // SAMI inputs written as SubRip: the one language to keep (a code such as
  // "ko", a class name or a "lang:" value; empty keeps them all together),
  std::string language;
  // or a SubRip file for each language, NAME.LANG.srt.
  bool splitLanguages = false;
  // <i>, <b>, <u> and <font color> kept as SubRip tags.
  bool keepStyling = false;
  // Each outcome lists the languages its SAMI input holds.
  bool collectLanguages = false;
  // The jobs read and convert every file as a run would, and write nothing:
  // no output, no folder, no lock.
  bool dryRun = false;
};

struct PlannedFile {
  std::string inputPath;  // as given
  // Where a document of each format is written. A format whose extension the
  // input already has goes back to the input's own name, so re-timing
  // film.sami rewrites film.sami. Empty when the extension picks no reader:
  // such a job writes nothing.
  std::string samiOutputPath;
  std::string subRipOutputPath;
  std::string webVttOutputPath;
  // The format the output is expected in, judged by the extension; with the
  // output type "other", the content can still choose the input's own format.
  SubtitleType expectedFormat = SubtitleTypeNone;
  // What planning saw, so that the job need not look again: the input was a
  // regular file; nothing was at an output's name.
  bool inputSeenRegular = false;
  std::uint64_t inputSize = 0;  // of a regular input, in bytes
  bool samiOutputSeenFree = false;
  bool subRipOutputSeenFree = false;
  bool webVttOutputSeenFree = false;
  // The output path of a format is the input itself (by name, or as the
  // same file through an output folder).
  bool samiOutputIsInput = false;
  bool subRipOutputIsInput = false;
  bool webVttOutputIsInput = false;
  // Another input of the batch is this one's output (its SubRip beside it
  // from an earlier run, or one of its language files): that input is
  // Skipped, and this job writes over it once laterOutputRefusal has found
  // it in the output's format.
  bool replacesAnInput = false;
  // The input may be rewritten in place (re-timed, re-encoded, its line ends
  // changed): the job holds the input's lock, so that concurrent runs take
  // turns.
  bool lockInput = false;
  // Set when the file is not to be converted: Failed or Skipped, with the
  // reason, the contested output in outputPath and the other input in
  // otherPath.
  std::optional<SaveResult> refusal;
  std::optional<std::size_t> otherIndex;  // the other input of a refusal, by position
  // Why an output that only reading the input names (a file per language,
  // a document whose content chose its format) may not be written: it is an
  // input of the batch, or another input's output; an input this one
  // replaces (replacesAnInput) only when it holds the other format. Nothing
  // when it is free, or the input itself. Safe to call from any job's thread.
  std::function<std::optional<SaveResult>(const std::string& path)> laterOutputRefusal;
};

// What a stat of an input path (following links) saw, handed over by a
// caller that looked already, so that planning does not look again.
struct InputLook {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::uint64_t size = 0;
  bool folder = false;
  bool regularFile = false;
};

class BatchPlan {
 public:
  // `subFolders`, when given, has one entry per path: the sub-folder of the
  // output folder its output goes into (a tree walked with -r keeps its
  // shape there); ignored without an output folder. `looks`, when given, has
  // one entry per path: what the caller just saw there, or nothing where it
  // did not look (or found nothing: planning looks again).
  BatchPlan(const std::vector<std::string>& paths, const BatchSettings& settings,
            const std::vector<std::string>& subFolders = {}, const std::vector<std::optional<InputLook>>& looks = {});

  const BatchSettings& settings() const { return settings_; }
  // One entry per path, in the order given.
  const std::vector<PlannedFile>& files() const { return files_; }
  // The size of the regular files among the inputs when planned, each
  // counted once per naming: what the batch has to read.
  std::uint64_t inputBytes() const { return inputBytes_; }

  // Where the job of `file` writes when its output is in `format`.
  static const std::string& outputPath(const PlannedFile& file, SubtitleType format);
  // Whether that output is one of the batch's inputs, reached by another path.
  static bool outputIsInput(const PlannedFile& file, SubtitleType format);

 private:
  BatchSettings settings_;
  std::vector<PlannedFile> files_;
  std::uint64_t inputBytes_ = 0;
};

}  // namespace subconv
