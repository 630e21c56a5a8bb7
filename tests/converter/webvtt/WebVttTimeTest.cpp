// SPDX-License-Identifier: GPL-3.0-or-later
#include "converter/webvtt/WebVttTime.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace subconv {
namespace {

struct StampCase {
  const char16_t* stamp;
  std::optional<double> seconds;
};

TEST(WebVttTime, ReadsTheFormsBrowsersRead) {
  const StampCase cases[] = {
      {u"00:01.500", 1.5},
      {u"59:59.999", 3599.999},
      {u"01:02:03.004", 3723.004},
      {u"1:02:03.004", 3723.004},        // one hour digit
      {u"100:00:00.000", 360000.0},      // hours of three digits
      {u"12345:00:00.000", 44442000.0},  // and more
      {u"60:00.000", std::nullopt},      // 60 as a first field is hours, and then a third field is needed
      {u"60:00:00.000", 216000.0},
      {u"00:60.000", std::nullopt},     // seconds past 59
      {u"00:60:00.000", std::nullopt},  // minutes past 59
      {u"0:01.000", std::nullopt},      // one digit makes hours, which need a third field
      {u"00:01.00", std::nullopt},      // two fraction digits
      {u"00:01.0000", std::nullopt},    // four
      {u"00:01,000", std::nullopt},     // SubRip's comma
      {u"00:001.000", std::nullopt},
      {u"-00:01.000", std::nullopt},
      {u"", std::nullopt},
  };
  for (const StampCase& c : cases) {
    SCOPED_TRACE(std::u16string(c.stamp).size());
    const std::optional<double> seconds = webVttSecondsFromString(c.stamp);
    ASSERT_EQ(seconds.has_value(), c.seconds.has_value());
    if (seconds) {
      EXPECT_DOUBLE_EQ(*seconds, *c.seconds);
    }
  }
}

TEST(WebVttTime, StopsAfterTheStamp) {
  const std::u16string_view line = u"00:01.000-->00:02.000";
  std::size_t at = 0;
  ASSERT_EQ(readWebVttTimestamp(line, at), 1.0);
  EXPECT_EQ(at, 9u);
}

TEST(WebVttTime, WritesHoursAlwaysAndReadsBack) {
  struct WriteCase {
    double seconds;
    const char16_t* stamp;
  };
  const WriteCase cases[] = {
      {0, u"00:00:00.000"},  {1.5, u"00:00:01.500"},        {3723.0045, u"01:02:03.005"},  // to the nearest millisecond
      {-2, u"00:00:00.000"}, {360000.25, u"100:00:00.250"},
  };
  for (const WriteCase& c : cases) {
    std::u16string out;
    appendWebVttTime(out, c.seconds);
    EXPECT_EQ(out, c.stamp);
    const std::optional<double> back = webVttSecondsFromString(out);
    ASSERT_TRUE(back);
    EXPECT_NEAR(*back, std::max(c.seconds, 0.0), 0.00051);  // half a millisecond, and the rounding of doubles
  }
}

}  // namespace
}  // namespace subconv
