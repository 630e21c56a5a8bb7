#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace subconv::cli {

// Binds the tool's message catalogue, found beside the program as
// <prefix>/share/locale when the program is <prefix>/bin/subconv (the build
// folder has the same shape). Call once, after setlocale(LC_ALL, ""): from
// then on tr() answers in the language LC_MESSAGES (or LANGUAGE) names.
// Without it, or in the C locale and any English one, every text is the
// English one the code holds, byte for byte.
void bindMessageCatalogue();

// The user's wording of `english`, or `english` itself. Never for the JSON
// report or anything else a script reads: its keys, status words and
// reasons stay English.
const char* tr(const char* english);

// tr(pattern) with {1} ... {9} replaced by `values`, so that a translation
// can put them in its own order.
std::string trFormat(const char* pattern, std::initializer_list<std::string_view> values);

// Marks a text for the catalogue's extraction where it is only named, not
// yet looked up.
constexpr const char* N_(const char* english) { return english; }

}  // namespace subconv::cli
