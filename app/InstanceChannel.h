#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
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
    Unanswered,   // a running instance was found but did not take the files: it never acts on them
    Unavailable,  // no usable place for the socket: run on without one (problem() says why)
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
  // A running instance acts on files only once this
  // side has seen its receipt and confirmed, so files of a launch that gave
  // up waiting (the instance was stopped, say) are dropped there, never
  // converted late. When something other than a socket or a lock file
  // blocks the place, a second place beside it is tried.
  Claim claim(const FilePaths& files, int timeoutMs = 5000);

  // The token the desktop gave this launch to bring a window to the front
  // (XDG_ACTIVATION_TOKEN, or DESKTOP_STARTUP_ID on X11), handed over with
  // the files so that the running window may use it.
  void setActivationToken(const QByteArray& token) { activationToken_ = token; }

  // The socket in use once Primary, else the place asked for.
  QString socketPath() const { return socketPath_; }
  // Why the last claim found no usable place; empty otherwise.
  QString problem() const { return problem_; }

 signals:
  // From another launch, on the main thread.
  void filesReceived(const subconv::app::FilePaths& files);
  void reopenRequested();
  // Comes just before filesReceived or reopenRequested when the launch had
  // an activation token.
  void activationTokenReceived(const QByteArray& token);
  // A launch went away without confirming; its files (if any came) were
  // dropped.
  void handOverDropped();

 private:
  Claim claimAt(const QString& socketPath, const FilePaths& files, int timeoutMs);
  Claim handOver(const QString& socketPath, const FilePaths& files, int timeoutMs);
  bool listen(const QString& socketPath);
  void serveConnection();

  QString socketPath_;
  QString problem_;
  QByteArray activationToken_;
  std::unique_ptr<QLocalServer> server_;
};

}  // namespace subconv::app
