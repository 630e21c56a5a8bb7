#include "converter/Subtitle.h"

#include "converter/sami/SamiParagraph.h"
#include "converter/text/LinearScans.h"
#include "converter/text/PlainLines.h"
#include "converter/webvtt/WebVttCueText.h"
#include "kit/StringExtended.h"
#include "kit/UnitSearch.h"

#include <unicode/utf16.h>

#include <algorithm>

namespace subconv {

void separateParagraphs(std::u16string& text, std::vector<size_t>* breaks) {
  constexpr size_t npos = std::u16string::npos;
  size_t write = 0;
  size_t read = 0;
  for (size_t open = text.find(u'<'); open != npos; open = text.find(u'<', open + 1)) {
    if (open + 2 >= text.size() || (text[open + 1] != u'p' && text[open + 1] != u'P')) continue;
    char16_t after = text[open + 2];
    if (after != u'>' && after != u'/' && !isPatternSpace(after)) continue;
    size_t close = text.find(u'>', open + 2);
    if (close == npos) break;
    std::char_traits<char16_t>::move(text.data() + write, text.data() + read, open - read);
    write += open - read;
    if (breaks) breaks->push_back(write);
    text[write++] = u'\n';
    read = close + 1;
    open = close;
  }
  if (read == 0) return;
  std::char_traits<char16_t>::move(text.data() + write, text.data() + read, text.size() - read);
  text.resize(write + text.size() - read);
}

namespace {

// A buffer the cue owns, holding `units`; none for an empty text.
const char16_t* ownedCopy(std::u16string_view units) {
  if (units.empty()) return nullptr;
  auto* copy = new char16_t[units.size()];
  std::char_traits<char16_t>::copy(copy, units.data(), units.size());
  return copy;
}

}  // namespace

// The cue list is most of a job's memory after its document.
static_assert(sizeof(Subtitle) <= 48, "a cue is two times and two text references");

Subtitle::Subtitle(SubtitleType kind) : type(kind) {}

Subtitle::Subtitle(SubtitleType kind, double start, double end, icu::UnicodeString text)
    : Subtitle(owning(kind, start, end, vq::view(text))) {}

Subtitle Subtitle::owning(SubtitleType kind, double start, double end, std::u16string_view text) {
  Subtitle cue(kind);
  cue.storedStart = start;
  cue.storedEnd = end;
  cue.text_ = ownedCopy(text);
  cue.textLength_ = static_cast<std::uint32_t>(text.size());
  cue.ownsText_ = cue.text_ != nullptr;
  return cue;
}

Subtitle Subtitle::written(SubtitleType kind, double start, double end, std::size_t length,
                           const std::function<std::size_t(char16_t*)>& write) {
  Subtitle cue(kind);
  cue.storedStart = start;
  cue.storedEnd = end;
  if (length == 0) return cue;
  auto* units = new char16_t[length];
  cue.textLength_ = static_cast<std::uint32_t>(std::min(write(units), length));
  if (cue.textLength_ == 0) {
    delete[] units;
    return cue;
  }
  cue.text_ = units;
  cue.ownsText_ = true;
  return cue;
}

Subtitle Subtitle::referring(SubtitleType kind, double start, double end, std::u16string_view text) {
  Subtitle cue(kind);
  cue.storedStart = start;
  cue.storedEnd = end;
  cue.text_ = text.data();
  cue.textLength_ = static_cast<std::uint32_t>(text.size());
  return cue;
}

void Subtitle::release() {
  if (ownsText_) delete[] text_;
  if (ownsPlain_) delete[] plain_;
  text_ = plain_ = nullptr;
  textLength_ = plainLength_ = 0;
  ownsText_ = ownsPlain_ = plainKnown_ = false;
}

// A copy owns its text; a plain text that lies in the text lies in the
// copy's text alike.
void Subtitle::copyFrom(const Subtitle& other) {
  storedStart = other.storedStart;
  storedEnd = other.storedEnd;
  type = other.type;
  text_ = ownedCopy(other.textView());
  textLength_ = other.textLength_;
  ownsText_ = text_ != nullptr;
  plainKnown_ = other.plainKnown_;
  if (!other.plainKnown_) return;
  const std::u16string_view plain(other.plain_, other.plainLength_);
  if (!other.ownsPlain_ && isPartOf(plain, other.textView()) && other.text_) {
    plain_ = text_ + (plain.data() - other.text_);
  } else {
    plain_ = ownedCopy(plain);
    ownsPlain_ = plain_ != nullptr;
  }
  plainLength_ = other.plainLength_;
}

Subtitle::Subtitle(const Subtitle& other) { copyFrom(other); }

Subtitle& Subtitle::operator=(const Subtitle& other) {
  if (this == &other) return *this;
  release();
  copyFrom(other);
  return *this;
}

Subtitle::Subtitle(Subtitle&& other) noexcept
    : storedStart(other.storedStart),
      storedEnd(other.storedEnd),
      text_(other.text_),
      plain_(other.plain_),
      textLength_(other.textLength_),
      plainLength_(other.plainLength_),
      type(other.type),
      ownsText_(other.ownsText_),
      ownsPlain_(other.ownsPlain_),
      plainKnown_(other.plainKnown_) {
  other.ownsText_ = other.ownsPlain_ = false;
  other.release();
}

Subtitle& Subtitle::operator=(Subtitle&& other) noexcept {
  if (this == &other) return *this;
  release();
  storedStart = other.storedStart;
  storedEnd = other.storedEnd;
  type = other.type;
  text_ = other.text_;
  plain_ = other.plain_;
  textLength_ = other.textLength_;
  plainLength_ = other.plainLength_;
  ownsText_ = other.ownsText_;
  ownsPlain_ = other.ownsPlain_;
  plainKnown_ = other.plainKnown_;
  other.ownsText_ = other.ownsPlain_ = false;
  other.release();
  return *this;
}

Subtitle::~Subtitle() { release(); }

double Subtitle::start(const TimeMap& map) const { return std::max(map.apply(storedStart), 0.0); }
double Subtitle::end(const TimeMap& map) const { return std::max(map.apply(storedEnd), 0.0); }

namespace {

bool sameLetter(char16_t c, char16_t lower) { return c == lower || c == lower - u'a' + u'A'; }

// The end of the tag at `at` ("<" there) when it is one SubRip players
// render and SAMI shows the same way: <i>, <b>, <u>, <font ...> and their
// end tags, in any letter case. 0 when it is none.
size_t styleTagEnd(std::u16string_view text, size_t at) {
  size_t i = at + 1;
  const bool closing = i < text.size() && text[i] == u'/';
  if (closing) ++i;
  size_t name = i;
  while (i < text.size() && i - name < 4 && ((text[i] | 0x20) >= u'a' && (text[i] | 0x20) <= u'z')) ++i;
  const std::u16string_view word = text.substr(name, i - name);
  auto is = [&](std::u16string_view lower) {
    if (word.size() != lower.size()) return false;
    for (size_t k = 0; k < lower.size(); ++k) {
      if (!sameLetter(word[k], lower[k])) return false;
    }
    return true;
  };
  const bool font = is(u"font");
  if (!font && !is(u"i") && !is(u"b") && !is(u"u")) return 0;
  if (font && !closing && i < text.size() && (text[i] == u' ' || text[i] == u'\t')) {
    // Attributes run to the first ">"; another "<" first means no tag.
    for (; i < text.size() && text[i] != u'<'; ++i) {
      if (text[i] == u'>') return i + 1;
    }
    return 0;
  }
  while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) ++i;
  return i < text.size() && text[i] == u'>' ? i + 1 : 0;
}

}  // namespace

