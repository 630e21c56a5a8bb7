#include "kit/TextEncoding.h"

#include "kit/AsciiCase.h"
#include "kit/DoubleByteCodePage.h"
#include "kit/StrictConverter.h"

#include <uchardet.h>
#include <unicode/ucnv.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <langinfo.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <type_traits>

namespace vq {
namespace {

// Numbers follow the platform numbering the settings and older files use:
// small numbers for the classic encodings, 0x8000xxxx for the extended ones.
constexpr EncodingInfo kCandidates[] = {
    {kEncodingASCII, "Western (ASCII)", "US-ASCII", "us-ascii"},
    {3, "Japanese (EUC)", "EUC-JP", "euc-jp"},
    {kEncodingUTF8, "Unicode (UTF-8)", "UTF-8", "utf-8"},
    {kEncodingISOLatin1, "Western (ISO Latin 1)", "ISO-8859-1", "iso-8859-1"},
    {8, "Japanese (Shift JIS)", "Shift_JIS", "shift_jis"},
    {9, "Central European (ISO Latin 2)", "ISO-8859-2", "iso-8859-2"},
    {kEncodingUTF16, "Unicode (UTF-16)", "UTF-16", "utf-16"},
    {11, "Cyrillic (Windows)", "windows-1251", "windows-1251"},
    {12, "Western (Windows Latin 1)", "windows-1252", "windows-1252"},
    {13, "Greek (Windows)", "windows-1253", "windows-1253"},
    {14, "Turkish (Windows Latin 5)", "windows-1254", "windows-1254"},
    {15, "Central European (Windows Latin 2)", "windows-1250", "windows-1250"},
    {21, "Japanese (ISO 2022-JP)", "ISO-2022-JP", "iso-2022-jp"},
    {30, "Western (Mac OS Roman)", "macintosh", "macintosh"},
    {0x80000205, "Cyrillic (ISO 8859-5)", "ISO-8859-5", "iso-8859-5"},
    {0x80000206, "Arabic (ISO 8859-6)", "ISO-8859-6", "iso-8859-6"},
    {0x80000207, "Greek (ISO 8859-7)", "ISO-8859-7", "iso-8859-7"},
    {0x80000208, "Hebrew (ISO 8859-8)", "ISO-8859-8", "iso-8859-8"},
    {0x80000209, "Turkish (ISO Latin 5)", "ISO-8859-9", "iso-8859-9"},
    {0x8000020B, "Thai (ISO 8859-11)", "ISO-8859-11", "iso-8859-11"},
    {0x8000020D, "Baltic (ISO Latin 7)", "ISO-8859-13", "iso-8859-13"},
    {0x8000020F, "Western (ISO Latin 9)", "ISO-8859-15", "iso-8859-15"},
    {0x8000041D, "Thai (Windows, DOS)", "windows-874-2000", "cp874"},
    {0x80000420, "Japanese (Windows, DOS)", "windows-932", "cp932"},
    {0x80000421, "Simplified Chinese (Windows, DOS)", "windows-936-2000", "cp936"},
    {kEncodingDOSKorean, "Korean (Windows, DOS)", "windows-949-2000", "cp949"},
    {0x80000423, "Traditional Chinese (Windows, DOS)", "windows-950-2000", "cp950"},
    {0x80000505, "Hebrew (Windows)", "windows-1255", "windows-1255"},
    {0x80000506, "Arabic (Windows)", "windows-1256", "windows-1256"},
    {0x80000507, "Baltic (Windows)", "windows-1257", "windows-1257"},
    {0x80000508, "Vietnamese (Windows)", "windows-1258", "windows-1258"},
    {0x80000632, "Simplified Chinese (GB 18030)", "GB18030", "gb18030"},
    {0x80000840, "Korean (ISO 2022-KR)", "ISO-2022-KR", "iso-2022-kr"},
    {0x80000930, "Simplified Chinese (GB 2312)", "EUC-CN", "euc-cn"},
    {kEncodingEUCKR, "Korean (EUC)", "EUC-KR", "euc-kr"},
    {0x80000A02, "Cyrillic (KOI8-R)", "KOI8-R", "koi8-r"},
    {0x80000A03, "Traditional Chinese (Big 5)", "Big5", "big5"},
    {0x80000A06, "Traditional Chinese (Big 5 HKSCS)", "Big5-HKSCS", "big5-hkscs"},
    {0x80000A08, "Ukrainian (KOI8-U)", "KOI8-U", "koi8-u"},
    {kEncodingUTF32, "Unicode (UTF-32)", "UTF-32", "utf-32"},
    {kEncodingUTF16BE, "Unicode (UTF-16BE)", "UTF-16BE", "utf-16be"},
    {kEncodingUTF16LE, "Unicode (UTF-16LE)", "UTF-16LE", "utf-16le"},
    {kEncodingUTF32BE, "Unicode (UTF-32BE)", "UTF-32BE", "utf-32be"},
    {kEncodingUTF32LE, "Unicode (UTF-32LE)", "UTF-32LE", "utf-32le"},
};

// The machine-order converters behind the two "with byte-order mark" numbers.
const char* writingConverterName(StringEncoding encoding) {
  constexpr bool little = std::endian::native == std::endian::little;
  if (encoding == kEncodingUTF16) return little ? "UTF-16LE" : "UTF-16BE";
  if (encoding == kEncodingUTF32) return little ? "UTF-32LE" : "UTF-32BE";
  return nullptr;
}

bool isUnicodeWithMark(StringEncoding encoding) {
  return encoding == kEncodingUTF16 || encoding == kEncodingUTF32 || encoding == kEncodingUTF16BE ||
         encoding == kEncodingUTF16LE || encoding == kEncodingUTF32BE || encoding == kEncodingUTF32LE;
}

std::string canonicalName(const char* name) {
  UErrorCode status = U_ZERO_ERROR;
  ConverterPtr converter(ucnv_open(name, &status));
  if (U_FAILURE(status)) return {};
  const char* canonical = ucnv_getName(converter.get(), &status);
  return U_SUCCESS(status) && canonical ? canonical : "";
}

}  // namespace

const std::vector<EncodingInfo>& availableEncodings() {
  static const std::vector<EncodingInfo> catalogue = [] {
    std::vector<EncodingInfo> entries;
    for (const EncodingInfo& candidate : kCandidates) {
      if (openStrict(candidate.converterName)) entries.push_back(candidate);
    }
    return entries;
  }();
  return catalogue;
}

const EncodingInfo* encodingInfo(StringEncoding encoding) {
  // ICU builds the Unicode converters in, so they need no catalogue, which
  // opens every converter (a tenth of converting one short file).
  if (encoding == kEncodingUTF8 || isUnicodeWithMark(encoding)) {
    for (const EncodingInfo& candidate : kCandidates) {
      if (candidate.number == encoding) return &candidate;
    }
  }
  for (const EncodingInfo& entry : availableEncodings()) {
    if (entry.number == encoding) return &entry;
  }
  return nullptr;
}

std::string displayName(StringEncoding encoding) {
  const EncodingInfo* info = encodingInfo(encoding);
  return info ? info->displayName : "";
}

bool isASCII(std::string_view bytes) {
  size_t i = 0;
  for (; i + 8 <= bytes.size(); i += 8) {
    uint64_t word;
    std::memcpy(&word, bytes.data() + i, 8);
    if (word & 0x8080808080808080ull) return false;
  }
  for (; i < bytes.size(); ++i)
    if (static_cast<unsigned char>(bytes[i]) >= 0x80) return false;
  return true;
}

namespace {

// Well-formed UTF-8 walked once: eight ASCII bytes at a time, every other
// sequence through ICU's reader. With kWrite the units go
// to `out`, which may be the memory the bytes lie in, as long as the bytes
// start no earlier than the units would at one unit a byte: each step
// reads its bytes before it writes its (no more) units. The units, or
// nothing when a sequence is ill-formed.
template <bool kWrite>
std::optional<size_t> walkUTF8(const unsigned char* bytes, size_t count, char16_t* out) {
  size_t i = 0;
  size_t j = 0;
  while (j < count) {
    if (j + 8 <= count) {
      std::uint64_t word;
      std::memcpy(&word, bytes + j, sizeof word);
      if ((word & 0x8080808080808080ull) == 0) {
        if constexpr (kWrite) {
#if defined(__SSE2__)
          const __m128i eight = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(bytes + j));
          _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_unpacklo_epi8(eight, _mm_setzero_si128()));
#else
          char16_t wide[8];
          for (int k = 0; k < 8; ++k) wide[k] = static_cast<char16_t>((word >> (8 * k)) & 0xFF);
          std::memcpy(out + i, wide, sizeof wide);
#endif
        }
        i += 8;
        j += 8;
        continue;
      }
    }
    // Any other sequence is read by ICU, which holds overlong forms, encoded
    // surrogates and points past U+10FFFF to be ill-formed. It takes all of
    // its bytes before a unit is written. A run of them (Hangul words) is
    // read without looking for eight ASCII bytes between its characters.
    do {
      UChar32 point = 0;
      U8_NEXT(bytes, j, count, point);
      if (point < 0) return std::nullopt;
      if constexpr (kWrite) {
        U16_APPEND_UNSAFE(out, i, point);
      } else {
        i += U16_LENGTH(point);
      }
    } while (j < count && bytes[j] >= 0x80);
  }
  return i;
}

