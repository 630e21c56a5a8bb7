/*
 * Checks how Number keeps a C value together with its kind, converts it on request, prints it and
 * compares it. Each test builds its own numbers and reads them back through the accessors, so no
 * state is shared and order does not matter. The kind fixed at construction drives the rest: the
 * category answers, the precision of the text and equality.
 */
#include "models/Number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

using vq::Number;
using Kind = Number::Kind;

// A boolean is a category of its own, neither integer nor real, and a default Number is an Int.
TEST(NumberTest, RemembersTheKindItWasMadeWith) {
  struct Case {
    Number number;
    Kind kind;
    bool boolean, integer, real, isUnsigned;
  } cases[] = {
      {Number::numberWithBool(true), Kind::Bool, true, false, false, false},
      {Number::numberWithChar(-3), Kind::Char, false, true, false, false},
      {Number('x'), Kind::Char, false, true, false, false},
      {Number::numberWithUnsignedChar(3), Kind::UnsignedChar, false, true, false, true},
      {Number::numberWithShort(-3), Kind::Short, false, true, false, false},
      {Number::numberWithUnsignedShort(3), Kind::UnsignedShort, false, true, false, true},
      {Number::numberWithInt(-3), Kind::Int, false, true, false, false},
      {Number::numberWithUnsignedInt(3), Kind::UnsignedInt, false, true, false, true},
      {Number::numberWithLong(-3), Kind::Long, false, true, false, false},
      {Number::numberWithUnsignedLong(3), Kind::UnsignedLong, false, true, false, true},
      {Number::numberWithLongLong(-3), Kind::LongLong, false, true, false, false},
      {Number::numberWithUnsignedLongLong(3), Kind::UnsignedLongLong, false, true, false, true},
      {Number::numberWithFloat(1.5f), Kind::Float, false, false, true, false},
      {Number::numberWithDouble(1.5), Kind::Double, false, false, true, false},
      {Number(), Kind::Int, false, true, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.number.kind(), c.kind) << c.number.description();
    EXPECT_EQ(c.number.isBoolean(), c.boolean);
    EXPECT_EQ(c.number.isInteger(), c.integer);
    EXPECT_EQ(c.number.isReal(), c.real);
    EXPECT_EQ(c.number.isUnsignedInteger(), c.isUnsigned);
  }
}

TEST(NumberTest, ConvertsLikeCWithoutUndefinedCases) {
  // Reals truncate toward zero.
  EXPECT_EQ(Number(2.5).intValue(), 2);
  EXPECT_EQ(Number(-2.5).intValue(), -2);
  EXPECT_EQ(Number(2.99f).longLongValue(), 2);
  // Integers narrow keeping their low bits.
  EXPECT_EQ(Number(300).unsignedCharValue(), 44);
  EXPECT_EQ(Number(-1).unsignedIntValue(), std::numeric_limits<unsigned>::max());
  // A negative real gives 0 for an unsigned type, unlike the integer -1 above, which wraps to the
  // largest value.
  EXPECT_EQ(Number(-1.5).unsignedIntValue(), 0u);
  // 1e10 fits 64 bits but not int, so the result stops at the int limit; keeping the low 32 bits
  // would give 1410065408.
  EXPECT_EQ(Number(1e10).intValue(), std::numeric_limits<int>::max());
  EXPECT_EQ(Number(std::numeric_limits<unsigned long long>::max()).longLongValue(), -1);
  // Reals out of range are held to the 64-bit range first; NaN is zero.
  EXPECT_EQ(Number(1e300).longLongValue(), std::numeric_limits<long long>::max());
  EXPECT_EQ(Number(-1e300).longLongValue(), std::numeric_limits<long long>::min());
  EXPECT_EQ(Number(1e300).unsignedLongLongValue(), std::numeric_limits<unsigned long long>::max());
  // 1.8e19 lies above the signed 64-bit maximum, about 9.22e18, but below 2^64, so it must not
  // pass through long long on the way.
  EXPECT_EQ(Number(1.8e19).unsignedLongLongValue(), 18000000000000000000ull);
  EXPECT_EQ(Number(std::nan("")).intValue(), 0);
  // Booleans.
  EXPECT_EQ(Number(true).intValue(), 1);
  // Truth is tested on the real itself; truncating first would make 0.25 false.
  EXPECT_TRUE(Number(0.25).boolValue());
  EXPECT_FALSE(Number(0).boolValue());
  EXPECT_TRUE(Number(-7).boolValue());
  // Integers become reals.
  EXPECT_DOUBLE_EQ(Number(-7).doubleValue(), -7.0);
  EXPECT_FLOAT_EQ(Number(0.1).floatValue(), 0.1f);
}

TEST(NumberTest, DescribesItselfShortestFirst) {
  EXPECT_EQ(Number(true).description(), "1");
  EXPECT_EQ(Number(false).description(), "0");
  EXPECT_EQ(Number(-42).description(), "-42");
  EXPECT_EQ(Number(std::numeric_limits<unsigned long long>::max()).description(), "18446744073709551615");
  // Printed at float precision; widened to double first, it would read 0.10000000149011612.
  EXPECT_EQ(Number(0.1f).description(), "0.1");
  EXPECT_EQ(Number(0.1).description(), "0.1");
  EXPECT_EQ(Number(2.5).description(), "2.5");
}

TEST(NumberTest, EqualityNeedsTheSameKind) {
  EXPECT_EQ(Number(5), Number(5));
  EXPECT_NE(Number(5), Number(5L));
  EXPECT_NE(Number(1), Number(true));
  EXPECT_NE(Number(1.0f), Number(1.0));
  // NaN equals NaN here, unlike with the C operator, so a value holding one still equals its copy.
  EXPECT_EQ(Number(std::nan("")), Number(std::nan("")));
}

}  // namespace
