#include "app/InstanceChannel.h"

#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace subconv::app {
namespace {

constexpr quint32 kMagic = 0x53434732;  // "SCG2": file names as byte arrays
constexpr quint8 kAccepted = 1;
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

}  // namespace

InstanceChannel::InstanceChannel(QString socketPath, QObject* parent)
    : QObject(parent), socketPath_(socketPath.isEmpty() ? defaultSocketPath() : std::move(socketPath)) {}

InstanceChannel::~InstanceChannel() = default;

QString InstanceChannel::defaultSocketPath() {
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (!isPrivateFolder(folder)) return {};
  return QDir(folder).filePath(QStringLiteral("org.subconv.subconv-%1.socket").arg(geteuid()));
}

InstanceChannel::Claim InstanceChannel::claim(const FilePaths& files, int timeoutMs) {
  if (socketPath_.isEmpty() || !isPrivateFolder(QFileInfo(socketPath_).absolutePath())) return Claim::Unavailable;

  // Two launches at once must not both decide that they are the first.
  QLockFile lock(socketPath_ + QStringLiteral(".lock"));
  if (!lock.tryLock(timeoutMs)) return Claim::Unanswered;

  const Claim handed = handOver(files, timeoutMs);
  if (handed != Claim::Primary) return handed;
  return listen() ? Claim::Primary : Claim::Unavailable;
}

InstanceChannel::Claim InstanceChannel::handOver(const FilePaths& files, int timeoutMs) {
  QLocalSocket socket;
  socket.connectToServer(socketPath_);
  if (!socket.waitForConnected(timeoutMs)) return Claim::Primary;  // nobody listens (or a stale socket)
  if (!peerIsSameUser(socket.socketDescriptor())) return Claim::Unanswered;

  FilePaths absolute;
  for (const FilePath& file : files) absolute << absolutePath(file);
  QByteArray message;
  {
    QDataStream out(&message, QIODevice::WriteOnly);
    out.setVersion(kStreamVersion);
    out << kMagic << absolute;
  }
  socket.write(message);
  if (!socket.waitForBytesWritten(timeoutMs)) return Claim::Unanswered;
  while (socket.bytesAvailable() < 1) {
    if (!socket.waitForReadyRead(timeoutMs)) return Claim::Unanswered;
  }
  char answer = 0;
  socket.getChar(&answer);
  return static_cast<quint8>(answer) == kAccepted ? Claim::HandedOver : Claim::Unanswered;
}

bool InstanceChannel::listen() {
  server_ = std::make_unique<QLocalServer>();
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  // Under the lock, a socket nobody answered on is left over from an
  // instance that ended without removing it.
  QLocalServer::removeServer(socketPath_);
  if (!server_->listen(socketPath_)) {
    server_.reset();
    return false;
  }
  connect(server_.get(), &QLocalServer::newConnection, this, &InstanceChannel::serveConnection);
  return true;
}

void InstanceChannel::serveConnection() {
  while (QLocalSocket* socket = server_->nextPendingConnection()) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    if (!peerIsSameUser(socket->socketDescriptor())) {
      socket->abort();
      continue;
    }
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
      QDataStream in(socket);
      in.setVersion(kStreamVersion);
      in.startTransaction();
      quint32 magic = 0;
      FilePaths files;
      in >> magic >> files;
      if (!in.commitTransaction()) return;  // the rest is still on its way
      if (magic != kMagic) {
        socket->abort();
        return;
      }
      socket->putChar(static_cast<char>(kAccepted));
      socket->flush();
      socket->disconnectFromServer();
      if (files.isEmpty()) {
        emit reopenRequested();
      } else {
        emit filesReceived(files);
      }
    });
  }
}

}  // namespace subconv::app
