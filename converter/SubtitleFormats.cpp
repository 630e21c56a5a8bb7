// SPDX-License-Identifier: GPL-3.0-or-later
#include "converter/SubtitleFormats.h"

#include "converter/sami/SamiFormat.h"
#include "converter/subrip/SubRipFormat.h"
#include "converter/webvtt/WebVttFormat.h"
#include "kit/AsciiCase.h"

#include <algorithm>

namespace subconv {

std::span<const SubtitleFormat* const> subtitleFormats() {
  static const SamiFormat sami;
  static const SubRipFormat subRip;
  static const WebVttFormat webVtt;
  // The content fallback's order. WebVTT first: its signature line decides
  // at once, and its time lines would read as SubRip's.
  static const SubtitleFormat* const formats[] = {&webVtt, &sami, &subRip};
  return formats;
}

const SubtitleFormat* subtitleFormat(SubtitleType type) {
  if (type == SubtitleTypeNone) return nullptr;
  for (const SubtitleFormat* format : subtitleFormats())
    if (format->type() == type) return format;
  return nullptr;
}

const SubtitleFormat* subtitleFormatNamed(std::string_view name) {
  const std::string lower = vq::asciiLowercase(std::string(name));
  for (const SubtitleFormat* format : subtitleFormats())
    if (format->name() == lower) return format;
  return nullptr;
}

SubtitleType formatOfExtensionName(std::string_view extension) {
  const std::string lower = vq::asciiLowercase(std::string(extension));
  for (const SubtitleFormat* format : subtitleFormats()) {
    const std::span<const std::string_view> extensions = format->extensions();
    if (std::find(extensions.begin(), extensions.end(), lower) != extensions.end()) return format->type();
  }
  return SubtitleTypeNone;
}

SubtitleType outputFormatFor(SubtitleType outputType, SubtitleType inputType) {
  if (subtitleFormat(outputType)) return outputType;
  const SubtitleFormat* input = subtitleFormat(inputType);
  return input ? input->counterpart() : SubtitleTypeNone;
}

std::string outputExtension(SubtitleType type) {
  const SubtitleFormat* format = subtitleFormat(type);
  return format ? "." + std::string(format->extensions().front()) : std::string();
}

}  // namespace subconv
