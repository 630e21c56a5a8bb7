#include "bench/AdversarialInput.h"

#include <algorithm>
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
      {"open-fonts", "smi", false, "a SAMI cue of many \"<font color=red>\" never closed, styling kept", false, true},
      {"open-italics", "smi", false, "a SAMI cue of many \"<i>\" never closed, styling kept", false, true},
      {"comment-syncs", "smi", false, "many sync points inside comments"},
      {"bare-entities", "smi", false, "a SAMI cue of many entities without their semicolons"},
      {"many-documents", "smi", false, "many whole SAMI documents one after the other"},
      {"long-attributes", "smi", false, "a font tag of endless attributes, styling kept", false, true},
  };
  return kinds;
}

std::string adversarialArguments(const AdversarialKind& kind) {
  const bool subRip = std::string_view(kind.extension) == "srt";
  if (kind.retimed) return subRip ? "--to srt --offset 1" : "--to smi --offset 1";
  std::string arguments = subRip ? "--to smi" : "--to srt";
  if (kind.keepStyling) arguments += " --keep-styling";
  return arguments;
}

std::string adversarialInput(const std::string& kind, std::size_t bytes) {
  if (kind == "srt-spaces") return std::string(kSubRipHead) + "A" + std::string(bytes, ' ') + "B\n";
  if (kind == "smi-spaces") return sami(std::string(bytes, ' '));
  if (kind == "open-tags") return sami(repeated("<a ", bytes));
  if (kind == "open-comments") return sami(repeated("<!-- ", bytes));
  if (kind == "open-syncs")
    return std::string(kSamiHead) + "A\n" + repeated("<sync start=1", bytes) + std::string(kSamiTail);
  if (kind == "open-fonts") return sami(repeated("<font color=red>x", bytes));
  if (kind == "open-italics") return sami(repeated("<i>x", bytes));
  if (kind == "bare-entities") return sami(repeated("&amp&lt&gt&nbsp&#65 ", bytes));
  if (kind == "long-attributes") return sami("<font color=red" + repeated(" size=2", bytes) + ">x</font>");
  if (kind == "comment-syncs") {
    // The sync points a comment hides are not read, however many they are.
    return std::string(kSamiHead) + "A\n" + repeated("<!-- <SYNC Start=1500><P>C -->\n", bytes) +
           std::string(kSamiTail);
  }
  if (kind == "many-documents") {
    std::string text;
    for (long long start = 1000; text.size() < bytes; start += 1000) {
      text += "<SAMI>\n<BODY>\n<SYNC Start=" + std::to_string(start) + "><P>A\n</BODY>\n</SAMI>\n";
    }
    return text;
  }
  if (kind == "retimed-syncs") {
    // A comment before the sync points: re-timing that looked for comments
    // from each sync point to the end of the document was quadratic.
    std::string text = "<SAMI>\n<HEAD>\n<STYLE><!--\nP { text-align: center; }\n--></STYLE>\n</HEAD>\n<BODY>\n";
    // Half a second apart, closer in files so large that the times would
    // pass the latest one SAMI holds (a sync point is about 24 bytes).
    const long long step = std::min(500LL, 359'000'000LL / static_cast<long long>(bytes / 24 + 1));
    for (long long start = 1000; text.size() < bytes; start += step) {
      text += "<SYNC Start=" + std::to_string(start) + "><P>A\n";
    }
    return text + "</BODY>\n</SAMI>\n";
  }
  if (kind == "huge-cue-crlf") {
    std::string text;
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
