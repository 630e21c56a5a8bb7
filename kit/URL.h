#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// A URL held as its text (bytes, normally ASCII). File URLs are "file://"
// followed by an absolute path whose bytes outside the unreserved set and "/"
// are percent-encoded.

#include <string>
#include <string_view>

namespace vq {

struct URL {
  std::string text;

  // True when the scheme is "file" (any letter case).
  bool isFileURL() const;

  // The file-system path the URL names, without a trailing "/" (except for
  // the root):
  // - a file URL: the path after "file://" and an optional host, with its
  //   escapes decoded; empty when an escape is malformed;
  // - URL text without a scheme (a relative URL such as temporaryURL's): the
  //   text itself, as it is a path taken as URL text;
  // - any other scheme: empty.
  std::string path() const;

  bool operator==(const URL&) const = default;
};

// The file URL of an absolute path; a folder's URL ends in "/".
URL fileURLWithPath(std::string_view absolutePath, bool isDirectory);

}  // namespace vq
