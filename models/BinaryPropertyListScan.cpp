/*
 * Walks the offset table of a binary property list and inspects its text objects in place,
 * building nothing. The trailer in the last 32 bytes gives the table's position, entry width and
 * entry count, and each entry leads to an object whose marker byte holds its type and length.
 * Numbers read from the data are checked against the size before they are used to address it. A
 * trailer that does not fit ends the scan with false, while a bad object is merely passed over.
 */
#include "models/BinaryPropertyListScan.h"

namespace vq {
namespace {

constexpr std::size_t kHeaderLength = 8;  // "bplist00"
constexpr std::size_t kTrailerLength = 32;

std::uint64_t bigEndian(const std::uint8_t* bytes, std::size_t count) {
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < count; ++i) value = (value << 8) | bytes[i];
  return value;
}

// Whether the text object at `offset` holds a NUL; false for anything that
// is not a text object framed inside the data.
bool textObjectHoldsNUL(const std::uint8_t* data, std::size_t size, std::uint64_t offset) {
  if (offset < kHeaderLength || offset >= size) return false;
  const std::uint8_t marker = data[offset];
  const unsigned type = marker >> 4;
  if (type != 0x5 && type != 0x6) return false;  // ASCII and UTF-16 text
  std::uint64_t length = marker & 0xf;
  std::uint64_t position = offset + 1;
  // For example, the bytes 5F 10 14 announce a one-byte length of 20, and the text starts three
  // bytes after the marker.
  if (length == 0xf) {  // the length follows as an integer object
    if (position >= size || (data[position] >> 4) != 0x1 || (data[position] & 0xf) > 3) return false;
    const std::size_t bytes = std::size_t{1} << (data[position] & 0xf);
    if (bytes > size - position - 1) return false;
    length = bigEndian(data + position + 1, bytes);
    position += 1 + bytes;
  }
  const std::uint64_t unit = type == 0x5 ? 1 : 2;
  // Dividing the room left, instead of multiplying the length, keeps a huge 64-bit length from
  // overflowing past the check.
  if (length > (size - position) / unit) return false;
  for (std::uint64_t i = 0; i < length; ++i) {
    const std::uint8_t* at = data + position + i * unit;
    // A UTF-16 unit is NUL only when both bytes are zero; "A" is 00 41 and does not count.
    if (at[0] == 0 && (unit == 1 || at[1] == 0)) return true;
  }
  return false;
}

}  // namespace

bool binaryPropertyListHoldsNULText(const std::uint8_t* data, std::size_t size) {
  if (size < kHeaderLength + kTrailerLength) return false;
  const std::uint8_t* trailer = data + size - kTrailerLength;
  const std::size_t offsetSize = trailer[6];
  const std::uint64_t objects = bigEndian(trailer + 8, 8);
  const std::uint64_t table = bigEndian(trailer + 24, 8);
  const std::size_t tableEnd = size - kTrailerLength;
  if (offsetSize < 1 || offsetSize > 8 || table < kHeaderLength || table >= tableEnd) return false;
  // Division again avoids overflow, and it ensures that every table entry read below ends before
  // the trailer.
  if (objects > (tableEnd - table) / offsetSize) return false;
  for (std::uint64_t i = 0; i < objects; ++i) {
    const std::uint64_t offset = bigEndian(data + table + i * offsetSize, offsetSize);
    if (textObjectHoldsNUL(data, size, offset)) return true;
  }
  return false;
}

}  // namespace vq
