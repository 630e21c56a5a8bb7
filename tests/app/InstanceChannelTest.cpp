#include "AppTestSupport.h"
#include "app/ApplicationEventBridge.h"
#include "app/InstanceChannel.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QThread>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

using subconv::app::ApplicationEventBridge;
using subconv::app::InstanceChannel;
using subconv::app::test::Fixtures;
using subconv::app::test::FreshSettings;
using subconv::app::test::LaunchedWindow;
using subconv::app::test::waitForCompletion;

// The macro specialises a Qt template, so it has to stand outside the unnamed namespace below.
Q_DECLARE_METATYPE(InstanceChannel::Claim)

namespace {

// A folder only this user may enter, as a runtime folder is.
class PrivateFolder {
 public:
  // Owner rights alone, mode 0700. A folder that others may read and enter makes claim return
  // Unavailable, as aFolderOthersCanEnterIsNotUsed shows.
  PrivateFolder() {
    QFile::setPermissions(folder_.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  }
  QString path() const { return folder_.path(); }
  QString socket() const { return folder_.filePath("instance.socket"); }

 private:
  // Deletes the folder with its contents when it is destroyed. Declare a PrivateFolder before the
  // channels that use it: locals die in reverse order, so the channels then end while their folder
  // still exists.
  QTemporaryDir folder_;
};

// Claims from another thread, as a second launch would from its process,
// while this thread's event loop serves the primary instance.
InstanceChannel::Claim claimFromAnotherThread(const QString& socket, const QList<QByteArray>& files,
                                              const QByteArray& activationToken = {}) {
  InstanceChannel::Claim claim = InstanceChannel::Claim::Unavailable;
  std::unique_ptr<QThread> thread(QThread::create([&] {
    InstanceChannel launch(socket);
    launch.setActivationToken(activationToken);
    claim = launch.claim(files, 10000);
  }));
  thread->start();
  while (!thread->wait(QDeadlineTimer(10))) QCoreApplication::processEvents();
  return claim;
}

}  // namespace

class InstanceChannelTest : public QObject {
  Q_OBJECT

 private slots:
  void theFirstLaunchBecomesThePrimaryInstance() {
    PrivateFolder folder;
    InstanceChannel first(folder.socket());
    QCOMPARE(first.claim({}), InstanceChannel::Claim::Primary);
  }

  void aLaterLaunchHandsItsFilesOverWithAbsolutePaths() {
    PrivateFolder folder;
    InstanceChannel primary(folder.socket());
    QCOMPARE(primary.claim({}), InstanceChannel::Claim::Primary);
    QSignalSpy files(&primary, &InstanceChannel::filesReceived);
    QSignalSpy reopen(&primary, &InstanceChannel::reopenRequested);

    // A relative name has a meaning only in the working directory of the launch that was given it,
    // so it must be made absolute before it is handed over.
    const QByteArray relative = "films/a.smi";
    // A name in code page 949 travels as its bytes.
    const QByteArray cp949 = "/m/\xc7\xd1\xb1\xdb.srt";
    QCOMPARE(claimFromAnotherThread(folder.socket(), {relative, "/m/b c.srt", "/m/ 한글.srt", cp949}),
             InstanceChannel::Claim::HandedOver);
    // Polls while events run, so the test does not depend on the signal having been emitted by the
    // time the claim returned.
    QTRY_COMPARE(files.count(), 1);
    QCOMPARE(files.first().first().value<QList<QByteArray>>(),
             (QList<QByteArray>{QFile::encodeName(QDir::current().absoluteFilePath(relative)), "/m/b c.srt",
                                "/m/ 한글.srt", cp949}));
    // Files and a request for the window exclude each other: this hand-over raises filesReceived
    // alone, and one without files raises reopenRequested alone.
    QCOMPARE(reopen.count(), 0);
  }

  void aLaterLaunchWithoutFilesAsksForTheWindow() {
    PrivateFolder folder;
    InstanceChannel primary(folder.socket());
    QCOMPARE(primary.claim({}), InstanceChannel::Claim::Primary);
    QSignalSpy files(&primary, &InstanceChannel::filesReceived);
    QSignalSpy reopen(&primary, &InstanceChannel::reopenRequested);
    QCOMPARE(claimFromAnotherThread(folder.socket(), {}), InstanceChannel::Claim::HandedOver);
    QTRY_COMPARE(reopen.count(), 1);
    QCOMPARE(files.count(), 0);
  }

