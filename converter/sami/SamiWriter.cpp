// SPDX-License-Identifier: GPL-3.0-or-later
// The SAMI writer.

#include "converter/CueShift.h"
#include "converter/DocumentOutput.h"
#include "converter/sami/SamiFormat.h"
#include "converter/sami/SamiLanguages.h"
#include "converter/sami/SamiParagraph.h"
#include "converter/sami/SamiTime.h"
#include "converter/webvtt/WebVttCueText.h"
#include "kit/StringExtended.h"
#include "kit/UnitSearch.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace subconv {
namespace {

// Literals with their length known where they are written: a char16_t
// string's is otherwise counted a unit at a time on every append, once per
// sync point.
using namespace std::string_view_literals;

bool isKorean(StringEncoding encoding) { return encoding == vq::kEncodingDOSKorean || encoding == vq::kEncodingEUCKR; }

// One cue as the time line sees it: its start in whole milliseconds, as
// written (they fit 32 bits: at most 99:59:59.999), and the cue's place in
// the list, whose end is looked up when needed. A film has hundreds of
// thousands.
struct Span {
  std::int32_t start;
  std::uint32_t cue;
};

// Whether the cue's SAMI rendering reads as a blank block ("<i></i>" of a
// SubRip cue does): written, it would show nothing and end no display.
bool showsNothing(const Subtitle& cue) {
  // A SubRip cue's text is trimmed: one that starts with a printable ASCII
  // character other than "<" and "&", or a Hangul syllable, shows that
  // character whatever follows, told here without a call (most cues).
  const char16_t first = cue.textView().empty() ? u'\0' : cue.textView().front();
  if (cue.type != SubtitleTypeSAMI &&
      ((first > u' ' && first < 0x7F && first != u'<' && first != u'&') || (first >= 0xAC00 && first <= 0xD7A3)))
    return false;
  return cue.samiShowsNothing();
}

bool isASCIILetter(char16_t c, char16_t lower) { return c == lower || c == lower - u'a' + u'A'; }

// Appends a cue's markup as one paragraph that cannot reach into the rest of
// the document: a "<" that no ">" of the same cue closes would make a tag of
// the next cues, a "<!--" would hide sync points up to some later "-->", and a
// "<sync" would start one; each such "<" is written as "&lt;", which reads
// back as the same text.
template <typename Put>
void appendParagraph(std::u16string_view markup, Put&& put) {
  const size_t lastClose = vq::findLastUnit(markup, u'>');
  size_t copied = 0;
  for (size_t at = vq::findUnit(markup, u'<'); at != std::u16string_view::npos;
       at = vq::findUnit(markup, u'<', at + 1)) {
    std::u16string_view after = markup.substr(at + 1);
    bool comment = after.starts_with(u"!--"sv);
    bool sync = after.size() >= 4 && (isASCIILetter(after[0], u's') || after[0] == 0x017F) &&
                isASCIILetter(after[1], u'y') && isASCIILetter(after[2], u'n') && isASCIILetter(after[3], u'c');
    if (!comment && !sync && lastClose != std::u16string_view::npos && lastClose > at) continue;
    put(markup.substr(copied, at - copied));
    put(u"&lt;"sv);
    copied = at + 1;
  }
  put(markup.substr(copied));
}

// The classes a SAMI cue's paragraphs name, each once, in order; empty when
// any paragraph names none (or the cue is not SAMI).
std::vector<std::u16string_view> classesOfCue(const Subtitle& cue) {
  std::vector<std::u16string_view> classes;
  if (cue.type != SubtitleTypeSAMI) return classes;
  for (const SamiParagraph& paragraph : samiParagraphs(cue.textView())) {
    if (paragraph.className.empty()) return {};
    if (std::find(classes.begin(), classes.end(), paragraph.className) == classes.end())
      classes.push_back(paragraph.className);
  }
  return classes;
}

void appendSyncTag(std::u16string& out, long long milliseconds) {
  out.append(u"<SYNC Start="sv);
  appendDecimal(out, milliseconds);
  out.push_back(u'>');
}

// Whether some cues overlap and every cue is of a SAMI input with a class
// to each paragraph: then a time line of what is shown together would join
// classes a reader keeps apart.
template <typename EndOf>
bool overlapsByClass(const std::vector<Span>& spans, const std::vector<Subtitle>& cues, EndOf&& endOf) {
  bool overlap = false;
  std::int32_t latestEnd = 0;
  for (const Span& span : spans) {
    if (span.start < latestEnd) overlap = true;
    latestEnd = std::max(latestEnd, endOf(span));
  }
  if (!overlap) return false;
  return std::all_of(spans.begin(), spans.end(),
                     [&](const Span& span) { return !classesOfCue(cues[span.cue]).empty(); });
}

}  // namespace

