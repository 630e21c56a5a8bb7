// SPDX-License-Identifier: GPL-3.0-or-later
#include "converter/webvtt/WebVttBlocks.h"

#include "converter/webvtt/WebVttTime.h"

#include <optional>

namespace subconv {
namespace {

using namespace std::string_view_literals;

bool isLineEnd(char16_t c) { return c == u'\n' || c == u'\r'; }
// White space as the time line's parser skips it (line ends cannot occur
// within a line).
bool isSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\f'; }

// Whether `line` is `word` alone or followed by white space: the keyword
// lines of comments, style sheets and regions.
bool startsKeyword(std::u16string_view line, std::u16string_view word, bool restBlank) {
  if (line.substr(0, word.size()) != word) return false;
  const std::u16string_view rest = line.substr(word.size());
  if (rest.empty()) return true;
  if (!restBlank) return rest.front() == u' ' || rest.front() == u'\t';
  for (char16_t c : rest)
    if (!isSpace(c) && !isLineEnd(c)) return false;
  return true;
}

struct TimeLine {
  std::u16string_view startStamp;
  std::u16string_view endStamp;
  double start = 0;
  double end = 0;
};

// The times of a cue's time line; its settings after the end stamp are not
// read (none of the formats we write holds them).
std::optional<TimeLine> readTimeLine(std::u16string_view line) {
  TimeLine times;
  std::size_t at = 0;
  while (at < line.size() && isSpace(line[at])) ++at;
  std::size_t from = at;
  std::optional<double> start = readWebVttTimestamp(line, at);
  if (!start) return std::nullopt;
  times.startStamp = line.substr(from, at - from);
  while (at < line.size() && isSpace(line[at])) ++at;
  if (line.substr(at, 3) != u"-->"sv) return std::nullopt;
  at += 3;
  while (at < line.size() && isSpace(line[at])) ++at;
  from = at;
  std::optional<double> end = readWebVttTimestamp(line, at);
  if (!end) return std::nullopt;
  times.endStamp = line.substr(from, at - from);
  times.start = *start;
  times.end = *end;
  return times;
}

}  // namespace

WebVttBlocks::WebVttBlocks(std::u16string_view document) : document_(document) {
  std::u16string_view rest = document_;
  if (!rest.empty() && rest.front() == u'\uFEFF') rest.remove_prefix(1);
  if (rest.substr(0, 6) != u"WEBVTT"sv) return;
  if (rest.size() > 6 && !(rest[6] == u' ' || rest[6] == u'\t' || isLineEnd(rest[6]))) return;
  signed_ = true;
  skipHeader();
}

WebVttBlocks::Line WebVttBlocks::lineAt(std::size_t at) const {
  std::size_t end = at;
  while (end < document_.size() && !isLineEnd(document_[end])) ++end;
  Line line{document_.substr(at, end - at), end, end >= document_.size()};
  if (!line.last) {
    line.end = end + 1;
    if (document_[end] == u'\r' && line.end < document_.size() && document_[line.end] == u'\n') ++line.end;
  }
  return line;
}

void WebVttBlocks::skipBlankLines() {
  while (at_ < document_.size()) {
    const Line line = lineAt(at_);
    if (!line.text.empty() || line.last) return;
    at_ = line.end;
    ++line_;
  }
}

// The signature line, then the header's lines up to a blank line or a time
// line (which starts the first cue): the header's metadata goes.
void WebVttBlocks::skipHeader() {
  Line line = lineAt(at_);
  at_ = line.end;
  ++line_;
  if (line.last) {
    at_ = document_.size();
    return;
  }
  while (at_ < document_.size()) {
    line = lineAt(at_);
    if (line.text.empty() || line.text.find(u"-->"sv) != std::u16string_view::npos) break;
    at_ = line.end;
    ++line_;
    if (line.last) break;
  }
  skipBlankLines();
}

void WebVttBlocks::noteSkipped(std::size_t line) {
  if (skipped_++ == 0) firstSkippedLine_ = line;
}

bool WebVttBlocks::next(WebVttBlock& cue) {
  while (signed_ && at_ < document_.size()) {
    const std::size_t blockLine = line_;
    const std::size_t blockStart = at_;
    std::size_t lineCount = 0;
    bool seenArrow = false;
    bool isCue = false;
    bool styleOrRegion = false;
    std::u16string_view firstLine;
    std::size_t textStart = 0;
    std::size_t textEnd = 0;
    bool hasText = false;
    // Lines not yet in a cue, the identifier to be: the first line only
    // (a second line without a time makes the block no cue).
    std::u16string_view buffer;
    bool bufferEmpty = true;
    while (at_ < document_.size()) {
      const Line line = lineAt(at_);
      ++lineCount;
      if (line.text.find(u"-->"sv) != std::u16string_view::npos) {
        if (lineCount == 1 || (lineCount == 2 && !seenArrow)) {
          seenArrow = true;
          at_ = line.end;
          ++line_;
          if (std::optional<TimeLine> times = readTimeLine(line.text)) {
            cue = WebVttBlock();
            cue.identifier = bufferEmpty ? std::u16string_view() : buffer;
            cue.startStamp = times->startStamp;
            cue.endStamp = times->endStamp;
            cue.start = times->start;
            cue.end = times->end;
            isCue = true;
            seenCue_ = true;
            bufferEmpty = true;
            hasText = false;
          } else {
            isCue = false;
          }
          if (line.last) break;
          continue;
        }
        break;  // the line starts the next block
      }
      if (line.text.empty()) break;
      if (lineCount == 1) firstLine = line.text;
      if (lineCount == 2 && !seenCue_ && !bufferEmpty &&
          (startsKeyword(buffer, u"STYLE"sv, true) || startsKeyword(buffer, u"REGION"sv, true))) {
        styleOrRegion = true;
        bufferEmpty = true;
      }
      if (bufferEmpty) {
        buffer = line.text;
        bufferEmpty = false;
      }
      if (isCue) {
        const std::size_t start = static_cast<std::size_t>(line.text.data() - document_.data());
        if (!hasText) textStart = start;
        textEnd = start + line.text.size();
        hasText = true;
      }
      at_ = line.end;
      ++line_;
      if (line.last) break;
    }
    if (at_ == blockStart) {  // never the case after skipBlankLines(), but a stuck loop would hang
      at_ = lineAt(at_).end;
      ++line_;
    }
    skipBlankLines();
    if (isCue) {
      cue.text = hasText ? document_.substr(textStart, textEnd - textStart) : std::u16string_view();
      cue.units = document_.substr(blockStart, at_ - blockStart);
      return true;
    }
    // A comment is dropped by design, as is a style sheet or region before
    // the first cue; anything else is lost and told.
    const bool comment = lineCount >= 1 && startsKeyword(firstLine, u"NOTE"sv, false);
    if (!comment && !styleOrRegion && lineCount > 0) noteSkipped(blockLine);
  }
  return false;
}

std::u16string webVttRawCueText(std::u16string_view text) {
  std::u16string raw;
  raw.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c == u'\r') {
      raw.push_back(u'\n');
      if (i + 1 < text.size() && text[i + 1] == u'\n') ++i;
    } else if (c == 0) {
      raw.push_back(u'\uFFFD');
    } else {
      raw.push_back(c);
    }
  }
  return raw;
}

}  // namespace subconv
