#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// The encodings catalogue: display name, in the user's language, of every
// encoding the text facility converts, mapped to its StringEncoding number.
// The only bridge between the encoding pop-ups' titles and numbers.

#include "kit/TextEncoding.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

namespace subconv::app {

class EncodingCatalogue {
 public:
  EncodingCatalogue() = default;

  // Entries in platform order. A name seen twice keeps the later number.
  explicit EncodingCatalogue(const std::vector<std::pair<QString, vq::StringEncoding>>& entries);

  // vq::availableEncodings() with each English display name translated in
  // the "Encoding" context (the English name when there is no translation).
  static EncodingCatalogue fromAvailableEncodings();

  // The English display names, for the translation tools and tests.
  static QStringList englishNames();

  // Names ordered by their UTF-16 code values: case-sensitive, not
  // locale-aware, a prefix before its longer forms.
  QStringList sortedNames() const;

  // The number of a title; nothing when the title is not in the catalogue.
  std::optional<vq::StringEncoding> number(const QString& name) const;

  // The name carrying `encoding`; empty when none does.
  QString name(vq::StringEncoding encoding) const;

  bool isEmpty() const { return entries_.isEmpty(); }

 private:
  QMap<QString, vq::StringEncoding> entries_;
};

}  // namespace subconv::app
