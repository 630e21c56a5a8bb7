/*
 * Checks what a status writer sends to a stream when messages and a progress bar share it. The raw
 * text holds the bar's redraws and erasures, so most checks pass it through TerminalScreen, which
 * gives the finished lines and the line still being drawn. Messages must end up as whole lines
 * above the bar, and the bar must be gone after finish or destruction.
 */
#include "cli/StatusOutput.h"

#include "TerminalScreen.h"

#include <gtest/gtest.h>

#include <sstream>
#include <thread>
#include <vector>

using subconv::cli::StatusOutput;

namespace {

TEST(StatusOutput, WithoutProgressWritesOnlyTheLines) {
  std::ostringstream err;
  {
    // The inner scope destroys the writer before the text is read, so anything its destructor
    // wrote would show up too.
    StatusOutput status(err, false, 50);
    status.progress(10);
    status.message("one");
    status.progress(50);
    status.message("two");
  }
  EXPECT_EQ(err.str(), "one\ntwo\n");
}

TEST(StatusOutput, DrawsTheBarBelowTheMessagesAndErasesIt) {
  std::ostringstream err;
  StatusOutput status(err, true, 10);
  status.progress(5);
  TerminalScreen screen = TerminalScreen::render(err.str());
  EXPECT_TRUE(screen.lines.empty());
  // The bar has 30 cells: 5 of 10 fills 15 of them.
  EXPECT_EQ(screen.current, "Converting [###############...............] 50% 5/10");

  status.message("first note");
  status.progress(10);
  status.message("second note");
  screen = TerminalScreen::render(err.str());
  EXPECT_EQ(screen.lines, (std::vector<std::string>{"first note", "second note"}));
  EXPECT_EQ(screen.current, "Converting [##############################] 100% 10/10");

  status.finish();
  status.message("after");
  screen = TerminalScreen::render(err.str());
  EXPECT_EQ(screen.lines, (std::vector<std::string>{"first note", "second note", "after"}));
  EXPECT_EQ(screen.current, "");
}

TEST(StatusOutput, RedrawsOnlyWhenThePictureChanges) {
  std::ostringstream err;
  StatusOutput status(err, true, 100000);
  for (std::size_t done = 1; done <= 100000; ++done) status.progress(done);
  const std::string text = err.str();
  std::size_t draws = 0;
  for (std::size_t at = text.find("Converting"); at != std::string::npos; at = text.find("Converting", at + 1)) ++draws;
  // A picture is its percentage (101 values) and its cells (31 values).
  EXPECT_LE(draws, 101u + 31u);
  // Counting to 100000 passes through each percentage from 0 to 100, so skipping a redraw must not
  // skip a percentage.
  EXPECT_GE(draws, 101u);
  EXPECT_EQ(TerminalScreen::render(text).current, "Converting [##############################] 100% 100000/100000");
}

TEST(StatusOutput, KeepsLinesWholeWhenWrittenFromSeveralThreads) {
  std::ostringstream err;
  {
    StatusOutput status(err, true, 400);
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t) {
      writers.emplace_back([&status, t] {
        for (int i = 0; i < 100; ++i) {
          status.message("line " + std::to_string(t) + "-" + std::to_string(i));
          // The four threads together report 0 to 399, in no fixed order, so the count may go
          // backwards and never reaches 400.
          status.progress(static_cast<std::size_t>(t * 100 + i));
        }
      });
    }
    // The threads use status by reference, so they must be joined before the scope ends and
    // destroys it.
    for (auto& writer : writers) writer.join();
  }
  TerminalScreen screen = TerminalScreen::render(err.str());
  ASSERT_EQ(screen.lines.size(), 400u);
  for (const std::string& line : screen.lines) EXPECT_EQ(line.rfind("line ", 0), 0u) << line;
  // finish was never called, so it is the destructor that took the bar away.
  EXPECT_EQ(screen.current, "");
}

}  // namespace
