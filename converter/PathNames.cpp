#include "converter/PathNames.h"

#include "converter/SubtitleFormats.h"

namespace subconv {
namespace {

std::string withoutTrailingSlashes(const std::string& path) {
  std::string::size_type end = path.find_last_not_of('/');
  // Nothing but slashes becomes "/"; an empty path stays empty.
  if (end == std::string::npos) return path.empty() ? path : "/";
  return path.substr(0, end + 1);
}

// Position of the extension's dot in `path`, or npos.
std::string::size_type extensionDot(const std::string& path) {
  std::string::size_type componentStart = path.rfind('/');
  componentStart = componentStart == std::string::npos ? 0 : componentStart + 1;
  std::string::size_type dot = path.rfind('.');
  // A dot before the last component ("a.b/c": dot 1, start 4) or opening it (".srt") starts no
  // extension.
  if (dot == std::string::npos || dot <= componentStart) return std::string::npos;
  return dot;
}

}  // namespace

std::string pathExtension(const std::string& path) {
  std::string trimmed = withoutTrailingSlashes(path);
  std::string::size_type dot = extensionDot(trimmed);
  // "film." gives an empty extension too, like a name without a dot.
  return dot == std::string::npos ? std::string() : trimmed.substr(dot + 1);
}

std::string deletingPathExtension(const std::string& path) {
  std::string trimmed = withoutTrailingSlashes(path);
  std::string::size_type dot = extensionDot(trimmed);
  // Trailing slashes stay off even without an extension: "dir/" gives "dir".
  return dot == std::string::npos ? trimmed : trimmed.substr(0, dot);
}

SubtitleType formatOfExtension(const std::string& path) { return formatOfExtensionName(pathExtension(path)); }

}  // namespace subconv
