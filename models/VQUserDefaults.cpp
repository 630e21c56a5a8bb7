#include "models/VQUserDefaults.h"

#include <QByteArray>
#include <QSettings>
#include <QString>
#include <QVariant>

#include <memory>

#include "models/SealedPropertyList.h"
#include "models/SettingsFile.h"
#include "models/UserDefaultsEntry.h"

namespace vq {
namespace {

// A fresh QSettings per use: its status reports the first error it met, so
// a long-lived one would answer every later save with an old failure.
std::unique_ptr<QSettings> applicationSettings() {
  useSettingsFile();
  return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                     QString::fromUtf8(VQUserDefaults::kSettingsOrganization),
                                     QString::fromUtf8(VQUserDefaults::kSettingsApplication));
}

}  // namespace

VQUserDefaults::VQUserDefaults(std::string_view identifier) {
  std::optional<UserDefaultsEntry> entry = userDefaultsEntry(identifier);
  if (!entry) return;
  storeKey_ = std::move(entry->key);
  userDefaultsKey_ = std::move(entry->name);

  const QVariant stored = applicationSettings()->value(QString::fromStdString(userDefaultsKey_));
  if (!stored.isValid()) return;
  const QByteArray bytes = stored.toByteArray();
  std::optional<Dictionary> loaded =
      openSealedPropertyList(ByteBuffer(bytes.begin(), bytes.end()), storeKey_, kLargestSettingsEntry);
  if (loaded) dictionary() = std::move(*loaded);
}

VQUserDefaults::~VQUserDefaults() = default;

VQUserDefaults& VQUserDefaults::load() {
  static VQUserDefaults shared(kApplicationIdentifier);
  return shared;
}

VQUserDefaults& VQUserDefaults::standardUserDefaults() { return load(); }

std::int64_t VQUserDefaults::integerForKey(std::string_view key) const {
  ObjectValue stored = valueForKey(key);
  const Number* number = stored ? stored->asNumber() : nullptr;
  return number ? number->value<std::int64_t>() : 0;
}

bool VQUserDefaults::synchronize() {
  if (userDefaultsKey_.empty()) return false;
  std::optional<ByteBuffer> sealed = sealPropertyList(dictionary(), storeKey_);
  if (!sealed) return false;
  std::unique_ptr<QSettings> defaults = applicationSettings();
  defaults->setValue(QString::fromStdString(userDefaultsKey_),
                     QByteArray(reinterpret_cast<const char*>(sealed->data()), static_cast<qsizetype>(sealed->size())));
  defaults->sync();
  // The settings file itself is written only through the file layer, which
  // leaves a link or a device there alone.
  return defaults->status() == QSettings::NoError && saveSettingsFile();
}

}  // namespace vq
