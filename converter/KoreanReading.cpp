#include "converter/KoreanReading.h"

#include <unicode/unistr.h>

#include <algorithm>
#include <bitset>
#include <string>

namespace subconv {
namespace {

constexpr char16_t kFirstSyllable = 0xAC00;
constexpr char16_t kLastSyllable = 0xD7A3;

// The syllables that make up most of Korean dialogue: endings, particles,
// pronouns and the commonest words' syllables. Together they are well over
// half of the syllables of a film's subtitles; letters and ideographs of
// other encodings read as code page 949 give almost none of them.
const char* const kFrequentSyllables =
    "이다는의에하고을를가지기서로사대리자도한어나아인시그수일정게요니해여있라들적것구면거주부국전제학만상보오"
    "우장내소원동비성무세유화계경문신과안당공연방스개마모러분실드회관물생치미위말재저중때입음식선조명없되할까네"
    "데래야죠걸습줘봐뭐왜떻좋싫응난넌너희씨님엄빠형누언진짜알았었겠했된될못잘더또번째좀제발그래요잠깐여기거기저기"
    "어디언제누구무엇얼마나왜냐면하지만그런데그러니까정말진짜아직벌써이제지금오늘내일어제밤낮시간돌아가와서봐요"
    "할게요했어요합니다입니다습니까세요셨어요네요군요잖아요거든요죠알겠어모르겠어고마워미안해사랑해괜찮아"
    "빨리천천히같이혼자우리들사람친구엄마아빠아들딸남자여자아이선생님경찰의사박사회장팀장형님누나언니오빠동생"
    "집학교회사병원경찰서차문밖안위아래앞뒤옆손발눈입귀머리몸마음생각이야기소리노래영화일년월날주밥물술돈"
    "먹자마셔가자와라봐라해라말해들어봐기다려멈춰도와줘살려줘조심해어서빨리끝났다시작해결혼죽었살았";

const std::bitset<kLastSyllable - kFirstSyllable + 1>& frequentSyllables() {
  static const auto set = [] {
    std::bitset<kLastSyllable - kFirstSyllable + 1> bits;
    const icu::UnicodeString syllables = icu::UnicodeString::fromUTF8(kFrequentSyllables);
    for (int32_t i = 0; i < syllables.length(); ++i) {
      const char16_t c = syllables.charAt(i);
      if (c >= kFirstSyllable && c <= kLastSyllable) bits.set(c - kFirstSyllable);
    }
    return bits;
  }();
  return set;
}

// A film's first lines are enough to tell its language.
constexpr size_t kLookedAt = 1 << 15;
constexpr size_t kEnough = 64;  // frequent syllables that settle it

}  // namespace

bool readsAsKorean(std::u16string_view text) {
  const auto& frequent = frequentSyllables();
  size_t beyondASCII = 0;
  size_t korean = 0;
  for (char16_t c : text.substr(0, std::min(text.size(), kLookedAt))) {
    if (c < 0x80) continue;
    ++beyondASCII;
    if (c >= kFirstSyllable && c <= kLastSyllable && frequent.test(c - kFirstSyllable)) {
      // A Korean film tells at its first lines: the rest is not read.
      if (++korean >= kEnough && korean * 4 >= beyondASCII) return true;
    }
  }
  // Real Korean text has one frequent syllable in two or more; a quarter
  // leaves room for names, rare words and punctuation.
  return korean * 4 >= beyondASCII;
}

}  // namespace subconv
