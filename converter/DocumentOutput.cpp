/*
 * Text enters through write() or take(), is cut into pieces and encoded, and deliver() empties the
 * byte buffer after each piece. The first piece that fails to encode clears encodable_; from then
 * on no text is encoded and nothing more reaches the file.
 */
#include "converter/DocumentOutput.h"

#include <algorithm>

namespace subconv {

DocumentOutput::DocumentOutput(vq::StringEncoding encoding, bool markMissing, bool windowsLineEnds,
                               const std::string& path, vq::PriorLook look, std::string* memory)
    : encoder_(encoding, markMissing), windowsLineEnds_(windowsLineEnds), memory_(memory) {
  // Memory wins over a path, so hasFile() must hold before commit() is called.
  if (!memory_ && !path.empty()) file_ = std::make_unique<vq::AtomicFileWriter>(path, look);
}

void DocumentOutput::write(std::u16string_view text) {
  while (!text.empty() && encodable_) {
    // 150,000 units go out as 65,536, 65,536 and 18,928.
    std::u16string_view piece = text.substr(0, std::min(text.size(), kPieceUnits));
    text.remove_prefix(piece.size());
    if (windowsLineEnds_) {
      windows_.clear();
      for (char16_t c : piece) {
        // Text must arrive with bare "\n": "\r\n" would become "\r\r\n".
        if (c == u'\n') windows_.push_back(u'\r');
        windows_.push_back(c);
      }
      piece = windows_;
    }
    encodable_ = encoder_.encode(piece, memory_ ? *memory_ : bytes_);
    deliver();
  }
}

void DocumentOutput::take(std::u16string& text) {
  write(text);
  text.clear();
}

void DocumentOutput::writeBytes(std::string_view bytes) {
  (memory_ ? *memory_ : bytes_).append(bytes);
  deliver();
}

bool DocumentOutput::finishEncoding() {
  if (encodable_) encodable_ = encoder_.finish(memory_ ? *memory_ : bytes_);
  deliver();
  return encodable_;
}

void DocumentOutput::deliver() {
  if (file_ && encodable_) file_->write(bytes_);
  bytes_.clear();
}

}  // namespace subconv
