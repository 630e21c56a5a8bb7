#pragma once
// Keeps the program to one instance per user. The first instance listens on
// a local socket in the user's private runtime folder; a later launch hands
// its files (none: "bring the window back") to it and exits. Needs no session
// bus. Both ends check that the peer runs as the same user.

#include "app/FilePaths.h"

#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;

namespace subconv::app {

class InstanceChannel : public QObject {
  Q_OBJECT

 public:
  enum class Claim {
    Primary,      // this process now serves hand-overs
    HandedOver,   // a running instance took the files; this one should exit
    Unanswered,   // a running instance was found but did not confirm
    Unavailable,  // no private place for the socket: run on without one
  };

  // `socketPath` empty: the default place, see defaultSocketPath().
  explicit InstanceChannel(QString socketPath = {}, QObject* parent = nullptr);
  ~InstanceChannel() override;

  // $XDG_RUNTIME_DIR (or Qt's private fallback for it), keyed by user id;
  // empty when that folder is missing or open to other users.
  static QString defaultSocketPath();

  // Hands `files` to the running instance, or else becomes the primary one.
  // Relative paths are made absolute first, since the running instance has
  // another working folder. The names travel as bytes, whatever they hold.
  Claim claim(const FilePaths& files, int timeoutMs = 5000);

  QString socketPath() const { return socketPath_; }

 signals:
  // From another launch, on the main thread.
  void filesReceived(const subconv::app::FilePaths& files);
  void reopenRequested();

 private:
  Claim handOver(const FilePaths& files, int timeoutMs);
  bool listen();
  void serveConnection();

  QString socketPath_;
  std::unique_ptr<QLocalServer> server_;
};

}  // namespace subconv::app
