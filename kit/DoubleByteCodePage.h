#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// Strict decoding of a code page of one and two bytes a character whose
// bytes below 0x80 are ASCII itself (code page 949, EUC-KR, Big5, Shift JIS,
// ...), through tables asked of ICU's own converter: what each byte is, and
// the characters of a lead byte the first time a text holds it. A film's
// Korean text then costs a table look-up a character instead of a pass
// through the converter's state machine.

#include "kit/StrictConverter.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace vq {

class DoubleByteCodePage {
 public:
  // The code page of an ICU converter name, made on first use and kept for
  // the process; null when the converter is not such a code page.
  static const DoubleByteCodePage* named(const char* converterName);

  // Decodes `count` bytes into `out` as ICU's converter with the stop
  // callback reads them: the number of units, or nothing when a sequence
  // is invalid or truncated. `out` may be the memory the bytes lie in as
  // long as the bytes start no earlier than `count` bytes past it: no
  // character gives more units than it has bytes, and one that would (never
  // in these code pages) sets `tooWide` and stops. A leading U+FEFF is
  // dropped, as decodeBytes drops it.
  std::optional<std::size_t> decode(const unsigned char* bytes, std::size_t count, char16_t* out, bool& tooWide) const;

  ~DoubleByteCodePage();

 private:
  explicit DoubleByteCodePage(ConverterPtr converter);
  // The units of the characters `lead` begins, by second byte: made once
  // the lead has come kRowAfter times (until then its characters go through
  // the converter one by one, cheaper for a small file than a row of 256),
  // then looked up without a lock or a call; null before that.
  static constexpr unsigned kRowAfter = 16;
  const char16_t* row(unsigned lead) const {
    if (const char16_t* known = rows_[lead].load(std::memory_order_acquire)) return known;
    if (seen_[lead].fetch_add(1, std::memory_order_relaxed) < kRowAfter) return nullptr;
    return makeRow(lead);
  }
  const char16_t* makeRow(unsigned lead) const;
  // One character through the converter: the rare one that is not a single
  // unit, or an invalid one.
  bool convertOne(const unsigned char* bytes, std::size_t width, char16_t* units, std::size_t& made) const;

  unsigned char width_[256];  // how many bytes the character a byte begins takes
  char16_t single_[256];      // a character of one byte: its unit
  mutable std::array<std::atomic<const char16_t*>, 256> rows_{};
  mutable std::array<std::atomic<unsigned>, 256> seen_{};  // characters of each lead before its row
  mutable std::mutex asking_;                              // the converter, and the rows as they are made
  mutable std::vector<std::unique_ptr<char16_t[]>> made_;
  ConverterPtr converter_;
};

}  // namespace vq
