// SPDX-License-Identifier: GPL-3.0-or-later
// A whole conversion job on arbitrary file bytes, under the extension the
// build names (SUBCONV_FUZZ_EXTENSION), into both output formats. Whatever
// SAMI is written reads back with bounded times and no cue ending before it
// starts; and a SubRip written once goes through SAMI and back unchanged
// after the first round, whenever its texts hold nothing that either format
// reads as markup. A SAMI re-timed in its own format reads back as its cues
// moved by the offset.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "converter/SubtitleConverter.h"
#include "converter/sami/SamiTime.h"
#include "converter/subrip/SubRipTime.h"
#include "fuzz/FuzzCheck.h"
#include "kit/FileIO.h"
#include "kit/Log.h"
#include "kit/StringExtended.h"
#include "tests/support/TemporaryFolder.h"

namespace {

// One folder per fuzzing process, removed when the process ends normally.
const std::string& workFolder() {
  static const testsupport::TemporaryFolder folder;
  static const std::string path = [] {
    vq::setLogSink([](const std::string&) {});
    return folder.path().string();
  }();
  return path;
}

void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Converts `bytes`, stored under `name`, into `type` with no offset; the
// written file's bytes, or nothing.
std::optional<std::string> converted(const std::string& name, const std::string& bytes, subconv::SubtitleType type) {
  const std::string path = workFolder() + "/" + name;
  writeFile(path, bytes);
  subconv::SubtitleConverter job(path, type, 0, vq::kEncodingUTF8, subconv::LineDelimiterTypeUnix, 0);
  subconv::SaveResult result = job.save();
  if (result.status != subconv::SaveStatus::Written) return std::nullopt;
  return vq::readFileBytes(result.outputPath);
}

// A SAMI document we wrote: every cue it reads as lasts a while and lies
// within the times we write.
void checkReadsBack(const std::string& sami) {
  const std::string path = workFolder() + "/written.smi";
  writeFile(path, sami);
  subconv::SubtitleConverter job(path, subconv::SubtitleTypeSubRip, vq::kEncodingUTF8, vq::kEncodingUTF8,
                                 subconv::LineDelimiterTypeUnix, 0);
  FUZZ_CHECK(job.subtitles() && !job.subtitles()->empty());
  for (const subconv::Subtitle& cue : *job.subtitles()) {
    FUZZ_CHECK(cue.start(0) < cue.end(0));
    FUZZ_CHECK(cue.end(0) * 1000 <= subconv::kLatestSamiMilliseconds);
  }
}

// Whether a SubRip file we wrote reads back as itself and its texts are ones
// our SAMI carries alike: no markup, no references, no lone carriage return.
// (Text can look like a cue of its own: a line "2" and a line holding "-->".)
bool carriedAlike(const std::string& srt) {
  const std::string path = workFolder() + "/texts.srt";
  writeFile(path, srt);
  subconv::SubtitleConverter job(path, subconv::SubtitleTypeSAMI, vq::kEncodingUTF8, vq::kEncodingUTF8,
                                 subconv::LineDelimiterTypeUnix, 0);
  if (!job.subtitles()) return false;
  std::u16string rendered;
  int number = 0;
  for (const subconv::Subtitle& cue : *job.subtitles()) {
    const icu::UnicodeString& text = cue.text();
    if (text.indexOf(u'<') >= 0 || text.indexOf(u'&') >= 0 || text.indexOf(u'\r') >= 0) return false;
    if (text.isEmpty()) continue;
    if (number > 0) rendered.append(u"\n\n");
    for (char c : std::to_string(++number)) rendered.push_back(static_cast<char16_t>(c));
    rendered.push_back(u'\n');
    subconv::appendSubRipTime(rendered, cue.start(0));
    rendered.append(u" --> ");
    subconv::appendSubRipTime(rendered, cue.end(0));
    rendered.push_back(u'\n');
    rendered.append(vq::view(text));
  }
  std::string bytes;
  vq::makeString(rendered).toUTF8String(bytes);
  return bytes == srt;
}

// A SAMI file re-timed in its own format reads back as the original's cues,
// each moved by the offset, as long as no time is pinned at the latest
// moment a SAMI document can hold.
void checkRetimedInPlace(const std::string& bytes) {
  constexpr double kOffset = 0.25;
  const std::string path = workFolder() + "/retimed.smi";
  writeFile(path, bytes);
  subconv::SubtitleConverter original(path, subconv::SubtitleTypeSAMI, 0, 0, subconv::LineDelimiterTypeUnix, kOffset);
  if (original.inputType() != subconv::SubtitleTypeSAMI || !original.subtitles()) return;
  const std::vector<subconv::Subtitle> before = *original.subtitles();
  for (const subconv::Subtitle& cue : before) {
    if (cue.end(0) * 1000 >= subconv::kLatestSamiMilliseconds - 1000) return;
  }
  subconv::SaveResult result = original.save();
  if (result.status != subconv::SaveStatus::Written) return;
  FUZZ_CHECK(result.outputPath == path);
  subconv::SubtitleConverter again(path, subconv::SubtitleTypeSubRip, 0, 0, subconv::LineDelimiterTypeUnix, 0);
  FUZZ_CHECK(again.inputEncoding() == original.inputEncoding());
  FUZZ_CHECK(again.subtitles() && again.subtitles()->size() == before.size());
  for (size_t i = 0; i < before.size(); ++i) {
    const subconv::Subtitle& cue = (*again.subtitles())[i];
    FUZZ_CHECK(subconv::samiMilliseconds(cue.start(0)) == subconv::samiMilliseconds(before[i].start(kOffset)));
    FUZZ_CHECK(subconv::samiMilliseconds(cue.end(0)) == subconv::samiMilliseconds(before[i].end(kOffset)));
    FUZZ_CHECK(cue.plain() == before[i].plain());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input = workFolder() + "/input." SUBCONV_FUZZ_EXTENSION;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  writeFile(input, bytes);
  for (subconv::SubtitleType type : {subconv::SubtitleTypeSAMI, subconv::SubtitleTypeSubRip}) {
    subconv::SubtitleConverter job(input, type, 0, 0, subconv::LineDelimiterTypeWindows, -0.25);
    subconv::SaveResult result = job.save();
    if (result.status == subconv::SaveStatus::Written) {
      auto written = vq::readFileBytes(result.outputPath);
      FUZZ_CHECK(written && !written->empty());  // never an empty output
    } else if (result.outputPath != input) {
      FUZZ_CHECK(vq::readFileBytes(input) == bytes);  // a failure leaves the input as it was
    }
    writeFile(input, bytes);
  }

  if (auto sami = converted("direct." SUBCONV_FUZZ_EXTENSION, bytes, subconv::SubtitleTypeSAMI)) {
    checkReadsBack(*sami);
    FUZZ_CHECK(converted("direct.smi", *sami, subconv::SubtitleTypeSubRip).has_value());
  }

  checkRetimedInPlace(bytes);

  // The round trip: SubRip -> SAMI -> SubRip settles after one round.
  std::optional<std::string> subRip =
      std::string(SUBCONV_FUZZ_EXTENSION) == "srt"
          ? std::optional<std::string>(bytes)
          : converted("first." SUBCONV_FUZZ_EXTENSION, bytes, subconv::SubtitleTypeSubRip);
  if (subRip) {
    auto sami = converted("once.srt", *subRip, subconv::SubtitleTypeSAMI);
    if (sami) {
      checkReadsBack(*sami);
      auto once = converted("once.smi", *sami, subconv::SubtitleTypeSubRip);
      FUZZ_CHECK(once.has_value());
      if (carriedAlike(*once)) {
        auto again = converted("twice.srt", *once, subconv::SubtitleTypeSAMI);
        FUZZ_CHECK(again.has_value());
        auto twice = converted("twice.smi", *again, subconv::SubtitleTypeSubRip);
        FUZZ_CHECK(twice == once);
      }
    }
  }
  return 0;
}
