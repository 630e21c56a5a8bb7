#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// Turns a subtitle file's bytes into text: a chosen encoding (its invalid
// bytes read as U+FFFD), else a byte-order mark, else UTF-16 told by its
// zero bytes, else the automatic choice for Korean files (code page 949 or
// UTF-8; a code page 949 reading that holds no Korean gives way to the
// detector's guess when the bytes are valid in it), else a detector's
// guess, else the locale's encoding.

#include "converter/SubtitleTypes.h"

#include "kit/FileIO.h"

#include <unicode/unistr.h>

#include <optional>
#include <string>
#include <string_view>

namespace subconv {

struct DecodedInput {
  std::optional<icu::UnicodeString> text;  // absent when the bytes are not valid in `encoding`
  StringEncoding encoding = 0;             // the encoding used (or tried)
  bool byteOrderMark = false;              // the bytes began with the mark of `encoding`
  // A chosen encoding's invalid byte sequences, each read as U+FFFD: how
  // many, and the 1-based line of the text where the first one stands.
  size_t replaced = 0;
  size_t firstReplacedLine = 0;
};

// UTF-16 without a byte-order mark, as Windows tools write it: little- or
// big-endian as the zero bytes of its ASCII (markup, time lines) fall, in
// the first few kilobytes. Nothing for any other bytes.
std::optional<StringEncoding> unmarkedUTF16(std::string_view bytes);

// The encoding a byte-order mark at the start of `bytes` names, if any.
std::optional<StringEncoding> byteOrderMark(std::string_view bytes);

// `chosen` 0 detects. A decoded leading byte-order mark is not part of the
// text.
DecodedInput decodeInput(std::string_view bytes, StringEncoding chosen);

// decodeInput of the file at `path`, read straight into the memory of its
// text and decoded there, so that the file is never held as bytes and text
// at once. `problem` tells why it could not be read (then nothing is set),
// and `systemError`, when given, the system's errno of an Unreadable.
DecodedInput decodeFile(const std::string& path, StringEncoding chosen, vq::ReadProblem& problem,
                        vq::PriorLook look = vq::PriorLook::None, int* systemError = nullptr);

// Which kinds of line end a text holds.
struct LineEndKinds {
  bool unix = false;     // a "\n" without a "\r" before it
  bool windows = false;  // a "\r\n"
};
// A text without a "\r" is told from its first "\n"; only one with a "\r"
// is read to its end.
LineEndKinds lineEndsOf(std::u16string_view text);

// "\r\n" becomes "\n", in place; a lone "\r" stays.
void joinWindowsLineEnds(icu::UnicodeString& text);

}  // namespace subconv