  void theLaunchsActivationTokenComesBeforeItsFilesOrItsReopen_data() {
    QTest::addColumn<QList<QByteArray>>("files");
    QTest::addColumn<QByteArray>("token");
    QTest::newRow("files, Wayland token") << QList<QByteArray>{"/m/a.smi"} << QByteArray("kwin-1234-5678");
    QTest::newRow("reopen, X11 startup id")
        << QList<QByteArray>{} << QByteArray("nautilus-2468-host-subconv-gui-0_TIME99887766");
    QTest::newRow("no token") << QList<QByteArray>{"/m/a.smi"} << QByteArray();
  }

  void theLaunchsActivationTokenComesBeforeItsFilesOrItsReopen() {
    QFETCH(QList<QByteArray>, files);
    QFETCH(QByteArray, token);
    PrivateFolder folder;
    InstanceChannel primary(folder.socket());
    QCOMPARE(primary.claim({}), InstanceChannel::Claim::Primary);
    QStringList order;
    QList<QByteArray> tokens;
    connect(&primary, &InstanceChannel::activationTokenReceived, this, [&](const QByteArray& received) {
      order << "token";
      tokens << received;
    });
    connect(&primary, &InstanceChannel::filesReceived, this, [&] { order << "files"; });
    connect(&primary, &InstanceChannel::reopenRequested, this, [&] { order << "reopen"; });
    QCOMPARE(claimFromAnotherThread(folder.socket(), files, token), InstanceChannel::Claim::HandedOver);
    const QString handed = files.isEmpty() ? "reopen" : "files";
    QTRY_VERIFY(order.contains(handed));
    QCOMPARE(order, token.isEmpty() ? QStringList{handed} : (QStringList{"token", handed}));
    if (!token.isEmpty()) QCOMPARE(tokens, QList<QByteArray>{token});
  }

