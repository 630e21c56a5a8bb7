// SPDX-License-Identifier: GPL-3.0-or-later
// The one reader of time offsets, as the tool's --offset and the window's
// Sync field use it.

#include "converter/OffsetText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

namespace {

using subconv::OffsetNotation;
using subconv::readOffsetText;

OffsetNotation argument() {
  OffsetNotation notation;
  notation.fieldText = false;
  return notation;
}

OffsetNotation field() {
  OffsetNotation notation;
  notation.decimalSeparator = u",";
  notation.units = {u"sec", u"초"};
  return notation;
}

TEST(OffsetText, ReadsSecondsAndClockTimes) {
  const struct {
    const char* text;
    double seconds;
  } cases[] = {
      {"1.5", 1.5},
      {"-2", -2},
      {"+0.25", 0.25},
      {".5", 0.5},
      {"3.", 3},
      {"1:02.5", 62.5},
      {"-00:00:01,500", -1.5},
      {"01:02:03.004", 3723.004},
      {"1:05", 65},
      {"90:00", 5400},
      {"99:59:59.999", 359999.999},
      {"\xE2\x88\x92"
       "1:00",
       -60},
      {"-0", 0},
      {"0:00:00,000", 0},
  };
  for (const auto& c : cases) {
    for (const OffsetNotation& notation : {argument(), field()}) {
      const std::optional<double> seconds = readOffsetText(std::string_view(c.text), notation);
      ASSERT_TRUE(seconds) << c.text;
      EXPECT_NEAR(*seconds, c.seconds, 1e-9) << c.text;
      EXPECT_FALSE(std::signbit(*seconds) && *seconds == 0) << c.text << " gives -0";
    }
  }
}

TEST(OffsetText, RefusesWhatIsNotAnOffset) {
  for (const char* text :
       {"abc",        "1e3",   "inf",       "nan",   "-",   ".",    "1.2.3",   "1:2", "1:60", "1:00:60",
        "1:02:03:04", "1:02.", "1:02.1234", "1::02", ":30", "0x10", "1.5 min", "--1", "+-1",  "１"}) {
    EXPECT_FALSE(readOffsetText(std::string_view(text), argument())) << text;
    EXPECT_FALSE(readOffsetText(std::string_view(text), field())) << text;
  }
}

// A field is typed: spaces, a unit and an empty text are the user's; an
// argument holds none of them.
TEST(OffsetText, AFieldTakesSpacesUnitsAndItsSeparatorAndAnArgumentDoesNot) {
  const struct {
    const char* text;
    std::optional<double> asField;
    std::optional<double> asArgument;
  } cases[] = {
      {"", 0.0, std::nullopt},
      {"  ", 0.0, std::nullopt},
      {" 1.5 ", 1.5, std::nullopt},
      {"- 3", -3.0, std::nullopt},
      {"1,5", 1.5, std::nullopt},
      {"2 sec", 2.0, std::nullopt},
      {"2 SEC", 2.0, std::nullopt},
      {"1.5 초", 1.5, std::nullopt},
      {"1.5s", std::nullopt, std::nullopt},
      {"1:02,5 sec", std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(readOffsetText(std::string_view(c.text), field()), c.asField) << '"' << c.text << '"';
    EXPECT_EQ(readOffsetText(std::string_view(c.text), argument()), c.asArgument) << '"' << c.text << '"';
  }
}

TEST(OffsetText, TooManyDigitsAreFarOutOfRangeNotAnError) {
  const std::optional<double> huge = readOffsetText(std::string_view(std::string(400, '9')), argument());
  ASSERT_TRUE(huge);
  EXPECT_TRUE(std::isinf(*huge));
}

}  // namespace
