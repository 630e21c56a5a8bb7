/*
 * Decodes entities by wrapping the text in a one-element document and letting expat parse it. The
 * VQXMLEntityParser object travels through expat as user data, so the C callbacks can hand
 * character runs and CDATA boundaries back to it. The runs gather in string_, which is read once
 * parse() has returned.
 */
#include "kit/XMLEntityParser.h"

#include "kit/StringExtended.h"

#include <expat.h>

#include <memory>

namespace vq {
namespace {

struct ParserDeleter {
  void operator()(XML_Parser parser) const { XML_ParserFree(parser); }
};

void XMLCALL onCharacters(void* userData, const XML_Char* s, int len) {
  static_cast<VQXMLEntityParser*>(userData)->foundCharacters(s, len);
}
void XMLCALL onCDATAStart(void* userData) { static_cast<VQXMLEntityParser*>(userData)->setInsideCDATA(true); }
void XMLCALL onCDATAEnd(void* userData) { static_cast<VQXMLEntityParser*>(userData)->setInsideCDATA(false); }

}  // namespace

VQXMLEntityParser::VQXMLEntityParser(std::string data) : data_(std::move(data)) {}

bool VQXMLEntityParser::parse() {
  std::unique_ptr<XML_ParserStruct, ParserDeleter> parser(XML_ParserCreate("UTF-8"));
  if (!parser) return false;
  XML_SetUserData(parser.get(), this);
  XML_SetCharacterDataHandler(parser.get(), onCharacters);
  XML_SetCdataSectionHandler(parser.get(), onCDATAStart, onCDATAEnd);
  // External entities are never resolved: no handler is installed for them.
  XML_SetParamEntityParsing(parser.get(), XML_PARAM_ENTITY_PARSING_NEVER);
  return XML_Parse(parser.get(), data_.data(), static_cast<int>(data_.size()), /*isFinal=*/1) == XML_STATUS_OK;
}

void VQXMLEntityParser::foundCharacters(const char* utf8, int length) {
  // expat reports CDATA text through the same character handler, so only this flag, switched by
  // the two section callbacks, keeps it out.
  if (insideCDATA_) return;
  string_.append(fromUTF8(std::string_view(utf8, static_cast<size_t>(length))));
}

icu::UnicodeString stringByXMLEntity(const icu::UnicodeString& text) {
  std::string document = "<_>";
  text.toUTF8String(document);
  document += "</_>";
  VQXMLEntityParser parser(std::move(document));
  // The result is ignored on purpose: text gathered before an error is still returned.
  parser.parse();
  return parser.string();
}

}  // namespace vq