namespace {

// SubRip text is plain apart from its style tags: any other "<", and every
// "&", would be read as markup or a reference in SAMI and is escaped. `put`
// takes each part of the rendering in order.
template <typename Put>
void renderSubRipAsSami(std::u16string_view text, Put&& put) {
  size_t copied = 0;  // ordinary characters go out in runs, found eight units at a time
  for (size_t i = vq::findAnyUnit(text, u'\n', u'&', u'<'); i != std::u16string_view::npos;
       i = vq::findAnyUnit(text, u'\n', u'&', u'<', i + 1)) {
    const char16_t c = text[i];
    put(text.substr(copied, i - copied));
    if (c == u'\n') {
      put(std::u16string_view(u"<br>\n", 5));
    } else if (c == u'&') {
      put(std::u16string_view(u"&amp;", 5));
    } else if (size_t end = styleTagEnd(text, i)) {
      put(text.substr(i, end - i));
      i = end - 1;
    } else {
      put(std::u16string_view(u"&lt;", 4));
    }
    copied = i + 1;
  }
  put(text.substr(copied));
}

// A WebVTT cue's text is markup already: its only tags are style tags,
// and its "&", "<" and ">" are escaped. Only its line breaks are SAMI's.
template <typename Put>
void renderWebVttAsSami(std::u16string_view text, Put&& put) {
  size_t copied = 0;
  for (size_t i = text.find(u'\n'); i != std::u16string_view::npos; i = text.find(u'\n', i + 1)) {
    put(text.substr(copied, i - copied));
    put(std::u16string_view(u"<br>\n", 5));
    copied = i + 1;
  }
  put(text.substr(copied));
}

// The SAMI rendering of a cue of `type` that is not SAMI's.
template <typename Put>
void renderAsSami(SubtitleType type, std::u16string_view text, Put&& put) {
  if (type == SubtitleTypeWebVTT) {
    renderWebVttAsSami(text, put);
  } else {
    renderSubRipAsSami(text, put);
  }
}

}  // namespace

