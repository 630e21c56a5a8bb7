// SPDX-License-Identifier: GPL-3.0-or-later
// Converts the subtitles on standard input to UTF-8 SubRip on standard
// output, as a player or a media server would convert a file it holds in
// memory:  bytes-to-bytes [LANGUAGE] < film.smi > film.srt
#include <subconv/subconv.h>

#include <iostream>
#include <iterator>
#include <string>

int main(int argc, char** argv) {
  const std::string input{std::istreambuf_iterator<char>(std::cin), {}};

  subconv::ConversionOptions options;  // any input, to UTF-8 SubRip with Unix line ends
  if (argc > 1) options.language = argv[1];
  const subconv::BytesConversion conversion = subconv::convertBytes(input, options);

  const subconv::ConversionReport& report = conversion.report;
  if (!report.ok()) {
    std::cerr << "bytes-to-bytes: " << report.message << "\n";
    return 1;
  }
  for (const subconv::Warning& warning : report.warnings)
    std::cerr << "bytes-to-bytes: warning: " << warning.message << "\n";
  std::cerr << "bytes-to-bytes: " << report.cues << " cues read in " << report.encoding << "\n";
  std::cout << conversion.bytes;
  return std::cout.flush() ? 0 : 1;
}
