#include "converter/DocumentOutput.h"

#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cstdio>

namespace subconv {
namespace {

// The Unicode encodings, which fail only on a lone surrogate.
bool holdsEveryCharacter(vq::StringEncoding encoding) {
  return encoding == vq::kEncodingUTF8 || encoding == vq::kEncodingUTF16 || encoding == vq::kEncodingUTF16LE ||
         encoding == vq::kEncodingUTF16BE || encoding == vq::kEncodingUTF32 || encoding == vq::kEncodingUTF32LE ||
         encoding == vq::kEncodingUTF32BE;
}

}  // namespace

DocumentOutput::DocumentOutput(vq::StringEncoding encoding, bool markMissing, bool windowsLineEnds,
                               const std::string& path, vq::PriorLook look, MemoryTarget* memory)
    : encoder_(encoding, markMissing),
      encoding_(encoding),
      countsLines_(!holdsEveryCharacter(encoding)),
      windowsLineEnds_(windowsLineEnds),
      memory_(memory) {
  if (!memory_ && !path.empty()) file_ = std::make_unique<vq::AtomicFileWriter>(path, look);
}

void DocumentOutput::write(std::u16string_view text) {
  while (!text.empty() && encodable_) {
    const std::u16string_view piece = text.substr(0, std::min(text.size(), kPieceUnits));
    text.remove_prefix(piece.size());
    std::u16string_view encoded = piece;
    if (windowsLineEnds_) {
      // A line at a time, not a unit at a time.
      windows_.clear();
      std::size_t from = 0;
      for (std::size_t feed = piece.find(u'\n'); feed != std::u16string_view::npos; feed = piece.find(u'\n', from)) {
        windows_.append(piece.substr(from, feed - from)).append(u"\r\n");
        from = feed + 1;
      }
      windows_.append(piece.substr(from));
      encoded = windows_;
    }
    encodable_ = encoder_.encode(encoded, memory_ ? memory_->bytes : bytes_);
    if (!encodable_) findUnencodable(piece);
    if (countsLines_) lineFeeds_ += static_cast<std::size_t>(std::count(piece.begin(), piece.end(), u'\n'));
    deliver();
  }
}

void DocumentOutput::findUnencodable(std::u16string_view piece) {
  std::size_t line = lineFeeds_ + 1;
  for (std::size_t at = 0; at < piece.size();) {
    UChar32 c = piece[at];
    std::size_t units = 1;
    if (U16_IS_LEAD(piece[at]) && at + 1 < piece.size() && U16_IS_TRAIL(piece[at + 1])) {
      c = U16_GET_SUPPLEMENTARY(piece[at], piece[at + 1]);
      units = 2;
    }
    if (!vq::encodeText(icu::UnicodeString(c), encoding_)) {
      unencodable_ = Unencodable{c, line};
      return;
    }
    if (c == u'\n') ++line;
    at += units;
  }
}

std::string DocumentOutput::unencodableText() const {
  if (!unencodable_) return {};
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(unencodable_->character));
  std::string text = std::string("cannot write ") + code;
  // A control or lone surrogate would only garble the line that names it.
  const UChar32 c = unencodable_->character;
  if (!u_iscntrl(c) && !U_IS_SURROGATE(c)) {
    std::string shown;
    icu::UnicodeString(c).toUTF8String(shown);
    text += " (" + shown + ")";
  }
  const vq::EncodingInfo* info = vq::encodingInfo(encoding_);
  text += std::string(" in ") + (info ? info->shellName : vq::displayName(encoding_).c_str());
  if (!countsLines_) return text;
  return text + " (line " + std::to_string(unencodable_->line) + ")";
}

void DocumentOutput::take(std::u16string& text) {
  write(text);
  text.clear();
}

void DocumentOutput::writeBytes(std::string_view bytes) {
  (memory_ ? memory_->bytes : bytes_).append(bytes);
  deliver();
}

bool DocumentOutput::finishEncoding() {
  if (encodable_) encodable_ = encoder_.finish(memory_ ? memory_->bytes : bytes_);
  deliver();
  return encodable_;
}

void DocumentOutput::deliver() {
  if (memory_ && !memory_->keep) memory_->bytes.clear();
  if (file_ && encodable_) file_->write(bytes_);
  bytes_.clear();
}

}  // namespace subconv