std::optional<icu::UnicodeString> decodeUTF8(std::string_view bytes) {
  icu::UnicodeString text;
  if (bytes.empty()) return text;
  if (bytes.size() >= INT32_MAX) return std::nullopt;
  UChar* buffer = text.getBuffer(static_cast<int32_t>(bytes.size()));
  if (!buffer) return std::nullopt;
  const auto length = walkUTF8<true>(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), buffer);
  text.releaseBuffer(length ? static_cast<int32_t>(*length) : 0);
  if (!length) return std::nullopt;
  return text;
}

// Subtitles are mostly markup, digits and line ends: eight units at a time
// while they are ASCII.
bool eightASCII(const char16_t* units) {
#if defined(__SSE2__)
  const __m128i word = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units));
  const __m128i high = _mm_and_si128(word, _mm_set1_epi16(static_cast<short>(0xFF80)));
  return _mm_movemask_epi8(_mm_cmpeq_epi16(high, _mm_setzero_si128())) == 0xFFFF;
#else
  std::uint64_t words[2];
  std::memcpy(words, units, sizeof words);
  return ((words[0] | words[1]) & 0xFF80FF80FF80FF80ull) == 0;
#endif
}

void storeEightASCII(char* out, const char16_t* units) {
#if defined(__SSE2__)
  const __m128i word = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units));
  _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(word, word));
