#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// The base class of model objects. A subclass declares typed properties and
// writes no storage and no accessor code for them: every value lives in one
// backing dictionary, and the accessors are installed in the class by
// resolveInstanceMethod on the first message of each name.
//
//   class Book : public vq::VQModel {
//     VQ_OBJECT(Book, vq::VQModel,
//               vq::property<std::string>("title"),
//               vq::property<int>("count"))
//    public:
//     using VQModel::VQModel;
//   };
//
//   Book book;
//   book.send("setCount:", 5);          // stores Number(5) under "Count"
//   int count = book.send<int>("count");
//
// A model is used from one thread at a time.
//
// A model remembers the file it was read from and an optional key. Without
// a key the file is an XML property list; with one it is a sealed property
// list (SealedPropertyList.h), which hides the contents but does not protect
// them.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "kit/ByteBuffer.h"
#include "models/Object.h"
#include "models/PropertyListValue.h"

namespace vq {

class VQModel : public Object {
  VQ_OBJECT(VQModel, Object)

 public:
  // An empty model with no file and no key; write() answers false.
  VQModel();

  // A model read from the file at `contentsURL`: a plain property list when
  // `encryptionKey` is nothing, a sealed one otherwise. A file that is
  // missing or cannot be read or opened gives an empty model, which still
  // remembers the file and key, so that the next write() replaces the file.
  // Only a sealed file whose opened bytes do not parse logs a line.
  explicit VQModel(std::filesystem::path contentsURL, std::optional<ByteBuffer> encryptionKey = std::nullopt);

  ~VQModel() override;

  // Key-value access, straight to the backing dictionary with the key as
  // given (a property "title" lives under "Title").
  ObjectValue valueForKey(std::string_view key) const;
  // "a.b.c": "a" in the dictionary, then "b.c" in what was found, which must
  // be a dictionary or a model; any other value found on the way throws
  // UndefinedKeyError. Nothing when an entry on the way is absent.
  ObjectValue valueForKeyPath(std::string_view keyPath) const;
  // Always throws UndefinedKeyError: the one error key-value access raises.
  [[noreturn]] ObjectValue valueForUndefinedKey(std::string_view key) const;
  // Stores the value under the key; nothing removes the entry.
  void setValue(ObjectValue value, std::string_view key);
  void setNilValueForKey(std::string_view key);

  // Rewrites the whole file from the backing dictionary, atomically (an
  // earlier file stays as it was when writing fails). False without a file,
  // when a value is not a property-list value (sealed: one "%@: %@" line is
  // logged), when compression or sealing fails, or when the file cannot be
  // written.
  virtual bool write();

  // The backing dictionary in the old-style text form.
  std::string description() const override;

  const std::optional<std::filesystem::path>& contentsURL() const { return contentsURL_; }
  Dictionary& dictionary() { return dictionary_; }
  const Dictionary& dictionary() const { return dictionary_; }
  const std::optional<ByteBuffer>& encryptionKey() const { return encryptionKey_; }
  // The next write() seals with the new key, or writes plain with nothing.
  void setEncryptionKey(std::optional<ByteBuffer> encryptionKey) { encryptionKey_ = std::move(encryptionKey); }

  // Installs the accessor for a selector that names a declared property of
  // `receiver` or its ancestors:
  // - a name beginning with "set" is a setter of the property named by
  //   propertyNameForSetter ("setTitle:" for "title");
  // - a name beginning with "_" is never resolved;
  // - any other name is a getter of the property of that very name.
  // The accessor follows the property's type code. Names that fit no
  // declared property get the root class's answer (false), and the message
  // then fails as unrecognised. A property whose name begins with "set"
  // ("settings") therefore never gets a getter.
  static bool resolveInstanceMethod(ObjectClass& receiver, const std::string& selector);

 private:
  Dictionary dictionary_;
  std::optional<std::filesystem::path> contentsURL_;
  std::optional<ByteBuffer> encryptionKey_;
};

}  // namespace vq
