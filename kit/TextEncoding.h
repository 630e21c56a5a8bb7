#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// The text-encoding facility: encodings named by StringEncoding numbers,
// strict decoding that fails as a whole, lossless encoding or failure.

#include <unicode/unistr.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vq {

using StringEncoding = std::uint64_t;

inline constexpr StringEncoding kEncodingASCII = 1;
inline constexpr StringEncoding kEncodingUTF8 = 4;
inline constexpr StringEncoding kEncodingISOLatin1 = 5;
inline constexpr StringEncoding kEncodingUTF16 = 10;  // byte-order mark, machine order
inline constexpr StringEncoding kEncodingUTF16BE = 0x90000100;
inline constexpr StringEncoding kEncodingUTF16LE = 0x94000100;
inline constexpr StringEncoding kEncodingUTF32 = 0x8c000100;  // byte-order mark, machine order
inline constexpr StringEncoding kEncodingUTF32BE = 0x98000100;
inline constexpr StringEncoding kEncodingUTF32LE = 0x9c000100;
inline constexpr StringEncoding kEncodingDOSKorean = 0x80000422;  // Microsoft code page 949
inline constexpr StringEncoding kEncodingEUCKR = 0x80000940;

struct EncodingInfo {
  StringEncoding number;
  const char* displayName;    // English; the application translates it
  const char* converterName;  // ICU converter name
};

// Every encoding this machine's ICU can convert, in catalogue order.
const std::vector<EncodingInfo>& availableEncodings();

// The catalogue entry of a number, or null when the encoding is not offered.
const EncodingInfo* encodingInfo(StringEncoding encoding);

// English display name; empty for an unknown number.
std::string displayName(StringEncoding encoding);

// Strict decoding: nothing when a byte sequence is invalid in the encoding or
// the encoding is unknown. A leading byte-order mark is dropped.
std::optional<icu::UnicodeString> decodeBytes(std::string_view bytes, StringEncoding encoding);

// Whether every byte is below 0x80.
bool isASCII(std::string_view bytes);

// The length in UTF-16 units of a strict decoding, without building the
// text; nothing when the bytes are invalid in the encoding.
std::optional<int32_t> decodedLength(std::string_view bytes, StringEncoding encoding);

// Lossless encoding: nothing when a character cannot be represented. The
// UTF-16 and UTF-32 encodings are written with a byte-order mark so that the
// output is recognised again on reading; UTF-8 is written without one.
std::optional<std::string> encodeText(const icu::UnicodeString& text, StringEncoding encoding);

// The encoding a charset detector (uchardet) reads in `bytes`, as a
// catalogue number; nothing when it finds none or names one the catalogue
// does not offer. A guess: the caller still decodes strictly.
std::optional<StringEncoding> detectEncoding(std::string_view bytes);

// The encoding of the current locale's codeset (call setlocale first);
// ASCII when the codeset is not in the catalogue.
StringEncoding defaultCStringEncoding();

// Looks an encoding up by a number (decimal or 0x-hex), a display name or a
// common alias, in any letter case. Nothing when no entry matches.
std::optional<StringEncoding> parseEncodingName(std::string_view name);

}  // namespace vq
