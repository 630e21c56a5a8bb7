#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// The sealed property list that sealed model files and the encrypted
// settings entry hold, outermost layer first: AES-256-CBC with the kit's
// fixed vector and the key's first 32 bytes, one zlib stream, and a
// dictionary as a binary property list (version 1.0).
//
// This hides the contents from a casual look; it does not protect them. The
// cipher has no authentication and a fixed vector, and whoever knows how the
// key was made can open the bytes.

#include <cstddef>
#include <optional>

#include "kit/ByteBuffer.h"
#include "models/PropertyListValue.h"

namespace vq {

// Inflated sizes far above any real store: a model file's dictionary and the
// settings entry, which is read at every start of the window.
inline constexpr std::size_t kLargestSealedModel = std::size_t{64} << 20;
inline constexpr std::size_t kLargestSettingsEntry = std::size_t{4} << 20;

// The dictionary inside `sealed`, or nothing. Each layer runs only when the
// one before it gave bytes: empty input, bytes that do not open under `key`
// and opened bytes that are not a zlib stream give nothing silently. Bytes
// that open and inflate but do not parse (a cut-short stream among them) give
// nothing and log one "%@: %@" line with the parser's error. A property list
// whose top level is not a dictionary gives nothing without a line.
// A stream that inflates to more than `largestInflated` bytes gives nothing
// silently, before more than that is held.
std::optional<Dictionary> openSealedPropertyList(const ByteBuffer& sealed, const ByteBuffer& key,
                                                 std::size_t largestInflated = kLargestSealedModel);

// The sealed bytes of `dictionary`, or nothing. A dictionary that cannot be
// serialized (see dataWithPropertyList) logs one "%@: %@" line; a failure of
// compression or sealing (a key shorter than 32 bytes) gives nothing
// silently.
std::optional<ByteBuffer> sealPropertyList(const Dictionary& dictionary, const ByteBuffer& key);

}  // namespace vq
