/*
 * Exercises the object runtime: class objects linked by superclass, declared properties with their
 * type text, and methods installed when first needed. A message looks for an implementation in the
 * receiver's class and its ancestors; when none is found, the class's resolver may add one to the
 * class that got the message, and otherwise UnrecognisedSelectorError is thrown. Class objects and
 * the static resolver counters outlive a test, so the tests keep apart by using separate classes
 * or selectors.
 */
#include <gtest/gtest.h>

#include <string>

#include "models/Object.h"
#include "models/ObjectClass.h"
#include "models/PropertyDeclaration.h"

namespace {

using vq::MessageValue;
using vq::Object;
using vq::ObjectClass;

// A class whose resolver installs one method, "answer", and counts how often
// it is asked.
class Resolving : public Object {
  VQ_OBJECT(Resolving, Object, vq::property<int>("depth"))

 public:
  static inline int resolverCalls = 0;

  static MessageValue answer(Object&, const std::string& selector, std::span<const MessageValue> arguments) {
    return static_cast<int>(selector.size() + arguments.size());
  }

  // The receiver may be a subclass of Resolving, and the method goes into that class, not its
  // parent. The result is that of addMethod, true when newly installed; other selectors are left
  // to the resolver of Object.
  static bool resolveInstanceMethod(ObjectClass& receiver, const std::string& selector) {
    ++resolverCalls;
    if (selector != "answer") return Object::resolveInstanceMethod(receiver, selector);
    return receiver.addMethod(selector, &answer, "i@:");
  }
};

class ResolvingChild : public Resolving {
  VQ_OBJECT(ResolvingChild, Resolving, vq::property<std::string>("name"), vq::readOnlyProperty<bool>("leaf"))
};

// The same shape again, for the one test that counts resolver calls.
class Counting : public Object {
  // Has its own counter and class object, because the test expects exact totals of 1, 2 and 3,
  // which a message from another test would upset.
  VQ_OBJECT(Counting, Object)

 public:
  static inline int resolverCalls = 0;
  static bool resolveInstanceMethod(ObjectClass& receiver, const std::string& selector) {
    ++resolverCalls;
    if (selector != "answer") return Object::resolveInstanceMethod(receiver, selector);
    return receiver.addMethod(selector, &Resolving::answer, "i@:");
  }
};

class CountingChild : public Counting {
  VQ_OBJECT(CountingChild, Counting)
};

class Plain : public Object {
  VQ_OBJECT(Plain, Object)
};

// Two distinct functions, so that comparing addresses shows which one a class holds.
MessageValue fortyTwo(Object&, const std::string&, std::span<const MessageValue>) { return 42; }
MessageValue seven(Object&, const std::string&, std::span<const MessageValue>) { return 7; }

TEST(ObjectRuntimeTest, ClassObjectsKnowTheirNameAndSuperclassChain) {
  EXPECT_EQ(ResolvingChild::classObject().name(), "ResolvingChild");
  EXPECT_EQ(ResolvingChild::classObject().superclass(), &Resolving::classObject());
  EXPECT_EQ(Resolving::classObject().superclass(), &Object::classObject());
  EXPECT_EQ(Object::classObject().superclass(), nullptr);
  EXPECT_TRUE(ResolvingChild::classObject().isSubclassOf(Object::classObject()));
  EXPECT_FALSE(Resolving::classObject().isSubclassOf(ResolvingChild::classObject()));

  ResolvingChild child;
  // Seen through a reference to the root, the object must still report its own class.
  const Object& asRoot = child;
  EXPECT_EQ(&asRoot.objectClass(), &ResolvingChild::classObject());
}

TEST(ObjectRuntimeTest, PropertiesAreFoundInTheClassAndItsAncestors) {
  const ObjectClass& child = ResolvingChild::classObject();
  // Counts the class's own declarations; property() below also climbs to the ancestors, but not
  // down to subclasses.
  ASSERT_EQ(child.declaredProperties().size(), 2u);
  EXPECT_EQ(child.declaredProperties()[0].name(), "name");

  const vq::PropertyDeclaration* inherited = child.property("depth");
  ASSERT_NE(inherited, nullptr);
  EXPECT_EQ(inherited->attributes(), "Ti,D");
  EXPECT_EQ(inherited->typeCode(), 'i');
  EXPECT_EQ(Resolving::classObject().property("name"), nullptr);
  EXPECT_EQ(child.property("missing"), nullptr);

  const vq::PropertyDeclaration* leaf = child.property("leaf");
  ASSERT_NE(leaf, nullptr);
  EXPECT_EQ(leaf->attributes(), "TB,R,D");
  EXPECT_TRUE(leaf->isReadOnly());
  EXPECT_FALSE(child.property("name")->isReadOnly());
}

// bool has a code of its own, B, apart from the c shared by char and signed char. Text such as
// "garbled", with no leading T, is kept as written and gives the code '\0'.
TEST(ObjectRuntimeTest, AttributeTextBeginsWithTAndTheTypeCode) {
  struct Case {
    vq::PropertyDeclaration declared;
    const char* attributes;
    char code;
  } cases[] = {
      {vq::property<bool>("a"), "TB,D", 'B'},
      {vq::property<char>("a"), "Tc,D", 'c'},
      {vq::property<signed char>("a"), "Tc,D", 'c'},
      {vq::property<unsigned char>("a"), "TC,D", 'C'},
      {vq::property<short>("a"), "Ts,D", 's'},
      {vq::property<unsigned short>("a"), "TS,D", 'S'},
      {vq::property<int>("a"), "Ti,D", 'i'},
      {vq::property<unsigned int>("a"), "TI,D", 'I'},
      {vq::property<long>("a"), "Tl,D", 'l'},
      {vq::property<unsigned long>("a"), "TL,D", 'L'},
      {vq::property<long long>("a"), "Tq,D", 'q'},
      {vq::property<unsigned long long>("a"), "TQ,D", 'Q'},
      {vq::property<float>("a"), "Tf,D", 'f'},
      {vq::property<double>("a"), "Td,D", 'd'},
      {vq::property<std::string>("a"), "T@\"String\",D", '@'},
      {vq::property<vq::Value>("a"), "T@,D", '@'},
      {vq::property<void*>("a"), "T^v,D", '^'},
      {vq::readOnlyProperty<int>("a"), "Ti,R,D", 'i'},
      {vq::propertyWithAttributes("a", "T{Rect=dddd},D"), "T{Rect=dddd},D", '{'},
      {vq::propertyWithAttributes("a", "garbled"), "garbled", '\0'},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.declared.attributes(), c.attributes);
    EXPECT_EQ(c.declared.typeCode(), c.code) << c.attributes;
  }
  // A comma inside a quoted class name is not an attribute separator.
  EXPECT_FALSE(vq::propertyWithAttributes("a", "T@\"A,R\",D").isReadOnly());
}

