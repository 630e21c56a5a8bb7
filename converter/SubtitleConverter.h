#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// A conversion job: reads one subtitle file at construction, holds its cues
// and writes the converted file beside it on save(). A job can also read a
// document held in memory and hand its output back as bytes (render()), for
// standard input and output.

#include "converter/InputDecoding.h"
#include "converter/SaveResult.h"
#include "converter/Subtitle.h"
#include "converter/SubtitleTypes.h"
#include "converter/sami/ClassTimelines.h"
#include "converter/sami/LanguageSelection.h"
#include "converter/sami/SamiLanguages.h"
#include "kit/FileIO.h"

#include <unicode/unistr.h>

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace subconv {

class DocumentOutput;
struct MemoryTarget;
class SubtitleFormat;

class SubtitleConverter {
 public:
  // Reads and decodes `path` at once. inputEncoding 0 detects the encoding;
  // outputEncoding 0 means the input's. outputType other than 1 or 2 asks
  // for the format the input is not in. `inputLook`: what the caller just
  // saw at `path`, spared a second look.
  SubtitleConverter(std::string path, SubtitleType outputType, StringEncoding inputEncoding,
                    StringEncoding outputEncoding, LineDelimiterType lineDelimiterType, TimeMap timeMap,
                    vq::PriorLook inputLook = vq::PriorLook::None);
  // Reads and decodes `bytes`, a document without a path. inputType SAMI or
  // SubRip picks the first reader as an extension would; SubtitleTypeNone
  // lets the content decide (WebVTT, SAMI, then SubRip). The other arguments are those above.
  // Such a job has no path: save() writes nothing and fails with CannotWrite.
  SubtitleConverter(std::string_view bytes, SubtitleType inputType, SubtitleType outputType,
                    StringEncoding inputEncoding, StringEncoding outputEncoding, LineDelimiterType lineDelimiterType,
                    TimeMap timeMap);

  // Writes the output of outputType(). Never replaces a file with an empty
  // or partial one.
  SaveResult save();
  // Fails when the read failed or gave no cue, or when a document of the
  // other format would be written over the input itself (a SAMI document
  // named .srt converted to SubRip beside itself). Leaves the input alone
  // when it is already in the output format, the offset is 0 and no
  // same-format change (setSameFormatChanges) alters a byte. A file written
  // in its own format (as its content shows, whatever its name says) keeps
  // every character but its times, and its encoding, byte-order mark and
  // line ends unless told otherwise; it goes to the path the batch named for
  // its name's format (its own name), else over a SubRip input or as the
  // input's name with ".smi", when the input's name promised a format;
  // otherwise the format's writer writes it afresh.
  SaveResult saveWithType(SubtitleType type);
  // What save() would do, decided without writing: Failed with a reason
  // known before writing (see saveWithType), Unchanged, or Written with the
  // path it would write (empty for a job read from memory). A write can
  // still fail later (an encoding or a time out of range).
  SaveResult intendedSave() const;
  // The format save() writes (None: no writer) and where.
  SubtitleType savedFormat() const { return outputFormat(outputType_); }
  std::string savedPath() const;
  // What save() would write, given back in `document` instead of written:
  // status Written with the output bytes, or the same Unchanged or Failed
  // (then `document` is left empty). outputPath stays empty.
  SaveResult render(std::string& document);
  // While set, the saves write nothing and report what they would have:
  // every output is rendered and encoded as it would be written, then
  // dropped a piece at a time, and is Written under the path it would have
  // (a dry run's answer, read from the file itself).
  void setRehearsal(bool rehearse) { rehearsing_ = rehearse; }

  // Readers: true when the text was accepted (cues replaced, maybe none).
  bool loadingWithSAMI(const icu::UnicodeString& text);
  bool loadingWithSubRip(const icu::UnicodeString& text);
  void loadingWithFile(const std::string& path, const icu::UnicodeString& text);
  void loadingWithSubtitle(const icu::UnicodeString& text);

  // The map of every time; the writers apply the one set when they run.
  // An offset in seconds is the map with scale 1: sync() is its shift.
  double sync() const { return timeMap_.shift; }
  void setSync(double sync) { timeMap_ = TimeMap(sync); }
  const TimeMap& timeMap() const { return timeMap_; }
  void setTimeMap(const TimeMap& map) { timeMap_ = map; }
  // The start of the cue numbered `number` in a SubRip input, as read;
  // nothing for another input or a number it does not hold.
  std::optional<double> subRipCueStart(std::size_t number) const;
  StringEncoding inputEncoding() const { return inputEncoding_; }
  void setInputEncoding(StringEncoding encoding) { inputEncoding_ = encoding; }
  StringEncoding outputEncoding() const { return outputEncoding_; }
  void setOutputEncoding(StringEncoding encoding) { outputEncoding_ = encoding; }
  LineDelimiterType lineDelimiterType() const { return lineDelimiterType_; }
  void setLineDelimiterType(LineDelimiterType type) { lineDelimiterType_ = type; }
  SubtitleType outputType() const { return outputType_; }
  void setOutputType(SubtitleType type) { outputType_ = type; }
  // A file written in its own format keeps its encoding (and byte-order
  // mark) and its line ends unless told here to take outputEncoding() or
  // lineDelimiterType(), which the user chose rather than left at a default.
  // A new encoding brings the mark its writer gives it (UTF-16 and UTF-32
  // one, UTF-8 none).
  void setSameFormatChanges(bool encoding, bool lineEnds) {
    sameFormatEncoding_ = encoding;
    sameFormatLineEnds_ = lineEnds;
  }

  // Where save() writes a document of `format` (SAMI or SubRip). Until it is
  // told, the input path with its last extension replaced by ".smi" or ".srt".
  // `look`: what the caller just saw at `path`, spared a second look.
  void setOutputPath(SubtitleType format, std::string path, vq::PriorLook look = vq::PriorLook::None);
  std::string outputPath(SubtitleType format) const;

  // Languages and styling of a SAMI input written as SubRip; a re-timed file
  // keeps all of its languages and markup. The language is a code ("ko"), a
  // class name ("KRCC") or a "lang:" value ("ko-KR"); empty keeps every
  // language, one line each, as the file shows them together.
  void setLanguage(std::string selector) { language_ = std::move(selector); }
  const std::string& language() const { return language_; }
  // Keeps <i>, <b>, <u> and <font color> as SubRip tags (as WebVTT's, a
  // colour as a class span).
  void setKeepStyling(bool keep) { keepStyling_ = keep; }
  bool keepStyling() const { return keepStyling_; }
  // The style sheet's classes of a SAMI input; empty for other inputs.
  const std::vector<SamiClass>& samiClasses() const { return samiClasses_; }
  // The languages of a SAMI input's cues, with their cues counted when
  // asked; empty for other inputs.
  std::vector<SamiLanguage> languages(bool countCues = true) const;

  struct LanguageOutput {
    SamiLanguage language;
    std::string path;  // NAME.LANG.srt (or .vtt) beside the output path
  };
  // The files saveEachLanguage() writes: one per language some paragraph
  // names, when there are two or more; empty otherwise.
  std::vector<LanguageOutput> languageOutputs() const;
  // Writes each of languageOutputs() as SubRip; with fewer than two, does
  // what save() does. `refusal` may refuse a path before anything is written
  // (an input of the batch, another job's output): that result is returned.
  // A failure stops at that file; the ones written before are listed in
  // languageOutputPaths.
  using OutputRefusal = std::function<std::optional<SaveResult>(const std::string& path)>;
  SaveResult saveEachLanguage(const OutputRefusal& refusal = {});

  // Writes a document rendered elsewhere (a bilingual SAMI) as this job's
  // output of `format`, in its output encoding and line ends.
  SaveResult saveDocument(SubtitleType format, std::u16string_view document);

  // Why reading failed; None when the file was read and decoded.
  FailureReason readProblem() const { return readFailure_; }
  // More about a failed read: the system's words for a file it could not
  // read, or why no encoding read it; empty otherwise.
  const std::string& readDetail() const { return readDetail_; }
  // What decoding and the reader warn about, as save() reports them for a
  // save of `status`; `inOwnFormat`: the input's own text is written back,
  // with the blocks the reader could not read kept as they were.
  std::vector<ConversionWarning> readingWarnings(SaveStatus status = SaveStatus::Written,
                                                 bool inOwnFormat = false) const;
  SubtitleType inputType() const { return inputType_; }
  const std::string& inputPath() const { return inputPath_; }
  // Absent until a reader accepts the text.
  const std::optional<std::vector<Subtitle>>& subtitles() const { return subtitles_; }

 private:
  void openWithFile(const std::string& path, vq::PriorLook look);
  // The readers as the job runs them on the text it decoded itself: `own`
  // holds that very text, and nothing else shares its buffer. It becomes
  // the document as it is (a short text lives inside its string object, so
  // a copy would leave the cues' views behind), and the readers may write in
  // it when it is not kept as the original: the SAMI reader keeps only its
  // sync blocks' contents, so a film's markup is not held beside its cues;
  // the SubRip reader cleans its cues' texts where they lie.
  void readFile(const std::string& path, const icu::UnicodeString& text,
                const std::shared_ptr<icu::UnicodeString>& own);
  // One format's reader: true when it took the text, whose cues, report
  // and document are then the job's.
  bool readWith(const SubtitleFormat& format, const icu::UnicodeString& text,
                const std::shared_ptr<icu::UnicodeString>& own);
  // The readers of every format but `tried`, in the registry's order, until
  // one takes the text.
  void readWithOthers(const SubtitleFormat* tried, const icu::UnicodeString& text,
                      const std::shared_ptr<icu::UnicodeString>& own);
  // intendedSave() without what the reader reports.
  SaveResult intendedOutcome() const;
  // The output format saveWithType(type) writes; None for no writer.
  SubtitleType outputFormat(SubtitleType type) const;

  // Renders `cues` (at least one) in `format` and writes them beside the
  // input.
  SaveResult writeCues(const SubtitleFormat& format, const std::vector<Subtitle>& cues);
  // The SubRip (or WebVTT: `format`) output of the language chosen
  // (setLanguage) or being written (saveEachLanguage).
  SaveResult saveSubRip(SubtitleType format = SubtitleTypeSubRip);
  // Where a document in the input's own format goes, and how it is written
  // there: in which encoding, with which mark and line ends.
  std::string sameFormatPath(SubtitleType format) const;
  StringEncoding sameFormatEncoding() const;
  bool sameFormatWindowsLineEnds() const;
  // Whether a same-format output differs from the input in more than its
  // times.
  bool changesBesidesTimes() const;
  // Writes the original text back in its format, re-timed by the offset
  // (when it is not 0) and with the same-format changes.
  SaveResult saveInOwnFormat(const SubtitleFormat& format);

  // Where a writer's output goes: `path`, or no file for a job read from
  // memory. The writers stream into a DocumentOutput and end with
  // finishOutput(), which puts the file in place or tells why not.
  std::string fileToWrite(const std::string& path) const;
  // What the caller saw at `path`, when it is an output path it told.
  vq::PriorLook priorLookAt(const std::string& path) const;
  void writeInputMark(DocumentOutput& output) const;
  SaveResult finishOutput(DocumentOutput& output, const std::string& path);
  // A document made whole elsewhere, written as the writers write theirs.
  SaveResult writeDocument(std::u16string_view document, SubtitleType format);

  TimeMap timeMap_;
  StringEncoding inputEncoding_;
  StringEncoding outputEncoding_;
  LineDelimiterType lineDelimiterType_;
  SubtitleType outputType_;

  // The text the cues refer into, held for as long as they are; shared, so
  // that a copied or moved job keeps it where it is. A reader takes it over
  // only with its cues: a reader that fails leaves the earlier cues theirs.
  std::shared_ptr<const icu::UnicodeString> documentFor(const icu::UnicodeString& text,
                                                        const std::shared_ptr<icu::UnicodeString>& own) const;
  std::shared_ptr<const icu::UnicodeString> document_;

  std::optional<std::vector<Subtitle>> subtitles_;
  // The SAMI reader's steps of styling within its cues (valid while the
  // input is SAMI), and the cues with them as cues of their own, for an
  // output that keeps styling; the cues themselves when there is none.
  std::vector<StyledStep> styledSteps_;
  const std::vector<Subtitle>& cuesToWrite(std::vector<Subtitle>& expanded) const;
  std::string inputPath_;
  // The output paths told, by format, and what the caller saw at each.
  struct OutputTarget {
    std::string path;
    vq::PriorLook look = vq::PriorLook::None;
  };
  std::map<SubtitleType, OutputTarget> outputTargets_;
  // The path told for `format`; empty when none was.
  const std::string& toldPath(SubtitleType format) const;
  SubtitleType inputType_ = SubtitleTypeNone;
  bool inputByteOrderMark_ = false;  // the input began with its encoding's byte-order mark
  // The decoded input as it was, line ends included, for an output in the
  // input's own format: a copy only when the line ends are mixed; else the
  // document itself, with a "\r" put back before every "\n" when its line
  // ends were Windows ones.
  void joinLineEnds(icu::UnicodeString& text, bool keepOriginal);
  void forgetOriginalText();
  std::u16string_view originalText() const;
  bool restoresWindowsLineEnds() const { return !originalText_ && originalWindowsLineEnds_; }
  std::optional<icu::UnicodeString> originalText_;
  bool originalIsDocument_ = false;
  bool originalWindowsLineEnds_ = false;
  LineEndKinds originalLineEnds_{};  // told when the original is kept
  bool sameFormatEncoding_ = false;
  bool sameFormatLineEnds_ = false;
  // What decoding and the reader that took the text warn about; and what
  // the last writer did, which save() reports after them.
  std::vector<ConversionWarning> decodeWarnings_;
  std::vector<ConversionWarning> readWarnings_;
  std::vector<ConversionWarning> writeWarnings_;
  bool retimedInPlace_ = false;  // the last save re-timed the input's own text
  FailureReason readFailure_ = FailureReason::None;
  std::string readDetail_;  // what more there is to say about readFailure_
  std::string language_;
  bool keepStyling_ = false;
  std::vector<SamiClass> samiClasses_;
  const std::vector<std::string>* chosenClasses_ = nullptr;  // set while saveEachLanguage() writes a language
  MemoryTarget* renderTarget_ = nullptr;  // set while rendering: the writers fill it instead of a file
  bool rehearsing_ = false;
};

}  // namespace subconv
