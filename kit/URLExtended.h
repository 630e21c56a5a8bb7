#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// Percent-encoding of texts and the conversion between query strings
// ("name=value&name=value") and query dictionaries.

#include <unicode/unistr.h>

#include <optional>

#include "kit/QueryDictionary.h"

namespace vq {

// Every character except the unreserved ones (A-Z a-z 0-9 - . _ ~) becomes
// its UTF-8 bytes as "%XX" escapes with upper-case digits. Nothing for a text
// with an unpaired surrogate, which has no UTF-8 form.
std::optional<icu::UnicodeString> stringByURLEncoding(const icu::UnicodeString& text);

// Replaces every "%XX" escape (either case); a run of adjacent escapes is read
// as UTF-8. Other characters are copied, "+" included. Nothing when a "%" is
// not followed by two hexadecimal digits or a run is not whole UTF-8
// characters.
std::optional<icu::UnicodeString> stringByURLDecoding(const icu::UnicodeString& text);

// Reads a query string, trimmed as a whole, into a dictionary. Each piece
// between "&" is split at its first "="; a piece without "=" is skipped, and
// so is one whose name or value does not decode. A name given more than once
// maps to the list of its values in order. Never fails: an empty or blank
// query gives an empty dictionary.
QueryDictionary dictionaryWithHTTPParameter(const icu::UnicodeString& query);

// "name=value" pairs, both percent-encoded, joined by "&" in the dictionary's
// own order; the empty dictionary gives the empty text. An entry whose value
// is a list, or whose name or value cannot be encoded, is left out.
icu::UnicodeString stringByHTTPParameter(const QueryDictionary& parameters);

}  // namespace vq
