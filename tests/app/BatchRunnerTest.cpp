// The window's batch runner with large files: the jobs at work hold no more
// input than the cap lets them, a file larger than the cap still converts on
// its own, and every output is whole.
#include "AppTestSupport.h"
#include "app/BatchRunner.h"

#include <QFile>
#include <QFileInfo>

#include <memory>
#include <vector>

using subconv::BatchPlan;
using subconv::LineDelimiterType;
using subconv::SubtitleType;
using subconv::app::BatchArguments;
using subconv::app::BatchRunner;
using subconv::app::FilePaths;
using subconv::app::test::Fixtures;

namespace {

// A SAMI film of about `bytes`: numbered cues a second apart, the last
// numbered `lastCue`.
QByteArray samiFilmOf(qsizetype bytes, int& lastCue) {
  QByteArray film = "<SAMI>\n<BODY>\n";
  for (int cue = 0; film.size() < bytes; lastCue = cue++) {
    film += "<SYNC Start=" + QByteArray::number(cue * 1000) + "><P>line " + QByteArray::number(cue) +
            " of a long film, long enough\n";
  }
  return film + "</BODY>\n</SAMI>\n";
}

}  // namespace

class BatchRunnerTest : public QObject {
  Q_OBJECT

 private slots:
  void largeFilesConvertWithinTheCap_data() {
    QTest::addColumn<qsizetype>("fileBytes");
    QTest::addColumn<quint64>("cap");
    QTest::addColumn<quint64>("mostAtOnce");  // what the cap allows
    // Two files fit under the cap at once, not three.
    QTest::newRow("two at a time") << qsizetype{300 << 10} << quint64{700 << 10} << quint64{2};
    // Each file is larger than the cap: one at a time, never none.
    QTest::newRow("larger than the cap") << qsizetype{600 << 10} << quint64{256 << 10} << quint64{1};
  }

  void largeFilesConvertWithinTheCap() {
    QFETCH(qsizetype, fileBytes);
    QFETCH(quint64, cap);
    QFETCH(quint64, mostAtOnce);
    Fixtures files;
    int lastCue = 0;
    const QByteArray film = samiFilmOf(fileBytes, lastCue);
    constexpr int kFilms = 12;
    FilePaths paths;
    for (int i = 0; i < kFilms; ++i) paths << QFile::encodeName(files.write(QStringLiteral("film%1.smi").arg(i), film));
    BatchArguments arguments{SubtitleType::SubRip, 0, vq::kEncodingUTF8, LineDelimiterType::Unix, 0};
    auto plan = std::make_shared<const BatchPlan>(subconv::app::planBatch(paths, arguments));

    std::vector<BatchRunner::Outcome> outcomes;
    BatchRunner runner(
        [&](std::vector<BatchRunner::Outcome>&& done) {
          for (BatchRunner::Outcome& outcome : done) outcomes.push_back(std::move(outcome));
        },
        nullptr, cap);
    std::vector<BatchRunner::Job> jobs;
    for (int i = 0; i < kFilms; ++i) jobs.push_back({i, plan, static_cast<std::size_t>(i), arguments});
    runner.add(std::move(jobs));
    QTRY_COMPARE_WITH_TIMEOUT(outcomes.size(), std::size_t{kFilms}, 60000);

    for (const BatchRunner::Outcome& outcome : outcomes) {
      QVERIFY(outcome.converted);
      QVERIFY2(outcome.outcome.result.ok(), qPrintable(QString::number(outcome.row)));
    }
    for (int i = 0; i < kFilms; ++i) {
      const QByteArray subRip = files.read(QStringLiteral("film%1.srt").arg(i));
      QVERIFY(subRip.startsWith("1\n00:00:00,000 --> 00:00:01,000\nline 0 of a long film"));
      QVERIFY(subRip.contains("line " + QByteArray::number(lastCue) + " of a long film"));
    }
    const auto size = static_cast<quint64>(QFileInfo(files.path("film0.smi")).size());
    QVERIFY(runner.peakInputBytesInFlight() >= size);
    QVERIFY2(runner.peakInputBytesInFlight() <= mostAtOnce * size,
             qPrintable(QStringLiteral("%1 bytes at once").arg(runner.peakInputBytesInFlight())));
  }
};

SUBCONV_APP_TEST_MAIN(BatchRunnerTest)
#include "BatchRunnerTest.moc"
