// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The CSS colour names.

#include <optional>
#include <string_view>

namespace subconv {

// "#rrggbb" of a lower-case CSS colour name ("red", "darkgrey"), or nothing.
std::optional<std::string_view> colourOfName(std::string_view lowerName);

// The table's order, on which the lookup relies; for the tests.
bool colourNamesAreSorted();

}  // namespace subconv
