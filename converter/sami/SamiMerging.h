// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Joining subtitle files of different languages into one bilingual SAMI
// document: a class per language, all of them on one time line.

#include "converter/SaveResult.h"
#include "converter/Subtitle.h"
#include "converter/SubtitleTypes.h"

#include <string>
#include <string_view>
#include <vector>

namespace subconv {

struct SamiClassRule {
  std::string name;         // "KRCC"
  std::string displayName;  // "Korean"
  std::string lang;         // "ko-KR"
};

// The class a language gets: the rules Korean files use for Korean (KRCC),
// English (ENCC), Japanese (JPCC) and Chinese (ZHCC); for other codes the
// code in upper case followed by "CC".
SamiClassRule samiClassForLanguage(std::string_view language);

struct LanguageTrack {
  std::string language;  // ISO 639-1 code, or any name
  const std::vector<Subtitle>* cues = nullptr;
};

// The document: one class per track (a language given twice gets a numbered
// second class), and a sync point wherever a cue of any track starts or
// ends, holding a paragraph of every class: its cues then shown, or "&nbsp;".
// Cues that show nothing or last no whole millisecond are left out. Nothing
// when no track has a cue to show.
std::u16string bilingualSAMIDocument(const std::vector<LanguageTrack>& tracks, double offset);

// The language a file name gives before its extension, as players name
// subtitle files: "film.ko.srt" gives "ko", "film.en-US.srt" gives "en";
// empty when there is none ("film.srt", "film.2024.srt").
std::string languageOfFileName(const std::string& path);

// The name without its extension and that language: "dir/film.ko.srt"
// gives "dir/film".
std::string nameWithoutLanguage(const std::string& path);

struct MergeRequest {
  std::vector<std::string> paths;      // two or more subtitle files, in class order
  std::vector<std::string> languages;  // one per path
  StringEncoding inputEncoding = 0;    // 0: detect, for each file
  StringEncoding outputEncoding = 0;   // 0: the first file's
  LineDelimiterType lineDelimiter = LineDelimiterTypeUnix;
  double offset = 0;
  std::string outputPath;  // the SAMI file to write
};

// Reads every file and writes the bilingual document to outputPath, whole or
// not at all. A file that cannot be read, or holds no cue, fails the merge
// (otherPath names it).
SaveResult mergeIntoBilingualSAMI(const MergeRequest& request);

}  // namespace subconv
