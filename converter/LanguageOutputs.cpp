// SPDX-License-Identifier: GPL-3.0-or-later
// The conversion job's choice of languages: one of a SAMI input's languages,
// or a SubRip file for each.

#include "converter/PathNames.h"
#include "converter/SubtitleConverter.h"
#include "converter/SubtitleFormats.h"
#include "kit/AsciiCase.h"

#include <algorithm>

namespace subconv {
namespace {

// "ko, en" for a refusal's detail: the languages some paragraph is in, else
// those the style sheet declares.
std::string languageList(const std::vector<SamiLanguage>& languages) {
  std::string list;
  for (bool usedOnly : {true, false}) {
    for (const SamiLanguage& language : languages) {
      if (usedOnly && !language.used) continue;
      if (!list.empty()) list += ", ";
      list += language.code;
    }
    if (!list.empty()) break;
  }
  return list.empty() ? "it names no language" : "it has " + list;
}

SaveResult languageAbsent(const std::vector<SamiLanguage>& languages) {
  SaveResult result;
  result.reason = FailureReason::LanguageAbsent;
  result.detail = languageList(languages);
  return result;
}

}  // namespace

std::vector<SamiLanguage> SubtitleConverter::languages(bool countCues) const {
  if (inputType_ != SubtitleTypeSAMI || !subtitles_) return {};
  return samiLanguages(*subtitles_, samiClasses_, countCues, true);
}

std::vector<SubtitleConverter::LanguageOutput> SubtitleConverter::languageOutputs() const {
  std::vector<LanguageOutput> outputs;
  for (SamiLanguage& language : languages(false)) {
    if (!language.used) continue;
    const std::string tag = language.fileTag.empty() ? languageFileTag(language.code) : language.fileTag;
    const SubtitleType format =
        outputFormat(outputType_) == SubtitleTypeWebVTT ? SubtitleTypeWebVTT : SubtitleTypeSubRip;
    std::string path = deletingPathExtension(outputPath(format)) + "." + tag + outputExtension(format);
    outputs.push_back({std::move(language), std::move(path)});
  }
  if (outputs.size() < 2) outputs.clear();
  return outputs;
}

const std::vector<Subtitle>& SubtitleConverter::cuesToWrite(std::vector<Subtitle>& expanded) const {
  if (!keepStyling_ || inputType_ != SubtitleTypeSAMI || styledSteps_.empty()) return *subtitles_;
  expanded.reserve(subtitles_->size() + styledSteps_.size());
  auto step = styledSteps_.begin();
  for (size_t i = 0; i < subtitles_->size(); ++i) {
    const Subtitle& cue = (*subtitles_)[i];
    expanded.push_back(cue);
    for (; step != styledSteps_.end() && step->cue == i; ++step) {
      expanded.back().storedEnd = step->step.storedStart;
      expanded.push_back(step->step);
      expanded.back().storedEnd = cue.storedEnd;
    }
  }
  return expanded;
}

SaveResult SubtitleConverter::saveSubRip(SubtitleType format) {
  const SubtitleFormat& subRip = *subtitleFormat(format);
  std::vector<Subtitle> expanded;
  const std::vector<Subtitle>& cues = cuesToWrite(expanded);
  if (chosenClasses_) return writeCues(subRip, cuesOfClasses(cues, *chosenClasses_, keepStyling_));
  if (language_.empty() || inputType_ != SubtitleTypeSAMI) return writeCues(subRip, cues);
  const std::vector<SamiLanguage> found = samiLanguages(*subtitles_, samiClasses_, false);
  // A file that names no language at all is in the one asked for.
  if (found.empty()) return writeCues(subRip, cues);
  auto chosen = std::find_if(found.begin(), found.end(),
                             [&](const SamiLanguage& language) { return languageMatches(language, language_); });
  if (chosen == found.end()) return languageAbsent(found);
  // A class name picks that class alone, a full "lang:" value the classes
  // that carry it ("en-GB" of British and American English); a language
  // all of its classes.
  std::vector<std::string> classes = chosen->classes;
  auto named = std::find_if(classes.begin(), classes.end(), [&](const std::string& name) {
    return vq::asciiLowercase(name) == vq::asciiLowercase(language_);
  });
  if (named != classes.end()) {
    classes = {*named};
  } else {
    std::vector<std::string> tagged;
    for (const std::string& name : classes) {
      const SamiClass* declared = findSamiClass(samiClasses_, name);
      if (declared && vq::asciiLowercase(declared->lang) == vq::asciiLowercase(language_)) tagged.push_back(name);
    }
    if (!tagged.empty()) classes = std::move(tagged);
  }
  std::vector<Subtitle> kept = cuesOfClasses(cues, classes, keepStyling_);
  if (kept.empty()) return languageAbsent(found);
  return writeCues(subRip, kept);
}

SaveResult SubtitleConverter::saveDocument(SubtitleType format, std::u16string_view document) {
  if (lineDelimiterType_ == LineDelimiterType::Default) lineDelimiterType_ = LineDelimiterTypeWindows;
  return writeDocument(document, format);
}

SaveResult SubtitleConverter::saveEachLanguage(const OutputRefusal& refusal) {
  const SubtitleType format = outputFormat(outputType_);
  const std::vector<LanguageOutput> outputs =
      (format == SubtitleTypeSubRip || format == SubtitleTypeWebVTT) && readFailure_ == FailureReason::None
          ? languageOutputs()
          : std::vector<LanguageOutput>();
  if (outputs.empty()) return save();  // the batch plan has seen to the usual output
  if (outputs.size() > kLargestLanguageSplit) {
    SaveResult refused;
    refused.reason = FailureReason::TooManyLanguages;
    refused.detail = std::to_string(outputs.size()) + " languages, at most " + std::to_string(kLargestLanguageSplit);
    return refused;
  }
  if (refusal) {
    for (const LanguageOutput& output : outputs)
      if (std::optional<SaveResult> refused = refusal(output.path)) return *refused;
  }
  const OutputTarget languageTarget = outputTargets_[format];
  SaveResult result;
  SaveResult lastWritten;
  bool failed = false;
  std::vector<std::string> written;
  for (const LanguageOutput& output : outputs) {
    outputTargets_[format].path = output.path;
    chosenClasses_ = &output.language.classes;
    SaveResult one = save();
    chosenClasses_ = nullptr;
    if (one.status == SaveStatus::Written) {
      lastWritten = std::move(one);
      written.push_back(output.path);
      continue;
    }
    result = std::move(one);
    // A language whose paragraphs all show nothing gets no file.
    if (result.reason == FailureReason::NoSubtitles) continue;
    failed = true;
    break;
  }
  outputTargets_[format] = languageTarget;
  if (!failed && !written.empty()) {
    result = std::move(lastWritten);
    result.outputPath = written.front();
  }
  result.languageOutputPaths = std::move(written);
  return result;
}

}  // namespace subconv
