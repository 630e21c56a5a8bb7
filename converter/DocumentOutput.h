#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// Where a writer's document goes while it is rendered: its line ends made
// Windows ones when asked, then encoded and written a piece at a time, into
// the temporary file of an atomic write or into the bytes render() hands
// back. So a large document is never held whole, encoded or with "\r".

#include "kit/FileIO.h"
#include "kit/TextEncoding.h"

#include <unicode/umachine.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace subconv {

// Bytes a document is rendered into instead of a file. A rehearsal keeps
// none of them: each piece is encoded, so a character the encoding lacks
// still fails, and dropped, so a large document is never held.
struct MemoryTarget {
  std::string bytes;
  bool keep = true;
};

class DocumentOutput {
 public:
  // What a writer gathers before it hands it over with take().
  static constexpr std::size_t kPieceUnits = std::size_t{1} << 16;

  // Into `memory` when it is set, else into the file at `path` (replaced
  // only on commit()), else nowhere: a job without a file writes nothing.
  // `markMissing` as for vq::TextEncoder; `look` as for vq::AtomicFileWriter.
  DocumentOutput(vq::StringEncoding encoding, bool markMissing, bool windowsLineEnds, const std::string& path,
                 vq::PriorLook look, MemoryTarget* memory);

  void write(std::u16string_view text);
  // write(text), then empties it for the next piece.
  void take(std::u16string& text);
  // Adds `text` to the writer's gathered piece `pending`, handing the piece
  // over once it is full; a long text goes out at once, not gathered.
  // Inline: the SubRip writer adds each cue's text, hundreds of thousands.
  void add(std::u16string& pending, std::u16string_view text) {
    if (text.size() >= kPieceUnits) {
      take(pending);
      write(text);
      return;
    }
    pending.append(text);
    if (pending.size() >= kPieceUnits) take(pending);
  }
  // Bytes already encoded, such as a byte-order mark.
  void writeBytes(std::string_view bytes);
  // The output cannot be encoded after all: finishEncoding() says so.
  void refuse() { encodable_ = false; }

  // After the last piece: whether every character fitted the encoding.
  bool finishEncoding();
  // When one did not: "cannot write U+1F600 (😀) in cp949 (line 7)", the
  // first such character and its line of the document (not told for a
  // Unicode encoding, which only a lone surrogate fails); else empty.
  std::string unencodableText() const;
  bool hasFile() const { return file_ != nullptr; }
  // Puts the file in place. Without a call the file is never replaced.
  vq::WriteOutcome commit() { return file_->commit(); }

 private:
  void deliver();
  void findUnencodable(std::u16string_view piece);

  struct Unencodable {
    UChar32 character;
    std::size_t line;  // 1-based
  };

  vq::TextEncoder encoder_;
  vq::StringEncoding encoding_;
  // Lines are counted only where a character may not fit: a Unicode output,
  // the common case, spares the pass over every piece.
  bool countsLines_;
  std::size_t lineFeeds_ = 0;  // in the pieces written so far
  std::optional<Unencodable> unencodable_;
  bool windowsLineEnds_;
  bool encodable_ = true;
  MemoryTarget* memory_;
  std::unique_ptr<vq::AtomicFileWriter> file_;
  std::string bytes_;       // encoded, on its way to the file
  std::u16string windows_;  // a piece with "\r" before each "\n"
};

}  // namespace subconv
