/*
 * Checks models whose property accessors are found at run time from the name of the message sent.
 * A setter or getter name is turned into a storage key, and the value lives in the model's
 * dictionary under that key, so typed accessors, messages and key-value access share the same
 * state. The name rules are tested first, then boxing and conversion for the type codes, then key
 * paths, errors and the description. Accessors are installed in class objects that outlive a
 * single model, which matters for tests that ask which class owns a method.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "ModelTestSupport.h"
#include "models/ModelAccessors.h"
#include "models/PropertyListDescription.h"
#include "models/VQModel.h"

namespace {

using modeltest::Book;
using vq::Dictionary;
using vq::MessageValue;
using vq::Number;
using vq::ObjectValue;
using vq::Value;
using Kind = vq::Number::Kind;

// Adds one property to Book, to show that a subclass answers for its own properties and the
// inherited ones while Book does not gain "pages".
class ChildBook : public Book {
  VQ_OBJECT(ChildBook, Book, vq::property<long long>("pages"))

 public:
  using Book::Book;
};

// One property for each type code the resolver knows, and three that take
// the object accessors.
class AllTypes : public vq::VQModel {
  // "frame" is declared by its attribute text instead of a C++ type. Like "object" and "pointer",
  // it has no numeric code, so its accessors pass the object through unconverted.
  VQ_OBJECT(AllTypes, vq::VQModel, vq::property<bool>("b"), vq::property<signed char>("c"),
            vq::property<unsigned char>("uc"), vq::property<short>("s"), vq::property<unsigned short>("us"),
            vq::property<int>("i"), vq::property<unsigned int>("ui"), vq::property<long>("l"),
            vq::property<unsigned long>("ul"), vq::property<long long>("q"), vq::property<unsigned long long>("uq"),
            vq::property<float>("f"), vq::property<double>("d"), vq::property<vq::Value>("object"),
            vq::property<void*>("pointer"), vq::propertyWithAttributes("frame", "T{Rect=dddd},D"))
};

// Two classes that declare the same property, to see where accessors go.
class Left : public vq::VQModel {
  VQ_OBJECT(Left, vq::VQModel, vq::property<int>("count"))
};
class Right : public vq::VQModel {
  VQ_OBJECT(Right, vq::VQModel, vq::property<int>("count"))
};

// The rule takes off "set" and the last character, whatever that is, then lower-cases the first
// letter left. "setTitle!" therefore works like "setTitle:", and "setURL:" gives "uRL". "setX"
// gives nothing, because losing its last character leaves no name.
TEST(DynamicModelNameRulesTest, SetterNamesGiveThePropertyName) {
  struct Case {
    const char* selector;
    std::optional<std::string> property;
  } cases[] = {
      {"setTitle:", "title"},  {"setURL:", "uRL"},          {"settitle:", "title"}, {"setTitle!", "title"},
      {"setX:", "x"},          {"setX", std::nullopt},      {"set", std::nullopt},  {"se", std::nullopt},
      {"title", std::nullopt}, {"Settitle:", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(vq::propertyNameForSetter(c.selector), c.property) << c.selector;
}

// A getter key is the name with its first ASCII letter in upper case. A setter key is the text
// between "set" and the last character, unchanged. The two agree for "title" and "setTitle:", but
// "settitle:" gives "title", a key that the getter never reads.
TEST(DynamicModelNameRulesTest, StorageKeysComeFromTheAccessorName) {
  struct Case {
    const char* getter;
    const char* getterKey;
    const char* setter;
    const char* setterKey;
  } cases[] = {
      {"title", "Title", "setTitle:", "Title"},
      {"URL", "URL", "setURL:", "URL"},
      {"count", "Count", "settitle:", "title"},
      {"x", "X", "setX:", "X"},
      {"_hidden", "_hidden", "set_hidden:", "_hidden"},
      {"\xc3\xa4rger", "\xc3\xa4rger", "set\xc3\x84rger:", "\xc3\x84rger"},  // ASCII rules only
  };
  for (const Case& c : cases) {
    EXPECT_EQ(vq::getterStorageKey(c.getter), c.getterKey);
    EXPECT_EQ(vq::setterStorageKey(c.setter), c.setterKey);
  }
}

// A name that starts with "set" is treated as a setter even when it is a declared property.
// "settings" loses "set" and its last letter, which leaves "ting", and no such property exists.
// "setURL:" fails although "URL" resolves, since the lookup uses the lower-cased first letter.
TEST(DynamicModelNameRulesTest, TheResolverAnswersExactlyTheDeclaredNames) {
  struct Case {
    const char* selector;
    bool resolves;
  } cases[] = {
      {"title", true},      {"setTitle:", true},    {"count", true},
      {"setSerial:", true},                                               // read-only properties still get a setter
      {"serial", true},     {"setSettings:", true}, {"settings", false},  // takes the setter route
      {"settitle:", true},  {"setTitle!", true},    {"setX", false},
      {"set", false},       {"setURL:", false},  // looks for "uRL"
      {"URL", true},        {"_title", false},      {"_count", false},
      {"Title", false},     {"missing", false},     {"setMissing:", false},
      {"", false},          {"setTitle", false},  // drops the "e": "titl"
  };
  Book book;
  for (const Case& c : cases) EXPECT_EQ(book.respondsToSelector(c.selector), c.resolves) << c.selector;

  // Lookup continues in the superclass, but what a subclass declares is not visible from Book.
  ChildBook child;
  EXPECT_TRUE(child.respondsToSelector("pages"));
  EXPECT_TRUE(child.respondsToSelector("count"));  // declared by the superclass
  EXPECT_TRUE(child.respondsToSelector("setTitle:"));
  EXPECT_FALSE(Book().respondsToSelector("pages"));
}

// An unresolved name throws instead of returning nothing, so a misspelt message cannot pass for an
// unset property.
TEST(DynamicModelNameRulesTest, UnresolvedNamesFailAsUnrecognisedMessages) {
  Book book;
  for (const char* selector : {"settings", "_title", "missing", "setX", "set"}) {
    EXPECT_THROW(book.send<ObjectValue>(selector), vq::UnrecognisedSelectorError) << selector;
  }
  EXPECT_THROW(book.send("setURL:", Value("u")), vq::UnrecognisedSelectorError);
}

// One row of the type code table: the pair of messages to send, the argument and the values
// expected at each stage. The argument may have another type than the property, which is how rows
// for conversion are written.
struct TypeCodeCase {
  const char* getter;
  const char* setter;
  MessageValue argument;
  Value stored;  // what the setter puts in the dictionary
  MessageValue readBack;
  MessageValue zero;  // what the getter gives before any set
};

class DynamicModelTypeCodeTest : public ::testing::TestWithParam<TypeCodeCase> {};

// The getter is sent first, while the dictionary is still empty, to see the zero of its type.
// After the setter, the test looks at the stored value directly as well as through the getter, so
// that an error in one step cannot be hidden by the opposite error in the other.
TEST_P(DynamicModelTypeCodeTest, SetterBoxesWithTheKindAndGetterConverts) {
  const TypeCodeCase& c = GetParam();
  AllTypes model;
  EXPECT_EQ(model.sendMessage(c.getter, {}), c.zero);
  model.sendMessage(c.setter, std::span<const MessageValue>(&c.argument, 1));
  // The key comes from the setter's name by the rule tested above, so "setUc:" is looked up as
  // "Uc".
  ObjectValue stored = model.valueForKey(vq::setterStorageKey(c.setter));
  // The stored value is dereferenced below, so a setter that stored nothing has to end the test
  // here.
  ASSERT_TRUE(stored);
  EXPECT_EQ(*stored, c.stored) << vq::propertyListDescription(*stored);
  EXPECT_EQ(model.sendMessage(c.getter, {}), c.readBack);
}

// What an object getter gives before a value is set: an empty ObjectValue, where the numeric
// getters give a typed zero.
const ObjectValue kNothing;

INSTANTIATE_TEST_SUITE_P(
    AllCodes, DynamicModelTypeCodeTest,
    ::testing::Values(
        TypeCodeCase{"b", "setB:", true, Number(true), true, false},
        TypeCodeCase{"c", "setC:", static_cast<signed char>(-5), Number(static_cast<signed char>(-5)),
                     static_cast<signed char>(-5), static_cast<signed char>(0)},
        TypeCodeCase{"uc", "setUc:", static_cast<unsigned char>(200), Number(static_cast<unsigned char>(200)),
                     static_cast<unsigned char>(200), static_cast<unsigned char>(0)},
        TypeCodeCase{"s", "setS:", static_cast<short>(-300), Number(static_cast<short>(-300)), static_cast<short>(-300),
                     static_cast<short>(0)},
        TypeCodeCase{"us", "setUs:", static_cast<unsigned short>(60000), Number(static_cast<unsigned short>(60000)),
                     static_cast<unsigned short>(60000), static_cast<unsigned short>(0)},
        TypeCodeCase{"i", "setI:", -7, Number(-7), -7, 0},
        TypeCodeCase{"ui", "setUi:", 4000000000u, Number(4000000000u), 4000000000u, 0u},
        TypeCodeCase{"l", "setL:", -(1L << 40), Number(-(1L << 40)), -(1L << 40), 0L},
        TypeCodeCase{"ul", "setUl:", 1UL << 63, Number(1UL << 63), 1UL << 63, 0UL},
        TypeCodeCase{"q", "setQ:", std::numeric_limits<long long>::min(), Number(std::numeric_limits<long long>::min()),
                     std::numeric_limits<long long>::min(), 0LL},
        TypeCodeCase{"uq", "setUq:", std::numeric_limits<unsigned long long>::max(),
                     Number(std::numeric_limits<unsigned long long>::max()),
                     std::numeric_limits<unsigned long long>::max(), 0ULL},
        TypeCodeCase{"f", "setF:", 1.5f, Number(1.5f), 1.5f, 0.0f},
        TypeCodeCase{"d", "setD:", 2.5, Number(2.5), 2.5, 0.0},
        // A C call converts the argument to the parameter's type.
        TypeCodeCase{"i", "setI:", 2.9, Number(2), 2, 0}, TypeCodeCase{"d", "setD:", 3, Number(3.0), 3.0, 0.0},
        // Every other code stores the object itself.
        TypeCodeCase{"object", "setObject:", ObjectValue(Value("text")), Value("text"), ObjectValue(Value("text")),
                     kNothing},
        TypeCodeCase{"pointer", "setPointer:", ObjectValue(Value(5)), Value(5), ObjectValue(Value(5)), kNothing},
        TypeCodeCase{"frame", "setFrame:", ObjectValue(Value(vq::Array{Value(1.0), Value(2.0)})),
                     Value(vq::Array{Value(1.0), Value(2.0)}), ObjectValue(Value(vq::Array{Value(1.0), Value(2.0)})),
                     kNothing}),
    [](const ::testing::TestParamInfo<TypeCodeCase>& tested) {
      // The index keeps the names unique, as GoogleTest requires. The getter alone would not do:
      // "i" and "d" each have two rows, which become "i_5" and "i_13", "d_12" and "d_14".
      return std::string(tested.param.getter) + "_" + std::to_string(tested.index);
    });

// Key-value access does not apply the accessor's naming rule, so the value is under "Title" and
// "title" finds nothing. Setting nothing removes the entry instead of storing an empty value.
TEST(DynamicModelTest, ObjectPropertyLivesUnderTheUpperCasedKey) {
  Book book;
  book.send("setTitle:", Value("Dune"));
  EXPECT_EQ(book.send<ObjectValue>("title"), Value("Dune"));
  EXPECT_EQ(book.dictionary().count("Title"), 1u);
  EXPECT_EQ(book.valueForKey("Title"), Value("Dune"));
  EXPECT_FALSE(book.valueForKey("title"));

  book.send("setTitle:", std::nullopt);
  EXPECT_EQ(book.dictionary().count("Title"), 0u);
  EXPECT_FALSE(book.send<ObjectValue>("title"));
}

// The C++ accessors and the messages must meet at the same key and the same installed methods. The
// number keeps the kind of the declared type, here Int, and the last check shows that calling
// setCount() put the method into the Book class.
TEST(DynamicModelTest, TypedAccessorsGoThroughTheDynamicPath) {
  Book book;
  EXPECT_EQ(book.count(), 0);
  book.setCount(5);
  EXPECT_EQ(book.valueForKey("Count"), Value(Number(5)));
  EXPECT_EQ(book.valueForKey("Count")->asNumber()->kind(), Kind::Int);
  EXPECT_EQ(book.count(), 5);
  EXPECT_EQ(book.send<int>("count"), 5);
  book.setTitle(Value("Emma"));
  EXPECT_EQ(book.valueForKey("Title"), Value("Emma"));
  EXPECT_TRUE(Book::classObject().ownMethod("setCount:"));
}

// BOOL is a signed char here, so its values are boxed as Char and stay distinguishable from a real
// bool, though both may hold 1.
TEST(DynamicModelTest, BoolAndBOOLPropertiesStoreDifferentKinds) {
  Book book;
  book.send("setDone:", true);
  book.send("setFlag:", static_cast<signed char>(1));
  EXPECT_EQ(book.valueForKey("Done")->asNumber()->kind(), Kind::Bool);
  EXPECT_EQ(book.valueForKey("Flag")->asNumber()->kind(), Kind::Char);
  EXPECT_TRUE(book.send<bool>("done"));
  EXPECT_EQ(book.send<signed char>("flag"), 1);
}

// Key-value access stores what it is given without looking at the declared type, so the getter has
// to convert on reading. An int getter cuts 2.5 to 2, a string reads as zero even if it holds
// digits, and true reads as 1.0 through a double getter.
TEST(DynamicModelTest, GettersConvertWhatKeyValueAccessStored) {
  Book book;
  book.send("setRatio:", 2.5);
  EXPECT_DOUBLE_EQ(book.send<double>("ratio"), 2.5);
  book.setValue(Value(2.5), "Count");
  EXPECT_EQ(book.count(), 2);
  book.setValue(Value("12"), "Count");  // not a number: reads as zero
  EXPECT_EQ(book.count(), 0);
  book.setValue(Value(true), "Ratio");
  EXPECT_DOUBLE_EQ(book.send<double>("ratio"), 1.0);
}

TEST(DynamicModelTest, ReadOnlyPropertiesStillGetASetter) {
  Book book;
  book.send("setSerial:", Value("X-1"));
  EXPECT_EQ(book.valueForKey("Serial"), Value("X-1"));
  EXPECT_EQ(book.send<ObjectValue>("serial"), Value("X-1"));
}

// The value can be stored and read by key, but the message "settings" is parsed as a setter for
// "ting" and so is never recognised.
TEST(DynamicModelTest, SettingsGetsASetterButNeverAGetter) {
  Book book;
  book.send("setSettings:", Value(Dictionary{{"a", Value(1)}}));
  EXPECT_EQ(book.valueForKey("Settings"), Value(Dictionary{{"a", Value(1)}}));
  EXPECT_THROW(book.send<ObjectValue>("settings"), vq::UnrecognisedSelectorError);
}

TEST(DynamicModelTest, LowerCaseSetterStoresUnderALowerCaseKeyTheGetterDoesNotRead) {
  Book book;
  book.send("settitle:", Value("quiet"));
  EXPECT_EQ(book.valueForKey("title"), Value("quiet"));
  EXPECT_FALSE(book.valueForKey("Title"));
  EXPECT_FALSE(book.send<ObjectValue>("title"));
}

// Left and Right are used by this test alone, so neither has accessors installed when it starts.
// The checks on Right must come before it gets its first message, since that message installs the
// method there.
TEST(DynamicModelTest, AccessorsAreInstalledInTheClassThatGotTheMessage) {
  Left left;
  Right right;
  left.send("setCount:", 1);
  EXPECT_TRUE(Left::classObject().ownMethod("setCount:"));
  EXPECT_FALSE(Right::classObject().ownMethod("setCount:"));
  EXPECT_FALSE(vq::VQModel::classObject().ownMethod("setCount:"));
  right.send("setCount:", 2);
  EXPECT_TRUE(Right::classObject().ownMethod("setCount:"));
  EXPECT_EQ(left.send<int>("count"), 1);
  EXPECT_EQ(right.send<int>("count"), 2);
  EXPECT_EQ(Left::classObject().ownMethod("count")->types, "^?");
}

// An object property refuses a raw number, and a numeric one refuses a boxed value, although it
// would convert between raw number types. A missing argument is refused as well. The refusal comes
// before anything is stored, hence the empty dictionary at the end.
TEST(DynamicModelTest, AccessorsRefuseArgumentsOfTheWrongShape) {
  Book book;
  EXPECT_THROW(book.send("setTitle:", 5), std::invalid_argument);
  EXPECT_THROW(book.send("setCount:", Value(5)), std::invalid_argument);
  EXPECT_THROW(book.send("setCount:"), std::invalid_argument);
  EXPECT_TRUE(book.dictionary().empty());
}

// Properties keep no copy outside the dictionary, so replacing it as a whole is seen by the
// accessors at once.
TEST(DynamicModelTest, ReplacingTheDictionaryChangesEveryProperty) {
  Book book;
  book.setCount(3);
  book.dictionary() = Dictionary{{"Title", Value("New")}, {"Count", Value(9)}};
  EXPECT_EQ(book.count(), 9);
  EXPECT_EQ(book.title(), Value("New"));
}

// Keys are used exactly as given, so "count" and "Count" are two entries, and only the second is
// the one the count property uses.
TEST(DynamicModelKeyValueTest, AccessTheDictionaryWithTheKeyUnchanged) {
  Book book;
  book.setValue(Value(1), "count");
  book.setValue(Value(2), "Count");
  EXPECT_EQ(book.valueForKey("count"), Value(1));
  EXPECT_EQ(book.valueForKey("Count"), Value(2));
  EXPECT_FALSE(book.valueForKey("COUNT"));

  book.setValue(std::nullopt, "count");
  EXPECT_FALSE(book.valueForKey("count"));
  book.setNilValueForKey("Count");
  EXPECT_TRUE(book.dictionary().empty());
  book.setNilValueForKey("absent");  // nothing to remove is fine
}

// Each part of the path is looked up in the result of the part before it, whether that is a
// dictionary or another model. A missing part ends the walk with nothing. A value that cannot be
// searched by key, such as the string under "Text", raises an error instead.
TEST(DynamicModelKeyValueTest, KeyPathsWalkDictionariesAndModels) {
  auto inner = std::make_shared<Book>();
  inner->setTitle(Value("Inner"));
  Book book;
  book.setValue(Value(Dictionary{{"Name", Value("Ann")}, {"Deeper", Value(Dictionary{{"X", Value(1)}})}}), "Author");
  // The path goes on inside the inner model by key, so it needs "Title", the storage key, and not
  // the property name "title".
  book.setValue(Value(vq::ObjectReference(inner)), "Child");
  book.setValue(Value("plain"), "Text");

  EXPECT_EQ(book.valueForKeyPath("Author.Name"), Value("Ann"));
  EXPECT_EQ(book.valueForKeyPath("Author.Deeper.X"), Value(1));
  EXPECT_EQ(book.valueForKeyPath("Author"), book.valueForKey("Author"));
  EXPECT_EQ(book.valueForKeyPath("Child.Title"), Value("Inner"));
  EXPECT_FALSE(book.valueForKeyPath("Author.Missing"));
  EXPECT_FALSE(book.valueForKeyPath("Missing.Name"));
  EXPECT_THROW(book.valueForKeyPath("Text.length"), vq::UndefinedKeyError);
}

TEST(DynamicModelKeyValueTest, UndefinedKeyRaisesTheOneError) {
  Book book;
  try {
    book.valueForUndefinedKey("nothing");
    // Reached only if the call above returns, which would mean that the error was not raised.
    FAIL() << "no error";
  } catch (const vq::UndefinedKeyError& error) {
    EXPECT_EQ(error.key(), "nothing");
    EXPECT_EQ(error.className(), "Book");
  }
}

// The entries come out sorted by key, not in the order they were set, and each level is indented
// by four spaces. Strings with a space or comma are quoted, while "a" stays bare.
TEST(DynamicModelTest, DescriptionIsTheOldStyleTextOfTheDictionary) {
  Book book;
  book.setTitle(Value("Hello, world"));
  book.setCount(5);
  book.setValue(Value(vq::Array{Value("a"), Value("b c")}), "Tags");
  EXPECT_EQ(book.description(),
            "{\n"
            "    Count = 5;\n"
            "    Tags = (\n"
            "        a,\n"
            "        \"b c\"\n"
            "    );\n"
            "    Title = \"Hello, world\";\n"
            "}");
  EXPECT_EQ(vq::VQModel().description(), "{\n}");
}

}  // namespace
