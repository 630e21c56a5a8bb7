#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// The root of the run-time's classes. An object answers messages by selector
// name ("title", "setTitle:"): the method installed under that name in its
// class or an ancestor runs; when there is none, the class's resolver may
// install one; when it does not, UnrecognisedSelectorError is thrown.
//
// A subclass names itself, its superclass and its declared properties once,
// at the top of its body:
//
//   class Book : public vq::VQModel {
//     VQ_OBJECT(Book, vq::VQModel,
//               vq::property<std::string>("title"),
//               vq::property<int>("count"))
//    public:
//     using VQModel::VQModel;
//     VQ_ACCESSORS(int, count, setCount)   // optional typed C++ accessors
//   };
//
// Objects have identity, like the instances they model: they are neither
// copied nor moved.

#include <array>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "models/MessageValue.h"
#include "models/ObjectClass.h"
#include "models/PropertyDeclaration.h"
#include "models/RuntimeErrors.h"

namespace vq {

class Object {
 public:
  Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() = default;

  // The class object of this C++ class, and of this instance.
  static ObjectClass& classObject();
  virtual ObjectClass& objectClass() const { return classObject(); }

  // The root resolver installs nothing.
  static bool resolveInstanceMethod(ObjectClass& receiver, const std::string& selector);

  // Whether the object answers the selector; like sending it, this may ask
  // the resolver to install a method.
  bool respondsToSelector(const std::string& selector) const;

  // Sends a message. Throws UnrecognisedSelectorError when nothing answers.
  MessageValue sendMessage(const std::string& selector, std::span<const MessageValue> arguments);

  // Sends a message with C++ arguments and converts the result to R (see
  // toMessageValue and fromMessageValue).
  template <typename R = void, typename... A>
  R send(const std::string& selector, A&&... arguments) {
    const std::array<MessageValue, sizeof...(A)> packed{toMessageValue(std::forward<A>(arguments))...};
    return fromMessageValue<R>(sendMessage(selector, packed));
  }

  // A short text naming the object; models describe their contents.
  virtual std::string description() const;
};

}  // namespace vq

// Declares the class object of a class derived from vq::Object, with the
// superclass and the properties given. Leaves access public.
#define VQ_OBJECT(Self, Super, ...)                                                            \
 public:                                                                                       \
  static ::vq::ObjectClass& classObject() {                                                    \
    static ::vq::ObjectClass object_class(#Self, &Super::classObject(),                        \
                                          std::vector<::vq::PropertyDeclaration>{__VA_ARGS__}, \
                                          &Self::resolveInstanceMethod);                       \
    return object_class;                                                                       \
  }                                                                                            \
  ::vq::ObjectClass& objectClass() const override { return classObject(); }

// Typed C++ accessors that go through message sending, so that they reach
// the accessors the resolver installs: VQ_ACCESSORS(int, count, setCount)
// gives int count() sending "count" and void setCount(int) sending
// "setCount:". Object properties use std::optional<vq::Value> as the type.
#define VQ_GETTER(Type, getter) \
  Type getter() { return send<Type>(#getter); }
#define VQ_SETTER(Type, setter) \
  void setter(Type value) { send(#setter ":", std::move(value)); }
#define VQ_ACCESSORS(Type, getter, setter) VQ_GETTER(Type, getter) VQ_SETTER(Type, setter)
