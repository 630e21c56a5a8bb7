#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// A settings store that keeps all its values in one sealed entry of the
// application's per-user settings (QSettings, the same store as the
// remembered window settings, read and written through SettingsFile.h). It is a VQModel: values live in the backing
// dictionary and are reached through dynamic properties of a subclass,
// valueForKey and setValue; synchronize() seals the dictionary into the
// entry. The entry's name and key derive from the application identifier
// (UserDefaultsEntry.h), so the entry is hidden from a casual look but not
// protected: anyone who knows the public identifier can open it.
//
// The shared instance is made by load(), which the program's main() calls
// before anything else; standardUserDefaults() returns it. Use a store from
// one thread at a time.

#include <cstdint>
#include <string>
#include <string_view>

#include "kit/ApplicationIdentity.h"
#include "kit/ByteBuffer.h"
#include "models/VQModel.h"

namespace vq {

class VQUserDefaults : public VQModel {
  VQ_OBJECT(VQUserDefaults, VQModel)

 public:
  // The application's identifier and the QSettings organization and
  // application names of its per-user store.
  static constexpr const char* kApplicationIdentifier = subconv::kApplicationIdentifier;
  static constexpr const char* kSettingsOrganization = subconv::kApplicationName;
  static constexpr const char* kSettingsApplication = subconv::kApplicationName;

  // A store for `identifier`, loaded from its entry. A missing entry, one
  // that does not open under the key or does not inflate (or inflates to
  // more than kLargestSettingsEntry) gives an empty
  // store silently; one whose opened bytes do not parse gives an empty store
  // and logs one "%@: %@" line. An empty identifier gives a store that lives
  // in memory only and never writes. The model's contentsURL and
  // encryptionKey stay nothing.
  explicit VQUserDefaults(std::string_view identifier);
  ~VQUserDefaults() override;

  // Creates the shared instance for kApplicationIdentifier on the first
  // call, reading its entry; later calls return the same instance.
  static VQUserDefaults& load();
  // The shared instance; made by this call if load() has not run yet.
  static VQUserDefaults& standardUserDefaults();

  // The entry under exactly `key` (no upper-casing) as a signed 64-bit
  // integer: a real loses its fraction; absent entries and values that are
  // not numbers give 0.
  std::int64_t integerForKey(std::string_view key) const;

  // Seals the backing dictionary into the entry and saves the settings
  // file. False, with the stored entry left as it was, when a value is not
  // a property-list value (one "%@: %@" line), when sealing fails, for the
  // in-memory store, when the settings file cannot be saved, or when
  // something other than a regular file (a link, a device) sits at its path
  // (one line naming it, when the settings are read or at the save; that
  // thing is left alone).
  bool synchronize();
  bool write() override { return synchronize(); }

  // The sealing key (32 bytes) and the entry's name; empty for the
  // in-memory store.
  const ByteBuffer& storeKey() const { return storeKey_; }
  const std::string& userDefaultsKey() const { return userDefaultsKey_; }

 private:
  ByteBuffer storeKey_;
  std::string userDefaultsKey_;
};

}  // namespace vq