#else
  for (int k = 0; k < 8; ++k) out[k] = static_cast<char>(units[k]);
#endif
}

// Sized exactly before writing: a buffer of three bytes a unit, zero-filled
// and then cut, touched three times the memory the output needs. An unpaired
// surrogate has no UTF-8 form, so the text fails as a whole.
std::optional<std::string> encodeUTF8(const icu::UnicodeString& text) {
  const char16_t* units = text.getBuffer();
  const size_t length = static_cast<size_t>(text.length());
  size_t bytes = 0;
  for (size_t i = 0; i < length; ++i) {
    if (i + 8 <= length && eightASCII(units + i)) {
      bytes += 8;
      i += 7;
      continue;
    }
    const char16_t c = units[i];
    if (c < 0x80) {
      bytes += 1;
    } else if (c < 0x800) {
      bytes += 2;
    } else if (!U16_IS_SURROGATE(c)) {
      bytes += 3;
    } else if (U16_IS_SURROGATE_LEAD(c) && i + 1 < length && U16_IS_TRAIL(units[i + 1])) {
      bytes += 4;
      ++i;
    } else {
      return std::nullopt;
    }
  }
  std::string out(bytes, '\0');
  char* p = out.data();
  for (size_t i = 0; i < length; ++i) {
    if (i + 8 <= length && eightASCII(units + i)) {
      storeEightASCII(p, units + i);
      p += 8;
      i += 7;
      continue;
    }
    const char32_t c = units[i];
    if (c < 0x80) {
      *p++ = static_cast<char>(c);
    } else if (c < 0x800) {
      *p++ = static_cast<char>(0xC0 | (c >> 6));
      *p++ = static_cast<char>(0x80 | (c & 0x3F));
    } else if (!U16_IS_SURROGATE(c)) {
      *p++ = static_cast<char>(0xE0 | (c >> 12));
      *p++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      *p++ = static_cast<char>(0x80 | (c & 0x3F));
    } else {
      const char32_t point = U16_GET_SUPPLEMENTARY(c, units[++i]);
      *p++ = static_cast<char>(0xF0 | (point >> 18));
      *p++ = static_cast<char>(0x80 | ((point >> 12) & 0x3F));
      *p++ = static_cast<char>(0x80 | ((point >> 6) & 0x3F));
      *p++ = static_cast<char>(0x80 | (point & 0x3F));
    }
  }
  return out;
}

