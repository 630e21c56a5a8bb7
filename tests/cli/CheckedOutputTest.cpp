// SPDX-License-Identifier: GPL-3.0-or-later
// Standard output whose failure is kept and told, never lost.

#include "cli/CheckedOutput.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

using subconv::cli::CheckedOutput;
using ::testing::HasSubstr;

namespace {

TEST(CheckedOutput, PassesLinesAndBytesOnAndFinishesQuietly) {
  std::ostringstream out;
  std::ostringstream err;
  CheckedOutput checked(out);
  checked.line("one");
  checked.write(std::string("t\0o", 3));
  checked.stream() << "three\n";
  EXPECT_TRUE(checked.finish(err));
  EXPECT_EQ(out.str(), std::string("one\nt\0othree\n", 13));
  EXPECT_EQ(err.str(), "");
}

// Whichever way the writing went, a stream that took nothing is one failure,
// told once at the end.
TEST(CheckedOutput, AStreamThatFailsIsToldOnceAtTheEnd) {
  for (int way = 0; way < 3; ++way) {
    std::ostream broken(nullptr);
    std::ostringstream err;
    CheckedOutput checked(broken);
    if (way == 0) checked.line("lost");
    if (way == 1) checked.write("lost");
    if (way == 2) checked.stream() << "lost";
    checked.line("after");
    EXPECT_FALSE(checked.finish(err)) << way;
    EXPECT_TRUE(checked.failed());
    EXPECT_EQ(err.str(), "subconv: cannot write to standard output\n") << way;
  }
}

}  // namespace
