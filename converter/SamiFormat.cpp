// SPDX-License-Identifier: GPL-3.0-or-later
// The SAMI reader and writer of the conversion job.

#include "converter/LinearScans.h"
#include "converter/SubtitleConverter.h"
#include "kit/StringExtended.h"

#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include <cmath>
#include <cstdio>

namespace subconv {
namespace {

void appendASCII(std::u16string& out, const char* text) {
  while (*text) out.push_back(static_cast<char16_t>(*text++));
}

// "<sync start=%.0f>\n" with the time in milliseconds.
void appendSyncLine(std::u16string& out, double seconds) {
  double milliseconds = std::nearbyint(seconds * 1000.0);  // as "%.0f" rounds
  char digits[352];
  if (std::fabs(milliseconds) < 1e15) {
    std::snprintf(digits, sizeof digits, "%lld", static_cast<long long>(milliseconds));
  } else {
    std::snprintf(digits, sizeof digits, "%.0f", seconds * 1000.0);
  }
  appendASCII(out, "<sync start=");
  appendASCII(out, digits);
  appendASCII(out, ">\n");
}

double millisecondsToSeconds(std::u16string_view digits) {
  double value = 0;
  for (size_t i = 0; i < digits.size();) {
    UChar32 c;
    U16_NEXT(digits.data(), i, digits.size(), c);
    value = value * 10 + (c < 0x80 ? c - u'0' : u_charDigitValue(c));
  }
  return value / 1000.0;
}

bool isKorean(StringEncoding encoding) { return encoding == vq::kEncodingDOSKorean || encoding == vq::kEncodingEUCKR; }

}  // namespace

bool SubtitleConverter::loadingWithSAMI(const icu::UnicodeString& text) {
  std::u16string withoutComments;
  std::u16string_view document = vq::view(text);
  if (document.find(u"<!--") != std::u16string_view::npos) {
    withoutComments = document;
    removeComments(withoutComments);
    document = withoutComments;
  }
  auto pieces = splitAtSyncTags(document);
  if (!pieces || pieces->size() < 2) return false;

  inputType_ = SubtitleTypeSAMI;
  std::vector<Subtitle> cues;
  // The cue created last (an index: the list grows); before the first one
  // nothing compares equal to a pending text.
  std::optional<size_t> last;
  // The pending text is a view into the document; only blocks joined from
  // several sync points need storage of their own.
  std::optional<std::u16string_view> pending;
  std::u16string joined;
  double pendingStart = 0;

  for (std::u16string_view piece : *pieces) {
    std::optional<SyncPoint> point = firstSyncPoint(piece);
    if (!point) continue;
    double time = millisecondsToSeconds(point->digits);

    // Bilingual files give each language its own sync tag with the same
    // start; those blocks are shown together, so they form one cue.
    if (pending && !pending->empty() && time == pendingStart) {
      if (!point->content.empty()) {
        if (pending->data() != joined.data()) joined = *pending;
        joined.append(u"\n").append(point->content);
        pending = joined;
      }
      continue;
    }

    if (pending && !pending->empty()) {
      if (last && *pending == vq::view(cues[*last].text())) {
        cues[*last].storedEnd = time;  // the same text goes on being shown
      } else {
        if (last && cues[*last].storedEnd > pendingStart) cues[*last].storedEnd = time;
        cues.emplace_back(SubtitleTypeSAMI, pendingStart, time, vq::makeString(*pending));
        last = cues.size() - 1;
      }
    }
    pending = point->content;
    pendingStart = time;
  }
  // The last sync point shows its text until the end of the film: no cue.
  subtitles_ = std::move(cues);
  return true;
}

SaveResult SubtitleConverter::saveSAMI() {
  const bool korean = isKorean(inputEncoding_);
  std::u16string document =
      u"<sami>\n<head>\n<title></title>\n<style><!--\np { font-family: sans-serif; text-align: center; }\n";
  if (korean) document.append(u".KRCC { Name: Korean; lang: ko-KR; }\n");
  document.append(u"--></style>\n</head>\n<body>\n");
  const std::u16string_view opener = korean ? u"<p class=KRCC>" : u"<p>";

  double previousEnd = 0;
  for (const Subtitle& cue : *subtitles_) {
    double end = cue.end(sync_);
    double start = cue.start(sync_);
    if (start != previousEnd && previousEnd != 0) appendSyncLine(document, previousEnd);
    appendSyncLine(document, start);
    document.append(opener).append(vq::view(cue.sami())).push_back(u'\n');
    previousEnd = end;
  }
  appendSyncLine(document, previousEnd);
  document.append(u"</body>\n</sami>");
  return writeDocument(vq::trimmedView(document), ".smi");
}

}  // namespace subconv
