#pragma once
// SIGTERM (a logout, a service manager) and SIGINT (Ctrl+C in a terminal) end
// the window the way its Quit command does, so that the choices are saved.
// The handler only writes a byte to a pipe; the work happens on the main
// thread when the event loop reads it.

#include <QObject>

class QSocketNotifier;

namespace subconv::app {

class TerminationSignals : public QObject {
  Q_OBJECT

 public:
  // Installs the handlers; one instance per process.
  explicit TerminationSignals(QObject* parent = nullptr);
  ~TerminationSignals() override;

  bool installed() const { return notifier_ != nullptr; }

 signals:
  // On the main thread, once per signal received.
  void received(int signalNumber);

 private:
  void readSignal();

  QSocketNotifier* notifier_ = nullptr;
};

}  // namespace subconv::app
