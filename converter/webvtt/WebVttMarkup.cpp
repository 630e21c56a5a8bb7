// SPDX-License-Identifier: GPL-3.0-or-later
#include "converter/webvtt/WebVttMarkup.h"

#include "converter/subrip/SubRipStyling.h"

#include <algorithm>
#include <optional>

namespace subconv {
namespace {

using namespace std::string_view_literals;

char16_t lower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }

bool startsWithNoCase(std::u16string_view text, std::u16string_view lowerPrefix) {
  if (text.size() < lowerPrefix.size()) return false;
  for (std::size_t i = 0; i < lowerPrefix.size(); ++i)
    if (lower(text[i]) != lowerPrefix[i]) return false;
  return true;
}

// Writes text a character at a time, escaped, with no blank line and no
// line end at either edge.
class EscapedText {
 public:
  explicit EscapedText(std::u16string& out) : out_(out) {}
  void add(std::u16string_view text) {
    for (char16_t c : text) add(c);
  }
  void add(char16_t c) {
    if (c == u'\r') return;
    if (c == u'\n') {
      pendingLineEnd_ = wroteSomething_;
      return;
    }
    flush();
    if (c == u'&') {
      out_.append(u"&amp;"sv);
    } else if (c == u'<') {
      out_.append(u"&lt;"sv);
    } else if (c == u'>') {
      out_.append(u"&gt;"sv);
    } else {
      out_.push_back(c);
    }
    wroteSomething_ = true;
  }
  // A tag, written as it is.
  void tag(std::u16string_view tag) {
    flush();
    out_.append(tag);
  }

 private:
  void flush() {
    if (pendingLineEnd_) out_.push_back(u'\n');
    pendingLineEnd_ = false;
  }
  std::u16string& out_;
  bool pendingLineEnd_ = false;
  bool wroteSomething_ = false;
};

// The colour of a font tag's attributes ("color=\"#ff0000\"", "color=red").
std::optional<std::string> fontColour(std::u16string_view attributes) {
  for (std::size_t at = 0; at + 6 <= attributes.size(); ++at) {
    if (!startsWithNoCase(attributes.substr(at), u"color=")) continue;
    std::u16string_view value = attributes.substr(at + 6);
    if (!value.empty() && (value.front() == u'"' || value.front() == u'\'')) {
      const char16_t quote = value.front();
      value.remove_prefix(1);
      value = value.substr(0, value.find(quote));
    } else {
      value = value.substr(0, std::min(value.find(u' '), value.find(u'\t')));
    }
    return normalizedColour(value);
  }
  return std::nullopt;
}

}  // namespace

void appendWebVttText(std::u16string& out, std::u16string_view text) {
  // Runs of ordinary characters go out whole: this runs for every cue of a
  // film.
  bool wroteSomething = false;
  bool pendingLineEnd = false;
  std::size_t run = 0;
  auto flushRun = [&](std::size_t end) {
    if (end == run) return;
    if (pendingLineEnd) out.push_back(u'\n');
    pendingLineEnd = false;
    out.append(text.substr(run, end - run));
    wroteSomething = true;
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c != u'&' && c != u'<' && c != u'>' && c != u'\n' && c != u'\r') continue;
    flushRun(i);
    run = i + 1;
    if (c == u'\n') {
      pendingLineEnd = wroteSomething;
      continue;
    }
    if (c == u'\r') continue;
    if (pendingLineEnd) out.push_back(u'\n');
    pendingLineEnd = false;
    out.append(c == u'&' ? u"&amp;"sv : c == u'<' ? u"&lt;"sv : u"&gt;"sv);
    wroteSomething = true;
  }
  flushRun(text.size());
}

void appendWebVttStyledText(std::u16string& out, std::u16string_view text, std::vector<std::string>* colours) {
  EscapedText escaped(out);
  std::vector<bool> fonts;  // the open fonts: whether each was written as a class span
  for (std::size_t at = 0; at < text.size();) {
    const char16_t c = text[at];
    if (c != u'<') {
      escaped.add(c);
      ++at;
      continue;
    }
    const std::u16string_view rest = text.substr(at);
    bool taken = false;
    for (std::u16string_view simple : {u"<i>"sv, u"</i>"sv, u"<b>"sv, u"</b>"sv, u"<u>"sv, u"</u>"sv}) {
      if (!startsWithNoCase(rest, simple)) continue;
      escaped.tag(simple);
      at += simple.size();
      taken = true;
      break;
    }
    if (taken) continue;
    if (startsWithNoCase(rest, u"</font>")) {
      if (!fonts.empty()) {
        if (fonts.back()) escaped.tag(u"</c>"sv);
        fonts.pop_back();
      }
      at += 7;
      continue;
    }
    const std::size_t close = rest.find(u'>');
    if (startsWithNoCase(rest, u"<font") && rest.size() > 5 && (rest[5] == u' ' || rest[5] == u'\t') &&
        close != std::u16string_view::npos && rest.substr(1, close).find(u'<') == std::u16string_view::npos) {
      std::optional<std::string> colour = colours ? fontColour(rest.substr(5, close - 5)) : std::nullopt;
      if (colour) {
        if (std::find(colours->begin(), colours->end(), *colour) == colours->end()) colours->push_back(*colour);
        escaped.tag(u"<c.");
        escaped.tag(webVttColourClass(*colour));
        escaped.tag(u">");
      }
      fonts.push_back(colour.has_value());
      at += close + 1;
      continue;
    }
    escaped.add(c);
    ++at;
  }
}

void appendWebVttMarkup(std::u16string& out, std::u16string_view markup) {
  bool wroteSomething = false;
  bool pendingLineEnd = false;
  for (std::size_t at = 0; at < markup.size();) {
    std::size_t end = markup.find(u'\n', at);
    if (end == std::u16string_view::npos) end = markup.size();
    const std::u16string_view line = markup.substr(at, end - at);
    if (!line.empty()) {
      if (pendingLineEnd) out.push_back(u'\n');
      out.append(line);
      wroteSomething = true;
      pendingLineEnd = false;
    }
    if (end < markup.size()) pendingLineEnd = wroteSomething;
    at = end + 1;
  }
}

std::u16string webVttColourClass(std::string_view colour) {
  std::u16string name = u"colour-";
  for (char c : colour.substr(colour.starts_with('#') ? 1 : 0)) name.push_back(static_cast<char16_t>(c));
  return name;
}

std::u16string webVttStyleBlock(const std::vector<std::string>& colours) {
  if (colours.empty()) return {};
  std::u16string block = u"STYLE\n";
  for (const std::string& colour : colours) {
    block.append(u"::cue(.");
    block.append(webVttColourClass(colour));
    block.append(u") { color: ");
    for (char c : colour) block.push_back(static_cast<char16_t>(c));
    block.append(u" }\n");
  }
  block.push_back(u'\n');
  return block;
}

}  // namespace subconv
