#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// The names the program is known by, in one place. Users' settings
// (~/.config/subconv/subconv.conf and the sealed entry keyed by the
// identifier), the desktop entry, the icon and the single-instance socket are
// all found by these, so changing one strands what is already on disk.

namespace subconv {

// The programs' and the settings store's name (organization and application).
inline constexpr const char* kApplicationName = "subconv";

// The reverse-domain identifier: desktop entry, icon, metainfo, instance socket
// and the key of the sealed settings entry.
inline constexpr const char* kApplicationIdentifier = "org.subconv.subconv";

}  // namespace subconv
