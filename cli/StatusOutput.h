#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// The tool's error stream during a batch: message lines, and beneath them a
// progress bar when the stream is a terminal. Safe to use from any thread.

#include <cstddef>
#include <mutex>
#include <ostream>
#include <string>

namespace subconv::cli {

class StatusOutput {
 public:
  // `err` must outlive this object. With showProgress false nothing but the
  // message lines is ever written.
  StatusOutput(std::ostream& err, bool showProgress, std::size_t total);
  ~StatusOutput();

  StatusOutput(const StatusOutput&) = delete;
  StatusOutput& operator=(const StatusOutput&) = delete;

  // Writes one line (a newline is added) as shownText shows it, keeping the
  // bar below it.
  void message(const std::string& line);
  // Records how many of the files are done and redraws the bar when its
  // picture changes.
  void progress(std::size_t done);
  // Removes the bar; later calls write plain lines only. Also run on
  // destruction.
  void finish();

 private:
  std::string barPicture() const;
  void drawLocked();
  void eraseLocked();

  std::mutex mutex_;
  std::ostream& err_;
  bool showProgress_;
  bool drawn_ = false;
  std::size_t total_;
  std::size_t done_ = 0;
  std::string lastPicture_;
};

}  // namespace subconv::cli
