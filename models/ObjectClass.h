#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// A class object of the small run-time the models are built on: a name, a
// superclass, the properties the class declares and a method table that
// accessors are installed into while the program runs. Class objects live
// for the whole process (each is a function-local static made by
// VQ_OBJECT); installing a method is safe from any thread.

#include <map>
#include <optional>
#include <shared_mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "models/MessageValue.h"
#include "models/PropertyDeclaration.h"

namespace vq {

class Object;

// A method body. It gets the receiver, the selector it was called under (so
// that one body can serve many names) and the message's arguments.
using Implementation = MessageValue (*)(Object& self, const std::string& selector,
                                        std::span<const MessageValue> arguments);

struct Method {
  Implementation implementation = nullptr;
  std::string types;  // type description given when the method was added
};

class ObjectClass {
 public:
  // Asked when an instance of `receiver` (or of a subclass that inherits the
  // resolver) gets a selector that no class in its chain implements. Answers
  // whether it installed a method for the selector.
  using Resolver = bool (*)(ObjectClass& receiver, const std::string& selector);

  // `superclass` is null only for the root class. `resolver` must not be null.
  ObjectClass(std::string name, ObjectClass* superclass, std::vector<PropertyDeclaration> properties,
              Resolver resolver);
  ObjectClass(const ObjectClass&) = delete;
  ObjectClass& operator=(const ObjectClass&) = delete;

  const std::string& name() const { return name_; }
  ObjectClass* superclass() const { return superclass_; }
  bool isSubclassOf(const ObjectClass& other) const;

  // The properties this class itself declares, in declaration order.
  const std::vector<PropertyDeclaration>& declaredProperties() const { return properties_; }

  // The declared property of that name in this class or the nearest ancestor
  // that declares it, or null.
  const PropertyDeclaration* property(std::string_view name) const;

  // Installs a method under `selector` in this class unless this class
  // already has one of that name (one inherited from a superclass does not
  // count, it is overridden). Answers whether the method was added.
  bool addMethod(const std::string& selector, Implementation implementation, std::string types);

  // The method under `selector` in this class's own table, or nothing.
  std::optional<Method> ownMethod(std::string_view selector) const;

  // The implementation under `selector` in this class or the nearest
  // ancestor, or null.
  Implementation lookUpImplementation(std::string_view selector) const;

  // Runs this class's resolver for `selector` with this class as receiver.
  bool resolveInstanceMethod(const std::string& selector);

 private:
  std::string name_;
  ObjectClass* superclass_;
  std::vector<PropertyDeclaration> properties_;
  Resolver resolver_;

  mutable std::shared_mutex methodsMutex_;
  std::map<std::string, Method, std::less<>> methods_;
};

}  // namespace vq
