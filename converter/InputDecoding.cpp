#include "converter/InputDecoding.h"

#include "converter/KoreanReading.h"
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

std::optional<StringEncoding> unmarkedUTF16(std::string_view bytes) {
  // Text in the other encodings holds no zero byte at all: most files are
  // told by that one search.
  const std::string_view start = bytes.substr(0, std::min<size_t>(bytes.size(), 4096) & ~size_t{1});
  if (start.find('\0') == std::string_view::npos) return std::nullopt;
  // A SAMI or SubRip document begins with markup, a digit or white space,
  // which UTF-16 writes as one zero byte beside an ASCII one. Two other
  // bytes first are text in another encoding, wherever its zeros lie: else
  // a file read as such would read as UTF-16 once re-timed, its longer
  // times having moved its zeros to the other bytes of their pairs.
  if (start[0] != '\0' && start[1] != '\0') return std::nullopt;
  size_t little = 0;  // ASCII units "x 00"
  size_t big = 0;     // ASCII units "00 x"
  size_t markup = 0;  // of which "<", ">", ":" or a digit, as markup and time lines have them
  for (size_t i = 0; i + 1 < start.size(); i += 2) {
    const char a = start[i];
    const char b = start[i + 1];
    if ((a == '\0') == (b == '\0')) continue;
    const char ascii = a == '\0' ? b : a;
    if (static_cast<unsigned char>(ascii) >= 0x80) continue;
    ++(a == '\0' ? big : little);
    if (ascii == '<' || ascii == '>' || ascii == ':' || (ascii >= '0' && ascii <= '9')) ++markup;
  }
  // One byte order throughout, and enough of the formats' own characters.
  if (markup < 4) return std::nullopt;
  // Markup, times and line ends make at least a quarter of a subtitle
  // file's units, whatever its language: a few such pairs in text of another
  // encoding are not a UTF-16 file, and a re-timing that moves them by a byte
  // must not make one of it.
  const size_t pairs = start.size() / 2;
  if (std::max(little, big) * 4 < pairs) return std::nullopt;
  if (little >= 8 && big * 16 <= little) return vq::kEncodingUTF16LE;
  if (big >= 8 && little * 16 <= big) return vq::kEncodingUTF16BE;
  return std::nullopt;
}

