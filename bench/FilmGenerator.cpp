#include "bench/FilmGenerator.h"

#include "kit/TextEncoding.h"

#include <unicode/unistr.h>

#include <algorithm>
#include <array>
#include <span>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace subconv::bench {
namespace {

// splitmix64: fixed output on every platform, unlike the standard
// distributions.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next() {
    // Unsigned arithmetic wraps around by definition, here and in the multiplications, so the
    // sequence does not vary with the compiler.
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Uniform in [low, high].
  int between(int low, int high) { return low + static_cast<int>(next() % static_cast<std::uint64_t>(high - low + 1)); }
  // One draw from 1 to 100: 12 succeeds for the values 1 to 12, 0 never succeeds and 100 always
  // does.
  bool chance(int percent) { return between(1, 100) <= percent; }

 private:
  std::uint64_t state_;
};

// Every word has to exist in code page 949, or generateFilm throws when it encodes the film.
// Adding, removing or moving entries changes the films that existing seeds give.
constexpr std::array<std::string_view, 64> kWords = {
    "나는", "너를",   "우리",       "그녀가", "그는",   "지금",   "정말",   "아니야", "괜찮아", "어디",   "가자",
    "빨리", "여기서", "무슨",       "일이야", "알았어", "기다려", "사랑해", "미안해", "고마워", "내일",   "오늘",
    "밤에", "집으로", "돌아가",     "그래서", "하지만", "왜",     "누가",   "이건",   "말도",   "안돼",   "생각해",
    "봐",   "모두",   "함께",       "다시",   "시작해", "조심해", "뒤에",   "선배님", "형사님", "대표님", "엄마",
    "아빠", "친구",   "비밀을",     "지켜",   "약속해", "믿어",   "진짜로", "그만해", "들어와", "나가",   "잠깐만",
    "이리", "와",     "보고싶었어", "끝났어", "살려줘", "도와줘", "몰라",   "했잖아", "있어"};

constexpr std::array<std::string_view, 32> kEnglishWords = {
    "I",   "you",  "we",   "she",   "he",    "now",  "really",  "no",     "okay",  "where", "let's",
    "go",  "here", "what", "is it", "wait",  "love", "sorry",   "thanks", "today", "home",  "but",
    "why", "who",  "this", "never", "again", "all",  "careful", "friend", "trust", "stop"};

constexpr std::array<std::string_view, 4> kColors = {"#ffff00", "#00ffff", "#ff8080", "#c0c0c0"};

icu::UnicodeString utf16(std::string_view utf8) {
  return icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
}

icu::UnicodeString line(Random& random, std::span<const std::string_view> vocabulary = kWords) {
  icu::UnicodeString text;
  if (random.chance(12)) text.append(u"- ");
  const int words = random.between(2, 4);
  for (int i = 0; i < words; ++i) {
    if (i) text.append(u' ');
    text.append(
        utf16(vocabulary[static_cast<std::size_t>(random.between(0, static_cast<int>(vocabulary.size()) - 1))]));
  }
  // The second chance is drawn only when the first fails, so about 30% of lines end in "?", 28%
  // (40% of the other 70%) in "." and 42% in nothing.
  text.append(random.chance(30) ? u"?" : random.chance(40) ? u"." : u"");
  return text;
}

icu::UnicodeString cueText(Random& random, std::span<const std::string_view> vocabulary = kWords) {
  icu::UnicodeString text = line(random, vocabulary);
  if (random.chance(26)) text.append(u"<br>").append(line(random, vocabulary));
  // The tag wraps the finished text, so a two-line cue has its "<br>" inside the font element. The
  // colour is drawn only for cues that get one.
  if (random.chance(15)) {
    icu::UnicodeString colored("<font color=\"");
    colored.append(utf16(kColors[static_cast<std::size_t>(random.between(0, kColors.size() - 1))]));
    colored.append(u"\">").append(text).append(u"</font>");
    return colored;
  }
  return text;
}

// Paragraphs are left unclosed, so the next sync point or paragraph ends them. A null `english`
// writes the Korean paragraph alone.
void appendSync(icu::UnicodeString& film, long milliseconds, const icu::UnicodeString& content,
                const icu::UnicodeString* english = nullptr) {
  film.append(u"<SYNC Start=").append(utf16(std::to_string(milliseconds)));
  film.append(u"><P Class=KRCC>").append(content).append(u"\r\n");
  if (english) film.append(u"<P Class=ENCC>").append(*english).append(u"\r\n");
}

