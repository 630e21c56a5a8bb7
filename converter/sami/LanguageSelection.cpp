// SPDX-License-Identifier: GPL-3.0-or-later
#include "converter/sami/LanguageSelection.h"

#include "converter/subrip/SubRipStyling.h"
#include "kit/AsciiCase.h"
#include "kit/StringExtended.h"

#include <algorithm>

namespace subconv {
namespace {

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && vq::asciiLowercase(a) == vq::asciiLowercase(b);
}

bool isListed(const std::vector<std::string>& names, std::string_view name) {
  return std::any_of(names.begin(), names.end(),
                     [&](const std::string& entry) { return equalsIgnoringCase(entry, name); });
}

bool sameNameIgnoringCase(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (vq::asciiLowercase(a[i]) != vq::asciiLowercase(b[i])) return false;
  return true;
}

Subtitle withText(const Subtitle& cue, std::u16string_view text) {
  return Subtitle::owning(SubtitleTypeSAMI, cue.storedStart, cue.storedEnd, text);
}

// Whether the same plain text is styled otherwise in `b` than in `a`: a
// karaoke line's colour steps stay steps of their own.
bool styledOtherwise(std::u16string_view a, std::u16string_view b) {
  if (!mayHoldStyling(a) && !mayHoldStyling(b)) return false;
  return styledSubRipText(a) != styledSubRipText(b);
}

void addClass(std::vector<SamiLanguage>& languages, const SamiClass& entry) {
  auto language = std::find_if(languages.begin(), languages.end(), [&](const SamiLanguage& known) {
    return equalsIgnoringCase(known.code, entry.language);
  });
  if (language == languages.end()) {
    languages.push_back({entry.language, entry.displayName, {}, false, 0, {}});
    language = languages.end() - 1;
  }
  if (language->displayName.empty()) language->displayName = entry.displayName;
  if (!isListed(language->classes, entry.name)) language->classes.push_back(entry.name);
}

// A class's tag among others of its language: its "lang:" value as written,
// else its name.
std::string classTag(const std::vector<SamiClass>& classes, const std::string& name) {
  const SamiClass* declared = findSamiClass(classes, name);
  return declared && !declared->lang.empty() ? declared->lang : name;
}

// A "lang:" value as a file-name part, its letter case kept ("en-GB"): only
// letters, digits and '-' ('_' becomes '-', others '_').
std::string langFileTag(std::string_view lang) {
  std::string tag;
  for (char c : lang) {
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
    tag.push_back(plain ? c : c == '_' ? '-' : '_');
  }
  return tag;
}

std::vector<SamiLanguage> takenApart(std::vector<SamiLanguage> languages, const std::vector<SamiClass>& classes,
                                     const std::vector<std::string>& used) {
  std::vector<SamiLanguage> apart;
  for (SamiLanguage& language : languages) {
    std::vector<std::string> tags;
    for (const std::string& name : language.classes) {
      if (!isListed(used, name)) continue;
      std::string tag = classTag(classes, name);
      if (!isListed(tags, tag)) tags.push_back(std::move(tag));
    }
    if (tags.size() < 2) {
      apart.push_back(std::move(language));
      continue;
    }
    // Classes not in use go with the first class of their tag, if any.
    const size_t first = apart.size();
    for (const std::string& name : language.classes) {
      const std::string tag = classTag(classes, name);
      auto entry = std::find_if(apart.begin() + static_cast<std::ptrdiff_t>(first), apart.end(),
                                [&](const SamiLanguage& known) { return equalsIgnoringCase(known.code, tag); });
      if (entry == apart.end()) {
        const SamiClass* declared = findSamiClass(classes, name);
        const bool fromLang = declared && !declared->lang.empty();
        apart.push_back({tag,
                         declared ? declared->displayName : "",
                         {},
                         false,
                         0,
                         fromLang ? langFileTag(tag) : languageFileTag(tag)});
        entry = apart.end() - 1;
      }
      entry->classes.push_back(name);
      if (entry->displayName.empty()) {
        const SamiClass* declared = findSamiClass(classes, name);
        if (declared) entry->displayName = declared->displayName;
      }
    }
  }
  return apart;
}

}  // namespace

