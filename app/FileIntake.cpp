#include "app/FileIntake.h"

#include "app/AppDelegateTexts.h"
#include "app/OverwriteQuestion.h"
#include "converter/PathNames.h"
#include "converter/SubtitleFormats.h"
#include "kit/RegexExtended.h"

#include <QCoreApplication>
#include <QMimeData>
#include <QStringList>

namespace subconv::app {
namespace {

// In the window's translation context.
constexpr const char* kRefusedBusy =
    QT_TRANSLATE_NOOP("AppDelegate", "A batch is converting: drop more files when it is complete");
constexpr const char* kRefusedNotLocal = QT_TRANSLATE_NOOP("AppDelegate", "Only files on this computer can be dropped");
constexpr const char* kRefusedNoCopy = QT_TRANSLATE_NOOP("AppDelegate", "These files cannot be copied from there");
constexpr const char* kRefusedType = QT_TRANSLATE_NOOP(
    "AppDelegate", "Only SAMI (.smi, .sami), SubRip (.srt) and WebVTT (.vtt) files and folders can be dropped, not %1");

using appdelegate::localized;

}  // namespace

FileIntake::FileIntake() = default;
FileIntake::~FileIntake() = default;

void FileIntake::prepare() {
  // Every format's extensions, as the engine lists them ("^(smi|sami|srt)$").
  std::string alternatives;
  for (const SubtitleFormat* format : subtitleFormats())
    for (std::string_view extension : format->extensions())
      alternatives.append(alternatives.empty() ? "" : "|").append(extension);
  _extensions =
      vq::compileFixedPattern(icu::UnicodeString::fromUTF8("^(" + alternatives + ")$"), UREGEX_CASE_INSENSITIVE);
}

bool FileIntake::admits(const FilePath& path) const {
  if (!_extensions) return false;
  // The engine's rule, so that a file admitted here is read by its extension.
  const icu::UnicodeString extension = icu::UnicodeString::fromUTF8(pathExtension(path.toStdString()));
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::RegexMatcher> matcher(_extensions->matcher(extension, status));
  return !U_FAILURE(status) && matcher->find(status) && !U_FAILURE(status);
}

bool FileIntake::admitsAll(const FilePaths& paths) const {
  for (const FilePath& path : paths) {
    if (!admits(path) && !isDirectory(path)) return false;
  }
  return true;
}

std::optional<QString> FileIntake::refusal(const QDropEvent& drag, bool busy) const {
  if (busy) return localized(kRefusedBusy);
  const std::optional<FilePaths> paths = dragFilenames(drag);
  if (!paths) return localized(kRefusedNotLocal);
  if (!(drag.possibleActions() & Qt::CopyAction)) return localized(kRefusedNoCopy);
  QStringList refused;
  for (const FilePath& path : *paths) {
    if (!admits(path) && !isDirectory(path)) refused << displayFileName(path);
  }
  if (!refused.isEmpty()) return localized(kRefusedType).arg(firstNames(refused));
  return std::nullopt;
}

std::optional<FilePaths> FileIntake::dragFilenames(const QDropEvent& drag) {
  const QMimeData* data = drag.mimeData();
  if (!data || !data->hasFormat(QStringLiteral("text/uri-list"))) return std::nullopt;
  return localPathsFromUriList(data->data(QStringLiteral("text/uri-list")));
}

}  // namespace subconv::app
