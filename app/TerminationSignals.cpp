/*
 * Carries termination signals from a signal handler to the event loop through a socket pair. The
 * constructor saves the earlier actions and installs the handler, which writes the signal's number
 * as one byte; the notifier then calls readSignal(), which emits it. State is kept at file level,
 * because neither the handler nor the static endBy() has an object to ask.
 */
#include "app/TerminationSignals.h"

#include <QSocketNotifier>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>
#include <array>
#include <cerrno>
#include <csignal>

namespace subconv::app {
namespace {

constexpr std::array<int, 3> kSignals = {SIGINT, SIGTERM, SIGHUP};

int signalSocket[2] = {-1, -1};
std::array<struct sigaction, kSignals.size()> previousActions{};
// previousActions[i] may be put back only while handled[i] is true.
std::array<bool, kSignals.size()> handled{};

int slotOf(int number) {
  for (std::size_t i = 0; i < kSignals.size(); ++i) {
    if (kSignals[i] == number) return static_cast<int>(i);
  }
  return -1;
}

void onSignal(int number) {
  // The interrupted code may be about to read errno, so the handler must leave it as it was.
  const int saved = errno;
  const unsigned char byte = static_cast<unsigned char>(number);
  // write() may be called in a signal handler. This end does not block, so with a full buffer the
  // byte is dropped instead of the process hanging.
  [[maybe_unused]] const ssize_t written = ::write(signalSocket[1], &byte, 1);
  errno = saved;
}

}  // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent) {
  // An existing pair is used again. If none can be made, no handler is installed and notifier_
  // stays null.
  if (signalSocket[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalSocket) != 0) return;
  ::fcntl(signalSocket[1], F_SETFL, ::fcntl(signalSocket[1], F_GETFL) | O_NONBLOCK);
  for (std::size_t i = 0; i < kSignals.size(); ++i) {
    struct sigaction previous {};
    // A signal ignored from the start (a script's background job) stays so.
    if (::sigaction(kSignals[i], nullptr, &previous) != 0 || previous.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = onSignal;
    // Lets many interrupted system calls resume instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    ::sigaction(kSignals[i], &action, &previousActions[i]);
    handled[i] = true;
  }
  notifier_ = new QSocketNotifier(signalSocket[0], QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, &TerminationSignals::readSignal);
}

TerminationSignals::~TerminationSignals() {
  for (std::size_t i = 0; i < kSignals.size(); ++i) {
    if (handled[i]) ::sigaction(kSignals[i], &previousActions[i], nullptr);
    handled[i] = false;
  }
}

void TerminationSignals::endBy(int signalNumber) {
  const int slot = slotOf(signalNumber);
  // A signal not handled here has slot -1 or a false flag and is raised with its present action.
  if (slot >= 0 && handled[slot]) {
    ::sigaction(signalNumber, &previousActions[slot], nullptr);
    handled[slot] = false;
  }
  ::raise(signalNumber);
}

void TerminationSignals::readSignal() {
  unsigned char byte = 0;
  // Takes one byte for each activation, since this end blocks when empty; further bytes activate
  // the notifier again.
  if (::read(signalSocket[0], &byte, 1) == 1) emit received(byte);
}

}  // namespace subconv::app
