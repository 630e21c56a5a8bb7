/*
 * Converts paths between raw bytes, display text, file URLs and dialog names. Bytes are decoded to
 * text only for showing; URLs carry them percent-encoded, and the URI-list parser decodes them
 * back unchanged. A dialog name goes the other way, from lossy text to bytes, by looking in the
 * folders themselves.
 */
#include "app/FilePaths.h"

#include <QFile>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

#include <memory>
#include <string>

namespace subconv::app {

QString displayPath(const FilePath& path) { return QFile::decodeName(path); }

QString displayFileName(const FilePath& path) {
  FilePath trimmed = path;
  while (trimmed.size() > 1 && trimmed.endsWith('/')) trimmed.chop(1);
  // "/a/b/" gives "b"; with no slash, lastIndexOf is -1 and the whole name is kept; "/" gives an
  // empty string.
  return QFile::decodeName(trimmed.mid(trimmed.lastIndexOf('/') + 1));
}

FilePath absolutePath(const FilePath& path) {
  if (path.startsWith('/') || path.isEmpty()) return path;
  std::string folder(4096, '\0');
  while (::getcwd(folder.data(), folder.size()) == nullptr) {
    // ERANGE means the buffer is too small, so it doubles (4096, then 8192); on other failures the
    // path stays relative.
    if (errno != ERANGE) return path;
    folder.resize(folder.size() * 2);
  }
  FilePath absolute(folder.c_str());
  if (!absolute.endsWith('/')) absolute += '/';
  return absolute + path;
}

QUrl urlOfPath(const FilePath& path) {
  return QUrl::fromEncoded(QByteArrayLiteral("file://") + path.toPercentEncoding("/"), QUrl::StrictMode);
}

std::optional<FilePaths> localPathsFromUriList(const QByteArray& uriList) {
  FilePaths paths;
  for (QByteArray line : uriList.split('\n')) {
    // Also removes the carriage return of a CRLF line end.
    line = line.trimmed();
    if (line.isEmpty() || line.startsWith('#')) continue;
    if (!line.toLower().startsWith("file:")) return std::nullopt;
    QByteArray rest = line.mid(5);
    if (rest.startsWith("//")) {
      // file://host/path: only this machine's files are files here.
      const qsizetype slash = rest.indexOf('/', 2);
      if (slash < 0) return std::nullopt;
      const QByteArray host = rest.mid(2, slash - 2).toLower();
      if (!host.isEmpty() && host != "localhost") return std::nullopt;
      rest = rest.mid(slash);
    }
    if (!rest.startsWith('/')) return std::nullopt;
    paths << QByteArray::fromPercentEncoding(rest);
  }
  if (paths.isEmpty()) return std::nullopt;
  return paths;
}

namespace {

bool exists(const QByteArray& path) {
  struct stat info {};
  // lstat, so a link counts as an entry even when its target is missing, unlike in pathExists().
  return ::lstat(path.constData(), &info) == 0;
}

// The entry of `folder` that shows as `shown`; empty unless exactly one does.
QByteArray entryShownAs(const QByteArray& folder, const QString& shown) {
  std::unique_ptr<DIR, int (*)(DIR*)> directory(::opendir(folder.isEmpty() ? "/" : folder.constData()), ::closedir);
  if (!directory) return {};
  QByteArray found;
  int matches = 0;
  while (dirent* entry = ::readdir(directory.get())) {
    const QByteArray name(entry->d_name);
    if (QFile::decodeName(name) == shown) {
      found = name;
      ++matches;
    }
  }
  // Several entries can show alike, since different bytes that do not decode are shown as the same
  // U+FFFD; taking one would be a guess.
  return matches == 1 ? found : QByteArray();
}

}  // namespace

FilePath pathFromDisplayedName(const QString& name) {
  const FilePath encoded = QFile::encodeName(name);
  if (exists(encoded) || !name.startsWith(QLatin1Char('/'))) return encoded;
  FilePath resolved;
  for (const QString& component : name.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
    FilePath next = resolved + '/' + QFile::encodeName(component);
    if (!exists(next)) {
      const QByteArray entry = entryShownAs(resolved, component);
      // One component without a single match gives up the whole search.
      if (entry.isEmpty()) return encoded;
      next = resolved + '/' + entry;
    }
    resolved = next;
  }
  return resolved.isEmpty() ? encoded : resolved;
}

bool isDirectory(const FilePath& path) {
  struct stat info {};
  return ::stat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool pathExists(const FilePath& path) {
  struct stat info {};
  return ::stat(path.constData(), &info) == 0;
}

}  // namespace subconv::app
