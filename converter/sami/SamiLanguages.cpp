// SPDX-License-Identifier: GPL-3.0-or-later
#include "converter/sami/SamiLanguages.h"

#include "converter/text/LinearScans.h"
#include "converter/text/TagAttributes.h"
#include "kit/AsciiCase.h"
#include "kit/StringExtended.h"

#include <algorithm>
#include <array>
#include <utility>

namespace subconv {
namespace {

constexpr size_t npos = std::u16string_view::npos;

bool equalsIgnoringCase(std::u16string_view text, std::u16string_view lowerWord) {
  if (text.size() != lowerWord.size()) return false;
  for (size_t i = 0; i < text.size(); ++i)
    if (vq::asciiLowercase(text[i]) != lowerWord[i]) return false;
  return true;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && vq::asciiLowercase(a) == vq::asciiLowercase(b);
}

bool isNameUnit(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'-' || c == u'_' ||
         c > 0x7F;
}

std::u16string_view trimmed(std::u16string_view text) {
  while (!text.empty() && isPatternSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isPatternSpace(text.back())) text.remove_suffix(1);
  return text;
}

std::u16string_view withoutQuotes(std::u16string_view value) {
  value = trimmed(value);
  if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
    value = trimmed(value.substr(1, value.size() - 2));
  return value;
}

// "Name: Korean; lang: ko-KR;" into its declarations.
void readDeclarations(std::u16string_view body, SamiClass& rule) {
  while (!body.empty()) {
    size_t end = body.find(u';');
    std::u16string_view declaration = body.substr(0, end);
    body = end == npos ? std::u16string_view() : body.substr(end + 1);
    size_t colon = declaration.find(u':');
    if (colon == npos) continue;
    std::u16string_view key = trimmed(declaration.substr(0, colon));
    std::u16string_view value = withoutQuotes(declaration.substr(colon + 1));
    if (equalsIgnoringCase(key, u"name")) {
      rule.displayName = vq::toUTF8(vq::makeString(value));
    } else if (equalsIgnoringCase(key, u"lang")) {
      std::string written = vq::toUTF8(vq::makeString(value));
      std::string language = languageOfLangValue(written);
      if (!language.empty()) {
        rule.language = std::move(language);
        rule.lang = std::move(written);
      }
    }
  }
}

// Codes seen in place of the ISO 639-1 one: country codes and ISO 639-2.
constexpr std::array<std::pair<std::string_view, std::string_view>, 14> kLanguageAliases{{
    {"kr", "ko"},
    {"kor", "ko"},
    {"jp", "ja"},
    {"jpn", "ja"},
    {"cn", "zh"},
    {"chi", "zh"},
    {"zho", "zh"},
    {"eng", "en"},
    {"fre", "fr"},
    {"fra", "fr"},
    {"ger", "de"},
    {"deu", "de"},
    {"spa", "es"},
    {"rus", "ru"},
}};

constexpr std::array<std::pair<std::string_view, std::string_view>, 11> kWellKnownClasses{{
    {"krcc", "ko"},
    {"kocc", "ko"},
    {"kokrcc", "ko"},
    {"encc", "en"},
    {"egcc", "en"},
    {"enuscc", "en"},
    {"jpcc", "ja"},
    {"jacc", "ja"},
    {"cncc", "zh"},
    {"zhcc", "zh"},
    {"zhcncc", "zh"},
}};

// Where the next paragraph tag ("<p>", "<P Class=X>", "<p/>") at or after
// `from` starts, and where it ends; npos when there is none.
std::pair<size_t, size_t> nextParagraphTag(std::u16string_view markup, size_t from) {
  for (size_t open = markup.find(u'<', from); open != npos; open = markup.find(u'<', open + 1)) {
    if (open + 2 >= markup.size() || (markup[open + 1] != u'p' && markup[open + 1] != u'P')) continue;
    char16_t after = markup[open + 2];
    if (after != u'>' && after != u'/' && !isPatternSpace(after)) continue;
    size_t close = markup.find(u'>', open + 2);
    if (close == npos) break;
    return {open, close + 1};
  }
  return {npos, npos};
}

}  // namespace

std::u16string_view samiHead(std::u16string_view document) {
  for (size_t at = document.find(u'<'); at != npos; at = document.find(u'<', at + 1))
    if (equalsIgnoringCase(document.substr(at + 1, 4), u"sync")) return document.substr(0, at);
  return document;
}

std::string classNameText(std::u16string_view name) { return vq::toUTF8(vq::makeString(name)); }

std::string languageOfLangValue(std::string_view value) {
  std::string code;
  for (char c : value) {
    if (c == '-' || c == '_' || c == ' ') break;
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return "";
    code.push_back(vq::asciiLowercase(c));
  }
  if (code.size() < 2 || code.size() > 3) return "";
  for (const auto& [alias, language] : kLanguageAliases)
    if (code == alias) return std::string(language);
  return code;
}

std::string languageOfClassName(std::string_view className) {
  const std::string lower = vq::asciiLowercase(className);
  for (const auto& [name, language] : kWellKnownClasses)
    if (lower == name) return std::string(language);
  return std::string(className);
}

const SamiClass* findSamiClass(const std::vector<SamiClass>& classes, std::string_view name) {
  for (const SamiClass& entry : classes)
    if (equalsIgnoringCase(entry.name, name)) return &entry;
  return nullptr;
}

std::vector<SamiClass> samiClassesOfStyleSheet(std::u16string_view head) {
  std::vector<SamiClass> classes;
  for (size_t style = head.find(u'{'); style != npos; style = head.find(u'{', style + 1)) {
    size_t close = head.find(u'}', style);
    if (close == npos) break;
    // The selector before the brace: the last ".NAME" of it ("P.KRCC" too).
    size_t nameEnd = style;
    while (nameEnd > 0 && isPatternSpace(head[nameEnd - 1])) --nameEnd;
    size_t nameStart = nameEnd;
    while (nameStart > 0 && isNameUnit(head[nameStart - 1])) --nameStart;
    if (nameStart == nameEnd || nameStart == 0 || head[nameStart - 1] != u'.') {
      style = close;
      continue;
    }
    SamiClass rule;
    rule.name = classNameText(head.substr(nameStart, nameEnd - nameStart));
    rule.language = languageOfClassName(rule.name);
    rule.declared = true;
    readDeclarations(head.substr(style + 1, close - style - 1), rule);
    auto known = std::find_if(classes.begin(), classes.end(),
                              [&](const SamiClass& entry) { return equalsIgnoringCase(entry.name, rule.name); });
    if (known == classes.end()) {
      classes.push_back(std::move(rule));
    } else {
      // Later rules of a class add to it, as in any style sheet.
      if (!rule.displayName.empty()) known->displayName = rule.displayName;
      if (rule.language != languageOfClassName(rule.name)) known->language = rule.language;
      if (!rule.lang.empty()) known->lang = rule.lang;
    }
    style = close;
  }
  return classes;
}

std::vector<SamiParagraph> samiParagraphs(std::u16string_view markup) {
  std::vector<SamiParagraph> paragraphs;
  samiParagraphs(markup, paragraphs);
  return paragraphs;
}

void samiParagraphs(std::u16string_view markup, std::vector<SamiParagraph>& paragraphs) {
  paragraphs.clear();
  auto [open, close] = nextParagraphTag(markup, 0);
  if (open != 0) {
    std::u16string_view before = markup.substr(0, open);
    if (!trimmed(before).empty()) paragraphs.push_back({{}, before});
  }
  while (open != npos) {
    auto [nextOpen, nextClose] = nextParagraphTag(markup, close);
    std::u16string_view tag = markup.substr(open, close - open);
    paragraphs.push_back(
        {tagAttribute(tag, u"class", true), markup.substr(open, (nextOpen == npos ? markup.size() : nextOpen) - open)});
    open = nextOpen;
    close = nextClose;
  }
}

}  // namespace subconv
