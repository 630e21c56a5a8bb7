#include "cli/StatusOutput.h"

#include "cli/MessageCatalogue.h"
#include "cli/ShownText.h"

#include <algorithm>
#include <string_view>

namespace subconv::cli {
namespace {
constexpr std::size_t kBarCells = 30;
}

StatusOutput::StatusOutput(std::ostream& err, bool showProgress, std::size_t total)
    : err_(err), showProgress_(showProgress && total > 0), total_(total) {}

StatusOutput::~StatusOutput() { finish(); }

void StatusOutput::message(const std::string& line) {
  std::lock_guard lock(mutex_);
  eraseLocked();
  err_ << shownText(line) << '\n';
  if (showProgress_) drawLocked();
  err_.flush();
}

void StatusOutput::progress(std::size_t done) {
  std::lock_guard lock(mutex_);
  done_ = std::min(done, total_);
  if (!showProgress_ || (drawn_ && barPicture() == lastPicture_)) return;
  eraseLocked();
  drawLocked();
  err_.flush();
}

void StatusOutput::finish() {
  std::lock_guard lock(mutex_);
  eraseLocked();
  showProgress_ = false;
  err_.flush();
}

// Only the cells and the percentage: a large batch redraws about a hundred
// times, not once per file.
std::string StatusOutput::barPicture() const {
  const std::size_t cells = total_ ? done_ * kBarCells / total_ : 0;
  const std::size_t percent = total_ ? done_ * 100 / total_ : 0;
  std::string picture = "[" + std::string(cells, '#') + std::string(kBarCells - cells, '.') + "] ";
  picture += std::to_string(percent) + "%";
  return picture;
}

void StatusOutput::drawLocked() {
  lastPicture_ = barPicture();
  err_ << '\r' << tr("Converting") << ' ' << lastPicture_ << ' ' << done_ << '/' << total_;
  drawn_ = true;
}

// Blanks over the bar rather than an escape sequence, so any terminal works.
void StatusOutput::eraseLocked() {
  if (!drawn_) return;
  const std::size_t width =
      std::string_view(tr("Converting")).size() + 1 + lastPicture_.size() + 1 + 2 * std::to_string(total_).size() + 1;
  err_ << '\r' << std::string(width, ' ') << '\r';
  drawn_ = false;
}

}  // namespace subconv::cli
