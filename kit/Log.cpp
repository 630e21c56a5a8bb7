/*
 * Hands each line to the installed sink or, when there is none, prints it to standard error; one
 * mutex covers both the writing and the swapping of sinks.
 */
#include "kit/Log.h"

#include <unistd.h>

#include <cstdio>
#include <mutex>

extern char* program_invocation_short_name;

namespace vq {
namespace {
std::mutex sinkMutex;
std::function<void(const std::string&)>& sinkSlot() {
  static std::function<void(const std::string&)> sink;
  return sink;
}
}  // namespace

void logLine(const std::string& line) {
  std::lock_guard lock(sinkMutex);
  if (sinkSlot()) {
    // The sink runs under the non-recursive mutex, so it must not call logLine or setLogSink.
    sinkSlot()(line);
    return;
  }
  std::fprintf(stderr, "%s[%d]: %s\n", program_invocation_short_name, static_cast<int>(::getpid()), line.c_str());
}

std::function<void(const std::string&)> setLogSink(std::function<void(const std::string&)> sink) {
  std::lock_guard lock(sinkMutex);
  auto previous = std::move(sinkSlot());
  sinkSlot() = std::move(sink);
  return previous;
}

}  // namespace vq
