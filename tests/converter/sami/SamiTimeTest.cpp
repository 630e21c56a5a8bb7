// SPDX-License-Identifier: GPL-3.0-or-later
// Sync point times: their digits read and written.

#include "converter/sami/SamiTime.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::u16string widened(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

TEST(SamiTime, WritesMillisecondsInDecimal) {
  for (long long ms : {0LL, 7LL, 10LL, 99LL, 100LL, 101LL, 1000LL, 12345LL, 9999999LL, subconv::kLatestSamiMilliseconds,
                       4294967295LL, 4294967296LL, 9223372036854775807LL}) {
    std::u16string out = u"<";
    subconv::appendDecimal(out, ms);
    EXPECT_EQ(out, u"<" + widened(std::to_string(ms))) << ms;
  }
  for (long long ms = 0; ms < 100000000; ms = ms * 3 + 1) {
    std::u16string out;
    subconv::appendDecimal(out, ms);
    ASSERT_EQ(out, widened(std::to_string(ms))) << ms;
  }
}

TEST(SamiTime, ReadsDigitsOfEveryScript) {
  struct Case {
    std::u16string digits;
    double seconds;
  } cases[] = {
      {u"0", 0},
      {u"1500", 1.5},
      {u"\u0661\u0665\u0660\u0660", 1.5},  // Arabic-Indic
      {u"12\U0001D7D43", 1.263},           // a mathematical digit six, a surrogate pair, between ASCII ones
      {u"99999999999999999999", subconv::kLatestSamiMilliseconds / 1000.0},
      {u"999999999999999999", subconv::kLatestSamiMilliseconds / 1000.0},  // the most summed without a cap
      {u"359999999", subconv::kLatestSamiMilliseconds / 1000.0},
      {u"360000000", subconv::kLatestSamiMilliseconds / 1000.0},
  };
  for (const Case& c : cases) EXPECT_EQ(subconv::samiSecondsFromDigits(c.digits), c.seconds);
}

}  // namespace
