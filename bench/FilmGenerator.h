#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// Realistic Korean SAMI films for benchmarks: the shape of a two-hour film
// as such files come (about 800 cues, each followed by an "&nbsp;" sync that
// clears the screen, "<br>" line breaks, font tags, Windows line ends), in
// code page 949. The same seed always gives the same bytes.

#include <cstdint>
#include <string>

namespace subconv::bench {

struct FilmShape {
  int cueCount = 800;
  double lengthSeconds = 7200;
  // Korean and English: a KRCC and an ENCC paragraph at every sync point, as
  // bilingual Korean files have them.
  bool bilingual = false;
  // With `bilingual`: each language on sync points of its own, as many
  // Korean/English files are timed: the English line starts up to a second
  // after the Korean one (at the same point one time in three) and ends on
  // its own "&nbsp;".
  bool timedApart = false;
};

// The film's bytes in code page 949 (Microsoft's Unified Hangul Code).
std::string generateFilm(std::uint64_t seed, const FilmShape& shape = {});

}  // namespace subconv::bench
