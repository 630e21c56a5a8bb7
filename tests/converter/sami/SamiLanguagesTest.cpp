// SPDX-License-Identifier: GPL-3.0-or-later
// The style sheet's class map, the paragraphs of a cue and the language
// codes found in files.

#include "converter/sami/SamiLanguages.h"
#include "converter/sami/SamiMerging.h"
#include "kit/StringExtended.h"

#include <gtest/gtest.h>

namespace {

using subconv::SamiClass;

std::u16string units(const char* utf8) { return std::u16string(vq::view(vq::fromUTF8(utf8))); }

struct ClassView {
  std::string name, displayName, language;
  bool operator==(const ClassView&) const = default;
};
std::ostream& operator<<(std::ostream& out, const ClassView& c) {
  return out << "{" << c.name << ", " << c.displayName << ", " << c.language << "}";
}

std::vector<ClassView> classesOf(const char* head) {
  std::vector<ClassView> out;
  for (const SamiClass& c : subconv::samiClassesOfStyleSheet(units(head)))
    out.push_back({c.name, c.displayName, c.language});
  return out;
}

TEST(SamiStyleSheet, MapsEachClassToItsLanguage) {
  struct Case {
    const char* name;
    const char* head;
    std::vector<ClassView> expected;
  } cases[] = {
      {"two languages",
       "<STYLE><!--\nP { margin: 0 }\n.KRCC { Name: Korean; lang: ko-KR; }\n.ENCC { Name: English; lang: en-US; }\n-->",
       {{"KRCC", "Korean", "ko"}, {"ENCC", "English", "en"}}},
      {"three languages, no spaces",
       ".KRCC{Name:Korean;lang:ko-KR}.ENCC{Name:English;lang:en-US}.JPCC{Name:Japanese;lang:ja-JP}",
       {{"KRCC", "Korean", "ko"}, {"ENCC", "English", "en"}, {"JPCC", "Japanese", "ja"}}},
      {"lang: in any case",
       ".A { LANG: KO-kr; } .B { Lang: En_us } .C { lang: \"ja\" }",
       {{"A", "", "ko"}, {"B", "", "en"}, {"C", "", "ja"}}},
      {"codes files use in place of the right one",
       ".A { lang: kr-KR; } .B { lang: jp; } .C { lang: eng; } .D { lang: cn; }",
       {{"A", "", "ko"}, {"B", "", "ja"}, {"C", "", "en"}, {"D", "", "zh"}}},
      {"no lang: the well-known class names",
       ".KOKRCC { Name: Korean } .egcc { } .JACC {} .CNCC {} .ENUSCC {}",
       {{"KOKRCC", "Korean", "ko"}, {"egcc", "", "en"}, {"JACC", "", "ja"}, {"CNCC", "", "zh"}, {"ENUSCC", "", "en"}}},
      {"unknown name without lang: the name itself",
       ".SUBTTL { Name: Subtitles; }",
       {{"SUBTTL", "Subtitles", "SUBTTL"}}},
      {"a lang: that names no language leaves the guess", ".KRCC { lang: 123; }", {{"KRCC", "", "ko"}}},
      {"element and id rules are no classes",
       "P { font-size: 10pt } #Source { Name: Src; } P.ENCC { lang: en-US }",
       {{"ENCC", "", "en"}}},
      {"a later rule of a class adds to it",
       ".KRCC { Name: Korean } .krcc { lang: en-GB }",
       {{"KRCC", "Korean", "en"}}},
      {"no style sheet", "<HEAD><TITLE>t</TITLE></HEAD>", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(classesOf(c.head), c.expected) << c.name;
}

TEST(SamiStyleSheet, TheHeadEndsAtTheFirstSyncPointInAnyCase) {
  EXPECT_EQ(subconv::samiHead(u"<STYLE>.A{}</STYLE><sYnC Start=1>.B{}"), u"<STYLE>.A{}</STYLE>");
  EXPECT_EQ(subconv::samiHead(u"no sync"), u"no sync");
}

TEST(SamiParagraphs, SplitAtEveryParagraphTagWithItsClass) {
  struct Case {
    const char* name;
    const char* markup;
    std::vector<std::pair<std::u16string, std::u16string>> expected;  // class, markup
  } cases[] = {
      {"two classes",
       "<P Class=KRCC>가\n<P Class=ENCC>A",
       {{u"KRCC", u"<P Class=KRCC>가\n"}, {u"ENCC", u"<P Class=ENCC>A"}}},
      {"quotes, case, other attributes",
       "<p class='krcc' id=x>a<P ID=y CLASS = \"ENCC\">b",
       {{u"krcc", u"<p class='krcc' id=x>a"}, {u"ENCC", u"<P ID=y CLASS = \"ENCC\">b"}}},
      {"no class", "<P>a", {{u"", u"<P>a"}}},
      {"text before the first paragraph", "lead<P Class=KRCC>a", {{u"", u"lead"}, {u"KRCC", u"<P Class=KRCC>a"}}},
      {"no paragraph tag at all", "just text", {{u"", u"just text"}}},
      {"other tags starting with p are text",
       "<PRE>x</PRE><P Class=A>y",
       {{u"", u"<PRE>x</PRE>"}, {u"A", u"<P Class=A>y"}}},
      {"blank lead is dropped", "  \n<P Class=A>y", {{u"A", u"<P Class=A>y"}}},
  };
  for (const Case& c : cases) {
    std::vector<std::pair<std::u16string, std::u16string>> got;
    const std::u16string markup = units(c.markup);  // the paragraphs are views into it
    for (const auto& paragraph : subconv::samiParagraphs(markup))
      got.emplace_back(paragraph.className, paragraph.markup);
    EXPECT_EQ(got, c.expected) << c.name;
  }
}

TEST(LanguageCodes, FileNamesGiveTheLanguageBeforeTheExtension) {
  struct Case {
    const char* path;
    const char* language;
    const char* stem;
  } cases[] = {
      {"film.ko.srt", "ko", "film"},
      {"dir.x/film.en-US.srt", "en", "dir.x/film"},
      {"film.eng.srt", "en", "film"},
      {"film.srt", "", "film"},
      {"film.2024.srt", "", "film.2024"},
      {"film.final.srt", "", "film.final"},
      {".ko.srt", "", ".ko"},
      {"a.KR.SRT", "ko", "a"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(subconv::languageOfFileName(c.path), c.language) << c.path;
    EXPECT_EQ(subconv::nameWithoutLanguage(c.path), c.stem) << c.path;
  }
}

TEST(LanguageCodes, EachLanguageGetsTheClassKoreanFilesUse) {
  struct Case {
    const char* language;
    const char* name;
    const char* displayName;
    const char* lang;
  } cases[] = {
      {"ko", "KRCC", "Korean", "ko-KR"},  {"en", "ENCC", "English", "en-US"}, {"ja", "JPCC", "Japanese", "ja-JP"},
      {"zh", "ZHCC", "Chinese", "zh-CN"}, {"fr", "FRCC", "fr", "fr"},         {"x-1", "X1CC", "x-1", "x-1"},
  };
  for (const Case& c : cases) {
    subconv::SamiClassRule rule = subconv::samiClassForLanguage(c.language);
    EXPECT_EQ(rule.name, c.name) << c.language;
    EXPECT_EQ(rule.displayName, c.displayName) << c.language;
    EXPECT_EQ(rule.lang, c.lang) << c.language;
  }
}

}  // namespace