void Subtitle::appendSami(std::u16string& out) const {
  if (type == SubtitleTypeSAMI) {
    out.append(textView());
    return;
  }
  renderAsSami(type, textView(), [&](std::u16string_view part) { out.append(part); });
}

void Subtitle::forEachSamiPart(const std::function<void(std::u16string_view)>& put) const {
  if (type == SubtitleTypeSAMI) {
    put(textView());
    return;
  }
  renderAsSami(type, textView(), put);
}

icu::UnicodeString Subtitle::sami() const {
  if (type == SubtitleTypeSAMI) return text();
  // Measured first, so the rendering is made once at its exact size: a cue
  // may be most of a large file.
  const std::u16string_view text = textView();
  size_t length = 0;
  renderAsSami(type, text, [&](std::u16string_view part) { length += part.size(); });
  icu::UnicodeString out;
  char16_t* units = out.getBuffer(static_cast<int32_t>(length));
  if (!units) return out;
  size_t at = 0;
  renderAsSami(type, text, [&](std::u16string_view part) {
    std::char_traits<char16_t>::copy(units + at, part.data(), part.size());
    at += part.size();
  });
  out.releaseBuffer(static_cast<int32_t>(length));
  return out;
}

std::u16string_view Subtitle::plainView() const {
  if (type == SubtitleTypeWebVTT) return webVttPlainView();
  if (type != SubtitleTypeSAMI) return textView();
  if (plainKnown_) return {plain_, plainLength_};
  if (textLength_ > kLargePlainUnits) {
    findLargePlain();
    return {plain_, plainLength_};
  }
  // One buffer a thread for the renderings of ordinary cues; a huge one's
  // is let go at once, as it would stay with the thread.
  constexpr size_t kKeptUnits = size_t{1} << 14;
  thread_local std::u16string text;
  struct Release {
    std::u16string& buffer;
    ~Release() {
      if (buffer.capacity() > kKeptUnits) std::u16string().swap(buffer);
    }
  } release{text};
  plainLines(textView(), text);
  const std::u16string_view plain = vq::trimmedView(text);
  // Most cues are one line after their paragraph tag: their plain text is
  // the end of their markup, and is then referred to, not copied.
  const std::u16string_view markup = vq::trimmedView(textView());
  if (plain.size() <= markup.size() && markup.substr(markup.size() - plain.size()) == plain) {
    plain_ = plain.empty() ? nullptr : markup.data() + (markup.size() - plain.size());
  } else {
    plain_ = ownedCopy(plain);
    ownsPlain_ = plain_ != nullptr;
  }
  plainLength_ = static_cast<std::uint32_t>(plain.size());
  plainKnown_ = true;
  return {plain_, plainLength_};
}

std::u16string_view Subtitle::webVttPlainView() const {
  if (plainKnown_) return {plain_, plainLength_};
  // The reader's markup holds only <i>, <b> and <u> and escapes the text's
  // own "&", "<" and ">": most cues hold neither, and their plain text is
  // their text.
  const std::u16string_view text = textView();
  if (text.find(u'<') == std::u16string_view::npos && text.find(u'&') == std::u16string_view::npos) {
    plain_ = text_;
    plainLength_ = textLength_;
  } else {
    const std::u16string plain = webVttUnescaped(webVttWithoutStyleTags(text));
    const std::u16string_view trimmed = vq::trimmedView(plain);
    plain_ = ownedCopy(trimmed);
    ownsPlain_ = plain_ != nullptr;
    plainLength_ = static_cast<std::uint32_t>(trimmed.size());
  }
  plainKnown_ = true;
  return {plain_, plainLength_};
}

bool Subtitle::samiShowsNothing() const {
  if (type == SubtitleTypeSAMI || type == SubtitleTypeWebVTT) return vq::trimmedView(plainView()).empty();
  // Every other "<" and every "&" is escaped, and reads back as itself;
  // everything else is text as it is.
  const std::u16string_view text = textView();
  for (size_t i = 0; i < text.size();) {
    if (text[i] == u'<') {
      const size_t end = styleTagEnd(text, i);
      if (end == 0) return false;
      i = end;
      continue;
    }
    UChar32 c;
    size_t next = i;
    U16_NEXT(text.data(), next, text.size(), c);
    if (!vq::isWhitespaceOrNewline(c)) return false;
    i = next;
  }
  return true;
}

}  // namespace subconv
