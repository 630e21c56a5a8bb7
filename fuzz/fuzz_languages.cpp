// SPDX-License-Identifier: GPL-3.0-or-later
// The languages of any SAMI text: each language picked on its own gives cues
// that show something, in start order (a class's own never overlapping), as
// many as the count says; and styled text is the plain text with style tags.

#include "converter/SubtitleConverter.h"
#include "converter/sami/LanguageSelection.h"
#include "converter/subrip/SubRipStyling.h"
#include "fuzz/FuzzCheck.h"
#include "kit/Log.h"
#include "kit/StringExtended.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace {

// The styled text without the tags it writes.
std::u16string withoutStyleTags(std::u16string text) {
  for (std::u16string_view tag : {u"<i>", u"</i>", u"<b>", u"</b>", u"<u>", u"</u>", u"</font>"}) {
    for (size_t at = text.find(tag); at != std::u16string::npos; at = text.find(tag, at)) text.erase(at, tag.size());
  }
  for (size_t at = text.find(u"<font color=\"#"); at != std::u16string::npos; at = text.find(u"<font color=\"#", at))
    text.erase(at, 22);
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (vq::setLogSink([](const std::string&) {}), true);
  (void)quiet;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  subconv::SubtitleConverter job(bytes, subconv::SubtitleTypeSAMI, subconv::SubtitleTypeSubRip, 0, vq::kEncodingUTF8,
                                 subconv::LineDelimiterTypeUnix, 0);
  if (job.inputType() != subconv::SubtitleTypeSAMI || !job.subtitles()) return 0;
  const std::vector<subconv::Subtitle>& cues = *job.subtitles();

  for (const subconv::SamiLanguage& language : job.languages()) {
    const std::vector<subconv::Subtitle> kept = subconv::cuesOfClasses(cues, language.classes);
    FUZZ_CHECK(kept.size() == language.cues);
    FUZZ_CHECK(kept.size() <= cues.size());
    // In start order; one class's line never overlaps itself, while the
    // classes of a language may be timed apart.
    double previousStart = -std::numeric_limits<double>::infinity();
    double previousEnd = previousStart;
    for (const subconv::Subtitle& cue : kept) {
      FUZZ_CHECK(!cue.plain().isEmpty());
      FUZZ_CHECK(cue.storedStart < cue.storedEnd);
      FUZZ_CHECK(cue.storedStart >= previousStart);
      if (language.classes.size() == 1) FUZZ_CHECK(cue.storedStart >= previousEnd);
      previousStart = cue.storedStart;
      previousEnd = cue.storedEnd;
    }
  }

  // The combined cues are in start order.
  for (size_t i = 1; i < cues.size(); ++i) FUZZ_CHECK(cues[i - 1].storedStart <= cues[i].storedStart);

  for (const subconv::Subtitle& cue : cues) {
    const std::u16string_view markup = cue.textView();
    const std::u16string styled(vq::view(subconv::styledSubRipText(markup)));
    if (!subconv::mayHoldStyling(markup)) FUZZ_CHECK(styled == std::u16string(vq::view(cue.plain())));
    // Text can spell "<i>" (as a reference, or a "<" no tag takes), which taking
    // the tags away would take too.
    if (markup.find(u'&') != std::u16string_view::npos || vq::view(cue.plain()).find(u'<') != std::u16string_view::npos)
      continue;
    FUZZ_CHECK(withoutStyleTags(styled) == std::u16string(vq::view(cue.plain())));
  }
  return 0;
}
