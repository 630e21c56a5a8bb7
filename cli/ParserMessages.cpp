#include "cli/ParserMessages.h"

#include "cli/MessageCatalogue.h"

#include <array>
#include <regex>

namespace subconv::cli {
namespace {

struct ParserShape {
  const char* pattern;  // the parser's English, its variable parts captured
  const char* message;  // the catalogue key: {1} ... the captures in order
};

const std::array<ParserShape, 4>& parserShapes() {
  static const std::array<ParserShape, 4> shapes = {{
      {"The following argument was not expected: (.*)", N_("The following argument was not expected: {1}")},
      {"The following arguments were not expected: (.*)", N_("The following arguments were not expected: {1}")},
      {"(\\S+): (\\d+) required (\\S+) missing", N_("{1}: {2} required {3} missing")},
      {"(\\S+): At Most (\\d+) required but received (\\d+)", N_("{1}: At Most {2} required but received {3}")},
  }};
  return shapes;
}

}  // namespace

std::string translatedParserError(const std::string& english) {
  for (const ParserShape& shape : parserShapes()) {
    if (tr(shape.message) == shape.message) continue;  // nothing to say otherwise
    std::smatch parts;
    if (!std::regex_match(english, parts, std::regex(shape.pattern))) continue;
    const std::string first = parts.size() > 1 ? parts[1].str() : std::string();
    const std::string second = parts.size() > 2 ? parts[2].str() : std::string();
    const std::string third = parts.size() > 3 ? parts[3].str() : std::string();
    return trFormat(shape.message, {first, second, third});
  }
  return english;
}

}  // namespace subconv::cli
