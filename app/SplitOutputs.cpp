/*
 * Lists the files on disk that writing one SubRip file per language could replace. The plain
 * output is checked by itself, then its folder is scanned for names with a tag between stem and
 * extension. If the folder cannot be opened, the result holds at most the plain output.
 */
#include "app/SplitOutputs.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>

namespace subconv::app {
namespace {

bool isLanguageTag(const QByteArray& tag) {
  if (tag.isEmpty()) return false;
  return std::all_of(tag.begin(), tag.end(),
                     [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_'; });
}

// lstat() looks at the link itself, so a link whose target is gone counts too.
bool isFileOrLink(const FilePath& path) {
  struct stat info {};
  return ::lstat(path.constData(), &info) == 0 && !S_ISDIR(info.st_mode);
}

}  // namespace

FilePaths existingSplitOutputs(const FilePath& subRipOutput) {
  FilePaths found;
  if (pathExists(subRipOutput)) found << subRipOutput;
  const qsizetype slash = subRipOutput.lastIndexOf('/');
  const qsizetype dot = subRipOutput.lastIndexOf('.');
  // The file name has no dot, or only a leading one, so there is no stem to match.
  if (dot <= slash + 1) return found;
  const FilePath folder = slash < 0 ? FilePath(".") : subRipOutput.left(slash + 1);
  // "d/film.srt" gives the stem "film.", dot included.
  const QByteArray stem = subRipOutput.mid(slash + 1, dot - slash - 1) + '.';

  std::unique_ptr<DIR, int (*)(DIR*)> directory(::opendir(folder.constData()), ::closedir);
  if (!directory) return found;
  FilePaths languages;
  while (dirent* entry = ::readdir(directory.get())) {
    const QByteArray name(entry->d_name);
    // The 4 is the length of ".srt". "film.ko.srt" leaves the tag "ko"; "film.srt" is too short to
    // hold one.
    if (name.size() <= stem.size() + 4 || !name.startsWith(stem) || !name.endsWith(".srt")) continue;
    const QByteArray tag = name.mid(stem.size(), name.size() - stem.size() - 4);
    const FilePath path = slash < 0 ? name : folder + name;
    if (isLanguageTag(tag) && isFileOrLink(path)) languages << path;
  }
  // readdir() returns entries in no fixed order.
  std::sort(languages.begin(), languages.end());
  return found + languages;
}

}  // namespace subconv::app
