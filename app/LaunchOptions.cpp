#include "app/LaunchOptions.h"

#include <string_view>

namespace subconv::app {
namespace {

constexpr const char* kHelp =
    "subconv-gui opens the subconv window, which converts subtitle files between\n"
    "SAMI (.smi, .sami), SubRip (.srt) and WebVTT (.vtt) with the choices it shows:\n"
    "output type, input and output encoding, line ends and a Sync offset in\n"
    "seconds, which are remembered between runs. Each FILE is converted at once\n"
    "into a file beside it; files dropped on the window or opened from its File\n"
    "menu are converted the same way. When a window is already open, the files are\n"
    "handed to it.\n"
    "\n"
    "Usage: subconv-gui [FILE...]\n"
    "\n"
    "Options:\n"
    "  -h,--help                   Show this help and exit\n"
    "  --version                   Show the version and exit\n"
    "\n"
    "Qt's own options, such as -platform or -display, are taken too. The command\n"
    "line tool subconv converts without a window.\n";

}  // namespace

std::optional<std::string> launchOptionText(int argc, const char* const* argv) {
  // Starts at 1, since argv[0] is the program's name.
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    // The string_view compares characters, not pointers, and only whole arguments match:
    // "--help=x" is passed over.
    if (argument == "-h" || argument == "--help") return kHelp;
    // The three pieces join at compile time, so SUBCONV_VERSION must expand to a string literal.
    if (argument == "--version") return "subconv-gui " SUBCONV_VERSION "\n";
  }
  return std::nullopt;
}

}  // namespace subconv::app
