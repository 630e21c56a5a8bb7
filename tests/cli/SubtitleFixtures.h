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
inline std::string koreanSubRip() { return "1\n00:00:01,000 --> 00:00:02,500\n" + kGaUTF8 + "\nA"; }

// The SAMI body the UTF-8 SubRip gives back in code page 949 (the SubRip
// input was UTF-8, so no Korean class).
inline std::string koreanSAMIBodyFromSubRip() {
  return "<sync start=1000>\n<p>" + kGaCP949 + "<br>\nA\n<sync start=2500>\n</body>\n</sami>";
}

// A plain SubRip document of two cues.
inline std::string twoCueSubRip() {
  return "1\n00:00:01,000 --> 00:00:02,000\nOne\n\n2\n00:00:03,000 --> 00:00:04,500\nTwo\n";
}

}  // namespace fixtures
