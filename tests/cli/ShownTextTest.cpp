// How the tool shows the bytes of a name in its lines.

#include "cli/ShownText.h"

#include <gtest/gtest.h>

using subconv::cli::shownText;

namespace {

TEST(ShownText, EscapesControlsAndBytesThatAreNotUTF8AndKeepsText) {
  const struct {
    std::string line;
    std::string shown;
  } cases[] = {
      {"subconv: film.smi -> film.srt", "subconv: film.smi -> film.srt"},
      {"\xEC\x98\x81\xED\x99\x94.smi", "\xEC\x98\x81\xED\x99\x94.smi"},  // Hangul as it is
      {"a\x1b[2Jb", "a\\x1b[2Jb"},
      {"a\nb\rc\td", "a\\nb\\rc\\td"},
      {std::string("\x01\x7f", 2) + std::string(1, '\0'), "\\x01\\x7f\\x00"},
      {"\xC2\x9B"
       "31m",
       "\\xc2\\x9b31m"},                   // CSI, the eight-bit control
      {"\xC2\xA0", "\xC2\xA0"},            // NO-BREAK SPACE is text
      {"\xB0\xA1.smi", "\\xb0\\xa1.smi"},  // code page 949
      {"bad\xff", "bad\\xff"},
      {"\xEA\xB0", "\\xea\\xb0"},  // cut short
      {"back\\slash", "back\\slash"},
  };
  for (const auto& c : cases) EXPECT_EQ(shownText(c.line), c.shown) << c.shown;
}

}  // namespace