namespace {

size_t lineOfUnit(const icu::UnicodeString& text, size_t unit) {
  const std::u16string_view before = vq::view(text).substr(0, unit);
  size_t line = 1;
  for (size_t i = 0; i < before.size(); ++i) {
    if (before[i] == u'\n' || (before[i] == u'\r' && (i + 1 >= before.size() || before[i + 1] != u'\n'))) ++line;
  }
  return line;
}

bool isKoreanOrUnicode(StringEncoding encoding) {
  return encoding == vq::kEncodingDOSKorean || encoding == vq::kEncodingEUCKR || encoding == vq::kEncodingUTF8;
}

constexpr StringEncoding kWindowsLatin1 = 12;
constexpr StringEncoding kShiftJIS = 8;
constexpr StringEncoding kGB18030 = 0x80000632;

// Encodings subtitle files come in; the detector also names Mac and IBM
// code pages, which short Western lines fit by chance.
bool isSubtitleEncoding(StringEncoding encoding) {
  const std::string name = vq::displayName(encoding);
  return !name.empty() && name.find("Mac") == std::string::npos && name.find("IBM") == std::string::npos &&
         name.find("DOS") == std::string::npos;
}

bool isWesternLetterOrMark(char16_t c) {
  return (c >= 0xC0 && c <= 0xFF && c != 0xD7 && c != 0xF7) || c == 0xA0 || c == 0xAB || c == 0xBB || c == 0xB0 ||
         c == 0xA1 || c == 0xBF || c == 0x2018 || c == 0x2019 || c == 0x201C || c == 0x201D || c == 0x2013 ||
         c == 0x2014 || c == 0x2026 || c == 0x0152 || c == 0x0153 || c == 0x0160 || c == 0x0161;
}
bool isJapanese(char16_t c) { return (c >= 0x3000 && c <= 0x30FF) || (c >= 0x4E00 && c <= 0x9FFF) || c >= 0xFF00; }
bool isChinese(char16_t c) { return (c >= 0x3000 && c <= 0x303F) || (c >= 0x4E00 && c <= 0x9FA5) || c >= 0xFF00; }

// Whether the characters past ASCII of a reading are, nearly all (Western)
// or mostly (Japanese, Chinese), what a text of that encoding is made of.
bool readsPlausibly(const icu::UnicodeString& text, StringEncoding encoding) {
  size_t beyond = 0;
  size_t fitting = 0;
  const std::u16string_view units = vq::view(text).substr(0, std::min<size_t>(text.length(), 1 << 15));
  for (char16_t c : units) {
    if (c < 0x80) continue;
    ++beyond;
    if (encoding == kWindowsLatin1 ? isWesternLetterOrMark(c) : encoding == kShiftJIS ? isJapanese(c) : isChinese(c))
      ++fitting;
  }
  return encoding == kWindowsLatin1 ? fitting == beyond : fitting * 2 > beyond;
}

// The reading of a code page 949 text that holds no Korean: the detector's
// guess, when it names another encoding subtitles come in and the bytes are
// valid in it; else the first of windows-1252, Shift JIS and GB18030 that
// reads them cleanly, as that encoding's texts read.
bool readOtherwiseThanKorean(std::string_view bytes, DecodedInput& input) {
  std::optional<StringEncoding> detected = vq::detectEncoding(bytes);
  if (detected && !isKoreanOrUnicode(*detected) && isSubtitleEncoding(*detected)) {
    if (std::optional<icu::UnicodeString> text = vq::decodeBytes(bytes, *detected)) {
      input.encoding = *detected;
      input.text = std::move(text);
      return true;
    }
  }
  for (StringEncoding encoding : {kWindowsLatin1, kShiftJIS, kGB18030}) {
    std::optional<icu::UnicodeString> text = vq::decodeBytes(bytes, encoding);
    if (!text || !readsPlausibly(*text, encoding)) continue;
    input.encoding = encoding;
    input.text = std::move(text);
    return true;
  }
  return false;
}

}  // namespace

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
    if (!input.text) {
      // The user named the encoding: what it cannot read is shown as
      // U+FFFD, with a warning, instead of failing the whole file.
      if (std::optional<vq::ReplacingDecoding> replaced = vq::decodeBytesReplacing(bytes, chosen)) {
        input.replaced = replaced->replaced;
        input.firstReplacedLine = lineOfUnit(replaced->text, replaced->firstReplaced);
        input.text = std::move(replaced->text);
      }
    }
    return input;
  }
  if (mark) {
    input.encoding = *mark;
    input.byteOrderMark = true;
    input.text = vq::decodeBytes(bytes, *mark);
    return input;
  }
  if (std::optional<StringEncoding> utf16 = unmarkedUTF16(bytes)) {
    if (auto text = vq::decodeBytes(bytes, *utf16)) {
      input.encoding = *utf16;
      input.text = std::move(text);
      return input;
    }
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
    if (!readsAsKorean(vq::view(*korean)) && readOtherwiseThanKorean(bytes, input)) return input;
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
  if (unmarkedUTF16(bytes)) return std::nullopt;  // read whole, as decodeInput reads it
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
  // A chosen encoding's invalid bytes are read again, replaced; a code page
  // 949 reading without Korean is weighed against the detector's.
  if (tooWide || (!length && (!certain || chosen != 0))) return wholeBytes();
  if (length && chosen == 0 && input.encoding == vq::kEncodingDOSKorean &&
      !readsAsKorean(std::u16string_view(units, *length)))
    return wholeBytes();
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

LineEndKinds lineEndsOf(std::u16string_view text) {
  LineEndKinds ends;
  if (vq::findUnit(text, u'\r') == std::u16string_view::npos) {
    ends.unix = vq::findUnit(text, u'\n') != std::u16string_view::npos;
    return ends;
  }
  for (size_t at = nextUnit(text.data(), 0, text.size(), u'\n'); at < text.size();
       at = nextUnit(text.data(), at + 1, text.size(), u'\n')) {
    (at > 0 && text[at - 1] == u'\r' ? ends.windows : ends.unix) = true;
    if (ends.windows && ends.unix) break;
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
