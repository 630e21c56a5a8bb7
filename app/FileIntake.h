#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// Which files the window takes in: subtitle files by the engine's extension
// rule (smi, sami, srt in any letter case) and folders, and why a drag is
// refused (translated), before anything is dropped.

#include "app/FilePaths.h"

#include <QDropEvent>
#include <QString>

#include <memory>
#include <optional>

#include <unicode/regex.h>

namespace subconv::app {

class FileIntake {
 public:
  FileIntake();
  ~FileIntake();

  // Compiles the extension rule; until then nothing is admitted.
  void prepare();
  // Whether the name's extension picks a subtitle reader.
  bool admits(const FilePath& path) const;
  // True when every path is a folder or admitted.
  bool admitsAll(const FilePaths& paths) const;
  // Why the drag cannot be dropped (a batch converting, not local files, no
  // copying allowed, other files named); nothing when it can.
  std::optional<QString> refusal(const QDropEvent& drag, bool busy) const;

  // The local file names a drag carries, byte for byte from its
  // text/uri-list; nothing when it carries none, or anything that is not a
  // local file.
  static std::optional<FilePaths> dragFilenames(const QDropEvent& drag);

 private:
  std::unique_ptr<icu::RegexPattern> _extensions;
};

}  // namespace subconv::app
