// SPDX-License-Identifier: GPL-3.0-or-later
// Round trips through both formats over generated films: what a file shows at
// every moment survives SubRip -> SAMI -> SubRip, and a SubRip written from a
// SAMI file comes back the same through SAMI.

#include "JobFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {

struct Cue {
  long long start, end;  // milliseconds
  std::string text;      // lines separated by "\n"
};

std::string stamp(long long ms) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%02lld:%02lld:%02lld,%03lld", ms / 3600000, ms / 60000 % 60, ms / 1000 % 60,
                ms % 1000);
  return buffer;
}

std::string subRip(const std::vector<Cue>& cues) {
  std::string out;
  int number = 0;
  for (const Cue& cue : cues) {
    out += std::to_string(++number) + "\n" + stamp(cue.start) + " --> " + stamp(cue.end) + "\n" + cue.text + "\n\n";
  }
  return out;
}

// What a player shows, moment by moment: between two consecutive times where
// a cue starts or ends, the texts of the cues active then, in start order
// (list order for equal starts); equal texts on both sides of a moment are
// one display. Written the plain way, independently of the writer.
std::vector<Cue> shownTimeLine(const std::vector<Cue>& cues) {
  std::vector<long long> moments;
  std::vector<size_t> order;
  for (size_t i = 0; i < cues.size(); ++i) {
    if (cues[i].end <= cues[i].start) continue;
    moments.push_back(cues[i].start);
    moments.push_back(cues[i].end);
    order.push_back(i);
  }
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return cues[a].start < cues[b].start; });
  std::sort(moments.begin(), moments.end());
  moments.erase(std::unique(moments.begin(), moments.end()), moments.end());
  std::vector<Cue> shown;
  for (size_t k = 0; k + 1 < moments.size(); ++k) {
    std::string text;
    for (size_t i : order) {
      if (cues[i].start <= moments[k] && cues[i].end >= moments[k + 1])
        text += (text.empty() ? "" : "\n") + cues[i].text;
    }
    if (text.empty()) continue;
    if (!shown.empty() && shown.back().end == moments[k] && shown.back().text == text) {
      shown.back().end = moments[k + 1];
    } else {
      shown.push_back({moments[k], moments[k + 1], text});
    }
  }
  return shown;
}

// A line of Korean and Latin words; never a bare number, never a "<".
std::string line(std::mt19937& random) {
  static const char* kWords[] = {"\xEC\x95\x88\xEB\x85\x95",  // 안녕
                                 "\xED\x95\x98\xEB\xA3\xA8",  // 하루
                                 "Lavoisier!",
                                 "Tom",
                                 "&",
                                 "Jerry",
                                 "caf\xC3\xA9",
                                 "x2",
                                 "\xEA\xB0\x80"};
  std::uniform_int_distribution<size_t> word(0, std::size(kWords) - 1);
  std::uniform_int_distribution<int> count(1, 4);
  std::string out = kWords[word(random)];
  for (int n = count(random) - 1; n > 0; --n) out += std::string(" ") + kWords[word(random)];
  return out;
}

struct FilmShape {
  bool overlaps;
  bool unordered;
  bool adjacentRepeats;  // the same text again with no gap: shown as one display
};

// Cues with gaps (some of none), texts repeated after a gap or after another
// text, and, as the shape asks, overlaps, adjacent repeats and listing out of
// time order.
std::vector<Cue> film(unsigned seed, FilmShape shape) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> percent(0, 99);
  std::uniform_int_distribution<long long> length(1, 4000);
  std::uniform_int_distribution<long long> gap(1, 3000);
  std::uniform_int_distribution<int> lines(1, 3);
  std::vector<Cue> cues;
  long long time = std::uniform_int_distribution<long long>(0, 5000)(random);
  for (int n = std::uniform_int_distribution<int>(1, 40)(random); n > 0; --n) {
    Cue cue{time, time + length(random), ""};
    int repeat = percent(random);
    if (!cues.empty() && repeat < 15) {
      cue.text = cues[std::uniform_int_distribution<size_t>(0, cues.size() - 1)(random)].text;
    } else {
      cue.text = line(random);
      for (int l = lines(random) - 1; l > 0; --l) cue.text += "\n" + line(random);
    }
    if (shape.overlaps && percent(random) < 30 && !cues.empty())
      cue.start = std::max(0LL, cues.back().end - length(random) / 2);
    const bool touching = percent(random) < 30;
    if (!shape.adjacentRepeats && touching && !cues.empty() && cues.back().text == cue.text) cue.text += " Jerry";
    if (!shape.overlaps && !shape.adjacentRepeats && !cues.empty()) {
      // Equal texts must not touch, also through a later repeat.
      if (cues.back().text == cue.text && cue.start == cues.back().end) cue.start += 1, cue.end += 1;
    }
    cues.push_back(cue);
    time = cue.end + (touching ? 0 : gap(random));
  }
  if (shape.unordered) std::shuffle(cues.begin(), cues.end(), random);
  return cues;
}

