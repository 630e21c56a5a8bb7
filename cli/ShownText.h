#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// Every line the tool prints goes through here. A file name is whatever
// bytes the file system holds: one holding ESC would drive the terminal
// (move the cursor, retitle the window, rewrite the lines above), one
// holding a newline would forge a line of the report. So control
// characters (C0, DEL and C1) are shown as escapes, \n, \r and \t by
// their letter and the others as \xHH, and so is every byte that is not
// part of well-formed UTF-8 (a name in code page 949 under a UTF-8 locale
// shows \xb1\xe8 instead of mojibake). Well-formed text, Hangul included,
// passes as it is.

#include <string>
#include <string_view>

namespace subconv::cli {

std::string shownText(std::string_view line);

}  // namespace subconv::cli
