#include "cli/JsonLine.h"

#include "cli/Utf8Sequences.h"

namespace subconv::cli {

std::string jsonString(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size() + 2);
  out.push_back('"');
  while (!text.empty()) {
    const std::size_t length = utf8SequenceLength(text);
    if (length == 0) {
      out.append("\xEF\xBF\xBD");  // U+FFFD REPLACEMENT CHARACTER
      text.remove_prefix(1);
      continue;
    }
    if (length == 2 && static_cast<unsigned char>(text[0]) == 0xC2 && static_cast<unsigned char>(text[1]) < 0xA0) {
      // U+0080 to U+009F, the eight-bit controls: escaped as the others are,
      // so that a report shown raw drives no terminal.
      out.append("\\u00");
      out.push_back(kHex[static_cast<unsigned char>(text[1]) >> 4]);
      out.push_back(kHex[static_cast<unsigned char>(text[1]) & 0xF]);
      text.remove_prefix(2);
      continue;
    }
    if (length > 1) {
      out.append(text.substr(0, length));
      text.remove_prefix(length);
      continue;
    }
    const char c = text.front();
    text.remove_prefix(1);
    switch (c) {
      case '"':
        out.append("\\\"");
        break;
      case '\\':
        out.append("\\\\");
        break;
      case '\b':
        out.append("\\b");
        break;
      case '\f':
        out.append("\\f");
        break;
      case '\n':
        out.append("\\n");
        break;
      case '\r':
        out.append("\\r");
        break;
      case '\t':
        out.append("\\t");
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
          out.append("\\u00");
          out.push_back(kHex[(c >> 4) & 0xF]);
          out.push_back(kHex[c & 0xF]);
        } else {
          out.push_back(c);
        }
    }
  }
  out.push_back('"');
  return out;
}

// An empty body means this is the first field, which takes no comma. Repeated names are not
// detected, so callers must keep them distinct.
void JsonLine::key(std::string_view name) {
  if (!body_.empty()) body_.push_back(',');
  body_.append(jsonString(name)).push_back(':');
}

JsonLine& JsonLine::string(std::string_view name, std::string_view value) {
  key(name);
  body_.append(jsonString(value));
  return *this;
}

JsonLine& JsonLine::stringOrNull(std::string_view name, const std::optional<std::string>& value) {
  // string() writes the key itself, so this returns before key() is called; otherwise the name
  // would appear twice.
  if (value) return string(name, std::string_view(*value));
  key(name);
  body_.append("null");
  return *this;
}

JsonLine& JsonLine::numberOrNull(std::string_view name, const std::optional<std::uint64_t>& value) {
  key(name);
  body_.append(value ? std::to_string(*value) : "null");
  return *this;
}

JsonLine& JsonLine::strings(std::string_view name, const std::vector<std::string>& values) {
  key(name);
  body_.push_back('[');
  for (std::size_t i = 0; i < values.size(); ++i) {
    // The comma goes before every element but the first, so an empty list comes out as [].
    if (i) body_.push_back(',');
    body_.append(jsonString(values[i]));
  }
  body_.push_back(']');
  return *this;
}

JsonLine& JsonLine::objects(std::string_view name, const std::vector<JsonLine>& values) {
  key(name);
  body_.push_back('[');
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i) body_.push_back(',');
    body_.append(values[i].line());
  }
  body_.push_back(']');
  return *this;
}

}  // namespace subconv::cli
