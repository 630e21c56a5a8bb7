// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The languages of a SAMI document: its style sheet names a class per
// language (".KRCC { Name: Korean; lang: ko-KR; }") and every paragraph of a
// sync point says its class ("<P Class=KRCC>").

#include <string>
#include <string_view>
#include <vector>

namespace subconv {

struct SamiClass {
  std::string name;         // as the style sheet or the first paragraph spells it
  std::string displayName;  // the rule's "Name:", may be empty
  std::string language;     // ISO 639-1 code when known ("ko"), else the class name
  std::string lang;         // the rule's "lang:" value as written ("en-GB"), may be empty
  bool declared = false;    // has a rule in the style sheet
};

// The document before its first sync point (any letter case): where the
// style sheet is.
std::u16string_view samiHead(std::u16string_view document);

// The class rules of the style sheet(s) in `head` (the document before its
// first sync point, comments included: style sheets sit inside one). Each
// class once, in the order of its first rule.
std::vector<SamiClass> samiClassesOfStyleSheet(std::u16string_view head);

// The language a "lang:" value stands for: its primary subtag in lower case
// ("ko-KR" and "KO_kr" give "ko"), with the codes files often use in its
// place ("kr", "jp", "cn", three-letter codes) taken for the right one. Empty
// when the value holds no language subtag.
std::string languageOfLangValue(std::string_view value);

// The language guessed from a well-known class name (KRCC gives "ko", ENCC
// "en", JPCC "ja", ZHCC "zh"); else the class name itself.
std::string languageOfClassName(std::string_view className);

// The class `name` among `classes`, matched without regard to ASCII case;
// nullptr when missing.
const SamiClass* findSamiClass(const std::vector<SamiClass>& classes, std::string_view name);

// One paragraph of a sync point's markup: from its "<P ...>" tag up to the
// next one; the text before the first such tag is a paragraph without a tag.
struct SamiParagraph {
  std::u16string_view className;  // empty without a class attribute
  std::u16string_view markup;     // the paragraph's tag included
};

// The paragraphs of a cue's markup, in order.
std::vector<SamiParagraph> samiParagraphs(std::u16string_view markup);
// The same into `paragraphs`, whose storage is reused from cue to cue.
void samiParagraphs(std::u16string_view markup, std::vector<SamiParagraph>& paragraphs);

// A class name as UTF-8.
std::string classNameText(std::u16string_view name);

}  // namespace subconv
