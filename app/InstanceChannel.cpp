#include "app/InstanceChannel.h"

#include "kit/ApplicationIdentity.h"

#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>

#include <memory>
#include <optional>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace subconv::app {
namespace {

// "SCG4": names as bytes and the launch's activation token; receipt, then
// confirmation.
constexpr quint32 kMagic = 0x53434734;
constexpr quint8 kReceived = 1;   // the running instance holds the files
constexpr quint8 kConfirmed = 2;  // the launch saw the receipt: act on them
constexpr QDataStream::Version kStreamVersion = QDataStream::Qt_6_0;

// True when the process at the other end of a connected local socket runs as
// this user.
bool peerIsSameUser(qintptr descriptor) {
#ifdef SO_PEERCRED
  ucred credentials{};
  socklen_t length = sizeof credentials;
  if (getsockopt(static_cast<int>(descriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0) return false;
  return credentials.uid == geteuid();
#else
  (void)descriptor;
  return false;
#endif
}

// A folder only this user can enter.
bool isPrivateFolder(const QString& path) {
  struct stat info {};
  if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &info) != 0) return false;
  return S_ISDIR(info.st_mode) && info.st_uid == geteuid() && (info.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

// What keeps a place from being used: a folder (or anything but a lock file
// or a socket) where the lock or the socket goes. Empty when nothing does.
QString blockage(const QString& socketPath) {
  struct stat info {};
  const QString lockPath = socketPath + QStringLiteral(".lock");
  if (::lstat(QFile::encodeName(lockPath).constData(), &info) == 0 && !S_ISREG(info.st_mode)) {
    return QStringLiteral("%1 is not a lock file").arg(lockPath);
  }
  if (::lstat(QFile::encodeName(socketPath).constData(), &info) == 0 && !S_ISSOCK(info.st_mode)) {
    return QStringLiteral("%1 is not a socket").arg(socketPath);
  }
  return {};
}

}  // namespace

InstanceChannel::InstanceChannel(QString socketPath, QObject* parent)
    : QObject(parent), socketPath_(socketPath.isEmpty() ? defaultSocketPath() : std::move(socketPath)) {}

InstanceChannel::~InstanceChannel() = default;

QString InstanceChannel::defaultSocketPath() {
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (!isPrivateFolder(folder)) return {};
  return QDir(folder).filePath(
      QStringLiteral("%1-%2.socket").arg(QString::fromUtf8(kApplicationIdentifier)).arg(geteuid()));
}

InstanceChannel::Claim InstanceChannel::claim(const FilePaths& files, int timeoutMs) {
  problem_.clear();
  if (socketPath_.isEmpty()) {
    problem_ = QStringLiteral("no private runtime folder");
    return Claim::Unavailable;
  }
  const QString folder = QFileInfo(socketPath_).absolutePath();
  if (!isPrivateFolder(folder)) {
    problem_ = QStringLiteral("%1 is not a folder of this user's only").arg(folder);
    return Claim::Unavailable;
  }

  // Every launch tries the places in the same order, so they meet at the
  // first one that is not blocked.
  QStringList problems;
  for (const QString& place : {socketPath_, socketPath_ + QStringLiteral(".2")}) {
    const QString blocked = blockage(place);
    if (!blocked.isEmpty()) {
      problems << blocked;
      continue;
    }
    const Claim claimed = claimAt(place, files, timeoutMs);
    if (claimed == Claim::Primary) socketPath_ = place;
    if (claimed != Claim::Unavailable) return claimed;
    problems << QStringLiteral("cannot listen on %1").arg(place);
  }
  problem_ = problems.join(QStringLiteral("; "));
  return Claim::Unavailable;
}

InstanceChannel::Claim InstanceChannel::claimAt(const QString& socketPath, const FilePaths& files, int timeoutMs) {
  // Two launches at once must not both decide that they are the first.
  QLockFile lock(socketPath + QStringLiteral(".lock"));
  if (!lock.tryLock(timeoutMs)) return Claim::Unanswered;

  const Claim handed = handOver(socketPath, files, timeoutMs);
  if (handed != Claim::Primary) return handed;
  return listen(socketPath) ? Claim::Primary : Claim::Unavailable;
}

InstanceChannel::Claim InstanceChannel::handOver(const QString& socketPath, const FilePaths& files, int timeoutMs) {
  QLocalSocket socket;
  socket.connectToServer(socketPath);
  if (!socket.waitForConnected(timeoutMs)) return Claim::Primary;  // nobody listens (or a stale socket)
  if (!peerIsSameUser(socket.socketDescriptor())) return Claim::Unanswered;

  FilePaths absolute;
  for (const FilePath& file : files) absolute << absolutePath(file);
  QByteArray message;
  {
    QDataStream out(&message, QIODevice::WriteOnly);
    out.setVersion(kStreamVersion);
    out << kMagic << absolute << activationToken_;
  }
  socket.write(message);
  if (!socket.waitForBytesWritten(timeoutMs)) return Claim::Unanswered;
  while (socket.bytesAvailable() < 1) {
    // Closing without a confirmation drops the files there.
    if (!socket.waitForReadyRead(timeoutMs)) return Claim::Unanswered;
  }
  char answer = 0;
  socket.getChar(&answer);
  if (static_cast<quint8>(answer) != kReceived) return Claim::Unanswered;
  socket.putChar(static_cast<char>(kConfirmed));
  if (!socket.waitForBytesWritten(timeoutMs)) return Claim::Unanswered;
  socket.disconnectFromServer();
  return Claim::HandedOver;
}

bool InstanceChannel::listen(const QString& socketPath) {
  server_ = std::make_unique<QLocalServer>();
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  // Under the lock, a socket nobody answered on is left over from an
  // instance that ended without removing it.
  QLocalServer::removeServer(socketPath);
  if (!server_->listen(socketPath)) {
    server_.reset();
    return false;
  }
  connect(server_.get(), &QLocalServer::newConnection, this, &InstanceChannel::serveConnection);
  return true;
}

void InstanceChannel::serveConnection() {
  while (QLocalSocket* socket = server_->nextPendingConnection()) {
    if (!peerIsSameUser(socket->socketDescriptor())) {
      socket->abort();
      socket->deleteLater();
      continue;
    }
    // The files wait here for the launch's confirmation; a launch that has
    // given up (this instance did not answer in time) closes instead.
    auto received = std::make_shared<std::optional<FilePaths>>();
    auto token = std::make_shared<QByteArray>();
    auto confirmed = std::make_shared<bool>(false);
    connect(socket, &QLocalSocket::disconnected, this, [this, socket, confirmed] {
      if (!*confirmed) emit handOverDropped();
      socket->deleteLater();
    });
    connect(socket, &QLocalSocket::readyRead, this, [this, socket, received, token, confirmed] {
      if (!*received) {
        QDataStream in(socket);
        in.setVersion(kStreamVersion);
        in.startTransaction();
        quint32 magic = 0;
        FilePaths files;
        QByteArray launchToken;
        in >> magic >> files >> launchToken;
        if (!in.commitTransaction()) return;  // the rest is still on its way
        if (magic != kMagic) {
          socket->abort();
          return;
        }
        *received = std::move(files);
        *token = std::move(launchToken);
        socket->putChar(static_cast<char>(kReceived));
        socket->flush();
      }
      if (*confirmed || socket->bytesAvailable() < 1) return;
      char answer = 0;
      socket->getChar(&answer);
      if (static_cast<quint8>(answer) != kConfirmed) {
        socket->abort();
        return;
      }
      *confirmed = true;
      socket->disconnectFromServer();
      if (!token->isEmpty()) emit activationTokenReceived(*token);
      if ((*received)->isEmpty()) {
        emit reopenRequested();
      } else {
        emit filesReceived(**received);
      }
    });
  }
}

}  // namespace subconv::app
