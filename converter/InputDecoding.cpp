#include "converter/InputDecoding.h"

#include "kit/MemoryPages.h"
#include "kit/StringExtended.h"
#include "kit/UnitSearch.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace subconv {
namespace {

struct ByteOrderMarkBytes {
  std::string_view bytes;
  StringEncoding encoding;
};

}  // namespace

// The first byte picks the one mark that is tried; "FF FE 00 00" wins over
// "FF FE".
std::optional<StringEncoding> byteOrderMark(std::string_view bytes) {
  static constexpr ByteOrderMarkBytes kMarks[] = {
      {std::string_view("\x00\x00\xFE\xFF", 4), vq::kEncodingUTF32BE},
      {"\xEF\xBB\xBF", vq::kEncodingUTF8},
      {"\xFE\xFF", vq::kEncodingUTF16BE},
      {std::string_view("\xFF\xFE\x00\x00", 4), vq::kEncodingUTF32LE},
      {"\xFF\xFE", vq::kEncodingUTF16LE},
  };
  if (bytes.empty()) return std::nullopt;
  for (const ByteOrderMarkBytes& mark : kMarks) {
    if (mark.bytes[0] != bytes[0]) continue;
    if (bytes.starts_with(mark.bytes)) return mark.encoding;
    if (mark.bytes[0] != '\xFF') return std::nullopt;  // only FF has a second candidate
  }
  return std::nullopt;
}

DecodedInput decodeInput(std::string_view bytes, StringEncoding chosen) {
  DecodedInput input;
  const std::optional<StringEncoding> mark = byteOrderMark(bytes);
  if (chosen != 0) {
    // A chosen encoding wins over any byte-order mark; only the generic
    // UTF-16 and UTF-32 take their byte order from it, so the order the
    // mark names is the encoding read (and written back on re-timing).
    const bool sameFamily =
        mark && ((chosen == vq::kEncodingUTF16 && (*mark == vq::kEncodingUTF16LE || *mark == vq::kEncodingUTF16BE)) ||
                 (chosen == vq::kEncodingUTF32 && (*mark == vq::kEncodingUTF32LE || *mark == vq::kEncodingUTF32BE)));
    if (sameFamily) chosen = *mark;
    input.encoding = chosen;
    input.byteOrderMark = mark == chosen;
    input.text = vq::decodeBytes(bytes, chosen);
    return input;
  }
  if (mark) {
    input.encoding = *mark;
    input.byteOrderMark = true;
    input.text = vq::decodeBytes(bytes, *mark);
    return input;
  }
  // Korean files come in code page 949 or UTF-8. UTF-8 Korean is either
  // invalid as 949 or decodes there into more units, so the shorter valid
  // reading wins, and a tie goes to UTF-8. Plain ASCII reads the same in
  // both, so it needs one decoding; otherwise only the UTF-8 length is
  // needed to choose.
  if (vq::isASCII(bytes)) {
    input.encoding = vq::kEncodingUTF8;
    input.text = vq::decodeBytes(bytes, vq::kEncodingUTF8);
    return input;
  }
  auto korean = vq::decodeBytes(bytes, vq::kEncodingDOSKorean);
  if (!korean) {
    // UTF-8 Korean is nearly always invalid as 949: one decoding decides.
    if (auto text = vq::decodeBytes(bytes, vq::kEncodingUTF8)) {
      input.encoding = vq::kEncodingUTF8;
      input.text = std::move(text);
      return input;
    }
  }
  auto utf8Length = korean ? vq::decodedLength(bytes, vq::kEncodingUTF8) : std::nullopt;
  if (korean && (!utf8Length || korean->length() < *utf8Length)) {
    input.encoding = vq::kEncodingDOSKorean;
    input.text = std::move(korean);
  } else if (utf8Length) {
    korean.reset();
    input.encoding = vq::kEncodingUTF8;
    input.text = vq::decodeBytes(bytes, vq::kEncodingUTF8);
  } else {
    // Neither: some other legacy encoding. The detector's guess is taken
    // when the bytes are valid in it, else the locale's encoding is tried.
    if (auto detected = vq::detectEncoding(bytes)) {
      if (auto text = vq::decodeBytes(bytes, *detected)) {
        input.encoding = *detected;
        input.text = std::move(text);
        return input;
      }
    }
    input.encoding = vq::defaultCStringEncoding();
    input.text = vq::decodeBytes(bytes, input.encoding);
  }
  return input;
}

namespace {

// The encoding the bytes are read in, as decodeInput chooses it; `certain`
// false when only decoding them to the end can tell (a failure then leaves
// the choice to decodeInput), nothing when neither Korean reading holds.
std::optional<StringEncoding> chosenEncoding(std::string_view bytes, StringEncoding chosen, bool& byteOrderMark,
                                             bool& certain) {
  certain = true;
  const std::optional<StringEncoding> mark = subconv::byteOrderMark(bytes);
  if (chosen != 0) {
    const bool sameFamily =
        mark && ((chosen == vq::kEncodingUTF16 && (*mark == vq::kEncodingUTF16LE || *mark == vq::kEncodingUTF16BE)) ||
                 (chosen == vq::kEncodingUTF32 && (*mark == vq::kEncodingUTF32LE || *mark == vq::kEncodingUTF32BE)));
    if (sameFamily) chosen = *mark;
    byteOrderMark = mark == chosen;
    return chosen;
  }
  if (mark) {
    byteOrderMark = true;
    return *mark;
  }
  if (vq::isASCII(bytes)) return vq::kEncodingUTF8;
  // The Korean choice: code page 949 when it is valid and shorter than a
  // valid UTF-8 reading. Each nearly always fails early on the other's
  // bytes, and the one left is decoded at once.
  return vq::likelierReading(bytes, vq::kEncodingDOSKorean, certain);
}

}  // namespace

