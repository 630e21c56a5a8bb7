#include "app/FileManager.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QObject>
#include <QStringList>

namespace subconv::app {

void showInFileManager(const FilePath& path, const QString& service, const std::function<bool(const QUrl&)>& openUrl,
                       QObject* context) {
  FilePath folder = path.left(path.lastIndexOf('/') + 1);
  if (folder.isEmpty()) folder = absolutePath(".");
  const QUrl folderUrl = urlOfPath(folder);

  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) {
    openUrl(folderUrl);
    return;
  }
  QDBusMessage call =
      QDBusMessage::createMethodCall(service, QStringLiteral("/org/freedesktop/FileManager1"),
                                     QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
  call << QStringList{QString::fromLatin1(urlOfPath(path).toEncoded())} << QString();
  auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, 5000), context);
  QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context, [watcher, folderUrl, openUrl] {
    watcher->deleteLater();
    if (watcher->isError()) openUrl(folderUrl);
  });
}

}  // namespace subconv::app
