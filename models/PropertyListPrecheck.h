#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// Checks made on property-list bytes before libplist 2.2 parses them, for
// inputs it would not survive:
// - a key with NUL inside: its key accessor asserts, aborting the program;
// - binary lists whose shared references expand without bound (a 200-byte
//   file can stand for 2^40 values): it copies every reference and hangs;
// - very deep nesting: it recurses once per level and runs out of stack.

#include <cstddef>
#include <cstdint>

namespace vq {

// Expanded values a binary property list may stand for.
inline constexpr std::uint64_t kPropertyListMaximumValues = std::uint64_t{1} << 20;

// The reason to refuse a binary property list ("bplist00..."), or null when
// libplist may parse it. Objects the offset table does not frame properly
// are left to libplist, which refuses them itself.
const char* binaryPropertyListProblem(const std::uint8_t* data, std::size_t size);

// The same for an XML property list: NUL bytes, and <array> or <dict>
// nesting deeper than kPropertyListMaximumDepth.
const char* xmlPropertyListProblem(const std::uint8_t* data, std::size_t size);

}  // namespace vq
