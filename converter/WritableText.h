#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// The job's own decoded text, written where it lies while a reader runs.

#include <unicode/unistr.h>

#include <cstddef>
#include <string_view>

namespace subconv {

// The units of `text` opened for writing in place, when `text` is given and
// its buffer is its own (a string sharing its buffer would copy it, leaving
// the views of `document`, its units, behind). Closed with the length given
// to close(), else with the one it had.
class WritableText {
 public:
  WritableText(icu::UnicodeString* text, std::u16string_view document) : text_(text), length_(document.size()) {
    if (!text_) return;
    const int32_t capacity = text_->getCapacity();
    units_ = text_->getBuffer(-1);
    if (units_ != document.data()) {
      if (units_) text_->releaseBuffer(static_cast<int32_t>(length_));
      units_ = nullptr;
      return;
    }
    capacityEnd_ = units_ + capacity;
  }
  WritableText(const WritableText&) = delete;
  WritableText& operator=(const WritableText&) = delete;
  ~WritableText() { close(length_); }

  // The units, or null when the text cannot be written.
  char16_t* units() const { return units_; }
  // The end of the text's buffer.
  const char16_t* capacityEnd() const { return capacityEnd_; }
  // The units of `part`, a view into the text; null when it cannot be
  // written.
  char16_t* at(std::u16string_view part) const { return units_ ? units_ + (part.data() - units_) : nullptr; }

  // Ends the writing: the text holds its first `length` units.
  void close(std::size_t length) {
    if (!units_) return;
    text_->releaseBuffer(static_cast<int32_t>(length));
    units_ = nullptr;
  }

 private:
  icu::UnicodeString* text_;
  std::size_t length_;
  char16_t* units_ = nullptr;
  const char16_t* capacityEnd_ = nullptr;
};

}  // namespace subconv
