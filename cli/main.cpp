#include "cli/CommandLine.h"
#include "cli/MessageCatalogue.h"
#include "kit/AllocatorSettings.h"
#include "kit/FileIO.h"

#include <unistd.h>

#include <clocale>
#include <csignal>
#include <iostream>

int main(int argc, char** argv) {
  // The default C-string encoding, the last resort of detection, follows
  // the locale.
  std::setlocale(LC_ALL, "");
  subconv::cli::bindMessageCatalogue();
  std::ios::sync_with_stdio(false);
  vq::applyBatchAllocatorSettings();
  // Ctrl-C or a kill in the middle of a batch leaves no temporary files.
  vq::removeTemporaryFilesOnSignals();
  // A reader that goes away (`subconv --json ... | head -1`) is a write
  // error to report, EPIPE, and the batch still finishes its files: the
  // signal would end the process between two writes of a file.
  std::signal(SIGPIPE, SIG_IGN);
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  // On this platform the standard streams carry bytes as they are (no text
  // mode), and the C++ streams keep the classic locale whatever setlocale
  // chose, so subtitles piped through '-' are not converted on the way.
  const int status =
      subconv::cli::runSubconv(std::move(args), std::cin, std::cout, std::cerr, ::isatty(STDERR_FILENO) == 1);
  std::cout.flush();
  return status;
}