std::vector<SamiLanguage> samiLanguages(const std::vector<Subtitle>& cues, const std::vector<SamiClass>& classes,
                                        bool countCues, bool apart) {
  std::vector<SamiLanguage> languages;
  for (const SamiClass& entry : classes) addClass(languages, entry);
  std::vector<std::string> used;
  std::vector<SamiParagraph> paragraphs;
  std::u16string_view previous;  // most paragraphs name the class the one before named
  for (const Subtitle& cue : cues) {
    if (cue.type != SubtitleTypeSAMI) continue;
    samiParagraphs(vq::view(cue.text()), paragraphs);
    for (const SamiParagraph& paragraph : paragraphs) {
      if (paragraph.className.empty() || paragraph.className == previous) continue;
      previous = paragraph.className;
      std::string name = classNameText(paragraph.className);
      if (isListed(used, name)) continue;
      const SamiClass* declared = findSamiClass(classes, name);
      addClass(languages, declared ? *declared : SamiClass{name, "", languageOfClassName(name), "", false});
      used.push_back(std::move(name));
    }
  }
  if (apart) languages = takenApart(std::move(languages), classes, used);
  for (SamiLanguage& language : languages) {
    language.used = std::any_of(language.classes.begin(), language.classes.end(),
                                [&](const std::string& name) { return isListed(used, name); });
    if (countCues) language.cues = cuesOfClasses(cues, language.classes).size();
  }
  return languages;
}

bool languageMatches(const SamiLanguage& language, std::string_view selector) {
  if (equalsIgnoringCase(language.code, selector) || isListed(language.classes, selector)) return true;
  const std::string code = languageOfLangValue(selector);
  return !code.empty() && equalsIgnoringCase(language.code, code);
}

std::vector<Subtitle> cuesOfClasses(const std::vector<Subtitle>& cues, const std::vector<std::string>& classes,
                                    bool keepStyling) {
  std::vector<std::u16string> names;
  for (const std::string& name : classes) names.emplace_back(vq::view(vq::fromUTF8(name)));
  auto chosen = [&](std::u16string_view name) {
    return name.empty() || std::any_of(names.begin(), names.end(),
                                       [&](const std::u16string& entry) { return sameNameIgnoringCase(entry, name); });
  };
  std::vector<Subtitle> kept;
  kept.reserve(cues.size());
  std::u16string text;
  std::vector<SamiParagraph> paragraphs;
  for (const Subtitle& cue : cues) {
    if (cue.type != SubtitleTypeSAMI) {
      kept.push_back(cue);
      continue;
    }
    samiParagraphs(vq::view(cue.text()), paragraphs);
    text.clear();
    bool all = true;
    for (const SamiParagraph& paragraph : paragraphs) {
      if (chosen(paragraph.className)) {
        text.append(paragraph.markup);
      } else {
        all = false;
      }
    }
    Subtitle candidate = all ? cue : withText(cue, text);
    if (candidate.plain().isEmpty()) continue;
    if (!kept.empty() && kept.back().storedEnd == candidate.storedStart && kept.back().plain() == candidate.plain() &&
        !(keepStyling && styledOtherwise(kept.back().textView(), candidate.textView()))) {
      kept.back().storedEnd = candidate.storedEnd;  // the language's line goes on while another one changes
      continue;
    }
    kept.push_back(std::move(candidate));
  }
  return kept;
}

std::string languageFileTag(std::string_view code) {
  std::string tag;
  for (char c : code) {
    char lower = vq::asciiLowercase(c);
    bool plain = (lower >= 'a' && lower <= 'z') || (lower >= '0' && lower <= '9') || lower == '-';
    tag.push_back(plain ? lower : '_');
  }
  return tag;
}

}  // namespace subconv
