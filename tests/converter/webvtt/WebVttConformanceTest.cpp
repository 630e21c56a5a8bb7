// SPDX-License-Identifier: GPL-3.0-or-later
// The browsers' own conformance files (tests/data/webvtt-conformance, with
// their licence and source commits): our reader yields the cues a browser
// exposes for each, their times, identifiers and text, cue settings aside.

#include "converter/webvtt/WebVttBlocks.h"
#include "converter/webvtt/WebVttCueText.h"

#include <gtest/gtest.h>
#include <unicode/unistr.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>

namespace subconv {
namespace {

const std::string kFolder = std::string(SUBCONV_TEST_DATA) + "/webvtt-conformance/";

std::string fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string utf8(std::u16string_view text) {
  std::string out;
  icu::UnicodeString(false, text.data(), static_cast<int32_t>(text.size())).toUTF8String(out);
  return out;
}

TEST(WebVttConformance, EveryFileGivesTheCuesABrowserExposes) {
  const nlohmann::json expected = nlohmann::json::parse(fileBytes(kFolder + "expected.json"));
  const nlohmann::json& tests = expected.at("tests");
  ASSERT_GE(tests.size(), 37u);
  for (const auto& [name, test] : tests.items()) {
    SCOPED_TRACE(name);
    const std::string bytes = fileBytes(kFolder + test.at("vtt").get<std::string>());
    ASSERT_FALSE(bytes.empty());
    const icu::UnicodeString decoded = icu::UnicodeString::fromUTF8(bytes);
    const std::u16string document(decoded.getBuffer(), static_cast<std::size_t>(decoded.length()));
    WebVttBlocks blocks(document);
    std::vector<WebVttBlock> cues;
    for (WebVttBlock block; blocks.next(block);) cues.push_back(block);
    ASSERT_EQ(cues.size(), test.at("count").get<std::size_t>());
    const nlohmann::json& asserted = test.at("cues");
    for (std::size_t i = 0; i < asserted.size(); ++i) {
      SCOPED_TRACE(i);
      const nlohmann::json& cue = asserted[i];
      if (cue.contains("id")) {
        EXPECT_EQ(utf8(webVttRawCueText(cues[i].identifier)), cue["id"].get<std::string>());
      }
      if (cue.contains("start_ms")) {
        EXPECT_EQ(std::llround(cues[i].start * 1000), cue["start_ms"].get<long long>());
      }
      if (cue.contains("end_ms")) {
        EXPECT_EQ(std::llround(cues[i].end * 1000), cue["end_ms"].get<long long>());
      }
      if (cue.contains("text")) {
        EXPECT_EQ(utf8(webVttCueText(webVttRawCueText(cues[i].text), CueStyling::Plain)),
                  cue["text"].get<std::string>());
      }
    }
  }
}

}  // namespace
}  // namespace subconv