// Writes the UTF-8 form of `units` at `out`, which has room for three bytes
// a unit, in one pass; gives the end of what it wrote, or nothing at an
// unpaired surrogate.
std::optional<char*> writeUTF8(std::u16string_view units, char* out) {
  const size_t length = units.size();
  char* p = out;
  size_t i = 0;
  while (i < length) {
    while (i + 8 <= length && eightASCII(units.data() + i)) {
      storeEightASCII(p, units.data() + i);
      p += 8;
      i += 8;
    }
    if (i == length) break;
    char32_t c = units[i];
    if (c < 0x80) {
      *p++ = static_cast<char>(c);
      ++i;
      continue;
    }
    // The rest of a run of non-ASCII units goes without the ASCII test:
    // Hangul, say, comes in words of three-byte characters.
    for (;;) {
      if (c < 0x800) {
        *p++ = static_cast<char>(0xC0 | (c >> 6));
        *p++ = static_cast<char>(0x80 | (c & 0x3F));
      } else if (!U16_IS_SURROGATE(c)) {
        *p++ = static_cast<char>(0xE0 | (c >> 12));
        *p++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *p++ = static_cast<char>(0x80 | (c & 0x3F));
      } else if (U16_IS_SURROGATE_LEAD(c) && i + 1 < length && U16_IS_TRAIL(units[i + 1])) {
        const char32_t point = U16_GET_SUPPLEMENTARY(c, units[++i]);
        *p++ = static_cast<char>(0xF0 | (point >> 18));
        *p++ = static_cast<char>(0x80 | ((point >> 12) & 0x3F));
        *p++ = static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        *p++ = static_cast<char>(0x80 | (point & 0x3F));
      } else {
        return std::nullopt;
      }
      if (++i == length || units[i] < 0x80) break;
      c = units[i];
    }
  }
  return p;
}

// Appends the UTF-8 form of `units` to `out`, through a buffer on the stack:
// room for the longest form in `out` itself would be filled with zeros first.
// `out` is left as it was at an unpaired surrogate.
bool appendUTF8(std::u16string_view units, std::string& out) {
  constexpr size_t kBlockUnits = 2048;
  char buffer[kBlockUnits * 3];
  const size_t start = out.size();
  // Room for two bytes a unit at once (mostly markup with some Hangul needs
  // fewer), not doubled up to it block by block, each time copying it all.
  out.reserve(start + units.size() * 2);
  while (!units.empty()) {
    size_t block = std::min(units.size(), kBlockUnits);
    if (block < units.size() && U16_IS_LEAD(units[block - 1])) --block;  // a pair stays together
    const std::optional<char*> end = writeUTF8(units.substr(0, block), buffer);
    if (!end) {
      out.resize(start);
      return false;
    }
    out.append(buffer, static_cast<size_t>(*end - buffer));
    units.remove_prefix(block);
  }
  return true;
}

}  // namespace

std::optional<icu::UnicodeString> decodeBytes(std::string_view bytes, StringEncoding encoding) {
  if (encoding == kEncodingUTF8) {
    auto text = decodeUTF8(bytes);
    if (text && text->length() > 0 && text->charAt(0) == 0xFEFF) text->remove(0, 1);
    return text;
  }
  const EncodingInfo* info = encodingInfo(encoding);
  if (!info) return std::nullopt;
  ConverterPtr converter = openStrict(info->converterName);
  if (!converter) return std::nullopt;
  icu::UnicodeString text;
  if (!bytes.empty()) {
    // No encoding here yields more than two UTF-16 units per byte.
    int32_t capacity = static_cast<int32_t>(std::min<size_t>(bytes.size() * 2 + 2, INT32_MAX));
    UChar* buffer = text.getBuffer(capacity);
    if (!buffer) return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    int32_t length =
        ucnv_toUChars(converter.get(), buffer, capacity, bytes.data(), static_cast<int32_t>(bytes.size()), &status);
    text.releaseBuffer(U_SUCCESS(status) ? length : 0);
    if (U_FAILURE(status)) return std::nullopt;
  }
  if (text.length() > 0 && text.charAt(0) == 0xFEFF) text.remove(0, 1);
  return text;
}