TEST(ObjectRuntimeTest, AddMethodInstallsOncePerClassAndMayOverrideAnAncestor) {
  ObjectClass& parent = Plain::classObject();
  // A class object made by hand and local to the test; what it gains goes with it, while "value"
  // stays on Plain, whose class object is shared.
  ObjectClass child("PlainChild", &parent, {}, &Object::resolveInstanceMethod);

  EXPECT_TRUE(parent.addMethod("value", &fortyTwo, "i@:"));
  // A second add of the same selector to the same class returns false and leaves the first
  // implementation in place.
  EXPECT_FALSE(parent.addMethod("value", &seven, "i@:"));
  EXPECT_EQ(parent.lookUpImplementation("value"), &fortyTwo);
  EXPECT_EQ(parent.ownMethod("value")->types, "i@:");

  EXPECT_EQ(child.lookUpImplementation("value"), &fortyTwo);  // inherited
  // ownMethod looks at this class alone, so the inherited method does not count and the add below
  // succeeds.
  EXPECT_FALSE(child.ownMethod("value"));
  EXPECT_TRUE(child.addMethod("value", &seven, "i@:"));  // overrides
  EXPECT_EQ(child.lookUpImplementation("value"), &seven);
  EXPECT_EQ(parent.lookUpImplementation("value"), &fortyTwo);
}

TEST(ObjectRuntimeTest, SendingCallsTheInstalledMethodAndAsksTheResolverOncePerClass) {
  CountingChild child;
  EXPECT_EQ(child.send<int>("answer", 1, 2), 8);  // 6 characters, 2 arguments
  EXPECT_EQ(Counting::resolverCalls, 1);
  EXPECT_EQ(child.send<int>("answer"), 6);
  EXPECT_EQ(Counting::resolverCalls, 1);

  // Installed into the class that got the message, not its superclass.
  EXPECT_TRUE(CountingChild::classObject().ownMethod("answer"));
  EXPECT_FALSE(Counting::classObject().ownMethod("answer"));
  Counting parent;
  EXPECT_EQ(parent.send<int>("answer"), 6);
  // The child's method is of no use to its superclass, so the resolver is asked again for
  // Counting. Had the parent been asked first, the child would have inherited the method.
  EXPECT_EQ(Counting::resolverCalls, 2);
  EXPECT_THROW(parent.send("question"), vq::UnrecognisedSelectorError);
  EXPECT_EQ(Counting::resolverCalls, 3);
}

TEST(ObjectRuntimeTest, UnansweredMessagesRaiseUnrecognisedSelector) {
  ResolvingChild child;
  // Caught by hand because the error's fields are checked; FAIL reports the case where nothing is
  // thrown.
  try {
    child.send("frobnicate:", 1);
    FAIL() << "no error";
  } catch (const vq::UnrecognisedSelectorError& error) {
    EXPECT_EQ(error.className(), "ResolvingChild");
    EXPECT_EQ(error.selector(), "frobnicate:");
    EXPECT_NE(std::string(error.what()).find("frobnicate:"), std::string::npos);
  }
  Plain plain;
  EXPECT_THROW(plain.send("answer"), vq::UnrecognisedSelectorError);
  EXPECT_FALSE(plain.respondsToSelector("answer"));
  // Nothing above sent "answer" to child, so a true reply does not depend on an earlier send
  // having installed the method.
  EXPECT_TRUE(child.respondsToSelector("answer"));
}

TEST(ObjectRuntimeTest, ResultsConvertToTheCallersTypeOrRefuse) {
  Resolving object;
  // The int 6 converts to double, but asking for an ObjectValue is refused with an exception.
  EXPECT_DOUBLE_EQ(object.send<double>("answer"), 6.0);
  EXPECT_THROW(object.send<vq::ObjectValue>("answer"), std::invalid_argument);
}

TEST(ObjectRuntimeTest, DescriptionNamesTheClass) {
  ResolvingChild child;
  EXPECT_EQ(child.description().rfind("<ResolvingChild: 0x", 0), 0u) << child.description();
}

}  // namespace
