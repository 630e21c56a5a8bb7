// SPDX-License-Identifier: GPL-3.0-or-later
#include "converter/sami/SamiMerging.h"

#include "converter/PathNames.h"
#include "converter/SubtitleConverter.h"
#include "converter/sami/SamiLanguages.h"
#include "converter/sami/SamiParagraph.h"
#include "converter/sami/SamiTime.h"
#include "kit/AsciiCase.h"
#include "kit/StringExtended.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <memory>

namespace subconv {
namespace {

struct KnownRule {
  std::string_view name;
  std::string_view displayName;
  std::string_view lang;
};

constexpr std::array<KnownRule, 4> kKnownRules{{
    {"KRCC", "Korean", "ko-KR"},
    {"ENCC", "English", "en-US"},
    {"JPCC", "Japanese", "ja-JP"},
    {"ZHCC", "Chinese", "zh-CN"},
}};

std::u16string units(std::string_view ascii) { return std::u16string(vq::view(vq::fromUTF8(ascii))); }

struct Span {
  long long start;
  long long end;
  const Subtitle* cue;
};

std::vector<Span> spansOf(const std::vector<Subtitle>& cues, double offset) {
  std::vector<Span> spans;
  for (const Subtitle& cue : cues) {
    Span span{samiMilliseconds(cue.start(offset)), samiMilliseconds(cue.end(offset)), &cue};
    if (span.end > span.start && !cue.samiShowsNothing()) spans.push_back(span);
  }
  std::stable_sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.start < b.start; });
  return spans;
}

// The file's name without its folder.
std::string baseName(const std::string& path) {
  const std::string::size_type slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool sameFile(const std::string& a, const std::string& b) {
  struct stat first {};
  struct stat second {};
  return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
         first.st_ino == second.st_ino;
}

SaveResult failure(FailureReason reason, std::string otherPath = {}) {
  SaveResult result;
  result.reason = reason;
  result.otherPath = std::move(otherPath);
  return result;
}

}  // namespace

SamiClassRule samiClassForLanguage(std::string_view language) {
  const std::string code = languageOfLangValue(language);
  for (const KnownRule& rule : kKnownRules) {
    if (!code.empty() && vq::asciiLowercase(rule.lang).starts_with(code + "-"))
      return {std::string(rule.name), std::string(rule.displayName), std::string(rule.lang)};
  }
  std::string name;
  for (char c : language) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
      name.push_back(vq::asciiUppercase(c));
  }
  if (name.empty() || (name[0] >= '0' && name[0] <= '9')) name = "L" + name;
  std::string lang = code.empty() ? std::string(language) : code;
  return {name + "CC", std::string(language), lang};
}

std::u16string bilingualSAMIDocument(const std::vector<LanguageTrack>& tracks, double offset) {
  std::vector<std::vector<Span>> spans;
  std::vector<long long> moments;
  for (const LanguageTrack& track : tracks) {
    spans.push_back(spansOf(*track.cues, offset));
    for (const Span& span : spans.back()) {
      moments.push_back(span.start);
      moments.push_back(span.end);
    }
  }
  if (moments.empty()) return {};
  std::sort(moments.begin(), moments.end());
  moments.erase(std::unique(moments.begin(), moments.end()), moments.end());

  std::vector<std::u16string> openers;
  std::u16string document =
      u"<SAMI>\n<HEAD>\n<TITLE></TITLE>\n<STYLE TYPE=\"text/css\"><!--\nP { font-family: sans-serif; text-align: "
      u"center; }\n";
  std::vector<std::string> names;
  for (const LanguageTrack& track : tracks) {
    SamiClassRule rule = samiClassForLanguage(track.language);
    const std::string base = rule.name;
    for (int n = 2; std::find(names.begin(), names.end(), rule.name) != names.end(); ++n)
      rule.name = base + std::to_string(n);
    names.push_back(rule.name);
    document.append(units("." + rule.name + " { Name: " + rule.displayName + "; lang: " + rule.lang + "; }\n"));
    openers.push_back(units("<P Class=" + rule.name + ">"));
  }
  document.append(u"--></STYLE>\n</HEAD>\n<BODY>\n");

  std::vector<std::vector<const Span*>> active(tracks.size());
  std::vector<size_t> next(tracks.size(), 0);
  bool blankWritten = true;  // nothing is shown before the first sync point
  for (long long moment : moments) {
    bool any = false;
    for (size_t t = 0; t < tracks.size(); ++t) {
      std::erase_if(active[t], [moment](const Span* span) { return span->end <= moment; });
      for (; next[t] < spans[t].size() && spans[t][next[t]].start == moment; ++next[t])
        active[t].push_back(&spans[t][next[t]]);
      any = any || !active[t].empty();
    }
    if (!any && blankWritten) continue;
    blankWritten = !any;
    document.append(u"<SYNC Start=");
    appendDecimal(document, moment);
    document.push_back(u'>');
    for (size_t t = 0; t < tracks.size(); ++t) {
      if (active[t].empty()) {
        document.append(openers[t]).append(u"&nbsp;\n");
        continue;
      }
      for (const Span* span : active[t]) {
        document.append(openers[t]);
        appendSamiParagraph(document, vq::view(span->cue->sami()));
        document.push_back(u'\n');
      }
    }
  }
  document.append(u"</BODY>\n</SAMI>\n");  // a text file's last line ends too
  return document;
}

std::string languageOfFileName(const std::string& path) {
  const std::string name = baseName(deletingPathExtension(path));
  const std::string::size_type dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0) return "";
  const std::string tag = name.substr(dot + 1);
  const std::string code = languageOfLangValue(tag);
  // "film.final.srt" holds no language; "en", "eng", "en-US" do.
  const std::string::size_type subtag = tag.find_first_of("-_");
  const std::string primary = tag.substr(0, subtag);
  if (code.empty() || primary.size() < 2 || primary.size() > 3) return "";
  return code;
}

std::string nameWithoutLanguage(const std::string& path) {
  std::string stem = deletingPathExtension(path);
  if (languageOfFileName(path).empty()) return stem;
  return stem.substr(0, stem.rfind('.'));
}

SaveResult mergeIntoBilingualSAMI(const MergeRequest& request) {
  std::vector<std::unique_ptr<SubtitleConverter>> jobs;
  for (const std::string& path : request.paths) {
    if (sameFile(path, request.outputPath)) return failure(FailureReason::OutputIsAnInput, path);
    auto job = std::make_unique<SubtitleConverter>(path, SubtitleTypeSAMI, request.inputEncoding,
                                                   request.outputEncoding, request.lineDelimiter, request.offset);
    if (job->readProblem() != FailureReason::None) {
      SaveResult unread = failure(job->readProblem(), path);
      unread.detail = job->readDetail();
      return unread;
    }
    if (!job->subtitles() || job->subtitles()->empty()) return failure(FailureReason::NoSubtitles, path);
    jobs.push_back(std::move(job));
  }
  std::vector<LanguageTrack> tracks;
  for (size_t i = 0; i < jobs.size(); ++i)
    tracks.push_back({i < request.languages.size() ? request.languages[i] : "", &*jobs[i]->subtitles()});
  const std::u16string document = bilingualSAMIDocument(tracks, request.offset);
  if (document.empty()) return failure(FailureReason::NoSubtitles);
  SubtitleConverter& writer = *jobs.front();
  writer.setOutputPath(SubtitleTypeSAMI, request.outputPath);
  SaveResult result = writer.saveDocument(SubtitleTypeSAMI, document);
  result.inputEncoding = writer.inputEncoding();
  return result;
}

}  // namespace subconv