FailureReason SamiFormat::write(const std::vector<Subtitle>& given, const WriteSettings& settings,
                                const OpenOutput& open, std::vector<ConversionWarning>& warnings) const {
  // A WebVTT cue's <i>, <b> and <u> are shown only when styling is kept:
  // otherwise its markup goes without them, its escapes kept.
  std::vector<Subtitle> plainWebVtt;
  if (!settings.keepStyling &&
      std::any_of(given.begin(), given.end(), [](const Subtitle& cue) { return cue.type == SubtitleTypeWebVTT; })) {
    plainWebVtt.reserve(given.size());
    for (const Subtitle& cue : given) {
      plainWebVtt.push_back(cue.type == SubtitleTypeWebVTT
                                ? Subtitle::owning(SubtitleTypeWebVTT, cue.storedStart, cue.storedEnd,
                                                   vq::trimmedView(webVttWithoutStyleTags(cue.textView())))
                                : cue);
    }
  }
  const std::vector<Subtitle>& cues = plainWebVtt.empty() ? given : plainWebVtt;
  const TimeMap& map = settings.timeMap;
  // A cue without text shows nothing and is not written. One that ends
  // before it starts, or lasts no whole millisecond (a SubRip cue typed
  // with one time twice), is shown until the next cue starts, at most as
  // long as a document's last text; its end is looked up among the few
  // such cues, by place.
  std::vector<Span> spans;
  spans.reserve(cues.size());
  std::vector<std::pair<std::uint32_t, std::int32_t>> shownEnds;  // cue, end
  std::vector<Span> unended;
  auto endOf = [&](const Span& span) {
    const auto end = static_cast<std::int32_t>(samiMilliseconds(cues[span.cue].end(map)));
    if (end > span.start || shownEnds.empty()) return end;
    auto shown = std::lower_bound(shownEnds.begin(), shownEnds.end(), std::make_pair(span.cue, INT32_MIN));
    return shown != shownEnds.end() && shown->first == span.cue ? shown->second : end;
  };
  for (size_t i = 0; i < cues.size(); ++i) {
    const Subtitle& cue = cues[i];
    if (showsNothing(cue)) continue;
    const double start = map.apply(cue.storedStart);
    const double end = map.apply(cue.storedEnd);
    // A map never pushes a time past the latest a file holds; without one
    // that moves times later, the times are those read, bounded as the
    // readers bound them.
    if (map.mayMoveLater() &&
        std::nearbyint(std::max(start, end) * 1000.0) > static_cast<double>(kLatestSamiMilliseconds)) {
      warnings.clear();
      return FailureReason::TimeOutOfRange;
    }
    const CueShift shift = cueShift(start, end);
    if (shift == CueShift::BeforeZero) {
      addWarning(warnings, WarningKind::CuesBeforeZero, i + 1);
      continue;
    }
    if (shift == CueShift::StartsAtZero) addWarning(warnings, WarningKind::CuesStartedAtZero, i + 1);
    Span span{static_cast<std::int32_t>(samiMilliseconds(cue.start(map))), static_cast<std::uint32_t>(i)};
    if (endOf(span) > span.start) {
      spans.push_back(span);
    } else {
      unended.push_back(span);
    }
  }
  auto earlier = [](const Span& a, const Span& b) { return a.start < b.start; };
  if (!unended.empty()) {
    // Every cue's start ends such a cue's display, theirs too: a file typed
    // with one time a cue shows each until the next.
    std::vector<std::int32_t> starts;
    starts.reserve(spans.size() + unended.size());
    for (const Span& span : spans) starts.push_back(span.start);
    for (const Span& span : unended) starts.push_back(span.start);
    std::sort(starts.begin(), starts.end());
    const auto longest = static_cast<std::int32_t>(kLastSyncPointSeconds * 1000.0);
    for (const Span& span : unended) {
      auto next = std::upper_bound(starts.begin(), starts.end(), span.start);
      const long long until =
          std::min<long long>({next == starts.end() ? INT64_MAX : *next, static_cast<long long>(span.start) + longest,
                               kLatestSamiMilliseconds});
      if (until <= span.start) {
        addWarning(warnings, WarningKind::EmptyCuesLeftOut, span.cue + 1u);
        continue;
      }
      addWarning(warnings, WarningKind::EmptyCuesShown, span.cue + 1u);
      shownEnds.emplace_back(span.cue, static_cast<std::int32_t>(until));
      spans.push_back(span);
    }
    std::sort(shownEnds.begin(), shownEnds.end());
  }
  if (spans.empty()) {
    warnings.clear();
    return FailureReason::NoSubtitles;
  }
  if (!std::is_sorted(spans.begin(), spans.end(), earlier)) std::stable_sort(spans.begin(), spans.end(), earlier);

  DocumentOutput& output = open();
  const bool korean = isKorean(settings.inputEncoding);
  // Upper-case tags, as the files of other tools have them: desktops tell a
  // SAMI file by "<SAMI>" at its start.
  std::u16string document =
      u"<SAMI>\n<HEAD>\n<TITLE></TITLE>\n<STYLE TYPE=\"text/css\"><!--\nP { font-family: sans-serif; text-align: "
      u"center; }\n";
  if (korean) document.append(u".KRCC { Name: Korean; lang: ko-KR; }\n");
  document.append(u"--></STYLE>\n</HEAD>\n<BODY>\n");
  // Written out a piece at a time: the whole document is never held.
  document.reserve(DocumentOutput::kPieceUnits * 2);
  std::u16string rendered;  // a SubRip cue as SAMI markup, one cue at a time
  const std::u16string_view opener = korean ? u"<P Class=KRCC>"sv : u"<P>"sv;

  // A SAMI document is one time line: each sync point replaces what is shown.
  // Every moment where a cue starts or ends gets a sync point showing the cues
  // active from then on, in the order they started, one paragraph each, or a
  // blank one when none is; overlapping and unordered cues are all shown.
  std::vector<std::int32_t> ends;
  ends.reserve(spans.size());
  for (const Span& span : spans) ends.push_back(endOf(span));
  // Cues that do not overlap, as most files have them, end in the order
  // they start: one look tells, and sorting them again would cost more.
  if (!std::is_sorted(ends.begin(), ends.end())) std::sort(ends.begin(), ends.end());

  // A cue's markup as one paragraph, after `paragraphTag` (SAMI markup is
  // taken where it is; only SubRip text is rendered).
  auto appendCue = [&](const Subtitle& cue, std::u16string_view paragraphTag) {
    document.append(paragraphTag);
    std::u16string_view markup = cue.textView();
    if (cue.type != SubtitleTypeSAMI && markup.size() > DocumentOutput::kPieceUnits) {
      // A huge cue's rendering goes out as it is made, never held whole.
      cue.forEachSamiPart([&](std::u16string_view part) { output.add(document, part); });
      return;
    }
    if (cue.type != SubtitleTypeSAMI) {
      rendered.clear();
      cue.appendSami(rendered);
      markup = rendered;
    }
    appendParagraph(markup, [&](std::u16string_view part) { output.add(document, part); });
  };

  std::vector<const Span*> active;
  size_t nextStart = 0;
  size_t nextEnd = 0;
  if (overlapsByClass(spans, cues, endOf)) {
    // Cues of a SAMI input whose classes are timed apart: each sync point
    // changes only the classes whose cue ends or starts there (a "&nbsp;"
    // paragraph of the class ends its cue, unless a cue of the same class
    // starts at once), so that a reader keeping each class on its own time
    // line reads every cue back as it was.
    std::vector<std::u16string_view> ended;
    std::vector<const Span*> starting;
    while (nextStart < spans.size() || nextEnd < ends.size()) {
      long long moment = nextStart < spans.size() ? std::min(spans[nextStart].start, ends[nextEnd]) : ends[nextEnd];
      while (nextEnd < ends.size() && ends[nextEnd] == moment) ++nextEnd;
      ended.clear();
      std::erase_if(active, [&](const Span* span) {
        if (endOf(*span) > moment) return false;
        for (std::u16string_view name : classesOfCue(cues[span->cue])) ended.push_back(name);
        return true;
      });
      starting.clear();
      for (; nextStart < spans.size() && spans[nextStart].start == moment; ++nextStart) {
        active.push_back(&spans[nextStart]);
        starting.push_back(&spans[nextStart]);
        for (std::u16string_view name : classesOfCue(cues[spans[nextStart].cue])) std::erase(ended, name);
      }
      if (document.size() >= DocumentOutput::kPieceUnits) output.take(document);
      appendSyncTag(document, moment);
      bool first = true;
      for (auto name = ended.begin(); name != ended.end(); ++name) {
        if (std::find(ended.begin(), name, *name) != name) continue;
        if (!first) document.push_back(u'\n');
        first = false;
        document.append(u"<P Class="sv).append(*name).append(u">&nbsp;"sv);
      }
      for (const Span* span : starting) {
        if (!first) document.push_back(u'\n');
        first = false;
        appendCue(cues[span->cue], {});
      }
      document.push_back(u'\n');
    }
    document.append(u"</BODY>\n</SAMI>");
    output.take(document);
    return FailureReason::None;
  }
  while (nextStart < spans.size() || nextEnd < ends.size()) {
    long long moment = nextStart < spans.size() ? std::min(spans[nextStart].start, ends[nextEnd]) : ends[nextEnd];
    while (nextEnd < ends.size() && ends[nextEnd] == moment) ++nextEnd;
    std::erase_if(active, [&](const Span* span) { return endOf(*span) <= moment; });
    for (; nextStart < spans.size() && spans[nextStart].start == moment; ++nextStart)
      active.push_back(&spans[nextStart]);

    if (document.size() >= DocumentOutput::kPieceUnits) output.take(document);
    appendSyncTag(document, moment);
    if (active.empty()) {
      document.append(opener).append(u"&nbsp;\n"sv);
      continue;
    }
    for (size_t i = 0; i < active.size(); ++i) {
      if (i > 0) document.push_back(u'\n');
      appendCue(cues[active[i]->cue], opener);
    }
    document.push_back(u'\n');
  }
  document.append(u"</BODY>\n</SAMI>\n");  // a text file's last line ends too
  output.take(document);
  return FailureReason::None;
}

void appendSamiParagraph(std::u16string& out, std::u16string_view markup) {
  appendParagraph(markup, [&](std::u16string_view part) { out.append(part); });
}

}  // namespace subconv
