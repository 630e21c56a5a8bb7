// SPDX-License-Identifier: GPL-3.0-or-later
#include "converter/webvtt/WebVttCueText.h"

#include "converter/text/HTMLEntities.h"

#include <vector>

namespace subconv {
namespace {

bool isTagSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\f' || c == u'\n'; }

// The name of a start tag's content ("v Speaker" -> "v", "c.loud" -> "c");
// a time stamp tag and a tag of no name have none.
std::u16string_view startTagName(std::u16string_view content) {
  if (content.empty() || (content.front() >= u'0' && content.front() <= u'9')) return {};
  std::size_t end = 0;
  while (end < content.size() && !isTagSpace(content[end]) && content[end] != u'.') ++end;
  return content.substr(0, end);
}

bool isBasicStyle(std::u16string_view name) { return name == u"i" || name == u"b" || name == u"u"; }

void appendDecoded(std::u16string& out, std::u16string_view text, bool escaped) {
  std::u16string decoded;
  if (text.find(u'&') != std::u16string_view::npos) {
    decoded.assign(text);
    decodeCharacterReferences(decoded);
    text = decoded;
  }
  if (!escaped) {
    out.append(text);
    return;
  }
  for (char16_t c : text) {
    if (c == u'&') {
      out.append(u"&amp;");
    } else if (c == u'<') {
      out.append(u"&lt;");
    } else if (c == u'>') {
      out.append(u"&gt;");
    } else {
      out.push_back(c);
    }
  }
}

}  // namespace

std::u16string webVttCueText(std::u16string_view raw, CueStyling styling) {
  std::u16string out;
  out.reserve(raw.size());
  // The tags open, innermost last: an end tag closes the innermost when it
  // names it and is ignored otherwise, as the browsers' tree builder does.
  std::vector<std::u16string_view> open;
  std::size_t at = 0;
  while (at < raw.size()) {
    const std::size_t tag = raw.find(u'<', at);
    appendDecoded(out, raw.substr(at, tag == std::u16string_view::npos ? std::u16string_view::npos : tag - at),
                  styling == CueStyling::Basic);
    if (tag == std::u16string_view::npos) break;
    // A tag runs to the next ">" or the end of the cue.
    const std::size_t close = raw.find(u'>', tag + 1);
    const std::size_t contentEnd = close == std::u16string_view::npos ? raw.size() : close;
    const std::u16string_view content = raw.substr(tag + 1, contentEnd - tag - 1);
    at = close == std::u16string_view::npos ? raw.size() : close + 1;
    if (!content.empty() && content.front() == u'/') {
      const std::u16string_view name = content.substr(1);
      if (!open.empty() && open.back() == name) {
        open.pop_back();
        if (styling == CueStyling::Basic && isBasicStyle(name)) {
          out.append(u"</");
          out.append(name);
          out.push_back(u'>');
        }
      }
      continue;
    }
    const std::u16string_view name = startTagName(content);
    if (name.empty()) continue;  // a time stamp, or no tag
    open.push_back(name);
    if (styling == CueStyling::Basic && isBasicStyle(name)) {
      out.push_back(u'<');
      out.append(name);
      out.push_back(u'>');
    }
  }
  if (styling == CueStyling::Basic) {
    for (auto name = open.rbegin(); name != open.rend(); ++name) {
      if (!isBasicStyle(*name)) continue;
      out.append(u"</");
      out.append(*name);
      out.push_back(u'>');
    }
  }
  return out;
}

std::u16string webVttWithoutStyleTags(std::u16string_view basic) {
  static constexpr std::u16string_view kTags[] = {u"<i>", u"</i>", u"<b>", u"</b>", u"<u>", u"</u>"};
  std::u16string out;
  out.reserve(basic.size());
  std::size_t copied = 0;
  for (std::size_t at = basic.find(u'<'); at != std::u16string_view::npos; at = basic.find(u'<', at + 1)) {
    for (std::u16string_view tag : kTags) {
      if (basic.substr(at, tag.size()) != tag) continue;
      out.append(basic.substr(copied, at - copied));
      copied = at + tag.size();
      break;
    }
  }
  out.append(basic.substr(copied));
  return out;
}

std::u16string webVttUnescaped(std::u16string_view basic) {
  std::u16string out;
  out.reserve(basic.size());
  for (std::size_t at = 0; at < basic.size(); ++at) {
    if (basic[at] == u'&') {
      const std::u16string_view rest = basic.substr(at);
      if (rest.starts_with(u"&amp;")) {
        out.push_back(u'&');
        at += 4;
        continue;
      }
      if (rest.starts_with(u"&lt;") || rest.starts_with(u"&gt;")) {
        out.push_back(rest[1] == u'l' ? u'<' : u'>');
        at += 3;
        continue;
      }
    }
    out.push_back(basic[at]);
  }
  return out;
}

}  // namespace subconv