DecodedInput decodeFile(const std::string& path, StringEncoding chosen, vq::ReadProblem& problem, vq::PriorLook look,
                        int* systemError) {
  DecodedInput input;
  icu::UnicodeString text;
  char16_t* units = nullptr;
  size_t size = 0;
  size_t count = 0;
  // The bytes go in the second half of the text's buffer: UTF-8 and the code
  // pages give at most one unit a byte, written behind the bytes still
  // to decode.
  problem = vq::readRegularFileInto(
      path,
      [&](size_t bytes) -> char* {
        size = bytes;
        units = text.getBuffer(static_cast<int32_t>(std::max<size_t>(bytes, 1)));
        return units ? reinterpret_cast<char*>(units) + bytes : nullptr;
      },
      count, vq::kLargestReadableFile, look, systemError);
  auto wholeBytes = [&] {
    // The encoding needs the bytes once more: read as a whole.
    if (units) text.releaseBuffer(0);
    units = nullptr;
    vq::ReadOutcome read = vq::readRegularFile(path, vq::kLargestReadableFile, look);
    problem = read.problem;
    if (systemError) *systemError = read.error;
    return read.bytes ? decodeInput(*read.bytes, chosen) : DecodedInput();
  };
  if (problem != vq::ReadProblem::None) {
    if (units) text.releaseBuffer(0);
    return input;
  }
  const std::string_view bytes(reinterpret_cast<const char*>(units) + size, count);
  bool certain = true;
  std::optional<StringEncoding> encoding = chosenEncoding(bytes, chosen, input.byteOrderMark, certain);
  if (!encoding) return wholeBytes();  // the detector's turn
  input.encoding = *encoding;
  bool tooWide = false;
  const std::optional<size_t> length = vq::decodeInPlace(units, size, count, input.encoding, tooWide);
  if (tooWide || (!length && !certain)) return wholeBytes();
  // The bytes it was decoded from, past its end.
  vq::releasePages(units + length.value_or(0), units + size);
  text.releaseBuffer(length ? static_cast<int32_t>(*length) : 0);
  if (length) input.text = std::move(text);
  return input;
}

namespace {

// The first `unit` at or after `at`, or `length`; eight units at a time, as
// films have one line end a line.
size_t nextUnit(const char16_t* units, size_t at, size_t length, char16_t unit) {
  const size_t found = vq::findUnit(std::u16string_view(units, length), unit, at);
  return found == std::u16string_view::npos ? length : found;
}

}  // namespace

LineEndCounts countLineEnds(std::u16string_view text) {
  LineEndCounts ends;
  for (size_t at = nextUnit(text.data(), 0, text.size(), u'\n'); at < text.size();
       at = nextUnit(text.data(), at + 1, text.size(), u'\n')) {
    ++ends.lineFeeds;
    if (at > 0 && text[at - 1] == u'\r') ++ends.windows;
  }
  return ends;
}

void joinWindowsLineEnds(icu::UnicodeString& text) {
  // Most files have no "\r" at all: the search for one is all they cost.
  const size_t first = vq::findUnit(vq::view(text), u'\r');
  if (first == std::u16string_view::npos) return;
  const size_t length = static_cast<size_t>(text.length());
  char16_t* units = text.getBuffer(text.length());
  size_t write = first;
  size_t read = first;
  // One pass, moving the text down eight units at a time, instead of a copy
  // a line; a block holding a "\r" (a film has one a line) other than a
  // single one before a "\n" goes a unit at a time, each "\r" before a "\n"
  // dropped. Each block is read before it is written, and is written below
  // the next one, so nothing is overwritten before it is read.
  while (read < length) {
#if defined(__SSE2__)
    if (read + 8 <= length) {
      const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + read));
      const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi16(block, _mm_set1_epi16(u'\r'))));
      if (mask == 0) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(units + write), block);
        read += 8;
        write += 8;
        continue;
      }
      // One "\r", before a "\n": the block, then the units after the "\r"
      // over it, one place down. The second store reaches k units past the
      // block's place, which must lie below what is still to read.
      const size_t k = static_cast<size_t>(__builtin_ctz(mask)) / 2;
      if ((mask >> (2 * k + 2)) == 0 && read + k + 9 <= length && write + k <= read && units[read + k + 1] == u'\n') {
        const __m128i rest = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + read + k + 1));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(units + write), block);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(units + write + k), rest);
        read += 8;
        write += 7;
        continue;
      }
    }
#endif
    const size_t end = std::min(length, read + 8);
    for (; read < end; ++read) {
      const char16_t c = units[read];
      if (c == u'\r' && read + 1 < length && units[read + 1] == u'\n') continue;
      units[write++] = c;
    }
  }
  text.releaseBuffer(static_cast<int32_t>(write));
}

}  // namespace subconv
