// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Picking and splitting the languages of a bilingual SAMI document's cues.
// The reader keeps each class on its own time line (converter/sami/ClassTimelines.h),
// so a cue holds the paragraphs of classes shown over the same span; a
// language keeps the paragraphs of its classes and those without a class,
// which belong to every language.

#include "converter/Subtitle.h"
#include "converter/sami/SamiLanguages.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace subconv {

struct SamiLanguage {
  std::string code;                  // ISO 639-1 ("ko") when known, else a class name
  std::string displayName;           // the first "Name:" of its classes; may be empty
  std::vector<std::string> classes;  // as spelled, in order of first mention
  bool used = false;                 // some paragraph has one of its classes
  std::size_t cues = 0;              // cues of the language on its own, when counted
  std::string fileTag;               // the TAG of NAME.TAG.srt; empty: languageFileTag(code)
};

// The languages of `cues`: the classes the style sheet declares and those
// paragraphs name, grouped by language, declared ones first. Counting the
// cues of each costs as much as picking it. `apart`: a language whose
// classes in use carry different tags (the full "lang:" value, else the
// class name: "en-GB" and "en-US") is one entry per tag, its code that tag,
// so that each gets a file of its own; classes of one tag stay together.
std::vector<SamiLanguage> samiLanguages(const std::vector<Subtitle>& cues, const std::vector<SamiClass>& classes,
                                        bool countCues = true, bool apart = false);

// Whether `selector` names the language: its code, one of its class names,
// or a "lang:" value of it ("ko-KR", "kr"); any letter case.
bool languageMatches(const SamiLanguage& language, std::string_view selector);

// The cues with only the paragraphs of `classes` (any letter case) and those
// without a class. A cue left blank is dropped; cues left with the same text
// one after the other become one (with `keepStyling`, only when styled
// alike too).
std::vector<Subtitle> cuesOfClasses(const std::vector<Subtitle>& cues, const std::vector<std::string>& classes,
                                    bool keepStyling = false);

// The language's code as a file-name part: lower case, only letters, digits
// and '-' (others become '_').
std::string languageFileTag(std::string_view code);

}  // namespace subconv
