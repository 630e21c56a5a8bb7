/*
 * Builds the texts that stress the converter, next to the table that lists them. Table and
 * generator are tied only by the kind's name: adversarialInput compares it as a string, so an
 * entry without a branch of the same name gets an empty text. Sizes are targets, since heads,
 * tails and whole units carry the result a little past them.
 */
#include "bench/AdversarialInput.h"

#include <string_view>

namespace subconv::bench {
namespace {

constexpr std::string_view kSamiHead = "<SAMI>\n<BODY>\n<SYNC Start=1000><P Class=KRCC>";
constexpr std::string_view kSamiTail = "\n<SYNC Start=2000><P Class=KRCC>&nbsp;\n</BODY>\n</SAMI>\n";
constexpr std::string_view kSubRipHead = "1\n00:00:01,000 --> 00:00:02,000\n";

// `unit` repeated until the whole text is about `bytes` long.
std::string repeated(std::string_view unit, std::size_t bytes) {
  std::string text;
  // The last append may overshoot, so one unit of spare room avoids a reallocation: with "<a " and
  // 10 bytes the loop stops at 12.
  text.reserve(bytes + unit.size());
  while (text.size() < bytes) text.append(unit);
  return text;
}

// The letters on both sides keep the body inside the cue's text, so a run of spaces is neither
// leading nor trailing.
std::string sami(const std::string& body) { return std::string(kSamiHead) + "A" + body + "B" + std::string(kSamiTail); }

}  // namespace

const std::vector<AdversarialKind>& adversarialKinds() {
  static const std::vector<AdversarialKind> kinds = {
      {"srt-spaces", "srt", false, "one SubRip cue holding a long run of spaces"},
      {"smi-spaces", "smi", false, "one SAMI cue holding a long run of spaces"},
      {"open-tags", "smi", false, "a SAMI cue of many \"<a \" without \">\""},
      {"open-comments", "smi", false, "many \"<!--\" without \"-->\""},
      {"open-syncs", "smi", false, "many \"<sync start=1\" without \">\""},
      {"huge-cue", "srt", false, "a single SubRip cue of many ordinary lines"},
      {"huge-cue-crlf", "srt", true, "the same with Windows line ends, in and out"},
      {"retimed-syncs", "smi", false, "a SAMI of many short sync points after a commented style sheet, re-timed", true},
  };
  return kinds;
}

std::string adversarialInput(const std::string& kind, std::size_t bytes) {
  if (kind == "srt-spaces") return std::string(kSubRipHead) + "A" + std::string(bytes, ' ') + "B\n";
  if (kind == "smi-spaces") return sami(std::string(bytes, ' '));
  if (kind == "open-tags") return sami(repeated("<a ", bytes));
  if (kind == "open-comments") return sami(repeated("<!-- ", bytes));
  if (kind == "open-syncs")
    return std::string(kSamiHead) + "A\n" + repeated("<sync start=1", bytes) + std::string(kSamiTail);
  if (kind == "retimed-syncs") {
    // A comment before the sync points: re-timing that looked for comments
    // from each sync point to the end of the document was quadratic.
    std::string text = "<SAMI>\n<HEAD>\n<STYLE><!--\nP { text-align: center; }\n--></STYLE>\n</HEAD>\n<BODY>\n";
    // The size test counts the head written above, and the closing tags come on top. Start times
    // rise by 500 ms (1000, 1500, 2000), so no two sync points share a time.
    for (long long start = 1000; text.size() < bytes; start += 500) {
      text += "<SYNC Start=" + std::to_string(start) + "><P>A\n";
    }
    return text + "</BODY>\n</SAMI>\n";
  }
  if (kind == "huge-cue-crlf") {
    std::string text;
    // Derived from the plain kind, so the two differ only in line ends. Each line adds one byte
    // for its carriage return, which makes this text longer than its counterpart.
    for (char c : adversarialInput("huge-cue", bytes)) {
      if (c == '\n') text += '\r';
      text += c;
    }
    return text;
  }
  if (kind == "huge-cue") {
    // Double spaces before numbers and blank-free lines: text that must stay
    // in its one cue.
    std::string text(kSubRipHead);
    for (int line = 1; text.size() < bytes; ++line) {
      text += "Line " + std::to_string(line) + " has  2 apples, words and  more words\n";
    }
    return text;
  }
  return {};
}

}  // namespace subconv::bench
