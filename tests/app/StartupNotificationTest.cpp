// A later launch's X11 startup id as the running window uses it: the time of
// the user's action it carries, and the message that ends its launch, cut
// into the pieces the root window receives.
#include "AppTestSupport.h"
#include "app/StartupNotification.h"

using subconv::app::startupIdTime;
using subconv::app::startupMessagePieces;
using subconv::app::startupRemoveMessage;

class StartupNotificationTest : public QObject {
  Q_OBJECT

 private slots:
  void theTimeIsTheNumberAfterTheLastTimeMark_data() {
    QTest::addColumn<QByteArray>("id");
    QTest::addColumn<quint32>("time");
    QTest::newRow("launcher's form") << QByteArray("openbox/subconv-gui/4242-0-host_TIME123456") << quint32{123456};
    QTest::newRow("the last mark counts") << QByteArray("a_TIME1_TIME77") << quint32{77};
    QTest::newRow("no mark") << QByteArray("kwin-1234-42") << quint32{0};
    QTest::newRow("no number") << QByteArray("x_TIMEnow") << quint32{0};
    QTest::newRow("past 32 bits") << QByteArray("x_TIME4294967296") << quint32{0};
    QTest::newRow("the largest") << QByteArray("x_TIME4294967295") << quint32{4294967295u};
  }
  void theTimeIsTheNumberAfterTheLastTimeMark() {
    QFETCH(QByteArray, id);
    QFETCH(quint32, time);
    QCOMPARE(startupIdTime(id), time);
  }

  void theRemoveMessageQuotesWhatNeedsIt_data() {
    QTest::addColumn<QByteArray>("id");
    QTest::addColumn<QByteArray>("message");
    QTest::newRow("plain") << QByteArray("host_TIME1") << QByteArray("remove: ID=host_TIME1");
    QTest::newRow("space") << QByteArray("a b") << QByteArray("remove: ID=\"a b\"");
    QTest::newRow("quote and backslash") << QByteArray("a\"b\\c") << QByteArray("remove: ID=\"a\\\"b\\\\c\"");
  }
  void theRemoveMessageQuotesWhatNeedsIt() {
    QFETCH(QByteArray, id);
    QFETCH(QByteArray, message);
    QCOMPARE(startupRemoveMessage(id), message);
  }

  void aMessageGoesInPiecesOfTwentyBytesEndingInNul() {
    const QByteArray message = startupRemoveMessage("openbox/subconv-gui/4242-0-host_TIME123456");
    const QList<QByteArray> pieces = startupMessagePieces(message);
    QCOMPARE(pieces.size(), (message.size() + 1 + 19) / 20);
    QByteArray joined;
    for (const QByteArray& piece : pieces) {
      QCOMPARE(piece.size(), 20);
      joined += piece;
    }
    QCOMPARE(joined.left(message.size()), message);
    QCOMPARE(joined.mid(message.size()), QByteArray(joined.size() - message.size(), '\0'));
    // Exactly twenty bytes of text need a piece of their own for the NUL.
    QCOMPARE(startupMessagePieces(QByteArray(20, 'x')).size(), 2);
    QCOMPARE(startupMessagePieces(QByteArray(19, 'x')).size(), 1);
  }

  void offX11NothingIsSent() {
    QWidget window;
    QVERIFY(!subconv::app::activateWithStartupId(&window, "host_TIME1"));
  }
};

SUBCONV_APP_TEST_MAIN(StartupNotificationTest)
#include "StartupNotificationTest.moc"