  void aSocketLeftByAnEndedInstanceIsReplaced() {
    PrivateFolder folder;
    // A bound socket whose process is gone: nobody accepts on it.
    {
      int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
      QVERIFY(fd >= 0);
      // Zeroed as a whole, because the path is copied in without its terminator. The path has to
      // be shorter than sun_path for a zero byte to follow it.
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      const QByteArray path = QFile::encodeName(folder.socket());
      std::memcpy(address.sun_path, path.constData(), static_cast<size_t>(path.size()));
      // Binding creates the file, and closing the descriptor does not remove it. With no listen
      // call, a later connection to it is refused.
      QCOMPARE(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
      ::close(fd);
    }
    QVERIFY(QFile::exists(folder.socket()));
    InstanceChannel next(folder.socket());
    QCOMPARE(next.claim({}), InstanceChannel::Claim::Primary);
    // Becoming primary is not enough: the new socket must also be reachable at the same path.
    QCOMPARE(claimFromAnotherThread(folder.socket(), {}), InstanceChannel::Claim::HandedOver);
  }

  void aFolderOthersCanEnterIsNotUsed() {
    QTemporaryDir open;
    // Mode 0705: everything for the owner, reading and entering for others.
    QFile::setPermissions(open.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                           QFileDevice::ReadOther | QFileDevice::ExeOther);
    InstanceChannel channel(open.filePath("instance.socket"));
    QCOMPARE(channel.claim({}), InstanceChannel::Claim::Unavailable);
    // The folder is turned down before anything is created in it.
    QVERIFY(!QFile::exists(open.filePath("instance.socket")));
  }

  void aFolderWhereTheLockOrTheSocketGoesSendsEveryLaunchToTheSecondPlace() {
    for (const QString suffix : {".lock", ""}) {
      PrivateFolder folder;
      // A directory can serve neither as a lock file nor as a socket, so it blocks the place it
      // stands in.
      QVERIFY(QDir().mkdir(folder.socket() + suffix));
      InstanceChannel primary(folder.socket());
      QCOMPARE(primary.claim({}), InstanceChannel::Claim::Primary);
      QCOMPARE(primary.socketPath(), folder.socket() + ".2");
      QSignalSpy files(&primary, &InstanceChannel::filesReceived);
      // The later launch is told the first path, not the one ending in .2, and has to reach the
      // fallback by the same rule as the primary.
      QCOMPARE(claimFromAnotherThread(folder.socket(), {"/m/a.smi"}), InstanceChannel::Claim::HandedOver);
      QTRY_COMPARE(files.count(), 1);
      QVERIFY(QFileInfo(folder.socket() + suffix).isDir());  // never removed
    }
  }

  void withBothPlacesBlockedTheLaunchRunsOnAloneAndSaysWhy() {
    PrivateFolder folder;
    QVERIFY(QDir().mkdir(folder.socket() + ".lock"));
    QVERIFY(QDir().mkdir(folder.socket() + ".2"));
    InstanceChannel channel(folder.socket());
    // Not Unanswered: a blocked lock is seen, not waited on as if another launch held it.
    QCOMPARE(channel.claim({}), InstanceChannel::Claim::Unavailable);
    // problem() has to name both obstacles, the one at the first place and the one at the second.
    QVERIFY2(channel.problem().contains(folder.socket() + ".lock is not a lock file"), qPrintable(channel.problem()));
    QVERIFY2(channel.problem().contains(folder.socket() + ".2 is not a socket"), qPrintable(channel.problem()));
  }

  void filesHandedToAStoppedInstanceAreDroppedThereOnceTheLaunchGivesUp() {
    PrivateFolder folder;
    InstanceChannel primary(folder.socket());
    QCOMPARE(primary.claim({}), InstanceChannel::Claim::Primary);
    QSignalSpy files(&primary, &InstanceChannel::filesReceived);
    QSignalSpy dropped(&primary, &InstanceChannel::handOverDropped);
    // Claiming on this thread keeps the primary from serving, as SIGSTOP would.
    QCOMPARE(InstanceChannel(folder.socket()).claim({"/m/a.smi"}, 300), InstanceChannel::Claim::Unanswered);
    // This thread runs its event loop again only from here on. The primary then meets the
    // abandoned hand-over and emits handOverDropped instead of filesReceived.
    QTRY_COMPARE(dropped.count(), 1);
    QCOMPARE(files.count(), 0);

    // Awake again, it takes the next launch's files as before.
    QCOMPARE(claimFromAnotherThread(folder.socket(), {"/m/b.smi"}), InstanceChannel::Claim::HandedOver);
    QTRY_COMPARE(files.count(), 1);
    QCOMPARE(files.first().first().value<QList<QByteArray>>(), QList<QByteArray>{"/m/b.smi"});
  }

  void theDefaultSocketLivesInThePrivateRuntimeFolder() {
    const QString path = InstanceChannel::defaultSocketPath();
    QVERIFY(!path.isEmpty());
    // Needs XDG_RUNTIME_DIR to be set, since QDir of an empty path stands for the working
    // directory.
    QCOMPARE(QFileInfo(path).absolutePath(), QDir(qEnvironmentVariable("XDG_RUNTIME_DIR")).absolutePath());
    QVERIFY(path.contains(QString::number(::geteuid())));
  }

  void aSecondProgramLaunchConvertsInTheRunningWindow() {
    FreshSettings settings;
    Fixtures files;
    const QByteArray sami = "<SAMI><BODY><SYNC Start=1000><P>Hi\n<SYNC Start=2000><P>&nbsp;</BODY></SAMI>";
    files.write("film.smi", sami);
    // A name in code page 949 ("한글.smi"), which no QString argument could carry.
    const QByteArray cp949 = QFile::encodeName(files.path("")) + "/\xc7\xd1\xb1\xdb";
    {
      QFile raw;
      // Opened through POSIX because the name is not valid UTF-8. The QFile takes the descriptor
      // over, and the end of this block flushes and closes it before the program reads the file.
      const int fd = ::open((cp949 + ".smi").constData(), O_WRONLY | O_CREAT, 0644);
      QVERIFY(fd >= 0 && raw.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle));
      raw.write(sami);
    }
    LaunchedWindow launched;
    InstanceChannel primary;  // the default place, as the program's own
    QCOMPARE(primary.claim({}), InstanceChannel::Claim::Primary);
    // Files handed over go straight into the delegate, so this process plays the part of the
    // running program.
    connect(&primary, &InstanceChannel::filesReceived, &launched.delegate(), &subconv::app::AppDelegate::application);

    // With sh -c the first argument after the script becomes $0, here the program. exec replaces
    // the shell, so the state and exit code checked below are the program's own.
    QProcess second;
    second.setWorkingDirectory(files.path(""));
    // The shell turns the octal escapes into the name's bytes.
    second.start("/bin/sh",
                 {"-c", "exec \"$0\" film.smi \"$(printf '\\307\\321\\261\\333.smi')\"", SUBCONV_GUI_BINARY});
    QVERIFY(second.waitForStarted());
    // Polled rather than waited for with waitForFinished, which would stop the event loop the
    // primary needs to answer.
    QTRY_COMPARE_WITH_TIMEOUT(second.state(), QProcess::NotRunning, 20000);
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);

