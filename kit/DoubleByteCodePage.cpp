// SPDX-License-Identifier: GPL-3.0-or-later
#include "kit/DoubleByteCodePage.h"

#include "kit/StrictConverter.h"

#include <unicode/ucnv.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>

namespace vq {
namespace {

// No single unit: the converter reads the character (U+FFFF is no
// character, and a code page that gives it is read by the converter too).
constexpr char16_t kAskConverter = 0xFFFF;

// The units of `width` bytes as one whole text, and the converter's verdict.
UErrorCode convert(UConverter* converter, const unsigned char* bytes, std::size_t width, char16_t* units,
                   std::size_t room, std::size_t& made) {
  ucnv_resetToUnicode(converter);
  const char* source = reinterpret_cast<const char*>(bytes);
  UChar* target = units;
  UErrorCode status = U_ZERO_ERROR;
  ucnv_toUnicode(converter, &target, units + room, &source, source + width, nullptr, true, &status);
  made = static_cast<std::size_t>(target - units);
  return status;
}

}  // namespace

const DoubleByteCodePage* DoubleByteCodePage::named(const char* converterName) {
  static std::mutex mutex;
  static std::map<std::string, std::unique_ptr<DoubleByteCodePage>> known;
  std::lock_guard lock(mutex);
  auto [it, inserted] = known.try_emplace(converterName);
  if (!inserted) return it->second.get();
  ConverterPtr converter = openStrict(converterName);
  if (!converter || ucnv_getMaxCharSize(converter.get()) != 2) return nullptr;
  UConverter* asked = converter.get();
  std::unique_ptr<DoubleByteCodePage> page(new DoubleByteCodePage(std::move(converter)));
  for (unsigned byte = 0; byte < 256; ++byte) {
    const auto one = static_cast<unsigned char>(byte);
    char16_t units[4];
    std::size_t made = 0;
    const UErrorCode status = convert(asked, &one, 1, units, 4, made);
    if (byte < 0x80 && (U_FAILURE(status) || made != 1 || units[0] != byte)) return nullptr;
    // A byte that is no character alone begins one of two bytes (or is
    // invalid, which the converter finds when it is asked).
    page->width_[byte] = status == U_TRUNCATED_CHAR_FOUND ? 2 : 1;
    page->single_[byte] = U_SUCCESS(status) && made == 1 ? units[0] : kAskConverter;
  }
  ucnv_resetToUnicode(asked);
  it->second = std::move(page);
  return it->second.get();
}

DoubleByteCodePage::DoubleByteCodePage(ConverterPtr converter) : converter_(std::move(converter)) {}

DoubleByteCodePage::~DoubleByteCodePage() = default;

const char16_t* DoubleByteCodePage::makeRow(unsigned lead) const {
  std::lock_guard lock(asking_);
  if (const char16_t* known = rows_[lead].load(std::memory_order_relaxed)) return known;
  auto units = std::make_unique<char16_t[]>(256);
  for (unsigned trail = 0; trail < 256; ++trail) {
    const unsigned char pair[2] = {static_cast<unsigned char>(lead), static_cast<unsigned char>(trail)};
    char16_t made[4];
    std::size_t count = 0;
    const bool valid = U_SUCCESS(convert(converter_.get(), pair, 2, made, 4, count));
    units[trail] = valid && count == 1 ? made[0] : kAskConverter;
  }
  const char16_t* row = units.get();
  made_.push_back(std::move(units));
  rows_[lead].store(row, std::memory_order_release);
  return row;
}

bool DoubleByteCodePage::convertOne(const unsigned char* bytes, std::size_t width, char16_t* units,
                                    std::size_t& made) const {
  std::lock_guard lock(asking_);
  return U_SUCCESS(convert(converter_.get(), bytes, width, units, 4, made));
}

std::optional<std::size_t> DoubleByteCodePage::decode(const unsigned char* bytes, std::size_t count, char16_t* out,
                                                      bool& tooWide) const {
  tooWide = false;
  std::size_t i = 0;
  std::size_t j = 0;
  // Each step reads its bytes before it writes its units, and never writes
  // more units than it read bytes, so the text stays behind the bytes still
  // to read when both share memory.
  while (j < count) {
    if (j + 8 <= count) {
      std::uint64_t word;
      std::memcpy(&word, bytes + j, sizeof word);
      if ((word & 0x8080808080808080ull) == 0) {
#if defined(__SSE2__)
        const __m128i eight = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(bytes + j));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_unpacklo_epi8(eight, _mm_setzero_si128()));
#else
        for (int k = 0; k < 8; ++k) out[i + k] = bytes[j + k];
#endif
        i += 8;
        j += 8;
        continue;
      }
    }
    const unsigned byte = bytes[j];
    if (byte < 0x80) {
      out[i++] = static_cast<char16_t>(byte);
      ++j;
      continue;
    }
    std::size_t width = width_[byte];
    char16_t unit = kAskConverter;
    if (width == 1) {
      unit = single_[byte];
    } else if (j + 1 < count) {
      if (const char16_t* units = row(byte)) unit = units[bytes[j + 1]];
    }
    if (unit != kAskConverter) {
      out[i++] = unit;
      j += width;
      continue;
    }
    width = std::min(width, count - j);
    char16_t units[4];
    std::size_t made = 0;
    if (!convertOne(bytes + j, width, units, made)) return std::nullopt;
    if (i + made > j + width) {
      tooWide = true;
      return std::nullopt;
    }
    std::memcpy(out + i, units, made * sizeof(char16_t));
    i += made;
    j += width;
  }
  if (i > 0 && out[0] == 0xFEFF) {
    std::memmove(out, out + 1, (i - 1) * sizeof(char16_t));
    --i;
  }
  return i;
}

}  // namespace vq
