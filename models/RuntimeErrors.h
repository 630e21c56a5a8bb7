#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// The two errors the object run-time raises. Everything else in the models
// answers failure with nothing, an empty result or false.

#include <stdexcept>
#include <string>

namespace vq {

// A message that no class of the receiver implements and that its class's
// resolver did not install. Raising it is the run-time's answer to a
// programming error: the caller asked for an accessor that does not exist.
class UnrecognisedSelectorError : public std::logic_error {
 public:
  UnrecognisedSelectorError(const std::string& className, const std::string& selector);
  const std::string& className() const { return className_; }
  const std::string& selector() const { return selector_; }

 private:
  std::string className_;
  std::string selector_;
};

// Key-value access to a key that the receiver has no answer for.
class UndefinedKeyError : public std::runtime_error {
 public:
  UndefinedKeyError(const std::string& className, const std::string& key);
  const std::string& className() const { return className_; }
  const std::string& key() const { return key_; }

 private:
  std::string className_;
  std::string key_;
};

}  // namespace vq
