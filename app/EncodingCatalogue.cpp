/*
 * Builds a map from display name to encoding number and answers lookups both ways. The usual
 * entries come from vq::availableEncodings(), whose English names are translated as they are read,
 * so a catalogue holds the language in force when it was built. Looking up by name uses the map's
 * key, while looking up by number walks the entries.
 */
#include "app/EncodingCatalogue.h"

#include <QCoreApplication>

#include <algorithm>

namespace subconv::app {
namespace {

// The display names the kit reports, listed so that the translation tools
// find them; the catalogue itself is built from vq::availableEncodings().
[[maybe_unused]] constexpr const char* kTranslatableNames[] = {
    QT_TRANSLATE_NOOP("Encoding", "Western (ASCII)"),
    QT_TRANSLATE_NOOP("Encoding", "Japanese (EUC)"),
    QT_TRANSLATE_NOOP("Encoding", "Unicode (UTF-8)"),
    QT_TRANSLATE_NOOP("Encoding", "Western (ISO Latin 1)"),
    QT_TRANSLATE_NOOP("Encoding", "Japanese (Shift JIS)"),
    QT_TRANSLATE_NOOP("Encoding", "Central European (ISO Latin 2)"),
    QT_TRANSLATE_NOOP("Encoding", "Unicode (UTF-16)"),
    QT_TRANSLATE_NOOP("Encoding", "Cyrillic (Windows)"),
    QT_TRANSLATE_NOOP("Encoding", "Western (Windows Latin 1)"),
    QT_TRANSLATE_NOOP("Encoding", "Greek (Windows)"),
    QT_TRANSLATE_NOOP("Encoding", "Turkish (Windows Latin 5)"),
    QT_TRANSLATE_NOOP("Encoding", "Central European (Windows Latin 2)"),
    QT_TRANSLATE_NOOP("Encoding", "Japanese (ISO 2022-JP)"),
    QT_TRANSLATE_NOOP("Encoding", "Western (Mac OS Roman)"),
    QT_TRANSLATE_NOOP("Encoding", "Cyrillic (ISO 8859-5)"),
    QT_TRANSLATE_NOOP("Encoding", "Arabic (ISO 8859-6)"),
    QT_TRANSLATE_NOOP("Encoding", "Greek (ISO 8859-7)"),
    QT_TRANSLATE_NOOP("Encoding", "Hebrew (ISO 8859-8)"),
    QT_TRANSLATE_NOOP("Encoding", "Turkish (ISO Latin 5)"),
    QT_TRANSLATE_NOOP("Encoding", "Thai (ISO 8859-11)"),
    QT_TRANSLATE_NOOP("Encoding", "Baltic (ISO Latin 7)"),
    QT_TRANSLATE_NOOP("Encoding", "Western (ISO Latin 9)"),
    QT_TRANSLATE_NOOP("Encoding", "Thai (Windows, DOS)"),
    QT_TRANSLATE_NOOP("Encoding", "Japanese (Windows, DOS)"),
    QT_TRANSLATE_NOOP("Encoding", "Simplified Chinese (Windows, DOS)"),
    QT_TRANSLATE_NOOP("Encoding", "Korean (Windows, DOS)"),
    QT_TRANSLATE_NOOP("Encoding", "Traditional Chinese (Windows, DOS)"),
    QT_TRANSLATE_NOOP("Encoding", "Hebrew (Windows)"),
    QT_TRANSLATE_NOOP("Encoding", "Arabic (Windows)"),
    QT_TRANSLATE_NOOP("Encoding", "Baltic (Windows)"),
    QT_TRANSLATE_NOOP("Encoding", "Vietnamese (Windows)"),
    QT_TRANSLATE_NOOP("Encoding", "Simplified Chinese (GB 18030)"),
    QT_TRANSLATE_NOOP("Encoding", "Korean (ISO 2022-KR)"),
    QT_TRANSLATE_NOOP("Encoding", "Simplified Chinese (GB 2312)"),
    QT_TRANSLATE_NOOP("Encoding", "Korean (EUC)"),
    QT_TRANSLATE_NOOP("Encoding", "Cyrillic (KOI8-R)"),
    QT_TRANSLATE_NOOP("Encoding", "Traditional Chinese (Big 5)"),
    QT_TRANSLATE_NOOP("Encoding", "Traditional Chinese (Big 5 HKSCS)"),
    QT_TRANSLATE_NOOP("Encoding", "Ukrainian (KOI8-U)"),
    QT_TRANSLATE_NOOP("Encoding", "Unicode (UTF-32)"),
    QT_TRANSLATE_NOOP("Encoding", "Unicode (UTF-16BE)"),
    QT_TRANSLATE_NOOP("Encoding", "Unicode (UTF-16LE)"),
    QT_TRANSLATE_NOOP("Encoding", "Unicode (UTF-32BE)"),
    QT_TRANSLATE_NOOP("Encoding", "Unicode (UTF-32LE)"),
};

}  // namespace

// QMap::insert replaces the value of an existing key: the entries ("A", 1) and ("A", 2) leave only
// "A" with 2, after which number("A") gives 2 and name(1) gives an empty string.
EncodingCatalogue::EncodingCatalogue(const std::vector<std::pair<QString, vq::StringEncoding>>& entries) {
  for (const auto& [name, number] : entries) entries_.insert(name, number);
}

EncodingCatalogue EncodingCatalogue::fromAvailableEncodings() {
  std::vector<std::pair<QString, vq::StringEncoding>> entries;
  for (const vq::EncodingInfo& info : vq::availableEncodings()) {
    // translate() asks the translators installed at this moment, so they must be installed first;
    // a catalogue built earlier keeps its old names. The context has to match the one the names
    // are listed under above, or their translations are not found.
    entries.emplace_back(QCoreApplication::translate("Encoding", info.displayName), info.number);
  }
  return EncodingCatalogue(entries);
}

QStringList EncodingCatalogue::englishNames() {
  QStringList names;
  // Keeps the order of vq::availableEncodings(), unlike sortedNames().
  for (const vq::EncodingInfo& info : vq::availableEncodings()) names << QString::fromUtf8(info.displayName);
  return names;
}

// By code unit "Z" (0x5A) sorts before "a" (0x61), and a name in Hangul comes after both.
QStringList EncodingCatalogue::sortedNames() const {
  QStringList names = entries_.keys();
  // QString's operator< compares UTF-16 code units, which is the order wanted;
  // sorting again keeps that explicit rather than relying on the map.
  std::sort(names.begin(), names.end());
  return names;
}

std::optional<vq::StringEncoding> EncodingCatalogue::number(const QString& name) const {
  auto found = entries_.constFind(name);
  // An empty optional keeps an unknown title apart from every real number, 0 included. Titles must
  // be in the catalogue's own language: an English name is not found where its translation
  // differs.
  if (found == entries_.constEnd()) return std::nullopt;
  return found.value();
}

QString EncodingCatalogue::name(vq::StringEncoding encoding) const {
  // The map has no index by number, so this goes through the names in sorted order; if two names
  // share a number, the first of them is returned.
  for (auto it = entries_.constBegin(); it != entries_.constEnd(); ++it) {
    if (it.value() == encoding) return it.key();
  }
  return {};
}

}  // namespace subconv::app