const icu::UnicodeString kBlank(u"&nbsp;");

struct TimedParagraph {
  long time;
  const icu::UnicodeString* korean;
  const icu::UnicodeString* english;
};

// The paragraphs in time order, a sync point each, those of one time at one.
void appendTimedApart(icu::UnicodeString& film, std::vector<TimedParagraph> paragraphs) {
  std::stable_sort(paragraphs.begin(), paragraphs.end(),
                   [](const TimedParagraph& a, const TimedParagraph& b) { return a.time < b.time; });
  for (size_t i = 0; i < paragraphs.size();) {
    film.append(u"<SYNC Start=").append(utf16(std::to_string(paragraphs[i].time))).append(u">");
    size_t next = i;
    for (; next < paragraphs.size() && paragraphs[next].time == paragraphs[i].time; ++next) {
      if (next > i) film.append(u"\r\n");
      film.append(paragraphs[next].korean ? u"<P Class=KRCC>" : u"<P Class=ENCC>");
      film.append(paragraphs[next].korean ? *paragraphs[next].korean : *paragraphs[next].english);
    }
    film.append(u"\r\n");
    i = next;
  }
}

}  // namespace

std::string generateFilm(std::uint64_t seed, const FilmShape& shape) {
  Random random(seed * 7919 + 1);
  icu::UnicodeString film(
      u"<SAMI>\r\n<HEAD>\r\n<TITLE>영화 자막</TITLE>\r\n<STYLE TYPE=\"text/css\">\r\n<!--\r\n"
      u"P { margin-left:8pt; margin-right:8pt; margin-bottom:2pt; margin-top:2pt;\r\n"
      u"    text-align:center; font-size:20pt; font-family:굴림, Arial; font-weight:bold; color:white; }\r\n"
      u".KRCC { Name:한국어; lang:ko-KR; SAMIType:CC; }\r\n");
  if (shape.bilingual) film.append(u".ENCC { Name:English; lang:en-US; SAMIType:CC; }\r\n");
  film.append(u"-->\r\n</STYLE>\r\n</HEAD>\r\n<BODY>\r\n");

  // Cues spread evenly over the film: shown for 1.5 to 5 s, then a gap; all
  // of it shorter where more cues than a film's must fit the time.
  const double slot = shape.lengthSeconds * 1000.0 / shape.cueCount;
  const double scale = std::min(1.0, slot / 9000.0);
  long time = random.between(20000, 60000);
  for (int cue = 0; cue < shape.cueCount; ++cue) {
    const long shown = std::max(1L, static_cast<long>(static_cast<double>(random.between(1500, 5000)) * scale));
    if (shape.bilingual && shape.timedApart) {
      const icu::UnicodeString korean = cueText(random);
      const icu::UnicodeString english = cueText(random, kEnglishWords);
      const long lag =
          random.chance(33) ? 0 : static_cast<long>(static_cast<double>(random.between(100, 1000)) * scale);
      const long englishShown =
          std::max(1L, static_cast<long>(static_cast<double>(random.between(1500, 5000)) * scale));
      appendTimedApart(film, {{time, &korean, nullptr},
                              {time + lag, nullptr, &english},
                              {time + shown, &kBlank, nullptr},
                              {time + lag + englishShown, nullptr, &kBlank}});
      time += std::max(shown, lag + englishShown) - shown;
    } else if (shape.bilingual) {
      const icu::UnicodeString korean = cueText(random);
      const icu::UnicodeString english = cueText(random, kEnglishWords);
      const icu::UnicodeString blank(u"&nbsp;");
      appendSync(film, time, korean, &english);
      appendSync(film, time + shown, blank, &blank);
    } else {
      appendSync(film, time, cueText(random));
      appendSync(film, time + shown, u"&nbsp;");
    }
    time += std::max<long>(shown + std::max(1L, static_cast<long>(200 * scale)),
                           static_cast<long>(slot * random.between(60, 140) / 100));
  }
  film.append(u"</BODY>\r\n</SAMI>\r\n");

  std::optional<std::string> bytes = vq::encodeText(film, vq::kEncodingDOSKorean);
  if (!bytes) throw std::runtime_error("the film's text does not fit code page 949");
  return *bytes;
}

}  // namespace subconv::bench
