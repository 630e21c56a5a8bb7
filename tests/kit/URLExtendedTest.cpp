/*
 * Checks percent-encoding and decoding of ICU strings, and the reading and writing of query
 * strings through an ordered QueryDictionary. Encoding and decoding return an optional that is
 * empty when the text cannot be handled, while the query functions leave out the pair concerned
 * and carry on with the rest. Dictionary equality ignores order, so tests that care about order
 * compare the names separately. Round-trip tests then join the two directions.
 */
#include "kit/StringExtended.h"
#include "kit/URLExtended.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using icu::UnicodeString;
using vq::QueryDictionary;

namespace {

UnicodeString u(const char* utf8) { return UnicodeString::fromUTF8(utf8); }

// Builds the value a name gets when it occurs more than once in a query.
std::vector<UnicodeString> list(std::initializer_list<const char*> items) {
  std::vector<UnicodeString> out;
  for (const char* item : items) out.push_back(u(item));
  return out;
}

// Lists the names in iteration order, which comparing two dictionaries cannot reveal. They become
// UTF-8 strings so that a failed comparison prints readable text.
std::vector<std::string> names(const QueryDictionary& dictionary) {
  std::vector<std::string> out;
  for (const auto& entry : dictionary) out.push_back(vq::toUTF8(entry.first));
  return out;
}

TEST(URLEncoding, EscapesEverythingButTheUnreservedCharacters) {
  struct Case {
    const char* input;
    const char* expected;
  } cases[] = {
      {"", ""},
      {"ABCXYZabcxyz0189-._~", "ABCXYZabcxyz0189-._~"},
      {"'", "%27"},
      {" ", "%20"},
      {"%", "%25"},
      {":/?#[]@!$&'()*+,;=", "%3A%2F%3F%23%5B%5D%40%21%24%26%27%28%29%2A%2B%2C%3B%3D"},
      {"a b&c=d", "a%20b%26c%3Dd"},
      {"\"<>\\^`{|}", "%22%3C%3E%5C%5E%60%7B%7C%7D"},
      {"\x7f\x01", "%7F%01"},
      {"\xC3\xA9", "%C3%A9"},                // é
      {"\xED\x95\x9C", "%ED%95%9C"},         // 한
      {"\xF0\x9F\x98\x80", "%F0%9F%98%80"},  // U+1F600, a surrogate pair in UTF-16
      {"%41", "%2541"},                      // encoding twice escapes the percent signs again
  };
  for (const Case& c : cases) EXPECT_EQ(vq::stringByURLEncoding(u(c.input)), u(c.expected)) << c.input;
}

// Lone surrogates have no UTF-8 form, so there are no bytes to escape. The inputs are written as
// UTF-16 units because u() could not carry them. The third text holds both halves of a pair, but
// the trail unit comes first, so neither has a partner.
TEST(URLEncoding, GivesNothingForAnUnpairedSurrogate) {
  const char16_t lead[] = u"a\xD800";
  const char16_t trail[] = u"\xDC00z";
  const char16_t reversed[] = u"\xDE00\xD83D";
  for (const char16_t* text : {lead, trail, reversed}) EXPECT_FALSE(vq::stringByURLEncoding(UnicodeString(text)));
}

// Hexadecimal digits count in either case, and a plus sign stays a plus sign instead of becoming a
// space. Neighbouring escapes are joined as bytes before they are read as UTF-8, so "%c3%a9" gives
// one character.
TEST(URLDecoding, ReplacesEscapesAndKeepsEverythingElse) {
  struct Case {
    const char* input;
    const char* expected;
  } cases[] = {
      {"", ""},
      {"%41", "A"},
      {"a%2fb%2Fc", "a/b/c"},
      {"%c3%a9t%C3%A9", "\xC3\xA9t\xC3\xA9"},
      {"%ED%95%9C%EA%B8%80", "\xED\x95\x9C\xEA\xB8\x80"},
      {"%F0%9F%98%80", "\xF0\x9F\x98\x80"},
      {"a+b", "a+b"},
      {"\xED\x95\x9C %20", "\xED\x95\x9C  "},
      {"%2541", "%41"},  // decoded once only
      {"100%25", "100%"},
  };
  for (const Case& c : cases) EXPECT_EQ(vq::stringByURLDecoding(u(c.input)), u(c.expected)) << c.input;
}

// One bad escape makes the whole result empty, not just the part around it. In "a%%41" the first
// percent sign is followed by "%4", which is not a pair of digits. In "%C3x%A9" the x ends the
// run, so the two bytes never meet to form a character.
TEST(URLDecoding, GivesNothingForBadEscapesOrBrokenUTF8) {
  for (const char* input : {
           "%", "%4", "abc%4", "%GG", "%4g", "a%%41",  // not two hexadecimal digits
           "%C3", "%C3x%A9",                           // a run that stops inside a character
           "%80", "%FF", "%C0%80",                     // stray continuation, invalid and overlong bytes
           "%ED%A0%80",                                // an encoded surrogate
           "%F4%90%80%80",                             // above U+10FFFF
       })
    EXPECT_FALSE(vq::stringByURLDecoding(u(input))) << input;
}

TEST(URLDecoding, UndoesEncoding) {
  for (const char* text : {"a b&c=d", "\xED\x95\x9C\xEA\xB8\x80 subtitles", "%+?#", "\xF0\x9F\x98\x80"}) {
    auto encoded = vq::stringByURLEncoding(u(text));
    // The next line dereferences the result, so the test must stop here if there is none.
    ASSERT_TRUE(encoded);
    EXPECT_EQ(vq::stringByURLDecoding(*encoded), u(text)) << text;
  }
}

// A piece splits at its first equals sign, so "a=1=2" has the value "1=2", and a piece without one
// is skipped. A repeated name collects its values into a list at its first place. White space is
// trimmed only at the two ends of the whole query, before splitting: in "  a=1 & b = 2 \n" the
// value "1 " and the name " b " keep theirs.
TEST(QueryParsing, ReadsPiecesIntoTheDictionary) {
  struct Case {
    const char* query;
    QueryDictionary expected;
  } cases[] = {
      {"a=1&b=2", {{u("a"), u("1")}, {u("b"), u("2")}}},
      {"a=1&a=2&a=3", {{u("a"), list({"1", "2", "3"})}}},
      {"a=1&b=2&a=3", {{u("a"), list({"1", "3"})}, {u("b"), u("2")}}},
      {"a&b=2", {{u("b"), u("2")}}},
      {"a=", {{u("a"), u("")}}},
      {"=1", {{u(""), u("1")}}},
      {"a=1=2", {{u("a"), u("1=2")}}},
      {"  a=1 & b = 2 \n", {{u("a"), u("1 ")}, {u(" b "), u(" 2")}}},
      {"%41=%C3%A9&x=a+b", {{u("A"), u("\xC3\xA9")}, {u("x"), u("a+b")}}},
      {"a=%zz&b=2", {{u("b"), u("2")}}},  // undecodable value: piece skipped
      {"%C3=1&b=2", {{u("b"), u("2")}}},  // undecodable name: piece skipped
      {"&&a=1&", {{u("a"), u("1")}}},
      {"", {}},
      {" \t ", {}},
      {"&", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(vq::dictionaryWithHTTPParameter(u(c.query)), c.expected) << c.query;
}

// The second "a" joins the entry already in second place, so no fourth name appears after "m".
TEST(QueryParsing, KeepsTheOrderOfFirstAppearance) {
  const QueryDictionary dictionary = vq::dictionaryWithHTTPParameter(u("z=1&a=2&m=3&a=4"));
  EXPECT_EQ(names(dictionary), (std::vector<std::string>{"z", "a", "m"}));
}

TEST(QueryWriting, JoinsEncodedPairsInTheDictionaryOrder) {
  const char16_t lone[] = u"\xD800";
  struct Case {
    QueryDictionary dictionary;
    const char* expected;
  } cases[] = {
      {{}, ""},
      {{{u("a"), u("1")}}, "a=1"},
      {{{u("a b"), u("c&d=e")}}, "a%20b=c%26d%3De"},
      {{{u("z"), u("1")}, {u("a"), u("2")}, {u("m"), u("")}}, "z=1&a=2&m="},
      {{{u(""), u("\xED\x95\x9C")}}, "=%ED%95%9C"},
      {{{u("a"), list({"1", "2"})}, {u("b"), u("3")}}, "b=3"},  // a list is no string: left out
      {{{u("a"), list({"1", "2"})}}, ""},
      {{{UnicodeString(lone), u("x")}, {u("b"), u("y")}}, "b=y"},  // cannot be encoded: left out
      {{{u("b"), UnicodeString(lone)}}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(vq::stringByHTTPParameter(c.dictionary), u(c.expected)) << c.expected;
}

// These names and values hold the separators, a percent sign and outer spaces. They survive
// because writing escapes them: " spaced " is written as "%20spaced%20", which the trimming on
// reading leaves alone. The empty pair is written as a bare "=" and still reads back as an entry.
TEST(QueryWriting, ReadsBackAsTheSameDictionary) {
  const QueryDictionary dictionaries[] = {
      {{u("a"), u("1")}},
      {{u("name"), u("\xED\x95\x9C\xEA\xB8\x80 & more")}, {u(" spaced "), u(" = ")}, {u(""), u("")}},
      {{u("z"), u("+")}, {u("a"), u("%41")}, {u("k"), u("a=b&c")}},
  };
  for (const QueryDictionary& dictionary : dictionaries) {
    const QueryDictionary read = vq::dictionaryWithHTTPParameter(vq::stringByHTTPParameter(dictionary));
    EXPECT_EQ(read, dictionary) << vq::toUTF8(vq::stringByHTTPParameter(dictionary));
    EXPECT_EQ(names(read), names(dictionary));
  }
}

TEST(QueryDictionaryType, SetKeepsThePlaceOfAKnownName) {
  QueryDictionary dictionary;
  dictionary.set(u("b"), u("1"));
  dictionary.set(u("a"), u("2"));
  dictionary.set(u("b"), list({"3", "4"}));
  EXPECT_EQ(names(dictionary), (std::vector<std::string>{"b", "a"}));
  // Stops the test before the next line would dereference a null pointer for a name that was not
  // found.
  ASSERT_NE(dictionary.find(u("b")), nullptr);
  EXPECT_EQ(*dictionary.find(u("b")), vq::QueryValue(list({"3", "4"})));
  EXPECT_EQ(dictionary.find(u("c")), nullptr);
  const QueryDictionary reordered{{u("a"), u("2")}, {u("b"), list({"3", "4"})}};
  EXPECT_EQ(dictionary, reordered);  // equality ignores order
  EXPECT_NE(dictionary, (QueryDictionary{{u("a"), u("2")}, {u("b"), u("3")}}));
}

}  // namespace
