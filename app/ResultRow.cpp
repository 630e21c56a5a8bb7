#include "app/ResultRow.h"

#include "app/AppDelegateTexts.h"

#include <QApplication>
#include <QCoreApplication>
#include <QHash>
#include <QStringList>
#include <QStyle>

namespace subconv::app {
namespace {

// The rows' texts, in the window's translation context.
constexpr const char* kFailureWithDetail = QT_TRANSLATE_NOOP("AppDelegate", "%1 (%2)");
constexpr const char* kWrittenRow = QT_TRANSLATE_NOOP("AppDelegate", "%1 (read as %2)");
constexpr const char* kLanguagesInFile = QT_TRANSLATE_NOOP("AppDelegate", "it has %1");
constexpr const char* kNoLanguageInFile = QT_TRANSLATE_NOOP("AppDelegate", "it names no language");
constexpr const char* kSkippedBlocks =
    QT_TRANSLATE_N_NOOP("AppDelegate", "blocks that could not be read: %n, the first at line %1");
constexpr const char* kUnshiftedBlocks =
    QT_TRANSLATE_N_NOOP("AppDelegate", "blocks that could not be read, kept unshifted: %n, the first at line %1");
constexpr const char* kReplacedBytes =
    QT_TRANSLATE_N_NOOP("AppDelegate", "invalid bytes read as U+FFFD: %n, the first on line %1");
constexpr const char* kMistypedTimeLines =
    QT_TRANSLATE_N_NOOP("AppDelegate", "time lines with a mistyped arrow, each a new cue: %n, the first at line %1");
constexpr const char* kLateSyncPoints =
    QT_TRANSLATE_N_NOOP("AppDelegate", "sync points past 99:59:59.999 left out: %n, the first at line %1");
constexpr const char* kEmptyCuesShown =
    QT_TRANSLATE_N_NOOP("AppDelegate", "cues of no length shown until the next cue: %n, the first is cue %1");
constexpr const char* kEmptyCuesLeftOut =
    QT_TRANSLATE_N_NOOP("AppDelegate", "cues of no length left out: %n, the first is cue %1");
constexpr const char* kCuesBeforeZero =
    QT_TRANSLATE_N_NOOP("AppDelegate", "cues the offset moves before 00:00:00, left out: %n, the first is cue %1");
constexpr const char* kCuesStartedAtZero =
    QT_TRANSLATE_N_NOOP("AppDelegate", "cues the offset starts at 00:00:00: %n, the first is cue %1");
constexpr const char* kDeepStyling = QT_TRANSLATE_N_NOOP(
    "AppDelegate", "cues with style tags nested more than 64 deep, those deeper left out: %n, the first is cue %1");
constexpr const char* kWarningRow = QT_TRANSLATE_NOOP("AppDelegate", "%1; %2");
constexpr const char* kUnchangedRow = QT_TRANSLATE_NOOP("AppDelegate", "unchanged (same format, no offset)");
constexpr const char* kSkippedRow = QT_TRANSLATE_NOOP("AppDelegate", "skipped: %1 exists");
constexpr const char* kCancelledRow = QT_TRANSLATE_NOOP("AppDelegate", "not converted (cancelled)");
constexpr const char* kPendingRow = QT_TRANSLATE_NOOP("AppDelegate", "waiting");

// The engine's reasons (describeFailure), listed for the translation tools.
[[maybe_unused]] constexpr const char* kFailureReasons[] = {
    QT_TRANSLATE_NOOP("FailureReason", "cannot read the file"),
    QT_TRANSLATE_NOOP("FailureReason", "the text cannot be decoded in the input encoding"),
    QT_TRANSLATE_NOOP("FailureReason", "no subtitles found"),
    QT_TRANSLATE_NOOP("FailureReason", "cannot write the output file"),
    QT_TRANSLATE_NOOP("FailureReason", "the text cannot be represented in the output encoding"),
    QT_TRANSLATE_NOOP("FailureReason", "a time would lie past 99:59:59.999, the latest a subtitle file holds"),
    QT_TRANSLATE_NOOP("FailureReason", "file too large (the limit is 256 MB)"),
    QT_TRANSLATE_NOOP("FailureReason", "not a regular file"),
    QT_TRANSLATE_NOOP("FailureReason", "the output path is not a regular file; it was left alone"),
    QT_TRANSLATE_NOOP("FailureReason", "the output file is read-only"),
    QT_TRANSLATE_NOOP("FailureReason", "the output file's owner cannot be kept"),
    QT_TRANSLATE_NOOP("FailureReason", "the output would replace another input of this batch"),
    QT_TRANSLATE_NOOP("FailureReason", "another input of this batch would write the same output"),
    QT_TRANSLATE_NOOP("FailureReason", "the same file is named earlier in this batch"),
    QT_TRANSLATE_NOOP("FailureReason", "the output exists and is not replaced"),
    QT_TRANSLATE_NOOP("FailureReason", "the file cannot be locked against another run"),
    QT_TRANSLATE_NOOP("FailureReason", "the language is not in the file"),
    QT_TRANSLATE_NOOP("FailureReason", "holds SAMI; its SubRip would replace it: rename it or use -o DIR"),
    QT_TRANSLATE_NOOP("FailureReason", "holds SubRip; its SAMI would replace it: rename it or use -o DIR"),
    QT_TRANSLATE_NOOP("FailureReason", "holds WebVTT; its conversion would replace it: rename it or use -o DIR"),
    QT_TRANSLATE_NOOP("FailureReason", "it is the output of another input of this batch, which replaces it"),
    QT_TRANSLATE_NOOP("FailureReason", "a sync point names a SubRip cue number the file does not hold"),
    QT_TRANSLATE_NOOP("FailureReason", "the sync points give no scale from 0.5 to 2 for this file"),
};

// The row's words for a kind of warning: its count is %n, its first place %1.
const char* warningText(WarningKind kind) {
  switch (kind) {
    case WarningKind::UnreadableBlocks:
      return kSkippedBlocks;
    case WarningKind::UnshiftedBlocks:
      return kUnshiftedBlocks;
    case WarningKind::ReplacedBytes:
      return kReplacedBytes;
    case WarningKind::MistypedTimeLines:
      return kMistypedTimeLines;
    case WarningKind::LateSyncPoints:
      return kLateSyncPoints;
    case WarningKind::EmptyCuesShown:
      return kEmptyCuesShown;
    case WarningKind::EmptyCuesLeftOut:
      return kEmptyCuesLeftOut;
    case WarningKind::CuesBeforeZero:
      return kCuesBeforeZero;
    case WarningKind::CuesStartedAtZero:
      return kCuesStartedAtZero;
    case WarningKind::DeepStyling:
      return kDeepStyling;
  }
  return kSkippedBlocks;
}

using appdelegate::localized;

// The codes of the languages a file has, for a language it lacks.
QString languagesInFile(const QList<OfferedLanguage>& languages) {
  QStringList codes;
  for (const OfferedLanguage& language : languages) codes << language.code;
  return codes.isEmpty() ? localized(kNoLanguageInFile)
                         : localized(kLanguagesInFile).arg(codes.join(QStringLiteral(", ")));
}

QIcon styleIcon(QStyle::StandardPixmap pixmap) {
  // Looked up once per style and kind: a list of thousands of rows asks for
  // the same few.
  static QHash<std::pair<const QStyle*, int>, QIcon> cache;
  const QStyle* style = QApplication::style();
  auto found = cache.find({style, pixmap});
  if (found == cache.end()) found = cache.insert({style, pixmap}, style->standardIcon(pixmap));
  return *found;
}

}  // namespace

QString describeFailureOf(const SaveResult& result, const QList<OfferedLanguage>& languages) {
  QString reason = QCoreApplication::translate("FailureReason", describeFailure(result.reason));
  if (result.reason == FailureReason::LanguageAbsent)
    return localized(kFailureWithDetail).arg(reason, languagesInFile(languages));
  // A batch conflict names the other file.
  if (!result.otherPath.empty())
    return localized(kFailureWithDetail).arg(reason, displayPath(QByteArray::fromStdString(result.otherPath)));
  // Only a failed write carries the system's own words in `detail`.
  if (result.reason != FailureReason::CannotWrite || result.detail.empty()) return reason;
  return localized(kFailureWithDetail).arg(reason, QString::fromStdString(result.detail));
}

QString rowStateName(const FileResult& row) {
  switch (row.state) {
    case FileResult::State::Pending:
      return QStringLiteral("pending");
    case FileResult::State::Skipped:
      return QStringLiteral("skipped");
    case FileResult::State::Cancelled:
      return QStringLiteral("cancelled");
    case FileResult::State::Done:
      break;
  }
  switch (row.result.status) {
    case SaveStatus::Written:
      return row.result.warnings.empty() ? QStringLiteral("written") : QStringLiteral("warning");
    case SaveStatus::Unchanged:
      return QStringLiteral("unchanged");
    case SaveStatus::Skipped:
      return QStringLiteral("skipped");
    case SaveStatus::Failed:
      break;
  }
  return QStringLiteral("failed");
}

QIcon rowStateIcon(const QString& state) {
  const auto icon = [](QStyle::StandardPixmap pixmap) { return styleIcon(pixmap); };
  if (state == u"written") return icon(QStyle::SP_DialogApplyButton);
  if (state == u"warning") return icon(QStyle::SP_MessageBoxWarning);
  if (state == u"failed") return icon(QStyle::SP_MessageBoxCritical);
  if (state == u"pending") return {};
  return icon(QStyle::SP_MessageBoxInformation);
}

QString rowResultText(const FileResult& row, const EncodingCatalogue& encodings) {
  switch (row.state) {
    case FileResult::State::Pending:
      return localized(kPendingRow);
    case FileResult::State::Skipped: {
      QStringList names;
      for (const FilePath& path : row.existingOutputs) names << displayFileName(path);
      if (names.isEmpty()) names << displayFileName(row.output);
      return localized(kSkippedRow).arg(names.join(QStringLiteral(", ")));
    }
    case FileResult::State::Cancelled:
      return localized(kCancelledRow);
    case FileResult::State::Done:
      break;
  }
  const SaveResult& result = row.result;
  if (result.status == SaveStatus::Failed || result.status == SaveStatus::Skipped)
    return describeFailureOf(result, row.languages);
  if (result.status == SaveStatus::Unchanged) return localized(kUnchangedRow);
  const FilePath output = result.outputPath.empty() ? row.output : QByteArray::fromStdString(result.outputPath);
  QString text = displayFileName(output);
  // A file for each language: every one of them.
  if (result.languageOutputPaths.size() > 1) {
    QStringList names;
    for (const std::string& path : result.languageOutputPaths)
      names << displayFileName(QByteArray::fromStdString(path));
    text = names.join(QStringLiteral(", "));
  }
  const QString encoding = encodings.name(result.inputEncoding);
  if (!encoding.isEmpty()) text = localized(kWrittenRow).arg(text, encoding);
  for (const ConversionWarning& warning : result.warnings) {
    text = localized(kWarningRow)
               .arg(text, localized(warningText(warning.kind), static_cast<int>(warning.count))
                              .arg(static_cast<qulonglong>(warning.first)));
  }
  return text;
}

bool hasOutput(const FileResult& row) {
  return row.state == FileResult::State::Done &&
         (row.result.status == SaveStatus::Unchanged ||
          (row.result.status == SaveStatus::Written && !row.result.outputPath.empty()));
}

QList<FailedFile> failedFilesOf(const QList<FileResult>& rows) {
  QList<FailedFile> failures;
  for (const FileResult& row : rows) {
    if (row.state == FileResult::State::Done && !row.result.ok()) {
      failures.append({displayPath(row.input), describeFailureOf(row.result, row.languages)});
    }
  }
  return failures;
}

}  // namespace subconv::app