class RoundTrip : public JobTest {
 protected:
  // Converts `bytes` (named `name`) into the other format and returns the
  // file written.
  std::string other(const std::string& name, const std::string& bytes) {
    JobOptions options;
    bool toSami = name.ends_with(".srt");
    options.outputType = toSami ? subconv::SubtitleTypeSAMI : subconv::SubtitleTypeSubRip;
    auto result = convert(name, bytes, options);
    EXPECT_EQ(result.status, subconv::SaveStatus::Written) << name << ": " << subconv::describeFailure(result.reason);
    std::string written = name.substr(0, name.size() - 4) + (toSami ? ".smi" : ".srt");
    return folder.read(written);
  }
};

// Mended: our own SAMI of a SubRip film lost cues (a repeat after a gap
// joined the earlier cue), showed overlapping cues wrongly and gave
// unordered cues ending before they start.
TEST_F(RoundTrip, SubRipThroughSamiShowsTheSameAtEveryMoment) {
  const FilmShape shapes[] = {
      {false, false, false}, {true, false, false}, {false, true, false}, {true, true, true}, {false, false, true}};
  for (unsigned seed = 1; seed <= 60; ++seed) {
    for (const FilmShape& shape : shapes) {
      std::vector<Cue> cues = film(seed, shape);
      const std::string srt = subRip(cues);
      const std::string back = other("b.smi", other("a.srt", srt));
      EXPECT_EQ(back, subRip(shownTimeLine(cues))) << "seed " << seed << "\n" << srt;
      // A film with nothing to merge, in order and without overlaps, comes
      // back byte for byte.
      if (!shape.overlaps && !shape.unordered && !shape.adjacentRepeats) {
        EXPECT_EQ(back, srt) << "seed " << seed;
      }
      if (HasFailure()) return;
    }
  }
}

// A SAMI document of sync points out of order, repeated texts, blank blocks
// and two languages at one time.
std::string samiFilm(unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> percent(0, 99);
  std::string out = "<SAMI><HEAD><TITLE>t</TITLE></HEAD><BODY>\n";
  std::vector<std::string> said;
  long long time = 0;
  for (int n = std::uniform_int_distribution<int>(1, 40)(random); n > 0; --n) {
    time += std::uniform_int_distribution<long long>(0, 3000)(random);
    long long at = percent(random) < 20 ? std::uniform_int_distribution<long long>(0, time)(random) : time;
    std::string sync = "<SYNC Start=" + std::to_string(at) + ">";
    int kind = percent(random);
    if (kind < 25) {
      out += sync + "<P Class=KRCC>&nbsp;\n";
    } else if (kind < 40 && !said.empty()) {
      out += sync + "<P Class=KRCC>" + said[std::uniform_int_distribution<size_t>(0, said.size() - 1)(random)] + "\n";
    } else if (kind < 50) {
      std::string ko = line(random), en = line(random);
      out += sync + "<P Class=KRCC>" + ko + "\n" + sync + "<P Class=ENCC>" + en + "\n";
    } else {
      std::string text = line(random) + (percent(random) < 30 ? "<br>" + line(random) : "");
      said.push_back(text);
      out += sync + "<P Class=KRCC>" + text + "\n";
    }
  }
  return out + "</BODY></SAMI>\n";
}

// The cues of a SubRip text as subRip() writes them.
std::vector<Cue> cuesOf(const std::string& srt) {
  auto milliseconds = [](const std::string& stamp) {
    return std::stoll(stamp.substr(0, 2)) * 3600000 + std::stoll(stamp.substr(3, 2)) * 60000 +
           std::stoll(stamp.substr(6, 2)) * 1000 + std::stoll(stamp.substr(9, 3));
  };
  std::vector<Cue> cues;
  for (size_t at = 0; at < srt.size();) {
    size_t end = srt.find("\n\n", at);
    if (end == std::string::npos) end = srt.size();
    const std::string block = srt.substr(at, end - at);
    const size_t times = block.find('\n') + 1;
    const size_t text = block.find('\n', times) + 1;
    cues.push_back(
        {milliseconds(block.substr(times, 12)), milliseconds(block.substr(times + 17, 12)), block.substr(text)});
    at = end + 2;
  }
  return cues;
}

bool anyOverlap(const std::vector<Cue>& cues) {
  long long latestEnd = 0;
  for (const Cue& cue : cues) {
    if (cue.start < latestEnd) return true;
    latestEnd = std::max(latestEnd, cue.end);
  }
  return false;
}

// The English lines of samiFilm go on until the English
// class's next sync point, so they overlap the Korean ones in the SubRip,
// whose SAMI then shows them together where they overlap.
TEST_F(RoundTrip, SamiThroughSubRipIsStableAfterTheFirstStep) {
  int overlapping = 0;
  for (unsigned seed = 1; seed <= 300; ++seed) {
    const std::string sami = samiFilm(seed);
    const std::string first = other("a.smi", sami);
    const std::string again = other("c.smi", other("b.srt", first));
    const std::vector<Cue> cues = cuesOf(first);
    ASSERT_EQ(subRip(cues), first) << "seed " << seed;  // read as written
    ASSERT_EQ(again, subRip(shownTimeLine(cues))) << "seed " << seed << "\n" << sami;
    if (anyOverlap(cues)) {
      ++overlapping;
    } else {
      ASSERT_EQ(again, first) << "seed " << seed << "\n" << sami;
    }
  }
  EXPECT_GT(overlapping, 30);  // both kinds were seen
  EXPECT_LT(overlapping, 270);
}

}  // namespace
