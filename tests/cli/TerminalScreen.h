#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// What a terminal would show for a stream of text: "\r" returns to the start
// of the line, "\n" ends it, other characters overwrite. Lets tests check a
// progress bar by what the user sees rather than by the bytes that drew it.

#include <string>
#include <vector>

struct TerminalScreen {
  std::vector<std::string> lines;  // finished lines, trailing blanks removed
  std::string current;             // the line the cursor is on, trailing blanks removed

  static TerminalScreen render(const std::string& text) {
    TerminalScreen screen;
    std::string line;
    std::size_t cursor = 0;
    for (char c : text) {
      if (c == '\r') {
        cursor = 0;
      } else if (c == '\n') {
        screen.lines.push_back(trimmed(line));
        line.clear();
        cursor = 0;
      } else {
        if (cursor < line.size()) {
          line[cursor] = c;
        } else {
          line.push_back(c);
        }
        ++cursor;
      }
    }
    screen.current = trimmed(line);
    return screen;
  }

 private:
  static std::string trimmed(std::string line) {
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line;
  }
};
