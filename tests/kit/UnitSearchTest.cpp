// SPDX-License-Identifier: GPL-3.0-or-later
// The eight-at-a-time unit searches against the plain ones of the standard
// library, with the sought unit at every place of texts around the block
// size, none of it, and many of it.

#include "kit/UnitSearch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::u16string textOf(size_t length, const std::vector<size_t>& places) {
  std::u16string text(length, u'\uAC00');  // a unit whose low byte is that of neither sought unit
  for (size_t i = 0; i < length; i += 3) text[i] = u'>' + 0x100;  // the sought unit's low byte alone
  for (size_t place : places) text[place] = u'>';
  return text;
}

TEST(UnitSearch, FindsWhatTheStandardSearchFinds) {
  for (size_t length = 0; length <= 35; ++length) {
    std::vector<std::vector<size_t>> layouts = {{}};
    for (size_t a = 0; a < length; ++a) {
      layouts.push_back({a});
      for (size_t b = a + 1; b < length; b += 5) layouts.push_back({a, b});
    }
    for (const std::vector<size_t>& places : layouts) {
      const std::u16string text = textOf(length, places);
      const std::u16string_view view = text;
      for (size_t from = 0; from <= length + 1; ++from) {
        ASSERT_EQ(vq::findUnit(view, u'>', from), view.find(u'>', from)) << length << " from " << from;
        ASSERT_EQ(vq::findEitherUnit(view, u'x', u'>', from), view.find(u'>', from)) << length << " from " << from;
        ASSERT_EQ(vq::findEitherUnit(view, u'>', u'\uAC00', from), view.find_first_of(u">\uAC00", from));
        ASSERT_EQ(vq::findAnyUnit(view, u'x', u'y', u'>', from), view.find(u'>', from));
        ASSERT_EQ(vq::findAnyUnit(view, u'x', u'>', u'\uAC00', from), view.find_first_of(u">\uAC00", from));
        const size_t expected = from == 0 ? std::u16string_view::npos : view.rfind(u'>', from - 1);
        ASSERT_EQ(vq::findLastUnit(view, u'>', from), expected) << length << " before " << from;
      }
      ASSERT_EQ(vq::findLastUnit(view, u'>'), view.rfind(u'>')) << length;
    }
  }
}

TEST(UnitSearch, FindsInAViewIntoALargerText) {
  const std::u16string whole = u">abcdefghijklmnopqrstuvwxyz>";
  const std::u16string_view inner = std::u16string_view(whole).substr(1, whole.size() - 2);
  EXPECT_EQ(vq::findUnit(inner, u'>'), std::u16string_view::npos);
  EXPECT_EQ(vq::findLastUnit(inner, u'>'), std::u16string_view::npos);
  EXPECT_EQ(vq::findUnit(inner, u'q'), 16u);
  EXPECT_EQ(vq::findLastUnit(inner, u'a'), 0u);
}

}  // namespace
