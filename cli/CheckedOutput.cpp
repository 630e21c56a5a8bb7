// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CheckedOutput.h"

#include "cli/MessageCatalogue.h"
#include "cli/ShownText.h"

#include <cerrno>
#include <cstring>

namespace subconv::cli {

void CheckedOutput::line(std::string_view text) {
  if (failed_) return;  // the reader is gone; the batch goes on without it
  errno = 0;
  const std::string shown = shownText(text);
  out_.write(shown.data(), static_cast<std::streamsize>(shown.size()));
  out_.put('\n');
  check();
}

void CheckedOutput::write(std::string_view bytes) {
  if (failed_) return;
  errno = 0;
  out_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  check();
}

void CheckedOutput::check() {
  if (failed_) return;
  // The stream keeps no error code; the system call that failed left its
  // own in errno, which nothing in between sets.
  if (out_) {
    errno = 0;
    out_.flush();
    if (out_) return;
  }
  failed_ = true;
  error_ = errno;
}

bool CheckedOutput::finish(std::ostream& err) {
  check();
  if (!failed_) return true;
  if (error_ != 0) {
    err << trFormat("subconv: cannot write to standard output: {1}", {std::strerror(error_)});
  } else {
    err << tr("subconv: cannot write to standard output");
  }
  err << '\n';
  return false;
}

}  // namespace subconv::cli