std::optional<ReplacingDecoding> decodeBytesReplacing(std::string_view bytes, StringEncoding encoding) {
  const EncodingInfo* info = encodingInfo(encoding);
  if (!info) return std::nullopt;
  ConverterPtr converter = openStrict(info->converterName);
  if (!converter) return std::nullopt;
  ReplacingDecoding decoding;
  const char* source = bytes.data();
  const char* const end = bytes.data() + bytes.size();
  UChar piece[1 << 12];
  // The converter stops behind each invalid sequence; a U+FFFD takes its
  // place and the conversion goes on from there.
  for (;;) {
    UChar* target = piece;
    const char* before = source;
    UErrorCode status = U_ZERO_ERROR;
    ucnv_toUnicode(converter.get(), &target, piece + std::size(piece), &source, end, nullptr, true, &status);
    decoding.text.append(piece, static_cast<int32_t>(target - piece));
    if (status == U_BUFFER_OVERFLOW_ERROR) continue;
    if (U_SUCCESS(status)) break;
    if (decoding.replaced++ == 0) decoding.firstReplaced = static_cast<size_t>(decoding.text.length());
    decoding.text.append(static_cast<UChar>(0xFFFD));
    ucnv_resetToUnicode(converter.get());
    if (source == before && target == piece) break;  // no progress: nothing more to read
  }
  if (decoding.text.length() > 0 && decoding.text.charAt(0) == 0xFEFF) {
    decoding.text.remove(0, 1);
    if (decoding.firstReplaced > 0) --decoding.firstReplaced;
  }
  return decoding;
}

std::optional<size_t> decodeInPlace(char16_t* units, size_t offset, size_t count, StringEncoding encoding,
                                    bool& tooWide) {
  tooWide = false;
  const char* bytes = reinterpret_cast<const char*>(units) + offset;
  if (encoding == kEncodingUTF8) {
    // A leading mark is part of no text; skipping its bytes drops it.
    size_t skip = std::string_view(bytes, count).starts_with("\xEF\xBB\xBF") ? 3 : 0;
    return walkUTF8<true>(reinterpret_cast<const unsigned char*>(bytes) + skip, count - skip, units);
  }
  const EncodingInfo* info = encodingInfo(encoding);
  if (!info) return std::nullopt;
  if (const DoubleByteCodePage* page = offset >= count ? DoubleByteCodePage::named(info->converterName) : nullptr)
    return page->decode(reinterpret_cast<const unsigned char*>(bytes), count, units, tooWide);
  ConverterPtr converter = openStrict(info->converterName);
  if (!converter) return std::nullopt;
  // Converted through a small buffer and moved down behind the bytes still
  // to read; one that would reach them means a wider encoding.
  char16_t piece[1 << 14];
  size_t length = 0;
  bool first = true;
  auto convert = [&](const char* source, const char* const stop) {
    for (;;) {
      UChar* target = piece;
      UErrorCode status = U_ZERO_ERROR;
      ucnv_toUnicode(converter.get(), &target, piece + std::size(piece), &source, stop, nullptr, true, &status);
      if (U_FAILURE(status) && status != U_BUFFER_OVERFLOW_ERROR) return false;
      const char16_t* from = piece;
      if (first && target > piece) {
        first = false;
        if (piece[0] == 0xFEFF) ++from;
      }
      const size_t made = static_cast<size_t>(target - from);
      const size_t unread = offset + static_cast<size_t>(source - bytes);  // in bytes from `units`
      if ((length + made) * sizeof(char16_t) > unread) {
        tooWide = true;
        return false;
      }
      std::memcpy(units + length, from, made * sizeof(char16_t));
      length += made;
      if (status != U_BUFFER_OVERFLOW_ERROR) return true;
    }
  };
  return convert(bytes, bytes + count) ? std::optional<size_t>(length) : std::nullopt;
}

