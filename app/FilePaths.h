#pragma once
// File names as the file system holds them: bytes. Names that are not valid
// in the locale's encoding (Korean names in code page 949 under a UTF-8
// locale, as unzip leaves Windows archives) survive only as bytes, so a path
// stays a QByteArray from where it comes in to the engine; QString forms are
// for showing it.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace subconv::app {

using FilePath = QByteArray;
using FilePaths = QList<QByteArray>;

// For display only: bytes the locale cannot decode show as U+FFFD.
QString displayPath(const FilePath& path);
// The last component, for display.
QString displayFileName(const FilePath& path);

// Prefixed with the working folder when relative.
FilePath absolutePath(const FilePath& path);

// A file: URL whose percent-encoding carries the path's exact bytes.
QUrl urlOfPath(const FilePath& path);

// The local paths of a text/uri-list (RFC 2483: one URI a line, '#' lines
// are comments), decoded byte for byte; nothing when it names no file or
// anything that is not a local file.
std::optional<FilePaths> localPathsFromUriList(const QByteArray& uriList);

// The file a name from a Qt file dialog stands for. Qt decodes names in the
// locale's encoding and replaces what does not decode, so such a name may not
// exist as it reads: each component that does not is matched against the
// folder's real entries shown the same way.
FilePath pathFromDisplayedName(const QString& name);

bool isDirectory(const FilePath& path);
bool pathExists(const FilePath& path);

}  // namespace subconv::app
