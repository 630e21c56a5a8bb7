// SPDX-License-Identifier: GPL-3.0-or-later
// The WebVTT reader on any text: it ends, its cues lie in the document in
// order, their times are finite and not negative, a skipped block's line is
// a line of the document, and a cue's styled text is its plain text with
// the style tags it keeps.

#include "converter/webvtt/WebVttBlocks.h"
#include "converter/webvtt/WebVttCueText.h"
#include "fuzz/FuzzCheck.h"

#include <unicode/unistr.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

std::u16string withoutBasicTags(std::u16string text) {
  for (std::u16string_view tag : {u"<i>", u"</i>", u"<b>", u"</b>", u"<u>", u"</u>"}) {
    for (size_t at = text.find(tag); at != std::u16string::npos; at = text.find(tag, at)) text.erase(at, tag.size());
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const icu::UnicodeString decoded =
      icu::UnicodeString::fromUTF8(std::string_view(reinterpret_cast<const char*>(data), size));
  const std::u16string document(decoded.getBuffer(), static_cast<std::size_t>(decoded.length()));
  subconv::WebVttBlocks blocks(document);
  std::size_t lines = 1;
  for (char16_t c : document) lines += c == u'\n' || c == u'\r';
  const char16_t* previous = document.data();
  for (subconv::WebVttBlock cue; blocks.next(cue);) {
    FUZZ_CHECK(blocks.isWebVtt());
    FUZZ_CHECK(std::isfinite(cue.start) && cue.start >= 0);
    FUZZ_CHECK(std::isfinite(cue.end) && cue.end >= 0);
    FUZZ_CHECK(cue.startStamp.data() >= previous);
    FUZZ_CHECK(cue.endStamp.data() > cue.startStamp.data());
    FUZZ_CHECK(cue.endStamp.data() + cue.endStamp.size() <= document.data() + document.size());
    if (!cue.text.empty()) {
      FUZZ_CHECK(cue.text.data() > cue.endStamp.data());
      FUZZ_CHECK(cue.text.data() + cue.text.size() <= document.data() + document.size());
      previous = cue.text.data() + cue.text.size();
    } else {
      previous = cue.endStamp.data() + cue.endStamp.size();
    }
    const std::u16string raw = subconv::webVttRawCueText(cue.text);
    FUZZ_CHECK(raw.find(u'\0') == std::u16string::npos);
    FUZZ_CHECK(raw.find(u'\r') == std::u16string::npos);
    const std::u16string plain = subconv::webVttCueText(raw, subconv::CueStyling::Plain);
    const std::u16string styled = subconv::webVttCueText(raw, subconv::CueStyling::Basic);
    // The text's own characters are escaped where tags are kept: no
    // reference it spells becomes a tag.
    FUZZ_CHECK(subconv::webVttUnescaped(withoutBasicTags(styled)) == plain);
  }
  FUZZ_CHECK(blocks.firstSkippedLine() <= lines);
  FUZZ_CHECK((blocks.skipped() == 0) == (blocks.firstSkippedLine() == 0));
  return 0;
}
