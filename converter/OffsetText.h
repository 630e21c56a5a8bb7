#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// A time offset as people write it, read strictly: the one reader behind
// the tool's --offset and the window's Sync field, so that both take the
// same forms.

#include <optional>
#include <string_view>
#include <vector>

namespace subconv {

// How a caller's users write offsets beyond the forms every caller takes.
struct OffsetNotation {
  // Beside the full stop, such as a locale's decimal comma; empty: the full
  // stop alone.
  std::u16string_view decimalSeparator;
  // Words that may follow a number, in any case ("sec").
  std::vector<std::u16string_view> units;
  // The text of a field: white space around it and after the sign, and an
  // empty text that is 0. Without it (a command-line argument) any white
  // space or an empty text is refused.
  bool fieldText = true;
};

// Accepts a sign (+, - or U+2212), then either a decimal number (digits
// with at most one full stop or decimal separator, such as "1.5", "3." or
// ".25") followed by an optional unit, or a time of the form [HH:]MM:SS
// with an optional fraction of one to three digits after "." or ","
// ("1:02.5", "00:00:01,500", "01:02:03.004"; a field after the first is two
// digits, at most 59). Gives the signed seconds (never -0; infinity for
// more digits than a double holds), or nothing for anything else: never a
// guess. The caller bounds the value.
std::optional<double> readOffsetText(std::u16string_view text, const OffsetNotation& notation = {});

// The same for UTF-8 text, such as a command-line argument.
std::optional<double> readOffsetText(std::string_view utf8, const OffsetNotation& notation = {});

}  // namespace subconv
