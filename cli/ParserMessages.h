#pragma once

#include <string>

namespace subconv::cli {

// The command-line parser's own complaints (an unknown argument, a value
// missing or given too often) in the user's language, read back from the
// parser's English by their shape; any other text, or one the catalogue
// has no translation for, comes back as it was.
std::string translatedParserError(const std::string& english);

}  // namespace subconv::cli
