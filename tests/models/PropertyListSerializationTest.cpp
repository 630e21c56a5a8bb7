/*
 * Tests writing a Value tree as an XML or binary property list, reading it back, refusing bad
 * input and describing values as text. Round trips go through dataWithPropertyList and then
 * propertyListWithData, which works out the format from the bytes. Failures come back as an empty
 * optional with a PropertyListError, whose userInfo holds Reason, Format and, by direction,
 * KeyPath or Length. For cycles, shared objects and other odd input, helpers put binary lists
 * together byte by byte; their offsets and widths must agree with the trailer they write.
 */
#include "models/PropertyListSerialization.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "ModelTestSupport.h"
#include "models/PropertyListDescription.h"

namespace {

using vq::Array;
using vq::ByteBuffer;
using vq::Date;
using vq::Dictionary;
using vq::Number;
using vq::PropertyListError;
using vq::PropertyListFormat;
using vq::Value;

// A missing key gives an empty result, so the comparison with an expected Value fails instead of
// dereferencing the end of the map.
vq::ObjectValue info(const PropertyListError& error, const char* key) {
  auto found = error.userInfo.find(key);
  if (found == error.userInfo.end()) return std::nullopt;
  return found->second;
}

std::string text(const ByteBuffer& bytes) { return vq::stringFromByteBuffer(bytes); }

// Also checks that the reader reports the format written. On failure it returns marker text that
// matches no case, so the caller's comparison fails too and an empty optional is not dereferenced.
Value roundTrip(const Value& value, PropertyListFormat format) {
  PropertyListError error;
  std::optional<ByteBuffer> bytes = vq::dataWithPropertyList(value, format, &error);
  EXPECT_TRUE(bytes) << error.logText();
  if (!bytes) return Value("<not written>");
  PropertyListFormat found{};
  std::optional<Value> back = vq::propertyListWithData(*bytes, &found, &error);
  EXPECT_TRUE(back) << error.logText();
  EXPECT_EQ(found, format);
  return back ? *back : Value("<not read>");
}

struct RoundTripCase {
  const char* name;
  Value written;
  Value read;  // what comes back: integers widen to 64 bits, reals to double
};

class PropertyListRoundTripTest : public ::testing::TestWithParam<std::tuple<RoundTripCase, PropertyListFormat>> {};

// Number equality includes the kind, so the expected value must spell it exactly: an int -7 comes
// back as -7LL, and a plain -7 there would fail.
TEST_P(PropertyListRoundTripTest, KeepsValuesAndNumberCategories) {
  const auto& [c, format] = GetParam();
  EXPECT_EQ(roundTrip(c.written, format), c.read);
}

const long long kLongLongMin = std::numeric_limits<long long>::min();
const unsigned long long kUnsignedMax = std::numeric_limits<unsigned long long>::max();

// Integers come back as long long when they fit, so 4000000000u becomes 4000000000LL; the value
// above the signed range stays unsigned. Dates here are whole seconds because the table also runs
// through XML, which drops fractions. The names go into the test names, so they must be unique and
// made of letters and digits.
const RoundTripCase kRoundTrips[] = {
    {"Text", Value("plain"), Value("plain")},
    {"MarkupAndKorean", Value("<a & \"b\"> 자막 \t\n"), Value("<a & \"b\"> 자막 \t\n")},
    {"EmptyText", Value(""), Value("")},
    {"True", Value(true), Value(true)},
    {"False", Value(false), Value(false)},
    {"Char", Value(static_cast<signed char>(-5)), Value(-5LL)},
    {"UnsignedShort", Value(static_cast<unsigned short>(65535)), Value(65535LL)},
    {"Int", Value(-7), Value(-7LL)},
    {"UnsignedInt", Value(4000000000u), Value(4000000000LL)},
    {"LongLongMin", Value(kLongLongMin), Value(kLongLongMin)},
    {"UnsignedAboveSignedRange", Value(kUnsignedMax), Value(kUnsignedMax)},
    {"Float", Value(1.5f), Value(1.5)},
    {"Double", Value(0.1), Value(0.1)},
    {"Huge", Value(1e300), Value(1e300)},
    {"Infinity", Value(std::numeric_limits<double>::infinity()), Value(std::numeric_limits<double>::infinity())},
    {"WholeSecondDate", Value(Date{86400.0 * 365}), Value(Date{86400.0 * 365})},
    {"DateBefore2001", Value(Date{-3600.0}), Value(Date{-3600.0})},
    {"Data", Value(ByteBuffer{0, 1, 0xfe, 0xff}), Value(ByteBuffer{0, 1, 0xfe, 0xff})},
    {"EmptyData", Value(ByteBuffer{}), Value(ByteBuffer{})},
    {"EmptyArray", Value(Array{}), Value(Array{})},
    {"EmptyDictionary", Value(Dictionary{}), Value(Dictionary{})},
    {"Nested",
     Value(Dictionary{{"List", Value(Array{Value(1), Value("two"), Value(Array{Value(3.5)})})},
                      {"Map", Value(Dictionary{{"Key with spaces & <marks>", Value(false)}})}}),
     Value(Dictionary{{"List", Value(Array{Value(1LL), Value("two"), Value(Array{Value(3.5)})})},
                      {"Map", Value(Dictionary{{"Key with spaces & <marks>", Value(false)}})}})},
};

INSTANTIATE_TEST_SUITE_P(Values, PropertyListRoundTripTest,
                         ::testing::Combine(::testing::ValuesIn(kRoundTrips),
                                            ::testing::Values(PropertyListFormat::XML, PropertyListFormat::Binary)),
                         [](const auto& tested) {
                           return std::string(std::get<0>(tested.param).name) +
                                  (std::get<1>(tested.param) == PropertyListFormat::XML ? "_XML" : "_Binary");
                         });

TEST(PropertyListSerializationTest, WritesXMLVersionOneAndBinaryVersionOne) {
  const Value dictionary(Dictionary{{"Title", Value("x")}});
  const std::string xml = text(*vq::dataWithPropertyList(dictionary, PropertyListFormat::XML));
  EXPECT_EQ(xml.rfind("<?xml version=\"1.0\"", 0), 0u) << xml;
  EXPECT_NE(xml.find("<plist version=\"1.0\">"), std::string::npos);
  EXPECT_NE(xml.find("<key>Title</key>"), std::string::npos);
  EXPECT_EQ(text(*vq::dataWithPropertyList(dictionary, PropertyListFormat::Binary)).rfind("bplist00", 0), 0u);
}

// The kind decides the element: true is not written as the integer 1, and the largest unsigned
// value appears in full, not as -1.
TEST(PropertyListSerializationTest, NumbersAreWrittenByCategory) {
  const Value dictionary(Dictionary{
      {"B", Value(true)}, {"I", Value(static_cast<short>(-2))}, {"R", Value(2.5f)}, {"U", Value(kUnsignedMax)}});
  const std::string xml = text(*vq::dataWithPropertyList(dictionary, PropertyListFormat::XML));
  EXPECT_NE(xml.find("<key>B</key>\n\t<true/>"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<integer>-2</integer>"), std::string::npos);
  EXPECT_NE(xml.find("<real>2.5</real>"), std::string::npos);
  EXPECT_NE(xml.find("<integer>18446744073709551615</integer>"), std::string::npos);
}

// Binary dates are rounded to the nearest millisecond: 9329.397582 becomes 9329.398. The last two
// cases are the ends of a signed 32-bit count of seconds, some 68 years either side of 2001, and
// must still be accepted.
TEST(PropertyListSerializationTest, BinaryDatesKeepMillisecondsAndStayPut) {
  struct Case {
    double written, read;
  } cases[] = {
      {1000.25, 1000.25},
      {-99.75, -99.75},
      {9329.397582, 9329.398},
      {7.0e8 + 0.001, 7.0e8 + 0.001},
      {-2147483648.0, -2147483648.0},
      {2147483647.0, 2147483647.0},
  };
  for (const Case& c : cases) {
    Value once = roundTrip(Value(Date{c.written}), PropertyListFormat::Binary);
    EXPECT_EQ(once, Value(Date{c.read})) << c.written;
    // Further rounds change nothing.
    EXPECT_EQ(roundTrip(roundTrip(once, PropertyListFormat::Binary), PropertyListFormat::Binary), once);
  }
  EXPECT_EQ(roundTrip(Value(Date{1000.25}), PropertyListFormat::XML), Value(Date{1000.0}));
}

// KeyPath joins dictionary keys and zero-based array indexes with dots, from the top: the object
// sits in Child at index 1, hence Child.1. For a bad key the path carries its bytes as they are.
// The far date, 1e10 seconds, is about 317 years out.
TEST(PropertyListSerializationTest, RefusesWhatIsNotAPropertyListValue) {
  auto object = std::make_shared<modeltest::Book>();
  struct Case {
    const char* name;
    Value value;
    const char* reason;
    const char* keyPath;
  } cases[] = {
      {"object", Value(Dictionary{{"Child", Value(Array{Value(1), Value(vq::ObjectReference(object))})}}),
       "an object of class Book is not a property-list value", "Child.1"},
      {"null object", Value(Dictionary{{"Gone", Value(vq::ObjectReference())}}),
       "a null object is not a property-list value", "Gone"},
      {"NUL in text", Value(Dictionary{{"T", Value(std::string("a\0b", 3))}}), "text holds a NUL character", "T"},
      {"broken UTF-8", Value(Dictionary{{"T", Value("\xff\xfe")}}), "text is not valid UTF-8", "T"},
      {"broken key", Value(Dictionary{{"\xc3", Value(1)}}), "key: text is not valid UTF-8", "\xc3"},
      {"far date", Value(Array{Value(Date{1e10})}), "date is more than 68 years from 2001", "0"},
  };
  for (const Case& c : cases) {
    for (PropertyListFormat format : {PropertyListFormat::XML, PropertyListFormat::Binary}) {
      PropertyListError error;
      EXPECT_FALSE(vq::dataWithPropertyList(c.value, format, &error)) << c.name;
      EXPECT_EQ(error.description, "Property list could not be written");
      EXPECT_EQ(info(error, "Reason"), Value(c.reason)) << c.name;
      EXPECT_EQ(info(error, "KeyPath"), Value(c.keyPath)) << c.name;
      EXPECT_EQ(info(error, "Format"), Value(format == PropertyListFormat::XML ? "XML" : "binary"));
    }
  }
}

// The depth counts the wraps around an empty array: nested(0) is that array alone, nested(2) is
// three arrays, one in another.
Value nested(int depth) {
  Value value(Array{});
  for (int i = 0; i < depth; ++i) value = Value(Array{value});
  return value;
}

TEST(PropertyListSerializationTest, RefusesNestingDeeperThanTheLimit) {
  // The limit is on the containers around a value: the innermost array of nested(512) lies in 512
  // others and is written, while with 513 it is refused.
  EXPECT_TRUE(vq::dataWithPropertyList(nested(vq::kPropertyListMaximumDepth), PropertyListFormat::Binary));
  PropertyListError error;
  EXPECT_FALSE(vq::dataWithPropertyList(nested(vq::kPropertyListMaximumDepth + 1), PropertyListFormat::Binary, &error));
  EXPECT_EQ(info(error, "Reason"), Value("nesting is deeper than 512"));

  std::string xml = "<plist version=\"1.0\">";
  // Runs to the limit plus one inclusive, giving 514 arrays, the same depth as nested(513).
  for (int i = 0; i <= vq::kPropertyListMaximumDepth + 1; ++i) xml += "<array>";
  for (int i = 0; i <= vq::kPropertyListMaximumDepth + 1; ++i) xml += "</array>";
  xml += "</plist>";
  EXPECT_FALSE(vq::propertyListWithData(vq::byteBufferFromString(xml), nullptr, &error));
  EXPECT_EQ(info(error, "Reason"), Value("nesting is deeper than 512"));
}

// A binary property list holding one keyed-archive identifier (UID 1).
ByteBuffer binaryWithIdentifier() {
  // Eight header bytes put the object at byte 8; its two bytes end at byte 10, where the one-byte
  // offset table, holding 8, begins.
  std::string bytes("bplist00\x80\x01\x08", 11);  // header, the object, the offset table
  std::string trailer(32, '\0');
  trailer[6] = 1;    // offset size
  trailer[7] = 1;    // reference size
  trailer[15] = 1;   // one object
  trailer[31] = 10;  // offset table at byte 10
  return vq::byteBufferFromString(bytes + trailer);
}

// A binary property list of one dictionary whose only key is `key` (an
// ASCII or UTF-16 text object, marker included) and whose value is 1.
ByteBuffer binaryWithKey(const std::string& keyObject) {
  std::string bytes("bplist00\xd1\x01\x02", 11);  // the dictionary: key 1, value 2
  // Positions are taken as the bytes are laid down and kept in one byte, so the list must stay
  // short. With the four-byte key object for "abc", the key is at 11, the value at 15 and the
  // table at 17.
  const auto keyAt = static_cast<char>(bytes.size());
  bytes += keyObject;
  const auto valueAt = static_cast<char>(bytes.size());
  bytes += std::string("\x10\x01", 2);
  const auto tableAt = static_cast<char>(bytes.size());
  bytes += std::string{'\x08', keyAt, valueAt};
  std::string trailer(32, '\0');
  trailer[6] = 1;
  trailer[7] = 1;
  trailer[15] = 3;
  trailer[31] = tableAt;
  return vq::byteBufferFromString(bytes + trailer);
}

TEST(PropertyListSerializationTest, KeysWithNULAreRefusedNotFatal) {
  // libplist's key accessor asserts on these; they must fail as bad data.
  EXPECT_EQ(vq::propertyListWithData(binaryWithKey(std::string("\x53"
                                                               "abc",
                                                               4))),
            Value(Dictionary{{"abc", Value(1LL)}}));
  // The marker is a separate literal because its hex escape would take the following a as another
  // digit, and lengths are given because the bytes hold NUL. The keys cover one-byte text, UTF-16
  // text and text whose length is stored in a separate integer.
  for (const std::string& key : {std::string("\x53"
                                             "a\0b",
                                             4),
                                 std::string("\x62\x00\x61\x00\x00", 5),
                                 std::string("\x5f\x10\x03"
                                             "a\0b",
                                             6)}) {
    PropertyListError error;
    EXPECT_FALSE(vq::propertyListWithData(binaryWithKey(key), nullptr, &error));
    EXPECT_EQ(info(error, "Reason"), Value("text holds a NUL character"));
    EXPECT_EQ(info(error, "Format"), Value("binary"));
  }
  PropertyListError error;
  // The explicit 49 is the full length; measured as a C string, the text would end at the NUL,
  // before the closing tags.
  EXPECT_FALSE(vq::propertyListWithData(
      vq::byteBufferFromString(std::string_view("<plist><dict><key>a\0b</key><true/></dict></plist>", 49)), nullptr,
      &error));
  EXPECT_EQ(info(error, "Reason"), Value("text holds a NUL character"));
}

// Puts the top byte first: 506 in two bytes gives 0x01, 0xfa. Bits above the given width are
// dropped, so the width must suit the value.
void appendBigEndian(std::string& bytes, std::uint64_t value, int width) {
  for (int shift = 8 * (width - 1); shift >= 0; shift -= 8) bytes += static_cast<char>((value >> shift) & 0xff);
}

// A binary property list of the given objects (their bytes, references two
// bytes wide), the first being the top.
ByteBuffer binaryList(const std::vector<std::string>& objects) {
  std::string bytes = "bplist00";
  std::vector<std::size_t> offsets;
  for (const std::string& object : objects) {
    offsets.push_back(bytes.size());
    bytes += object;
  }
  const std::size_t table = bytes.size();
  for (std::size_t offset : offsets) appendBigEndian(bytes, offset, 4);
  // States the widths used above and in arrayOf, four bytes for an offset and two for a reference,
  // so they must change together. With the object count, top object 0 and the table position, the
  // trailer comes to 6 + 2 + 3 * 8 = 32 bytes.
  bytes += std::string(6, '\0') + "\x04\x02";
  appendBigEndian(bytes, objects.size(), 8);
  appendBigEndian(bytes, 0, 8);
  appendBigEndian(bytes, table, 8);
  return vq::byteBufferFromString(bytes);
}

// Up to 14 references, the count goes into the low four bits of the marker, so three give 0xa3.
// From 15 on those bits are all set and the count follows in two bytes, which allows up to 65535.
std::string arrayOf(const std::vector<std::size_t>& references) {
  std::string bytes;
  if (references.size() < 15) {
    bytes += static_cast<char>(0xa0 | references.size());
  } else {
    bytes += "\xaf\x11";
    appendBigEndian(bytes, references.size(), 2);
  }
  for (std::size_t reference : references) appendBigEndian(bytes, reference, 2);
  return bytes;
}

// Arrays 0 .. levels-1, each holding the next one `fanOut` times, around an
// integer.
std::vector<std::string> chain(std::size_t levels, std::size_t fanOut) {
  std::vector<std::string> objects;
  // Array i refers to object i + 1, so the last array holds the integer. chain(2, 2) is three
  // objects standing for 1 + 2 + 4 = 7 values once shared ones are copied out.
  for (std::size_t i = 0; i < levels; ++i) objects.push_back(arrayOf(std::vector<std::size_t>(fanOut, i + 1)));
  objects.push_back(std::string("\x10\x01", 2));
  return objects;
}

// Small input can stand for a huge tree: with two references per array the values double at each
// level, and the running total passes 1048576, which is 2^20, by depth 20 of the 40.
TEST(PropertyListSerializationTest, StructuresLibplistWouldNotSurviveAreRefusedFirst) {
  // A shared object (506, ten levels of arrays) reached shallowly from 1 and
  // again 505 levels down through 2, 3, ... 505.
  std::vector<std::string> deepShare{arrayOf({1, 2}), arrayOf({506})};
  // Objects 2 to 515 each hold the next, ending at the integer, 516. Through 1 the integer lies in
  // 12 containers, which is allowed; through 2 it lies in 515, so a depth remembered from the
  // first visit to 506 is not enough.
  for (std::size_t i = 2; i < 516; ++i) deepShare.push_back(arrayOf({i + 1}));
  deepShare.push_back(std::string("\x10\x01", 2));
  struct Case {
    const char* name;
    ByteBuffer data;
    const char* reason;
  } cases[] = {
      {"2^40 values in 40 objects", binaryList(chain(40, 2)), "shared references stand for more than 1048576 values"},
      {"a cycle", binaryList({arrayOf({0})}), "a container holds itself"},
      {"513 levels", binaryList(chain(513, 1)), "nesting is deeper than 512"},
      {"deep through a shared object", binaryList(deepShare), "nesting is deeper than 512"},
  };
  for (const Case& c : cases) {
    PropertyListError error;
    EXPECT_FALSE(vq::propertyListWithData(c.data, nullptr, &error)) << c.name;
    EXPECT_EQ(info(error, "Reason"), Value(c.reason)) << c.name;
  }
  // Within the limits all is read, shared objects as copies.
  EXPECT_TRUE(vq::propertyListWithData(binaryList(chain(512, 1))));
  EXPECT_TRUE(vq::propertyListWithData(binaryList(chain(16, 2))));  // 2^17 - 1 values
  std::vector<std::string> sharedText{arrayOf({1, 1, 1}), std::string("\x52hi", 3)};
  EXPECT_EQ(vq::propertyListWithData(binaryList(sharedText)), Value(Array{Value("hi"), Value("hi"), Value("hi")}));

  auto xmlNesting = [](int levels, const std::string& inner) {
    std::string xml = "<?xml version=\"1.0\"?><plist version=\"1.0\">";
    // Even levels open an array, odd ones a dictionary, which needs a key before its value; the
    // space in the array tag must not hide it from the depth count. An odd number of levels leaves
    // an array innermost, where inner may be several values.
    for (int i = 0; i < levels; ++i) xml += i % 2 ? "<dict><key>k</key>" : "<array >";
    xml += inner;
    for (int i = levels - 1; i >= 0; --i) xml += i % 2 ? "</dict>" : "</array>";
    return vq::byteBufferFromString(xml + "</plist>");
  };
  PropertyListError error;
  EXPECT_FALSE(vq::propertyListWithData(xmlNesting(514, "<true/>"), nullptr, &error));
  EXPECT_EQ(info(error, "Reason"), Value("nesting is deeper than 512"));
  // Empty elements and escaped text must not add lasting depth: were the empty array and
  // dictionary counted as left open, 511 + 2 would pass 512.
  EXPECT_TRUE(
      vq::propertyListWithData(xmlNesting(511, "<array/><dict/><string>&lt;array&gt;</string>"), nullptr, &error))
      << error.logText();
}

// Bytes without the binary header are reported as XML, even when they are empty or in neither
// format.
TEST(PropertyListSerializationTest, ReadFailuresSayWhatWasFound) {
  const ByteBuffer binary =
      *vq::dataWithPropertyList(Value(Dictionary{{"A", Value(Array{Value(1), Value(2)})}}), PropertyListFormat::Binary);
  // Half the bytes keep the binary header but lose the trailer at the end, so the data is
  // recognised as binary and then found malformed.
  const ByteBuffer cut(binary.begin(), binary.begin() + static_cast<std::ptrdiff_t>(binary.size() / 2));
  struct Case {
    const char* name;
    ByteBuffer data;
    const char* format;
    const char* reason;
  } cases[] = {
      {"empty", {}, "XML", "there are no bytes"},
      {"random", vq::byteBufferFromString("\x01\x02 not at all"), "XML", "neither a binary nor an XML property list"},
      {"broken XML", vq::byteBufferFromString("<plist><dict><key>a</key></plist>"), "XML",
       "malformed XML property list"},
      {"cut binary", cut, "binary", "malformed binary property list"},
      {"keyed archive", binaryWithIdentifier(), "binary",
       "holds a value that is not a property-list value (a keyed-archive identifier)"},
      {"broken UTF-8", vq::byteBufferFromString("<plist><string>\xff</string></plist>"), "XML",
       "text is not valid UTF-8"},
  };
  for (const Case& c : cases) {
    PropertyListError error;
    EXPECT_FALSE(vq::propertyListWithData(c.data, nullptr, &error)) << c.name;
    EXPECT_EQ(error.description, "Property list could not be read");
    EXPECT_EQ(info(error, "Format"), Value(c.format)) << c.name;
    EXPECT_EQ(info(error, "Reason"), Value(c.reason)) << c.name;
    // Length is stored as an unsigned long long; with another integer kind the comparison would
    // fail though the digits agreed.
    EXPECT_EQ(info(error, "Length"), Value(Number(static_cast<unsigned long long>(c.data.size()))));
  }
}

// userInfo is printed in the one-line layout with its keys in order, and Reason is quoted because
// it holds spaces.
TEST(PropertyListSerializationTest, ErrorsReadAsOneLogLine) {
  PropertyListError error;
  vq::propertyListWithData(vq::byteBufferFromString("junk"), nullptr, &error);
  EXPECT_EQ(error.logText(),
            "Property list could not be read: {Format = XML; Length = 4; Reason = \"neither a binary nor an XML "
            "property list\";}");
}

// Text made of characters like those in the first case stays bare; spaces, empty text and
// non-ASCII letters bring quotes, and the control character 0x01 is written as \U0001. Dictionary
// keys come out sorted, data in groups of four bytes, and empty containers still take two lines
// when indented.
TEST(PropertyListDescriptionTest, WritesTheOldStyleTextForm) {
  struct Case {
    Value value;
    const char* indented;
    const char* oneLine;
  } cases[] = {
      {Value("bare_word-1.2/3:$+"), "bare_word-1.2/3:$+", "bare_word-1.2/3:$+"},
      {Value("two words"), "\"two words\"", "\"two words\""},
      {Value(""), "\"\"", "\"\""},
      {Value("q\"b\\n\nt\t\x01"), "\"q\\\"b\\\\n\\nt\\t\\U0001\"", "\"q\\\"b\\\\n\\nt\\t\\U0001\""},
      {Value("자막"), "\"자막\"", "\"자막\""},
      {Value(2.5), "2.5", "2.5"},
      {Value(true), "1", "1"},
      {Value(Date{0}), "\"2001-01-01 00:00:00 +0000\"", "\"2001-01-01 00:00:00 +0000\""},
      {Value(ByteBuffer{1, 2, 3, 4, 0xab}), "<01020304 ab>", "<01020304 ab>"},
      {Value(Array{}), "(\n)", "()"},
      {Value(Dictionary{}), "{\n}", "{}"},
      {Value(Array{Value(1), Value(Dictionary{{"k", Value("v")}})}), "(\n    1,\n    {\n        k = v;\n    }\n)",
       "(1, {k = v;})"},
      {Value(Dictionary{{"b", Value(2)}, {"a", Value(1)}}), "{\n    a = 1;\n    b = 2;\n}", "{a = 1; b = 2;}"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(vq::propertyListDescription(c.value), c.indented);
    EXPECT_EQ(vq::propertyListDescription(c.value, vq::DescriptionLayout::OneLine), c.oneLine);
  }
}

}  // namespace