std::optional<StringEncoding> likelierReading(std::string_view bytes, StringEncoding other, bool& certain) {
  certain = false;
  const EncodingInfo* info = encodingInfo(other);
  ConverterPtr converter = info ? openStrict(info->converterName) : nullptr;
  if (!converter) return kEncodingUTF8;
  const auto* utf8 = reinterpret_cast<const unsigned char*>(bytes.data());
  // Small pieces first: one reading usually fails in the first line.
  size_t step = 256;
  size_t utf8At = 0;
  size_t utf8Units = 0;
  const char* source = bytes.data();
  const char* const end = source + bytes.size();
  size_t otherUnits = 0;
  char16_t piece[1 << 14];
  while (utf8At < bytes.size() || source < end) {
    bool utf8Valid = true;
    if (utf8At < bytes.size()) {
      // A piece ends before a lead byte, so no sequence is cut.
      size_t stop = std::min(bytes.size(), utf8At + step);
      while (stop < bytes.size() && (utf8[stop] & 0xC0) == 0x80) ++stop;
      const auto units = walkUTF8<false>(utf8 + utf8At, stop - utf8At, nullptr);
      utf8Valid = units.has_value();
      utf8Units += units.value_or(0);
      utf8At = stop;
    }
    bool otherValid = true;
    if (source < end) {
      const char* const stop = source + std::min<size_t>(static_cast<size_t>(end - source), step);
      for (;;) {
        UChar* target = piece;
        UErrorCode status = U_ZERO_ERROR;
        ucnv_toUnicode(converter.get(), &target, piece + std::size(piece), &source, stop, nullptr, stop == end,
                       &status);
        otherUnits += static_cast<size_t>(target - piece);
        if (status == U_BUFFER_OVERFLOW_ERROR) continue;
        otherValid = U_SUCCESS(status);
        break;
      }
    }
    if (!utf8Valid && !otherValid) return std::nullopt;
    if (!utf8Valid) return other;
    if (!otherValid) return kEncodingUTF8;
    step = std::min<size_t>(step * 2, size_t{1} << 16);
  }
  certain = true;
  return otherUnits < utf8Units ? other : kEncodingUTF8;
}

std::optional<int32_t> decodedLength(std::string_view bytes, StringEncoding encoding) {
  if (bytes.empty()) return encodingInfo(encoding) ? std::optional<int32_t>(0) : std::nullopt;
  UErrorCode status = U_ZERO_ERROR;
  int32_t length = 0;
  if (encoding == kEncodingUTF8) {
    const auto units = walkUTF8<false>(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), nullptr);
    if (!units || *units > INT32_MAX) return std::nullopt;
    return static_cast<int32_t>(*units);
  } else {
    const EncodingInfo* info = encodingInfo(encoding);
    ConverterPtr converter = info ? openStrict(info->converterName) : nullptr;
    if (!converter) return std::nullopt;
    length = ucnv_toUChars(converter.get(), nullptr, 0, bytes.data(), static_cast<int32_t>(bytes.size()), &status);
  }
  if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) return std::nullopt;
  return length;
}

std::optional<std::string> encodeText(const icu::UnicodeString& text, StringEncoding encoding) {
  if (encoding == kEncodingUTF8) return encodeUTF8(text);
  const EncodingInfo* info = encodingInfo(encoding);
  if (!info) return std::nullopt;
  const char* name = writingConverterName(encoding);
  ConverterPtr converter = openStrict(name ? name : info->converterName);
  if (!converter) return std::nullopt;
  // Only a text that needs a byte-order mark in front is copied.
  icu::UnicodeString marked;
  if (isUnicodeWithMark(encoding) && !(text.length() > 0 && text.charAt(0) == 0xFEFF)) {
    marked.append(static_cast<UChar>(0xFEFF));
    marked.append(text);
  }
  const icu::UnicodeString& source = marked.isEmpty() ? text : marked;
  UErrorCode status = U_ZERO_ERROR;
  int32_t needed = ucnv_fromUChars(converter.get(), nullptr, 0, source.getBuffer(), source.length(), &status);
  if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) return std::nullopt;
  std::string out(static_cast<size_t>(needed), '\0');
  status = U_ZERO_ERROR;
  ucnv_reset(converter.get());
  ucnv_fromUChars(converter.get(), out.data(), needed, source.getBuffer(), source.length(), &status);
  if (U_FAILURE(status) && status != U_STRING_NOT_TERMINATED_WARNING) return std::nullopt;
  return out;
}

struct TextEncoder::Converter {
  ConverterPtr handle;
};

namespace {

// The end of the run of ASCII units that starts at `at`, four at a time.
size_t asciiRunEnd(std::u16string_view text, size_t at) {
  while (at + 4 <= text.size()) {
    std::uint64_t four;
    std::memcpy(&four, text.data() + at, sizeof four);
    if (four & 0xFF80FF80FF80FF80ull) break;
    at += 4;
  }
  while (at < text.size() && text[at] < 0x80) ++at;
  return at;
}

// Whether the converter of `name` is a code page of one and two bytes that
// writes each ASCII character as that one byte, asked once a process.
bool writesASCIIAsItself(const char* name) {
  static std::mutex mutex;
  static std::map<std::string, bool> known;
  std::lock_guard lock(mutex);
  auto [it, inserted] = known.try_emplace(name, false);
  if (!inserted) return it->second;
  if (!DoubleByteCodePage::named(name)) return false;
  ConverterPtr converter = openStrict(name);
  if (!converter) return false;
  char16_t ascii[128];
  for (char16_t c = 0; c < 128; ++c) ascii[c] = c;
  char bytes[512];
  char* target = bytes;
  const UChar* source = ascii;
  UErrorCode status = U_ZERO_ERROR;
  ucnv_fromUnicode(converter.get(), &target, bytes + sizeof bytes, &source, ascii + 128, nullptr, true, &status);
  bool itself = U_SUCCESS(status) && target - bytes == 128;
  for (int c = 0; itself && c < 128; ++c) itself = bytes[c] == static_cast<char>(c);
  it->second = itself;
  return itself;
}

}  // namespace

