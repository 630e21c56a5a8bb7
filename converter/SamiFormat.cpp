// The SAMI reader and writer of the conversion job.

#include "converter/LinearScans.h"
#include "converter/PatternSet.h"
#include "converter/SubtitleConverter.h"
#include "kit/StringExtended.h"

#include <cstdio>

namespace subconv {
namespace {

icu::UnicodeString syncLine(double seconds) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "<sync start=%.0f>\n", seconds * 1000.0);
  return icu::UnicodeString(buffer, -1, icu::UnicodeString::kInvariant);
}

double millisecondsToSeconds(const icu::UnicodeString& digits) {
  double value = 0;
  for (int32_t i = 0; i < digits.length();) {
    UChar32 c = digits.char32At(i);
    value = value * 10 + u_charDigitValue(c);
    i += U16_LENGTH(c);
  }
  return value / 1000.0;
}

bool isKorean(StringEncoding encoding) {
  return encoding == vq::kEncodingDOSKorean || encoding == vq::kEncodingEUCKR;
}

}  // namespace

bool SubtitleConverter::loadingWithSAMI(const icu::UnicodeString& text) {
  auto pieces = splitAtSyncTags(removeComments(text));
  if (!pieces || pieces->size() < 2) return false;

  inputType_ = SubtitleTypeSAMI;
  std::vector<Subtitle> cues;
  // The cue created last (an index: the list grows); before the first one
  // nothing compares equal to a pending text.
  std::optional<size_t> last;
  std::optional<icu::UnicodeString> pending;
  double pendingStart = 0;

  for (const icu::UnicodeString& piece : *pieces) {
    std::optional<SyncPoint> point = firstSyncPoint(piece);
    if (!point) continue;
    double time = millisecondsToSeconds(point->digits);

    // Bilingual files give each language its own sync tag with the same
    // start; those blocks are shown together, so they form one cue.
    if (pending && !pending->isEmpty() && time == pendingStart) {
      if (!point->content.isEmpty()) pending->append(u'\n').append(point->content);
      continue;
    }

    if (pending && !pending->isEmpty()) {
      if (last && *pending == cues[*last].text()) {
        cues[*last].storedEnd = time;  // the same text goes on being shown
      } else {
        if (last && cues[*last].storedEnd > pendingStart) cues[*last].storedEnd = time;
        cues.emplace_back(SubtitleTypeSAMI, pendingStart, time, *pending, sync_);
        last = cues.size() - 1;
      }
    }
    pending = std::move(point->content);
    pendingStart = time;
  }
  // The last sync point shows its text until the end of the film: no cue.
  subtitles_ = std::move(cues);
  return true;
}

SaveResult SubtitleConverter::saveSAMI() {
  if (readFailure_ != FailureReason::None) return SaveResult{SaveStatus::Failed, readFailure_, {}, {}};
  if (inputType_ == SubtitleTypeSAMI && sync_ == 0) return SaveResult{SaveStatus::Unchanged, {}, {}, {}};
  if (lineDelimiterType_ == 0) lineDelimiterType_ = LineDelimiterTypeWindows;
  // Never replace a file with a document that holds no cue.
  if (!subtitles_ || subtitles_->empty()) return SaveResult{SaveStatus::Failed, FailureReason::NoSubtitles, {}, {}};

  const bool korean = isKorean(inputEncoding_);
  icu::UnicodeString document(
      u"<sami>\n<head>\n<title></title>\n<style><!--\np { font-family: sans-serif; text-align: center; }\n");
  if (korean) document.append(u".KRCC { Name: Korean; lang: ko-KR; }\n");
  document.append(u"--></style>\n</head>\n<body>\n");
  const icu::UnicodeString opener = korean ? u"<p class=KRCC>" : u"<p>";

  double previousEnd = 0;
  for (const Subtitle& cue : *subtitles_) {
    double end = cue.end();
    double start = cue.start();
    if (start != previousEnd && previousEnd != 0) document.append(syncLine(previousEnd));
    document.append(syncLine(start)).append(opener).append(cue.sami()).append(u'\n');
    previousEnd = end;
  }
  document.append(syncLine(previousEnd)).append(u"</body>\n</sami>");
  return writeDocument(vq::stringByTrimming(document), ".smi");
}

}  // namespace subconv
