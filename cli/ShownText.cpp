#include "cli/ShownText.h"

#include "cli/Utf8Sequences.h"

namespace subconv::cli {
namespace {

void appendByteEscape(std::string& out, unsigned char byte) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += "\\x";
  out += kHex[byte >> 4];
  out += kHex[byte & 0xF];
}

bool isControl(std::string_view sequence) {
  const auto lead = static_cast<unsigned char>(sequence.front());
  if (sequence.size() == 1) return lead < 0x20 || lead == 0x7F;
  // U+0080 to U+009F: CSI and the other eight-bit controls.
  return sequence.size() == 2 && lead == 0xC2 && static_cast<unsigned char>(sequence[1]) < 0xA0;
}

}  // namespace

std::string shownText(std::string_view line) {
  std::string out;
  out.reserve(line.size());
  while (!line.empty()) {
    const std::size_t length = utf8SequenceLength(line);
    const std::string_view sequence = line.substr(0, length ? length : 1);
    line.remove_prefix(sequence.size());
    if (length && !isControl(sequence)) {
      out += sequence;
      continue;
    }
    switch (sequence.front()) {
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        for (const char byte : sequence) appendByteEscape(out, static_cast<unsigned char>(byte));
    }
  }
  return out;
}

}  // namespace subconv::cli
