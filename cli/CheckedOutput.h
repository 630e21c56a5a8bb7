#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// Standard output as the tool's reports and documents use it. A full disk
// or a closed pipe must end the run with status 1 and the system's words,
// never a silent 0, so every write is checked and the first failure's error
// is kept until the run reports it.

#include <ostream>
#include <string>
#include <string_view>

namespace subconv::cli {

class CheckedOutput {
 public:
  // `out` must outlive this object.
  explicit CheckedOutput(std::ostream& out) : out_(out) {}

  // `text` as shownText shows it and a line end, flushed at once: a script
  // reading the report sees each line as soon as its file is done.
  void line(std::string_view text);
  // Bytes as they are, flushed.
  void write(std::string_view bytes);
  // The stream itself, for writers that want one; check() afterwards.
  std::ostream& stream() { return out_; }

  // Flushes and notes a failure of anything written so far.
  void check();
  bool failed() const { return failed_; }
  // After the last write: flushes, and when anything failed writes
  // "subconv: cannot write to standard output: REASON" to `err`. Returns
  // whether everything reached standard output.
  bool finish(std::ostream& err);

 private:
  std::ostream& out_;
  bool failed_ = false;
  int error_ = 0;  // errno of the first failure; 0 when the system gave none
};

}  // namespace subconv::cli
