#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// Ready-made locations: the program's own folder, the temporary directory and
// the user's documents folder.

#include <optional>
#include <string>

#include "kit/URL.h"

namespace vq {

// The file URL of the folder the running executable was installed in (from
// /proc/self/exe); nothing when the system does not tell.
std::optional<URL> bundleURL();

// The temporary directory's path text as plain relative URL text, not a file
// URL: $TMPDIR exactly as set, else "/tmp/".
URL temporaryURL();

// The file URL of the user's documents folder: XDG_DOCUMENTS_DIR from
// $XDG_CONFIG_HOME/user-dirs.dirs (default ~/.config), else ~/Documents when
// that folder exists; nothing when there is neither.
std::optional<URL> documentURL();

// The folder of the user's state files, as a path: $XDG_STATE_HOME when it
// is absolute, else ~/.local/state; nothing without a home.
std::optional<std::string> stateFolderPath();

}  // namespace vq
