#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// The per-user settings file (QSettings' native format of the application,
// ~/.config/subconv/subconv.conf) as data rather than a path to follow.
// QSettings opens the file itself, follows a link planted there, blocks on
// a FIFO and reads a huge file whole; so this process's QSettings of
// UserScope never see that path. They work on a private copy (a folder of
// mode 0700 of its own), filled from the real file through the file layer's
// private reads (regular files only, never through a link, without
// blocking, at most kLargestSettingsFile), and saveSettingsFile() puts the
// copy back over the real file by an atomic replace of mode 0600. A link,
// FIFO, device, folder, unreadable or oversized file at the real path is
// left alone: the settings start empty, one log line says so, and nothing
// is ever saved over it. A file earlier versions wrote is read as it was:
// the same name and the same format.
//
// Use from one thread at a time (the window's).

#include <cstdint>
#include <string>

namespace vq {

inline constexpr std::uint64_t kLargestSettingsFile = std::uint64_t{1} << 20;

// The real settings file: $XDG_CONFIG_HOME (else ~/.config), then
// subconv/subconv.conf.
std::string settingsFilePath();

// Makes QSettings of UserScope made after this call work on the private
// copy of settingsFilePath(), read now on the first call and again when the
// path has changed since (another XDG_CONFIG_HOME). Call before every use.
void useSettingsFile();

// Writes the private copy, as the QSettings that changed it have synced it,
// over settingsFilePath() (making its folder when missing). False, the real
// file untouched, when it was left alone at reading or the write fails.
bool saveSettingsFile();

}  // namespace vq
