#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// Small subtitle documents written byte by byte, with the expected outputs.

#include <string>

namespace fixtures {

inline const std::string kGaCP949 = "\xB0\xA1";     // U+AC00 HANGUL SYLLABLE GA in code page 949
inline const std::string kGaUTF8 = "\xEA\xB0\x80";  // the same syllable in UTF-8

// A cp949 SAMI film of one cue shown from 1.0 to 2.5 s, with Windows line ends.
inline std::string koreanSAMI() {
  return "<SAMI>\r\n<HEAD>\r\n<TITLE>t</TITLE>\r\n<STYLE><!--\r\n.KRCC { Name: Korean; lang: ko-KR; }\r\n-->"
         "</STYLE>\r\n</HEAD>\r\n<BODY>\r\n<SYNC Start=1000><P Class=KRCC>" +
         kGaCP949 +
         "<br><font color=\"#ffff00\">A</font>\r\n<SYNC Start=2500><P Class=KRCC>&nbsp;\r\n</BODY>\r\n</SAMI>\r\n";
}

// koreanSAMI() converted to UTF-8 SubRip with Unix line ends.
inline std::string koreanSubRip() { return "1\n00:00:01,000 --> 00:00:02,500\n" + kGaUTF8 + "\nA\n\n"; }

// The SAMI body the UTF-8 SubRip gives back in code page 949 (the SubRip
// input was UTF-8, so no Korean class).
inline std::string koreanSAMIBodyFromSubRip() {
  return "<SYNC Start=1000><P>" + kGaCP949 + "<br>\nA\n<SYNC Start=2500><P>&nbsp;\n</BODY>\n</SAMI>\n";
}

// A plain SubRip document of two cues.
inline std::string twoCueSubRip() {
  return "1\n00:00:01,000 --> 00:00:02,000\nOne\n\n2\n00:00:03,000 --> 00:00:04,500\nTwo\n";
}

// A bilingual Korean SAMI film in UTF-8, as real files have it: title, style
// sheet with classes, comments, Windows line ends. `shift` milliseconds are
// added to every sync time (never to the one inside a comment).
inline std::string bilingualKoreanSAMI(int shift) {
  auto at = [shift](int ms) { return std::to_string(ms + shift); };
  return "<SAMI>\r\n<HEAD>\r\n<TITLE>\xEC\x98\x81\xED\x99\x94</TITLE>\r\n<STYLE TYPE=\"text/css\">\r\n<!--\r\n"
         "P { margin-left: 8pt; }\r\n.KRCC { Name: Korean; lang: ko-KR; }\r\n.ENCC { Name: English; lang: en-US; }\r\n"
         "-->\r\n</STYLE>\r\n</HEAD>\r\n<BODY>\r\n<!-- <SYNC Start=7> -->\r\n<SYNC Start=" +
         at(1000) + "><P Class=KRCC>" + kGaUTF8 + "\r\n<SYNC Start=" + at(1000) +
         "><P Class=ENCC>Ga\r\n<SYNC Start=" + at(2500) + "><P Class=KRCC>&nbsp;\r\n</BODY>\r\n</SAMI>\r\n";
}

}  // namespace fixtures
