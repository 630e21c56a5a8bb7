#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// The formats the converter reads and writes, listed once: what the job
// chooses among, and what the command line's names and the window's
// extensions come from.

#include "converter/SubtitleFormat.h"
#include "converter/SubtitleTypes.h"

#include <span>
#include <string>
#include <string_view>

namespace subconv {

// Every format, in the order content without a name is tried: WebVTT
// first, whose signature line decides at once; then SAMI before SubRip,
// since a SubRip reader would take many a SAMI file's (and a WebVTT file's)
// lines as text.
std::span<const SubtitleFormat* const> subtitleFormats();

// The format of `type`; null for None or a type no format has.
const SubtitleFormat* subtitleFormat(SubtitleType type);

// The format whose name is `name` ("smi", "srt"), in any letter case; null
// for none.
const SubtitleFormat* subtitleFormatNamed(std::string_view name);

// The format an extension (without the dot, any letter case) promises;
// None for an extension no format has.
SubtitleType formatOfExtensionName(std::string_view extension);

// What an output type asks for, given the input's format: a format's own
// type as it is, any other value the format the input is not in (None when
// the input's format has no such counterpart or is not known).
SubtitleType outputFormatFor(SubtitleType outputType, SubtitleType inputType);

// ".smi", ".srt": the extension, with its dot, that a format's outputs take.
std::string outputExtension(SubtitleType type);

}  // namespace subconv
