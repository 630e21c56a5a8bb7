#pragma once
// SIGTERM (a logout, a service manager), SIGINT (Ctrl+C in a terminal) and
// SIGHUP (the terminal going away) end the window the way its Quit command
// does, so that the choices are saved. The handler only writes a byte to a
// socket; the work happens on the main thread when the event loop reads it.
// Files are converted between two events there, so no write is half done at
// that moment. After the event loop, endBy() hands the signal to the handler
// that was there before (the temporary-file sweep), so the process still
// ends the way the sender meant.

#include <QObject>

class QSocketNotifier;

namespace subconv::app {

class TerminationSignals : public QObject {
  Q_OBJECT

 public:
  // Installs the handlers for the signals the process does not ignore; one
  // instance per process.
  explicit TerminationSignals(QObject* parent = nullptr);
  ~TerminationSignals() override;

  bool installed() const { return notifier_ != nullptr; }

  // Puts back the handler found at installation for `signalNumber` and
  // raises it; returns only if that handler does.
  static void endBy(int signalNumber);

 signals:
  // On the main thread, once per signal received.
  void received(int signalNumber);

 private:
  void readSignal();

  QSocketNotifier* notifier_ = nullptr;
};

}  // namespace subconv::app
