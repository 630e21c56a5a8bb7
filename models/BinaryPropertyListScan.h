#pragma once
// A look into binary property lists before libplist parses them. libplist
// 2.2 keeps text NUL-terminated and its key accessor asserts that a key has
// no NUL inside, so a file with such a key would abort the program; the scan
// finds them first.

#include <cstddef>
#include <cstdint>

namespace vq {

// True when some text object (ASCII or UTF-16) in the object table of the
// binary property list holds a NUL character. Objects the table does not
// frame properly are skipped: libplist refuses those itself.
bool binaryPropertyListHoldsNULText(const std::uint8_t* data, std::size_t size);

}  // namespace vq
