// The window at the sizes people drop: a season, an archive of films. Rows
// go in at once, files convert on worker threads while the window keeps
// answering, and Cancel stops the batch within the files at work.
#include "AppTestSupport.h"

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>

#include <algorithm>

using subconv::app::AppDelegate;
using subconv::app::FilePaths;
using subconv::app::FileResult;
using subconv::app::test::Fixtures;
using subconv::app::test::FreshSettings;
using subconv::app::test::LaunchedWindow;
using subconv::app::test::shownCell;
using subconv::app::test::shownRows;
using subconv::app::test::waitForCompletion;

namespace {

const QByteArray kSubRip = "1\n00:00:01,000 --> 00:00:02,000\nHello\n";
const QByteArray kSamiOfSubRip = "<SYNC Start=1000><P>Hello\n";

// `count` tiny SubRip files in `files`, by their on-disk names.
FilePaths writeSubRips(const Fixtures& files, int count) {
  FilePaths paths;
  paths.reserve(count);
  for (int i = 0; i < count; ++i)
    paths << QFile::encodeName(files.write(QStringLiteral("ep%1.srt").arg(i, 5, 10, QLatin1Char('0')), kSubRip));
  return paths;
}

// The longest the event loop went without serving a timer, sampled every
// few milliseconds from just before `start` until `done` holds (or
// `timeoutMs` passes): `start` itself counts.
template <typename Start, typename Done>
qint64 longestStall(Start start, Done done, int timeoutMs) {
  QElapsedTimer clock;
  clock.start();
  qint64 last = 0;
  qint64 longest = 0;
  QTimer sampler;
  sampler.setInterval(5);
  QObject::connect(&sampler, &QTimer::timeout, [&] {
    const qint64 now = clock.elapsed();
    longest = std::max(longest, now - last);
    last = now;
  });
  sampler.start();
  start();
  while (!done() && clock.elapsed() < timeoutMs) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  return longest;
}

}  // namespace

class LargeBatchTest : public QObject {
  Q_OBJECT

 private slots:
  void tenThousandFilesConvertWhileTheWindowAnswers() {
    FreshSettings settings;
    Fixtures files;
    const FilePaths paths = writeSubRips(files, 10000);
    LaunchedWindow launched;
    AppDelegate& delegate = launched.delegate();
    launched.window().show();
    delegate.outputTypePopUpButton()->setCurrentIndex(delegate.outputTypePopUpButton()->findText("SAMI (smi)"));

    // Sampled from before the batch is planned: planning, listing and
    // converting all leave the window's thread free.
    QElapsedTimer adding;
    qint64 listed = -1;
    bool plannedAfterReturn = false;
    const qint64 stall = longestStall(
        [&] {
          adding.start();
          delegate.convertFiles(paths);
          plannedAfterReturn = delegate.batchPlanning() && shownRows(delegate) == 0;
        },
        [&] {
          if (listed < 0 && shownRows(delegate) == 10000) listed = adding.elapsed();
          return !delegate.batchPlanning() && !delegate.batchRunning();
        },
        60000);
    // How long planning and listing took is printed, not judged: speed is
    // the benchmark's business (bench/window-ratio.sh).
    qInfo("10,000 files: planned and listed in %lld ms, converted with the event loop stalled %lld ms at most",
          static_cast<long long>(listed), static_cast<long long>(stall));
    QVERIFY2(plannedAfterReturn, "the batch was planned on the window's thread");
    QCOMPARE(shownRows(delegate), 10000);
    QVERIFY(!delegate.batchRunning());
    QVERIFY2(stall < 100, qPrintable(QStringLiteral("the event loop stalled for %1 ms").arg(stall)));
    QCOMPARE(delegate.messageLabelTextField()->text(), QString("Complete"));
    QCOMPARE(delegate.progressIndicator()->value(), 10000);
    QVERIFY(files.read("ep00000.smi").contains(kSamiOfSubRip));
    QVERIFY(files.read("ep09999.smi").contains(kSamiOfSubRip));
    QCOMPARE(shownCell(delegate, 9999).data(AppDelegate::kResultStateRole).toString(), QString("written"));
  }

  void cancelStopsTheBatchWithinTheFilesAtWork() {
    FreshSettings settings;
    Fixtures files;
    const FilePaths paths = writeSubRips(files, 10000);
    LaunchedWindow launched;
    AppDelegate& delegate = launched.delegate();
    delegate.outputTypePopUpButton()->setCurrentIndex(delegate.outputTypePopUpButton()->findText("SAMI (smi)"));
    delegate.convertFiles(paths);
    QTRY_VERIFY(delegate.finishedFileCount() > 0);
    QTest::mouseClick(delegate.cancelButton(), Qt::LeftButton);
    QVERIFY(waitForCompletion(delegate));

    int converted = 0;
    for (const FileResult& row : delegate.results()) {
      QVERIFY(row.state == FileResult::State::Done || row.state == FileResult::State::Cancelled);
      const bool written = QFile::exists(QString::fromLocal8Bit(row.output));
      // A converted file is whole; a cancelled one left nothing behind.
      QCOMPARE(written, row.state == FileResult::State::Done);
      if (written) QVERIFY(QFile(QString::fromLocal8Bit(row.output)).size() > 0);
      converted += row.state == FileResult::State::Done ? 1 : 0;
    }
    QVERIFY2(converted < 10000, "Cancel did not stop the batch");
    const QString expected = QStringLiteral("Cancelled (%1 of 10000 converted)").arg(converted);
    QCOMPARE(delegate.messageLabelTextField()->text(), expected);
    // The bar shows what was done, not a full bar.
    QCOMPARE(delegate.progressIndicator()->value(), converted);
  }
};

SUBCONV_APP_TEST_MAIN(LargeBatchTest)
#include "LargeBatchTest.moc"
