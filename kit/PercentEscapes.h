#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// Building blocks of percent-encoding (RFC 3986 section 2), shared by the
// URL text helpers and file URLs.

#include <cstdint>
#include <string>

namespace vq {

// A-Z, a-z, 0-9, "-", ".", "_" and "~": the only characters percent-encoding
// leaves as they are.
bool isUnreservedCharacter(std::uint32_t c);

// 0 to 15 for a hexadecimal digit of either case, -1 for anything else.
int hexDigitValue(std::uint32_t c);

// Appends "%" and the byte's two upper-case hexadecimal digits.
void appendPercentEscape(std::string& out, std::uint8_t byte);

}  // namespace vq