TextEncoder::TextEncoder(StringEncoding encoding, bool markMissing)
    : encoding_(encoding), markPending_(markMissing && isUnicodeWithMark(encoding)) {
  if (encoding == kEncodingUTF8) return;
  const EncodingInfo* info = encodingInfo(encoding);
  const char* name = writingConverterName(encoding);
  ConverterPtr handle = info ? openStrict(name ? name : info->converterName) : nullptr;
  if (!handle) {
    failed_ = true;
    return;
  }
  converter_ = new Converter{std::move(handle)};
  asciiItself_ = writesASCIIAsItself(name ? name : info->converterName);
}

TextEncoder::~TextEncoder() { delete converter_; }

bool TextEncoder::encodeUnicode(std::u16string_view piece, std::string& out) {
  if (piece.empty()) return true;
  return appendUTF8(piece, out);
}

bool TextEncoder::encodeConverted(std::u16string_view piece, bool flush, std::string& out) {
  if (!asciiItself_) return encodeThroughConverter(piece, flush, out);
  // A call into the converter costs as much as a few dozen characters, so
  // only long ASCII runs go past it; short ones (the spaces between words)
  // go with the characters around them.
  constexpr size_t kLongRun = 32;
  size_t from = 0;  // the converter's part starts here
  size_t i = 0;
  while (i < piece.size()) {
    if (piece[i] >= 0x80) {
      ++i;
      continue;
    }
    const size_t end = asciiRunEnd(piece, i + 1);
    if (end - i < kLongRun) {
      i = end;
      continue;
    }
    if (i > from) {
      if (!encodeThroughConverter(piece.substr(from, i - from), false, out)) return false;
      converterHoldsLead_ = U16_IS_LEAD(piece[i - 1]);
    }
    // A lead surrogate the converter holds meets this run, which must fail
    // there as it would.
    if (converterHoldsLead_) {
      from = i;
      i = end;
      continue;
    }
    const size_t at = out.size();
    out.resize(at + (end - i));
    for (size_t k = i; k < end; ++k) out[at + k - i] = static_cast<char>(piece[k]);
    from = i = end;
  }
  if (from < piece.size()) {
    if (!encodeThroughConverter(piece.substr(from), false, out)) return false;
    converterHoldsLead_ = U16_IS_LEAD(piece.back());
  }
  return !flush || encodeThroughConverter({}, true, out);
}

bool TextEncoder::encodeThroughConverter(std::u16string_view piece, bool flush, std::string& out) {
  const UChar* source = piece.data();
  const UChar* sourceEnd = source + piece.size();
  char buffer[1 << 14];
  for (;;) {
    char* target = buffer;
    UErrorCode status = U_ZERO_ERROR;
    ucnv_fromUnicode(converter_->handle.get(), &target, buffer + sizeof buffer, &source, sourceEnd, nullptr, flush,
                     &status);
    out.append(buffer, static_cast<size_t>(target - buffer));
    if (status == U_BUFFER_OVERFLOW_ERROR) continue;
    return U_SUCCESS(status);
  }
}

bool TextEncoder::encode(std::u16string_view piece, std::string& out) {
  if (failed_) return false;
  if (piece.empty()) return true;
  if (!started_) {
    started_ = true;
    if (markPending_ && piece.front() != 0xFEFF && !encodeConverted(u"\uFEFF", false, out)) failed_ = true;
    markPending_ = false;
  }
  if (!failed_ && converter_) {
    failed_ = !encodeConverted(piece, false, out);
  } else if (!failed_) {
    if (heldLead_) {
      const char16_t pair[2] = {heldLead_, piece.front()};
      heldLead_ = 0;
      failed_ = !encodeUnicode({pair, 2}, out);
      piece.remove_prefix(1);
    }
    if (!failed_ && !piece.empty() && U16_IS_LEAD(piece.back())) {
      heldLead_ = piece.back();
      piece.remove_suffix(1);
    }
    if (!failed_) failed_ = !encodeUnicode(piece, out);
  }
  return !failed_;
}

