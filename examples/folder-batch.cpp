// SPDX-License-Identifier: GPL-3.0-or-later
// Converts every SAMI file in a folder to SubRip beside it, with the
// library's safe writes:  folder-batch FOLDER [OFFSET_SECONDS]
#include <subconv/subconv.h>

#include <filesystem>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: folder-batch FOLDER [OFFSET_SECONDS]\n";
    return 2;
  }
  subconv::ConversionOptions options;
  if (argc > 2) options.offsetSeconds = std::stod(argv[2]);

  int failures = 0;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(argv[1], error)) {
    const std::string extension = entry.path().extension().string();
    if (extension != ".smi" && extension != ".sami") continue;
    const subconv::FileConversion conversion = subconv::convertFile(entry.path().string(), options);
    if (conversion.report.ok()) {
      std::cout << entry.path().string() << " -> " << conversion.outputPath << "\n";
    } else {
      std::cerr << entry.path().string() << ": " << conversion.report.message << "\n";
      ++failures;
    }
  }
  if (error) {
    std::cerr << argv[1] << ": " << error.message() << "\n";
    return 1;
  }
  return failures == 0 ? 0 : 1;
}