    QVERIFY(waitForCompletion(launched.delegate()));
    QCOMPARE(launched.delegate().messageLabelTextField()->text(), QString("Complete"));
    // The first completion may come with fewer than two files counted, and then another one is
    // awaited.
    if (launched.delegate().batchFileCount() < 2) QVERIFY(waitForCompletion(launched.delegate()));
    QCOMPARE(launched.delegate().batchFileCount(), 2);
    QVERIFY(files.exists("film.srt"));
    QVERIFY(::access((cp949 + ".srt").constData(), F_OK) == 0);
  }

  void aProgramLaunchFindsTheRunningWindowPastABlockedLock() {
    FreshSettings settings;
    Fixtures files;
    files.write("film.smi", "<SAMI><BODY><SYNC Start=1000><P>Hi\n<SYNC Start=2000><P>&nbsp;</BODY></SAMI>");
    const QString blocked = InstanceChannel::defaultSocketPath() + ".lock";
    QVERIFY(QDir().mkdir(blocked));
    LaunchedWindow launched;
    InstanceChannel primary;
    QCOMPARE(primary.claim({}), InstanceChannel::Claim::Primary);
    connect(&primary, &InstanceChannel::filesReceived, &launched.delegate(), &subconv::app::AppDelegate::application);

    QProcess second;
    second.setWorkingDirectory(files.path(""));
    second.start(SUBCONV_GUI_BINARY, {"film.smi"});
    QVERIFY(second.waitForStarted());
    QTRY_COMPARE_WITH_TIMEOUT(second.state(), QProcess::NotRunning, 20000);
    QCOMPARE(second.exitCode(), 0);
    QVERIFY(waitForCompletion(launched.delegate()));
    QVERIFY(files.exists("film.srt"));
    // Removed by hand, as no PrivateFolder cleans up here. A directory left at this path would
    // send later launches that use it to the second place.
    QVERIFY(QDir().rmdir(blocked));
  }

  void aProgramLaunchWithEveryPlaceBlockedOpensItsWindowAndSaysSo() {
    FreshSettings settings;
    const QString socket = InstanceChannel::defaultSocketPath();
    QVERIFY(QDir().mkdir(socket + ".lock"));
    QVERIFY(QDir().mkdir(socket + ".2"));
    QProcess alone;
    alone.start(SUBCONV_GUI_BINARY, {});
    QVERIFY(alone.waitForStarted());
    QByteArray said;
    // Output can arrive in pieces, so every poll adds to what was read before and searches the
    // whole.
    QTRY_VERIFY_WITH_TIMEOUT(
        (said += alone.readAllStandardError()).contains("running without the single-instance channel"), 20000);
    QCOMPARE(alone.state(), QProcess::Running);  // its window is up, not gone
    alone.kill();
    // Lets the killed process be collected before the QProcess is destroyed.
    alone.waitForFinished();
    QVERIFY(QDir().rmdir(socket + ".lock"));
    QVERIFY(QDir().rmdir(socket + ".2"));
  }

  void aSecondProgramLaunchWithoutFilesBringsTheWindowBack() {
    FreshSettings settings;
    LaunchedWindow launched;
    ApplicationEventBridge bridge(launched.delegate(), launched.window());
    InstanceChannel primary;
    QCOMPARE(primary.claim({}), InstanceChannel::Claim::Primary);
    connect(&primary, &InstanceChannel::reopenRequested, &bridge, &ApplicationEventBridge::reopen);
    // The window starts out unshown, so its becoming visible below can be put down to the second
    // launch.
    QVERIFY(!launched.window().isVisible());

    QProcess second;
    second.start(SUBCONV_GUI_BINARY, {});
    QVERIFY(second.waitForStarted());
    QTRY_COMPARE_WITH_TIMEOUT(second.state(), QProcess::NotRunning, 20000);
    QCOMPARE(second.exitCode(), 0);
    QTRY_VERIFY(launched.window().isVisible());
  }
};

SUBCONV_APP_TEST_MAIN(InstanceChannelTest)
#include "InstanceChannelTest.moc"
