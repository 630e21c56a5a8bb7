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
  // What a shell user types, as iconv spells it: lower case, such as
  // "cp949", "euc-kr", "utf-8", "shift_jis"; parseEncodingName takes it.
  const char* shellName;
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

// A decoding that reads each invalid byte sequence (a truncated last
// character too) as one U+FFFD, for a text whose encoding the user named:
// the text, how many were replaced and the unit of the text where the first
// U+FFFD stands. Nothing only for an unknown encoding. A leading byte-order
// mark is dropped.
struct ReplacingDecoding {
  icu::UnicodeString text;
  size_t replaced = 0;
  size_t firstReplaced = 0;
};
std::optional<ReplacingDecoding> decodeBytesReplacing(std::string_view bytes, StringEncoding encoding);

// decodeBytes without a second buffer, so that a large file is never held
// as bytes and as text at once: the `count` bytes lie in `units` from byte
// `offset` on, where offset >= count, and the text is written from the
// start, over the bytes as it goes. Holds for every encoding that gives at
// most one unit a byte (UTF-8, the code pages); the length of the text,
// else nothing, and `tooWide` tells whether the encoding gave more units
// than that. Either way the bytes are gone after a failure.
std::optional<size_t> decodeInPlace(char16_t* units, size_t offset, size_t count, StringEncoding encoding,
                                    bool& tooWide);

// Which of UTF-8 and `other` reads `bytes`: both are tried side by side a
// piece at a time, so the one that fails is dropped early and the other is
// the answer without being read to the end (`certain` false: it may still
// fail further on). When both read the whole, the shorter text wins, a tie
// going to UTF-8; nothing when both fail.
std::optional<StringEncoding> likelierReading(std::string_view bytes, StringEncoding other, bool& certain);

// Whether every byte is below 0x80.
bool isASCII(std::string_view bytes);

// The length in UTF-16 units of a strict decoding, without building the
// text; nothing when the bytes are invalid in the encoding.
std::optional<int32_t> decodedLength(std::string_view bytes, StringEncoding encoding);

// Lossless encoding: nothing when a character cannot be represented. The
// UTF-16 and UTF-32 encodings are written with a byte-order mark so that the
// output is recognised again on reading; UTF-8 is written without one.
std::optional<std::string> encodeText(const icu::UnicodeString& text, StringEncoding encoding);

// encodeText for a text handed over in pieces, so that a large document is
// never held encoded as a whole: the pieces' bytes, in order, are those
// encodeText gives for the whole text (or, without `markMissing`, those of
// the text alone, no byte-order mark added). A surrogate pair may be split
// between two pieces.
class TextEncoder {
 public:
  explicit TextEncoder(StringEncoding encoding, bool markMissing = true);
  ~TextEncoder();
  TextEncoder(const TextEncoder&) = delete;
  TextEncoder& operator=(const TextEncoder&) = delete;

  // Appends the bytes of `piece` to `out`. False, now and for every later
  // call, once a character cannot be represented.
  bool encode(std::u16string_view piece, std::string& out);
  // Appends what the encoding writes at the end; false as encode().
  bool finish(std::string& out);

 private:
  bool encodeConverted(std::u16string_view piece, bool flush, std::string& out);
  bool encodeThroughConverter(std::u16string_view piece, bool flush, std::string& out);
  bool encodeUnicode(std::u16string_view piece, std::string& out);

  StringEncoding encoding_;
  bool markPending_;
  bool failed_ = false;
  bool started_ = false;
  char16_t heldLead_ = 0;  // UTF-8: a lead surrogate whose trail comes in the next piece
  // A code page that writes every ASCII character as its own byte: runs of
  // them go out as they are, past the converter, unless it holds a lead
  // surrogate the next unit must complete.
  bool asciiItself_ = false;
  bool converterHoldsLead_ = false;
  struct Converter;
  Converter* converter_ = nullptr;
};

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
