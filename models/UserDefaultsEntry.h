#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// How the encrypted settings store names and seals its one entry, derived
// from the application's identifier (a reverse-domain text such as
// "org.subconv.subconv"):
//
//   identifier data  the identifier as UTF-16 with a byte-order mark, in the
//                    machine's byte order (FF FE and low bytes first here)
//   key              SHA-256 of the identifier data, 32 bytes
//   entry name       the identifier data sealed with the key, two lower-case
//                    hex digits per byte: 32 * (L / 16 + 1) characters for L
//                    bytes of identifier data
//
// Both are rebuilt on every start and are the same in every run, which is
// how the store finds its entry again. Anyone who knows the identifier can
// derive them: the entry is hidden, not protected.

#include <optional>
#include <string>
#include <string_view>

#include "kit/ByteBuffer.h"

namespace vq {

struct UserDefaultsEntry {
  ByteBuffer key;
  std::string name;
};

// The identifier (UTF-8; broken sequences become U+FFFD) as UTF-16 with a
// byte-order mark, machine order: the kit's encoding 10.
std::optional<ByteBuffer> identifierData(std::string_view identifier);

// The key and entry name for an identifier, or nothing for an empty one.
std::optional<UserDefaultsEntry> userDefaultsEntry(std::string_view identifier);

}  // namespace vq
