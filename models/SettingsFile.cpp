#include "models/SettingsFile.h"

#include <QSettings>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

#include "kit/ApplicationIdentity.h"
#include "kit/FileIO.h"
#include "kit/Log.h"

namespace vq {
namespace {

// The file's name below a settings folder, as QSettings names it for the
// application's organization and name.
std::string fileBelow(const std::string& folder) {
  return folder + "/" + subconv::kApplicationName + "/" + subconv::kApplicationName + ".conf";
}

struct PrivateCopy {
  std::string realPath;                   // the file the copy was read from
  std::unique_ptr<QTemporaryDir> folder;  // what QSettings of UserScope use
  bool leftAlone = false;                 // something at realPath that is never saved over

  std::string path() const { return fileBelow(folder->path().toStdString()); }
};

PrivateCopy& current() {
  static PrivateCopy copy;
  return copy;
}

// Why the file at `path` is left alone, or nothing when it may be used (read
// as `read`, or missing).
std::optional<std::string> reasonToLeaveAlone(const ReadOutcome& read) {
  switch (read.problem) {
    case ReadProblem::None:
      return std::nullopt;
    case ReadProblem::NotRegularFile:
      return std::string("not a regular file");
    case ReadProblem::TooLarge:
      return std::string("larger than 1 MB");
    case ReadProblem::Unreadable:
      if (read.error == ENOENT || read.error == ENOTDIR) return std::nullopt;  // a first start
      return std::string("cannot be read: ") + std::strerror(read.error);
  }
  return std::nullopt;
}

}  // namespace

std::string settingsFilePath() {
  return fileBelow(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation).toStdString());
}

void useSettingsFile() {
  PrivateCopy& copy = current();
  const std::string real = settingsFilePath();
  if (copy.folder && copy.realPath == real) return;

  PrivateCopy fresh;
  fresh.realPath = real;
  fresh.folder = std::make_unique<QTemporaryDir>();  // mode 0700
  const ReadOutcome read = readPrivateFile(real, kLargestSettingsFile);
  if (std::optional<std::string> reason = reasonToLeaveAlone(read)) {
    fresh.leftAlone = true;
    logLine(real + ": " + *reason + "; it is left alone and the settings start from their defaults");
  } else if (read.bytes && fresh.folder->isValid()) {
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(fresh.path()).parent_path(), error);
    const WriteOutcome written = writeFileAtomically(fresh.path(), *read.bytes);
    if (!written.ok) logLine(written.error + "; the settings start from their defaults");
  }
  if (!fresh.folder->isValid())
    logLine("cannot make a private folder for the settings: " + fresh.folder->errorString().toStdString());
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, fresh.folder->path());
  copy = std::move(fresh);
}

bool saveSettingsFile() {
  useSettingsFile();
  const PrivateCopy& copy = current();
  if (copy.leftAlone || !copy.folder->isValid()) return false;
  const ReadOutcome bytes = readPrivateFile(copy.path(), kLargestSettingsFile);
  if (!bytes.bytes) {
    if (bytes.problem == ReadProblem::Unreadable && bytes.error == ENOENT) return true;  // nothing stored yet
    logLine(copy.path() + ": cannot be read back; the settings were not saved");
    return false;
  }
  std::error_code error;
  std::filesystem::create_directories(std::filesystem::path(copy.realPath).parent_path(), error);
  if (error) {
    logLine(copy.realPath + ": " + error.message() + "; the settings were not saved");
    return false;
  }
  const WriteOutcome written = writePrivateFileAtomically(copy.realPath, *bytes.bytes);
  if (!written.ok) logLine(written.error + "; the settings were not saved");
  return written.ok;
}

}  // namespace vq
