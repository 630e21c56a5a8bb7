#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// The options the window answers without opening: --help and --version, so
// that they work in a terminal without a display and the manual page can be
// made from them. Every other argument stays a file to convert.

#include <optional>
#include <string>

namespace subconv::app {

// The text to print and exit with when an argument is exactly -h, --help or
// --version (the first such one wins); nothing otherwise.
std::optional<std::string> launchOptionText(int argc, const char* const* argv);

}  // namespace subconv::app
