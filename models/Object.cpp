/*
 * Sends messages by looking the selector up in the receiver's class chain, giving the class's
 * resolver one chance to install a method, then calling what was found.
 */
#include "models/Object.h"

#include <cstdio>

namespace vq {

ObjectClass& Object::classObject() {
  static ObjectClass object_class("Object", nullptr, {}, &Object::resolveInstanceMethod);
  return object_class;
}

bool Object::resolveInstanceMethod(ObjectClass&, const std::string&) { return false; }

bool Object::respondsToSelector(const std::string& selector) const {
  ObjectClass& cls = objectClass();
  return cls.lookUpImplementation(selector) ||
         (cls.resolveInstanceMethod(selector) && cls.lookUpImplementation(selector));
}

MessageValue Object::sendMessage(const std::string& selector, std::span<const MessageValue> arguments) {
  ObjectClass& cls = objectClass();
  Implementation implementation = cls.lookUpImplementation(selector);
  // The resolver only reports success, so the table is searched again for the method it installed;
  // a false answer leaves the pointer null and the send throws.
  if (!implementation && cls.resolveInstanceMethod(selector)) implementation = cls.lookUpImplementation(selector);
  if (!implementation) throw UnrecognisedSelectorError(cls.name(), selector);
  return implementation(*this, selector, arguments);
}

std::string Object::description() const {
  char address[32];
  std::snprintf(address, sizeof address, "%p", static_cast<const void*>(this));
  return "<" + objectClass().name() + ": " + address + ">";
}

}  // namespace vq