bool TextEncoder::finish(std::string& out) {
  if (failed_) return false;
  // An empty text still gets its mark, as encodeText gives it.
  if (!started_ && markPending_) {
    started_ = true;
    markPending_ = false;
    if (!encodeConverted(u"\uFEFF", false, out)) failed_ = true;
  }
  if (heldLead_) failed_ = true;  // a lone surrogate at the very end
  if (!failed_ && converter_) failed_ = !encodeConverted({}, true, out);
  return !failed_;
}

std::optional<StringEncoding> detectEncoding(std::string_view bytes) {
  struct DetectorDeleter {
    void operator()(uchardet_t detector) const { uchardet_delete(detector); }
  };
  std::unique_ptr<std::remove_pointer_t<uchardet_t>, DetectorDeleter> detector(uchardet_new());
  if (!detector) return std::nullopt;
  if (uchardet_handle_data(detector.get(), bytes.data(), bytes.size()) != 0) return std::nullopt;
  uchardet_data_end(detector.get());
  // The detector's names ("WINDOWS-1252", "SHIFT_JIS", "BIG5", ...) are the
  // converter names or aliases of the catalogue, in capitals; "" is no answer.
  const char* name = uchardet_get_charset(detector.get());
  if (!name || !*name) return std::nullopt;
  return parseEncodingName(name);
}

StringEncoding defaultCStringEncoding() {
  std::string codeset = canonicalName(nl_langinfo(CODESET));
  if (!codeset.empty()) {
    for (const EncodingInfo& entry : availableEncodings()) {
      if (entry.number == kEncodingUTF16 || entry.number == kEncodingUTF32) continue;
      if (canonicalName(entry.converterName) == codeset) return entry.number;
    }
  }
  return kEncodingASCII;
}

std::optional<StringEncoding> parseEncodingName(std::string_view name) {
  std::string lower = asciiLowercase(name);
  if (lower.empty()) return std::nullopt;

  // A number, decimal or 0x-hex.
  {
    std::string_view digits = lower;
    int base = 10;
    if (digits.starts_with("0x")) {
      digits.remove_prefix(2);
      base = 16;
    }
    StringEncoding number = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number, base);
    if (!digits.empty() && ec == std::errc() && end == digits.data() + digits.size()) {
      if (encodingInfo(number)) return number;
      return std::nullopt;
    }
  }

  // ICU's "cp949" is IBM's table; users mean Microsoft's, so the common
  // aliases are settled here before ICU's alias lookup.
  struct Alias {
    const char* name;
    StringEncoding number;
  };
  static constexpr Alias kAliases[] = {
      {"utf-8", kEncodingUTF8},
      {"utf8", kEncodingUTF8},
      {"utf-16", kEncodingUTF16},
      {"utf16", kEncodingUTF16},
      {"utf-16le", kEncodingUTF16LE},
      {"utf-16be", kEncodingUTF16BE},
      {"utf-32", kEncodingUTF32},
      {"utf-32le", kEncodingUTF32LE},
      {"utf-32be", kEncodingUTF32BE},
      {"cp949", kEncodingDOSKorean},
      {"windows-949", kEncodingDOSKorean},
      {"uhc", kEncodingDOSKorean},
      {"euc-kr", kEncodingEUCKR},
      {"euckr", kEncodingEUCKR},
      {"latin1", kEncodingISOLatin1},
      {"ascii", kEncodingASCII},
  };
  for (const Alias& alias : kAliases) {
    if (lower == alias.name && encodingInfo(alias.number)) return alias.number;
  }
  for (const EncodingInfo& entry : availableEncodings()) {
    if (lower == entry.shellName || asciiLowercase(entry.displayName) == lower ||
        asciiLowercase(entry.converterName) == lower)
      return entry.number;
  }
  std::string canonical = canonicalName(std::string(name).c_str());
  if (!canonical.empty()) {
    for (const EncodingInfo& entry : availableEncodings()) {
      if (entry.number == kEncodingUTF16 || entry.number == kEncodingUTF32) continue;
      if (canonicalName(entry.converterName) == canonical) return entry.number;
    }
  }
  return std::nullopt;
}

}  // namespace vq
