#include "app/BatchNotification.h"

#include "kit/ApplicationIdentity.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QStringList>
#include <QVariantMap>

namespace subconv::app {

void notifyBatchEnded(const QString& summary, const QString& body) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return;
  QDBusMessage call = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
      QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
  const QString identifier = QString::fromUtf8(kApplicationIdentifier);
  QVariantMap hints;
  hints.insert(QStringLiteral("desktop-entry"), identifier);
  call << QString::fromUtf8(kApplicationName) << 0u << identifier << summary << body << QStringList() << hints << -1;
  bus.send(call);
}

}  // namespace subconv::app
