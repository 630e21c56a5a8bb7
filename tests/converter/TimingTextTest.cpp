// SPDX-License-Identifier: GPL-3.0-or-later
#include "converter/TimeMap.h"
#include "converter/TimingText.h"
#include "converter/subrip/SubRipCueNumbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

namespace {

using subconv::FrameRateProblem;
using subconv::SyncProblem;
using subconv::TimeMap;
using subconv::TimingPoint;

constexpr double kNtscFilm = 24000.0 / 1001.0;
constexpr double kNtsc = 30000.0 / 1001.0;

TEST(TimingText, FrameRatesAreNamesFractionsOrDecimals) {
  const struct {
    const char* text;
    std::optional<double> rate;
  } cases[] = {
      {"film", 24},
      {"FILM", 24},
      {"ntsc-film", kNtscFilm},
      {"pal", 25},
      {"Ntsc", kNtsc},
      {"25", 25},
      {"24000/1001", kNtscFilm},
      {"30000/1001", kNtsc},
      // The decimals editors print stand for the NTSC fractions.
      {"23.976", kNtscFilm},
      {"29.97", kNtsc},
      {"23.9760", 23.976},
      {"50.", 50},
      {".5", 0.5},
      {" 25 ", 25},
      {"0", std::nullopt},
      {"0/1", std::nullopt},
      {"25/0", std::nullopt},
      {"-25", std::nullopt},
      {"25fps", std::nullopt},
      {"1e2", std::nullopt},
      {"", std::nullopt},
      {"secam", std::nullopt},
      {"24/1.5", std::nullopt},
      {"/", std::nullopt},
      {"inf", std::nullopt},
      {"nan", std::nullopt},
      {"2..5", std::nullopt},
  };
  for (const auto& c : cases) {
    const std::optional<double> rate = subconv::readFrameRate(c.text);
    ASSERT_EQ(rate.has_value(), c.rate.has_value()) << '"' << c.text << '"';
    if (rate) {
      EXPECT_DOUBLE_EQ(*rate, *c.rate) << c.text;
    }
  }
}

TEST(TimingText, AFrameRateChangeScalesByFromOverTo) {
  const struct {
    const char* text;
    FrameRateProblem problem;
    double scale;
  } cases[] = {
      {"pal:ntsc-film", FrameRateProblem::None, 25 / kNtscFilm},
      {"25:23.976", FrameRateProblem::None, 25 / kNtscFilm},
      {"ntsc-film:pal", FrameRateProblem::None, kNtscFilm / 25},
      {"film:film", FrameRateProblem::None, 1},
      {"48:24", FrameRateProblem::None, 2},
      {"12:24", FrameRateProblem::None, 0.5},
      {"60:24", FrameRateProblem::ScaleOutOfRange, 1},
      {"24:60", FrameRateProblem::ScaleOutOfRange, 1},
      {"25", FrameRateProblem::NotRates, 1},
      {"25:", FrameRateProblem::NotRates, 1},
      {"25:24:23", FrameRateProblem::NotRates, 1},
      {"pal:secam", FrameRateProblem::NotRates, 1},
  };
  for (const auto& c : cases) {
    const subconv::FrameRateChange change = subconv::readFrameRateChange(c.text);
    EXPECT_EQ(change.problem, c.problem) << c.text;
    EXPECT_DOUBLE_EQ(change.map.scale, c.scale) << c.text;
    EXPECT_EQ(change.map.shift, 0) << c.text;
  }
}

TEST(TimingText, SyncPointsAreTwoTimesOrACueNumberAndATime) {
  const struct {
    const char* text;
    bool read;
    double oldSeconds;
    std::optional<std::size_t> oldCue;
    double newSeconds;
  } cases[] = {
      {"1:02.5=1:04", true, 62.5, std::nullopt, 64},
      {"00:01:02,500=00:01:04,000", true, 62.5, std::nullopt, 64},
      {"10=12.25", true, 10, std::nullopt, 12.25},
      {"#12=1:04", true, 0, 12, 64},
      {"#0=1", true, 0, 0, 1},
      {"=1", false, 0, std::nullopt, 0},
      {"1=", false, 0, std::nullopt, 0},
      {"1", false, 0, std::nullopt, 0},
      {"-1=2", false, 0, std::nullopt, 0},
      {"1=-2", false, 0, std::nullopt, 0},
      {"#=2", false, 0, std::nullopt, 0},
      {"#1.5=2", false, 0, std::nullopt, 0},
      {"1=2=3", false, 0, std::nullopt, 0},
      {"100:00:00=1", false, 0, std::nullopt, 0},
  };
  subconv::OffsetNotation argument;
  argument.fieldText = false;
  for (const auto& c : cases) {
    const std::optional<TimingPoint> point = subconv::readSyncPoint(c.text, argument);
    ASSERT_EQ(point.has_value(), c.read) << c.text;
    if (!point) continue;
    EXPECT_DOUBLE_EQ(point->oldSeconds, c.oldSeconds) << c.text;
    EXPECT_EQ(point->oldCue, c.oldCue) << c.text;
    EXPECT_DOUBLE_EQ(point->newSeconds, c.newSeconds) << c.text;
  }
}

TEST(TimeMap, PointsGiveAShiftOrTheLineThroughBoth) {
  const struct {
    std::vector<TimingPoint> points;
    SyncProblem problem;
    double scale;
    double shift;
  } cases[] = {
      {{{10, std::nullopt, 12.5}}, SyncProblem::None, 1, 2.5},
      {{{24, std::nullopt, 25.025}, {4800, std::nullopt, 5005}}, SyncProblem::None, 25025.0 / 24000, 0},
      {{{10, std::nullopt, 20}, {110, std::nullopt, 170}}, SyncProblem::None, 1.5, 5},
      {{{10, std::nullopt, 20}, {10, std::nullopt, 30}}, SyncProblem::SameOldTimes, 1, 0},
      {{{10, std::nullopt, 20}, {20, std::nullopt, 10}}, SyncProblem::ScaleNotAbove0, 1, 0},
      {{{10, std::nullopt, 20}, {20, std::nullopt, 20}}, SyncProblem::ScaleNotAbove0, 1, 0},
      {{{10, std::nullopt, 10}, {20, std::nullopt, 50}}, SyncProblem::ScaleOutOfRange, 1, 0},
      {{}, SyncProblem::NoPoints, 1, 0},
  };
  for (const auto& c : cases) {
    const subconv::SyncSolution solution = subconv::solveSyncPoints(c.points);
    EXPECT_EQ(solution.problem, c.problem) << c.points.size();
    EXPECT_DOUBLE_EQ(solution.map.scale, c.scale);
    EXPECT_NEAR(solution.map.shift, c.shift, 1e-9);
  }
}

// An offset through the map is the offset's own sum, to the last bit, so
// that runs with --offset write what they always wrote.
TEST(TimeMap, AnOffsetIsTheSumItAlwaysWas) {
  for (double offset : {0.1, -0.3, 1.5, 1e-7, -359999.999}) {
    for (double time : {0.2, 1.0 / 3.0, 4799.999, 359999.999}) {
      const TimeMap map(offset);
      EXPECT_EQ(map.apply(time), time + offset);
    }
  }
  EXPECT_TRUE(TimeMap().isIdentity());
  EXPECT_FALSE(TimeMap(0.5, 0).isIdentity());
  EXPECT_TRUE(TimeMap(1.5, -10).mayMoveLater());
  EXPECT_TRUE(TimeMap(0.5, 1).mayMoveLater());
  EXPECT_FALSE(TimeMap(0.9, 0).mayMoveLater());
  EXPECT_FALSE(TimeMap(-2).mayMoveLater());
  const TimeMap both = TimeMap(10).after(TimeMap(2, 0));
  EXPECT_EQ(both.apply(3), 16);
}

TEST(SubRipCueNumbers, ACueIsFoundByTheNumberWrittenAboveIt) {
  const std::u16string document =
      u"1\r\n00:00:01,000 --> 00:00:02,000\r\nA\r\n\r\n"
      u"7\r\n00:01:00.500 --> 00:01:02,000\r\n12\r\n\r\n"
      u"  12 \r\n00:02:00,000 --> 00:02:01,000\r\nC\r\n";
  const struct {
    std::size_t number;
    std::optional<double> start;
  } cases[] = {{1, 1.0}, {7, 60.5}, {12, 120.0}, {2, std::nullopt}, {0, std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(subconv::subRipCueStart(document, c.number), c.start) << c.number;
}

}  // namespace
