/*
 * Turns a property-list value into text by walking it recursively and appending to one string.
 * Each public function makes a Describer, starts it at depth 0 and takes the finished text;
 * value() picks the form by type, and containers call back into it for their entries with depth
 * one greater. Depth affects only the indented layout.
 */
#include "models/PropertyListDescription.h"

#include <cmath>
#include <cstdio>
#include <ctime>

#include "models/Object.h"

namespace vq {
namespace {

bool isBareCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$' ||
         c == '+' || c == '/' || c == ':' || c == '.' || c == '-';
}

std::string quotedIfNeeded(const std::string& text) {
  // Empty text must be quoted, since bare it would leave nothing to see.
  bool bare = !text.empty();
  for (char c : text) bare = bare && isBareCharacter(c);
  if (bare) return text;
  std::string quoted = "\"";
  for (char c : text) {
    switch (c) {
      case '"':
        quoted += "\\\"";
        break;
      case '\\':
        quoted += "\\\\";
        break;
      case '\n':
        quoted += "\\n";
        break;
      case '\t':
        quoted += "\\t";
        break;
      case '\r':
        quoted += "\\r";
        break;
      default:
        // The cast keeps UTF-8 bytes of 0x80 and above from counting as negative where char is
        // signed, which would escape them. Byte 0x01 becomes \U0001.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
          char escape[8];
          std::snprintf(escape, sizeof escape, "\\U%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
          quoted += escape;
        } else {
          quoted += c;
        }
    }
  }
  return quoted + "\"";
}

std::string dateText(const Date& date) {
  // Floor rounds towards the past before 1970 too: -0.5 becomes -1, shown as 1969-12-31 23:59:59,
  // where a plain cast would give 0.
  const double seconds = std::floor(date.timeIntervalSince1970());
  std::tm parts{};
  char text[64];
  // Bounds the value before the cast to time_t; NaN and infinities fail the test and reach the
  // fallback text below.
  if (seconds > -1e15 && seconds < 1e15) {
    const auto whole = static_cast<std::time_t>(seconds);
    if (::gmtime_r(&whole, &parts) && std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S +0000", &parts) > 0) {
      return std::string("\"") + text + "\"";
    }
  }
  std::snprintf(text, sizeof text, "\"%.17g seconds since 2001\"", date.timeIntervalSinceReferenceDate);
  return text;
}

std::string dataText(const ByteBuffer& data) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text = "<";
  for (std::size_t i = 0; i < data.size(); ++i) {
    // A space goes before bytes 4, 8 and so on but not before byte 0, so five bytes print as eight
    // digits, a space and two digits.
    if (i > 0 && i % 4 == 0) text += ' ';
    text += kDigits[data[i] >> 4];
    text += kDigits[data[i] & 0xf];
  }
  return text + ">";
}

class Describer {
 public:
  explicit Describer(DescriptionLayout layout) : layout_(layout) {}

  void value(const Value& item, int depth) {
    if (const std::string* text = item.asString()) {
      out_ += quotedIfNeeded(*text);
    } else if (const Number* number = item.asNumber()) {
      out_ += number->description();
    } else if (const Date* date = item.asDate()) {
      out_ += dateText(*date);
    } else if (const ByteBuffer* data = item.asData()) {
      out_ += dataText(*data);
    } else if (const Array* array = item.asArray()) {
      this->array(*array, depth);
    } else if (const Dictionary* dictionary = item.asDictionary()) {
      this->dictionary(*dictionary, depth);
    } else if (const ObjectReference* object = item.asObject()) {
      out_ += *object ? (*object)->description() : "<null>";
    }
  }

  void dictionary(const Dictionary& entries, int depth) {
    out_ += '{';
    for (const auto& [key, item] : entries) {
      if (layout_ == DescriptionLayout::Indented) {
        newline(depth + 1);
      } else if (&key != &entries.begin()->first) {
        out_ += ' ';
      }
      out_ += quotedIfNeeded(key);
      out_ += " = ";
      value(item, depth + 1);
      out_ += ';';
    }
    // Lines the closing brace up with the enclosing level; an empty dictionary gets this break
    // too, so its braces sit on two lines.
    if (layout_ == DescriptionLayout::Indented) newline(depth);
    out_ += '}';
  }

  void array(const Array& items, int depth) {
    out_ += '(';
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (i > 0) out_ += ',';
      if (layout_ == DescriptionLayout::Indented) {
        newline(depth + 1);
      } else if (i > 0) {
        out_ += ' ';
      }
      value(items[i], depth + 1);
    }
    if (layout_ == DescriptionLayout::Indented) newline(depth);
    out_ += ')';
  }

  // Moves the text out, so a Describer serves one description.
  std::string take() { return std::move(out_); }

 private:
  void newline(int depth) {
    out_ += '\n';
    out_.append(static_cast<std::size_t>(depth) * 4, ' ');
  }

  DescriptionLayout layout_;
  std::string out_;
};

}  // namespace

std::string propertyListDescription(const Value& value, DescriptionLayout layout) {
  Describer describer(layout);
  describer.value(value, 0);
  return describer.take();
}

std::string propertyListDescription(const Dictionary& dictionary, DescriptionLayout layout) {
  Describer describer(layout);
  describer.dictionary(dictionary, 0);
  return describer.take();
}

}  // namespace vq
