/*
 * Keeps a class's method table and answers questions about its chain of superclasses. Lookups
 * start at the class itself and follow superclass_ until null, so the nearest declaration or
 * method wins. Each table has its own shared mutex, taken exclusively to add a method and shared
 * to read.
 */
#include "models/ObjectClass.h"

#include <algorithm>
#include <mutex>
#include <stdexcept>

namespace vq {

ObjectClass::ObjectClass(std::string name, ObjectClass* superclass, std::vector<PropertyDeclaration> properties,
                         Resolver resolver)
    : name_(std::move(name)), superclass_(superclass), properties_(std::move(properties)), resolver_(resolver) {
  // The message uses name_ because the name parameter has already been moved from.
  if (!resolver_) throw std::invalid_argument("class " + name_ + " needs a resolver");
}

bool ObjectClass::isSubclassOf(const ObjectClass& other) const {
  for (const ObjectClass* cls = this; cls; cls = cls->superclass_) {
    if (cls == &other) return true;
  }
  return false;
}

const PropertyDeclaration* ObjectClass::property(std::string_view name) const {
  for (const ObjectClass* cls = this; cls; cls = cls->superclass_) {
    auto found = std::find_if(cls->properties_.begin(), cls->properties_.end(),
                              [name](const PropertyDeclaration& declared) { return declared.name() == name; });
    if (found != cls->properties_.end()) return &*found;
  }
  return nullptr;
}

bool ObjectClass::addMethod(const std::string& selector, Implementation implementation, std::string types) {
  std::unique_lock lock(methodsMutex_);
  // try_emplace keeps an existing entry, so a second add for the same selector changes nothing and
  // answers false.
  return methods_.try_emplace(selector, Method{implementation, std::move(types)}).second;
}

std::optional<Method> ObjectClass::ownMethod(std::string_view selector) const {
  std::shared_lock lock(methodsMutex_);
  auto found = methods_.find(selector);
  if (found == methods_.end()) return std::nullopt;
  return found->second;
}

Implementation ObjectClass::lookUpImplementation(std::string_view selector) const {
  for (const ObjectClass* cls = this; cls; cls = cls->superclass_) {
    // Locks one table at a time and lets go on return, so a resolver can add methods afterwards.
    std::shared_lock lock(cls->methodsMutex_);
    auto found = cls->methods_.find(selector);
    if (found != cls->methods_.end()) return found->second.implementation;
  }
  return nullptr;
}

bool ObjectClass::resolveInstanceMethod(const std::string& selector) { return resolver_(*this, selector); }

}  // namespace vq
