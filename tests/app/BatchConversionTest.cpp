#include "AppTestSupport.h"
#include "kit/StringExtended.h"
#include "kit/TextEncoding.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTreeView>

#include <algorithm>
#include <set>

using subconv::SaveResult;
using subconv::SaveStatus;
using subconv::app::AppDelegate;
using subconv::app::BatchArguments;
using subconv::app::test::Fixtures;
using subconv::app::test::FreshSettings;
using subconv::app::test::LaunchedWindow;
using subconv::app::test::shownRows;
using subconv::app::test::waitForCompletion;
using subconv::app::test::waitForPlanning;

// Lets QTest::addColumn and QFETCH carry BatchArguments as a column type.
Q_DECLARE_METATYPE(BatchArguments)

namespace {

using subconv::LineDelimiterType;
using subconv::SubtitleType;

// One cue from 1000 to 2500 ms: the second SYNC holds only a blank, which ends the cue instead of
// starting another.
const QByteArray kSami =
    "<SAMI>\n<BODY>\n<SYNC Start=1000><P>Hello<br>world\n<SYNC Start=2500><P>&nbsp;\n</BODY>\n</SAMI>\n";
// Ends with a line break, unlike the cues expected from SAMI input, so tests that compare against
// it also notice a lost final newline.
const QByteArray kSubRip = "1\n00:00:01,000 --> 00:00:02,000\nHello\n";

// Builds fixture bytes from UTF-8 source text. Text that the encoding cannot hold aborts the run,
// since a damaged fixture would make the later comparison meaningless.
QByteArray encoded(const char* utf8, vq::StringEncoding encoding) {
  auto bytes = vq::encodeText(icu::UnicodeString::fromUTF8(utf8), encoding);
  if (!bytes) qFatal("fixture text does not fit the encoding");
  return QByteArray::fromStdString(*bytes);
}

// The reverse of encoded(): reads the bytes in the given encoding and returns the text as UTF-8,
// the form in which expected SubRip files are written.
QByteArray decodedAsUtf8(const QByteArray& bytes, vq::StringEncoding encoding) {
  auto text = vq::decodeBytes(bytes.toStdString(), encoding);
  if (!text) qFatal("fixture bytes do not decode");
  return QByteArray::fromStdString(vq::toUTF8(*text));
}

// Chooses pop-up items by title; an empty title leaves the pop-up without a
// selection.
void choose(QComboBox* popUp, const QString& title) {
  if (title.isEmpty()) {
    popUp->setCurrentIndex(-1);
    return;
  }
  const int index = popUp->findText(title);
  // findText matches the whole title with its case by default, so a renamed menu item stops the
  // run here instead of leaving the old selection in place.
  if (index < 0) qFatal("no such item: %s", qPrintable(title));
  popUp->setCurrentIndex(index);
}

// The titles are in the order output format, input encoding, output encoding, line ends. value()
// gives an empty string past the end of a short list, which choose() turns into no selection.
void configure(AppDelegate& delegate, const QStringList& titles, const QString& sync) {
  choose(delegate.outputTypePopUpButton(), titles.value(0));
  choose(delegate.inputCharsetPopUpButton(), titles.value(1));
  choose(delegate.outputCharsetPopUpButton(), titles.value(2));
  choose(delegate.lineDelimiterPopUpButton(), titles.value(3));
  delegate.syncTextField()->setText(sync);
}

// The success result for substitute runners, which write nothing to disk.
SaveResult written() { return SaveResult{SaveStatus::Written, {}, {}, {}}; }

const QStringList kDefaults = {"SubRip (srt)", "Automatic (detect)", "Unicode (UTF-8)", "Unix (LF)"};
const QStringList kSameAsInput = {"SubRip (srt)", "Automatic (detect)", "Same as input", "Same as input"};

// `arguments` with the output encoding and line ends picked in the pop-ups.
BatchArguments picked(BatchArguments arguments) {
  arguments.outputEncodingChosen = arguments.lineDelimiterChosen = true;
  return arguments;
}

// convertFiles takes paths as bytes in the file system's encoding, not as QString.
QByteArray onDisk(const QString& path) { return QFile::encodeName(path); }

// Answers the question a batch asks before replacing files, if it asks.
void answerIfAsked(AppDelegate& delegate, const char* button) {
  // The question does not block convertFiles, which has already returned when the button is
  // clicked here. Call this before waiting for the batch, because the batch asks before it
  // replaces anything.
  if (QMessageBox* box = delegate.pendingQuestion()) box->findChild<QPushButton*>(button)->click();
}

}  // namespace

class BatchConversionTest : public QObject {
  Q_OBJECT

 private slots:
  void argumentsComeFromThePopUpsAndTheSyncField_data() {
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QString>("sync");
    QTest::addColumn<BatchArguments>("expected");
    QTest::addColumn<QString>("shown");
    QTest::newRow("defaults") << kDefaults << "0 sec"
                              << picked(BatchArguments{SubtitleType::SubRip, 0, 4, LineDelimiterType::Unix, 0})
                              << "0 sec";
    QTest::newRow("SAMI, Korean in, UTF-16 out, Windows")
        << QStringList{"SAMI (smi)", "Korean (Windows, DOS)", "Unicode (UTF-16)", "Windows (CRLF)"} << "1.5 sec"
        << picked(BatchArguments{SubtitleType::SAMI, vq::kEncodingDOSKorean, vq::kEncodingUTF16,
                                 LineDelimiterType::Windows, 1.5})
        << "1.5 sec";
    QTest::newRow("Unix line ends") << QStringList{"SubRip (srt)", "Korean (EUC)", "Korean (EUC)", "Unix (LF)"} << "-2"
                                    << picked(BatchArguments{SubtitleType::SubRip, vq::kEncodingEUCKR,
                                                             vq::kEncodingEUCKR, LineDelimiterType::Unix, -2})
                                    << "-2 sec";
    QTest::newRow("nothing selected") << QStringList{"", "", "", ""} << "3"
                                      << BatchArguments{SubtitleType::None, 0, 0, LineDelimiterType::Unix, 3}
                                      << "3 sec";
    QTest::newRow("a time") << kDefaults << "-1:30.5"
                            << picked(BatchArguments{SubtitleType::SubRip, 0, 4, LineDelimiterType::Unix, -90.5})
                            << "-90.5 sec";
    QTest::newRow("fraction alone") << kDefaults << ".5"
                                    << picked(BatchArguments{SubtitleType::SubRip, 0, 4, LineDelimiterType::Unix, 0.5})
                                    << "0.5 sec";
    QTest::newRow("negative fraction alone")
        << kDefaults << "-.5 sec" << picked(BatchArguments{SubtitleType::SubRip, 0, 4, LineDelimiterType::Unix, -0.5})
        << "-0.5 sec";
    QTest::newRow("small offset") << kDefaults << "0.00001"
                                  << picked(
                                         BatchArguments{SubtitleType::SubRip, 0, 4, LineDelimiterType::Unix, 0.00001})
                                  << "0.00001 sec";
    QTest::newRow("WebVTT") << QStringList{"WebVTT (vtt)", "Automatic (detect)", "Unicode (UTF-8)", "Unix (LF)"} << "0"
                            << picked(BatchArguments{SubtitleType::WebVTT, 0, 4, LineDelimiterType::Unix, 0})
                            << "0 sec";
    // Each file's own encoding and line ends: nothing picked.
    QTest::newRow("same as input") << kSameAsInput << "0"
                                   << BatchArguments{SubtitleType::SubRip, 0, 0, LineDelimiterType::Unix, 0} << "0 sec";
  }

  void argumentsComeFromThePopUpsAndTheSyncField() {
    QFETCH(QStringList, titles);
    QFETCH(QString, sync);
    QFETCH(BatchArguments, expected);
    QFETCH(QString, shown);
    FreshSettings settings;
    LaunchedWindow launched;
    AppDelegate& delegate = launched.delegate();
    configure(delegate, titles, sync);

    QList<BatchArguments> seen;
    QStringList fieldWhileConverting;
    delegate.setConversionRunner([&](const QByteArray&, const BatchArguments& arguments) {
      seen << arguments;
      fieldWhileConverting << delegate.syncTextField()->text();
      return written();
    });
    delegate.convertFiles({"/m/a.smi", "/m/b.srt"});
    QVERIFY(waitForPlanning(delegate));
    // The field is rewritten before any file is converted.
    QCOMPARE(delegate.syncTextField()->text(), shown);
    QVERIFY(waitForCompletion(delegate));
    QCOMPARE(seen, (QList<BatchArguments>{expected, expected}));
    QCOMPARE(fieldWhileConverting, (QStringList{shown, shown}));
  }

  void filesAreConvertedEndToEnd_data() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QString>("sync");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QByteArray>("expected");

    const QByteArray cue = "1\n00:00:01,000 --> 00:00:02,500\nHello\nworld\n\n";
    QTest::newRow("SAMI to SubRip") << "film.smi" << kSami << kDefaults << "0 sec"
                                    << "film.srt" << cue;
    const QStringList webVtt = {"WebVTT (vtt)", "Automatic (detect)", "Unicode (UTF-8)", "Unix (LF)"};
    QTest::newRow("SAMI to WebVTT") << "film.smi" << kSami << webVtt << "0"
                                    << "film.vtt"
                                    << QByteArray("WEBVTT\n\n00:00:01.000 --> 00:00:02.500\nHello\nworld\n\n");
    QTest::newRow("WebVTT to SubRip") << "film.vtt"
                                      << QByteArray(
                                             "WEBVTT\n\n00:01.000 --> 00:02.500 align:start\n<v A>Hello\nworld\n")
                                      << kDefaults << "0"
                                      << "film.srt" << cue;
    QTest::newRow("Windows line ends") << "film.smi" << kSami
                                       << QStringList{"SubRip (srt)", "Automatic (detect)", "Unicode (UTF-8)",
                                                      "Windows (CRLF)"}
                                       << "0"
                                       << "film.srt"
                                       << QByteArray("1\r\n00:00:01,000 --> 00:00:02,500\r\nHello\r\nworld\r\n\r\n");
    QTest::newRow("later by 1.5 s") << "film.smi" << kSami << kDefaults << "1.5 sec"
                                    << "film.srt" << QByteArray("1\n00:00:02,500 --> 00:00:04,000\nHello\nworld\n\n");
    QTest::newRow("later by .5 s") << "film.smi" << kSami << kDefaults << ".5"
                                   << "film.srt" << QByteArray("1\n00:00:01,500 --> 00:00:03,000\nHello\nworld\n\n");
    QTest::newRow("earlier by .5 s") << "film.smi" << kSami << kDefaults << "-.5"
                                     << "film.srt" << QByteArray("1\n00:00:00,500 --> 00:00:02,000\nHello\nworld\n\n");
    QTest::newRow("UTF-16LE out") << "film.smi" << kSami
                                  << QStringList{"SubRip (srt)", "Automatic (detect)", "Unicode (UTF-16LE)",
                                                 "Unix (LF)"}
                                  << "0"
                                  << "film.srt" << encoded(cue.constData(), vq::kEncodingUTF16LE);
    const QByteArray korean =
        encoded("<SAMI>\n<BODY>\n<SYNC Start=1000><P>안녕하세요\n<SYNC Start=2000><P>&nbsp;\n</BODY>\n</SAMI>\n",
                vq::kEncodingDOSKorean);
    const QByteArray koreanCue = "1\n00:00:01,000 --> 00:00:02,000\n안녕하세요\n\n";
    QTest::newRow("code page 949 detected") << "ko.smi" << korean << kDefaults << "0"
                                            << "ko.srt" << koreanCue;
    QTest::newRow("code page 949 chosen")
        << "ko.smi" << korean << QStringList{"SubRip (srt)", "Korean (Windows, DOS)", "Unicode (UTF-8)", "Unix (LF)"}
        << "0"
        << "ko.srt" << koreanCue;
    QTest::newRow("chosen input encoding wins")
        << "ko.smi" << korean << QStringList{"SubRip (srt)", "Western (ISO Latin 1)", "Unicode (UTF-8)", "Unix (LF)"}
        << "0"
        << "ko.srt"
        << QByteArray("1\n00:00:01,000 --> 00:00:02,000\n") +
               decodedAsUtf8(encoded("안녕하세요", vq::kEncodingDOSKorean), vq::kEncodingISOLatin1) + "\n\n";
    QTest::newRow("SubRip re-timed in place") << "film.srt" << kSubRip << kDefaults << "2"
                                              << "film.srt" << QByteArray("1\n00:00:03,000 --> 00:00:04,000\nHello\n");
    QTest::newRow("same format without offset is left alone") << "film.srt" << kSubRip << kDefaults << "0"
                                                              << "film.srt" << kSubRip;
    // The encoding and line ends picked apply to a file in its own format too; "Same as input" keeps its own.
    const QByteArray koreanSubRip =
        encoded("1\r\n00:00:01,000 --> 00:00:02,000\r\n안녕하세요\r\n", vq::kEncodingDOSKorean);
    QTest::newRow("SubRip re-encoded as picked")
        << "ko.srt" << koreanSubRip << kDefaults << "0"
        << "ko.srt" << QByteArray("1\n00:00:01,000 --> 00:00:02,000\n안녕하세요\n");
    QTest::newRow("same as input keeps them")
        << "ko.srt" << koreanSubRip << kSameAsInput << "2"
        << "ko.srt" << encoded("1\r\n00:00:03,000 --> 00:00:04,000\r\n안녕하세요\r\n", vq::kEncodingDOSKorean);
    QTest::newRow("same as input converts in the input's encoding")
        << "ko.smi" << korean << kSameAsInput << "0"
        << "ko.srt" << encoded(koreanCue.constData(), vq::kEncodingDOSKorean);
  }

  void filesAreConvertedEndToEnd() {
    QFETCH(QString, input);
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, titles);
    QFETCH(QString, sync);
    QFETCH(QString, output);
    QFETCH(QByteArray, expected);
    FreshSettings settings;
    Fixtures files;
    const QString path = files.write(input, bytes);
    LaunchedWindow launched;
    configure(launched.delegate(), titles, sync);
    launched.delegate().convertFiles({onDisk(path)});
    QVERIFY(waitForPlanning(launched.delegate()));
    // Re-timing in place asks first.
    answerIfAsked(launched.delegate(), "replaceButton");
    QVERIFY(waitForCompletion(launched.delegate()));
    QCOMPARE(launched.delegate().messageLabelTextField()->text(), QString("Complete"));
    QCOMPARE(files.read(output), expected);
  }

  // The opposite direction of the SAMI rows: the cue's end time has no field in SAMI and has to
  // become a blank SYNC at 2000 ms. The input has another extension than the output and must stay
  // untouched.
  void subRipBecomesSami() {
    FreshSettings settings;
    Fixtures files;
    const QString path = files.write("film.srt", kSubRip);
    LaunchedWindow launched;
    configure(launched.delegate(), {"SAMI (smi)", "Automatic (detect)", "Unicode (UTF-8)", "Unix (LF)"}, "0");
    launched.delegate().convertFiles({onDisk(path)});
    QVERIFY(waitForCompletion(launched.delegate()));
    const QByteArray sami = files.read("film.smi");
    // The whole output is the failure message, since a bare false would not show what was written.
    QVERIFY2(sami.startsWith("<SAMI>"), sami.constData());
    QVERIFY2(sami.contains("<SYNC Start=1000><P>Hello\n<SYNC Start=2000><P>&nbsp;\n"), sami.constData());
    QCOMPARE(files.read("film.srt"), kSubRip);
  }

  void aBatchOfOneFileCompletesAndUnlocks() {
    FreshSettings settings;
    Fixtures files;
    const QString path = files.write("film.smi", kSami);
    LaunchedWindow launched;
    AppDelegate& delegate = launched.delegate();
    QVERIFY(!delegate.progressIndicator()->isVisibleTo(&launched.window()));
    delegate.convertFiles({onDisk(path)});
    QVERIFY(waitForPlanning(delegate));
    QVERIFY(delegate.progressIndicator()->isVisibleTo(&launched.window()));
    QCOMPARE(delegate.progressIndicator()->maximum(), 1);
    QCOMPARE(delegate.progressIndicator()->value(), 0);
    QVERIFY(waitForCompletion(delegate));
    QCOMPARE(delegate.progressIndicator()->value(), 1);
    QCOMPARE(delegate.messageLabelTextField()->text(), QString("Complete"));
    QVERIFY(delegate.outputTypePopUpButton()->isEnabled());
    QVERIFY(delegate.syncTextField()->isEnabled());
    QCOMPARE(shownRows(delegate), 1);
    QCOMPARE(delegate.messageLabelTextField()->toolTip(), QString());
  }

  void controlsAreLockedWhileFilesConvert() {
    FreshSettings settings;
    LaunchedWindow launched;
    AppDelegate& delegate = launched.delegate();
    // What each conversion saw: the locked controls, then the two that stay.
    QList<QList<bool>> enabledStates;
    QStringList messages;
    // The states are sampled inside the runner because the controls are enabled again once the
    // batch is done.
    delegate.setConversionRunner([&](const QByteArray&, const BatchArguments&) {
      enabledStates << QList<bool>{delegate.outputTypeLabelTextField()->isEnabled(),
                                   delegate.outputTypePopUpButton()->isEnabled(),
                                   delegate.inputCharsetPopUpButton()->isEnabled(),
                                   delegate.outputCharsetPopUpButton()->isEnabled(),
                                   delegate.lineDelimiterPopUpButton()->isEnabled(),
                                   delegate.syncLabelTextField()->isEnabled(),
                                   delegate.syncTextField()->isEnabled(),
                                   delegate.progressIndicator()->isEnabled(),
                                   delegate.messageLabelTextField()->isEnabled()};
      messages << delegate.messageLabelTextField()->text();
      return written();
    });
    delegate.convertFiles({"/m/a.srt", "/m/b.srt", "/m/c.srt"});
    QVERIFY(waitForCompletion(delegate));
    // In the order sampled above: seven locked controls, then the progress bar and the message,
    // which stay enabled.
    const QList<bool> locked = {false, false, false, false, false, false, false, true, true};
    QCOMPARE(enabledStates, (QList<QList<bool>>{locked, locked, locked}));
    QCOMPARE(messages, QStringList(3, "Converting"));
    QVERIFY(delegate.outputTypePopUpButton()->isEnabled());
  }

  void everyFileIsConvertedOnceAfterConvertFilesReturns() {
    FreshSettings settings;
    LaunchedWindow launched;
    AppDelegate& delegate = launched.delegate();
    QList<QByteArray> converted;
    delegate.setConversionRunner([&](const QByteArray& path, const BatchArguments&) {
      converted << path;
      return written();
    });
    QList<QByteArray> paths;
    // The names film0.srt to film39.srt are all different, which the set comparison below relies
    // on.
    for (int i = 0; i < 40; ++i) paths << QByteArray("/m/film") + QByteArray::number(i) + ".srt";
    delegate.convertFiles(paths);
    // Nothing may be converted inside convertFiles itself; the work starts when the event loop
    // runs.
    QVERIFY(converted.isEmpty());
    QCOMPARE(delegate.finishedFileCount(), 0);
    QVERIFY(waitForCompletion(delegate));
    // Equal size and equal sets together mean that each path was converted exactly once. The order
    // is left open.
    QCOMPARE(converted.size(), paths.size());
    QCOMPARE(std::set<QByteArray>(converted.begin(), converted.end()),
             std::set<QByteArray>(paths.begin(), paths.end()));
    QCOMPARE(delegate.progressIndicator()->value(), 40);
    QCOMPARE(delegate.progressIndicator()->maximum(), 40);
  }

  // Checks that control returns to the event loop between files: an event posted during the first
  // conversion must be delivered before the second begins. Converting both files in one go would
  // leave the flag false.
  void theWindowIsServedBetweenTwoFiles() {
    FreshSettings settings;
    LaunchedWindow launched;
    AppDelegate& delegate = launched.delegate();
    int conversions = 0;
    bool eventPostedDuringFirstRanBeforeSecond = false;
    bool posted = false;
    delegate.setConversionRunner([&](const QByteArray&, const BatchArguments&) {
      if (++conversions == 1) {
        // The connection has to be queued. A direct call would set the flag at once, and the test
        // would pass without any event being served.
        QMetaObject::invokeMethod(
            qApp, [&] { posted = true; }, Qt::QueuedConnection);
      } else if (conversions == 2) {
        eventPostedDuringFirstRanBeforeSecond = posted;
      }
      return written();
    });
    delegate.convertFiles({"/m/a.srt", "/m/b.srt"});
    QVERIFY(waitForCompletion(delegate));
    QVERIFY(eventPostedDuringFirstRanBeforeSecond);
  }

  void failuresAreReportedWithTheirReasons() {
    FreshSettings settings;
    Fixtures files;
    const QString good = files.write("good.smi", kSami);
    const QString empty = files.write("empty.smi", "");
    const QString same = files.write("same.srt", kSubRip);
    const QString missing = files.path("missing.srt");
    LaunchedWindow launched;
    AppDelegate& delegate = launched.delegate();
    delegate.convertFiles({onDisk(good), onDisk(empty), onDisk(same), onDisk(missing)});
    QVERIFY(waitForCompletion(delegate));

    // The same-format file was left alone on purpose: no failure.
    QCOMPARE(delegate.messageLabelTextField()->text(), QString("Complete (2 of 4 failed)"));
    QCOMPARE(delegate.failedFiles().size(), 2);
    const QString tooltip = delegate.messageLabelTextField()->toolTip();
    QVERIFY2(tooltip.contains(empty + ": no subtitles found"), qPrintable(tooltip));
    QVERIFY2(tooltip.contains(missing + ": cannot read the file"), qPrintable(tooltip));
    QVERIFY(files.exists("good.srt"));
    QCOMPARE(files.read("same.srt"), kSubRip);

    // The next batch starts with a clean report once its question (good.srt
    // exists now) is answered.
    const QSize size = launched.window().size();
    delegate.convertFiles({onDisk(good)});
    QVERIFY(waitForPlanning(delegate));
    answerIfAsked(delegate, "replaceButton");
    QCOMPARE(delegate.failedFiles().size(), 0);
    QCOMPARE(shownRows(delegate), 1);
    QVERIFY(waitForCompletion(delegate));
    QCOMPARE(delegate.messageLabelTextField()->text(), QString("Complete"));
    QCOMPARE(delegate.messageLabelTextField()->toolTip(), QString());
    // The list lives in the drop zone: the window keeps its size.
    QCOMPARE(launched.window().size(), size);
  }

  void aFilmWithTheSubRipItGaveIsConvertedAgainAndNoFileIsShiftedTwice() {
    FreshSettings settings;
    Fixtures files;
    const QString film = files.write("a.smi", kSami);
    // What a run before this one wrote beside it, so a.smi's output again.
    const QString subRip = files.write("a.srt", "1\n00:00:05,000 --> 00:00:06,000\nearlier\n");
    LaunchedWindow launched;
    AppDelegate& delegate = launched.delegate();
    configure(delegate, kDefaults, "1");
    delegate.convertFiles({onDisk(film), onDisk(subRip), onDisk(files.path("./a.srt"))});
    QVERIFY(waitForPlanning(delegate));
    // Replacing a.srt asks first.
    answerIfAsked(delegate, "replaceButton");
    QVERIFY(waitForCompletion(delegate));

    QCOMPARE(delegate.messageLabelTextField()->text(), QString("Complete"));
    QCOMPARE(delegate.failedFiles().size(), 0);
    QCOMPARE(files.read("a.smi"), kSami);
    // a.smi's cues shifted once (however the writer ends its last line); a.srt itself was not shifted as well.
    QVERIFY(files.read("a.srt").startsWith("1\n00:00:02,000 --> 00:00:03,500\nHello\nworld"));
  }

  void aFailedWriteNamesTheSystemsReason() {
    FreshSettings settings;
    Fixtures files;
    const QString film = files.write("film.smi", kSami);
    // A folder where the output file belongs cannot be replaced.
    QVERIFY(QDir(files.path("")).mkdir("film.srt"));
    LaunchedWindow launched;
    launched.delegate().convertFiles({onDisk(film)});
    QVERIFY(waitForPlanning(launched.delegate()));
    // The folder counts as an existing output.
    answerIfAsked(launched.delegate(), "replaceButton");
    QVERIFY(waitForCompletion(launched.delegate()));
    QCOMPARE(launched.delegate().messageLabelTextField()->text(), QString("Complete (1 of 1 failed)"));
    const QString reason = launched.delegate().failedFiles().value(0).reason;
    QVERIFY2(reason.startsWith("cannot write the output file ("), qPrintable(reason));
    QVERIFY2(reason.endsWith(")") && reason.size() > int(strlen("cannot write the output file ()")),
             qPrintable(reason));
  }

  void aBatchStartedBeforeTheFirstConvertsJoinsIt() {
    FreshSettings settings;
    LaunchedWindow launched;
    AppDelegate& delegate = launched.delegate();
    QSignalSpy completed(&delegate, &AppDelegate::batchCompleted);
    QStringList messagesWhileConverting;
    QList<QByteArray> converted;
    delegate.setConversionRunner([&](const QByteArray& path, const BatchArguments&) {
      converted << path;
      messagesWhileConverting << delegate.messageLabelTextField()->text();
      return path.endsWith("bad.srt") ? SaveResult{} : written();
    });
    delegate.convertFiles({"/m/a.srt", "/m/b.srt", "/m/bad.srt"});
    delegate.convertFiles({"/m/c.srt", "/m/d.srt"});
    QVERIFY(waitForPlanning(delegate));
    QCOMPARE(delegate.progressIndicator()->maximum(), 5);
    QVERIFY(waitForCompletion(delegate));
    QCOMPARE(converted.size(), 5);
    QCOMPARE(messagesWhileConverting, QStringList(5, "Converting"));
    QCOMPARE(completed.count(), 1);
    QCOMPARE(delegate.progressIndicator()->value(), 5);
    QCOMPARE(delegate.messageLabelTextField()->text(), QString("Complete (1 of 5 failed)"));
  }

  void aBatchStartedMidwayJoinsIt() {
    FreshSettings settings;
    LaunchedWindow launched;
    AppDelegate& delegate = launched.delegate();
    QSignalSpy completed(&delegate, &AppDelegate::batchCompleted);
    QList<int> maximumSeen;
    QStringList messages;
    int conversions = 0;
    delegate.setConversionRunner([&](const QByteArray&, const BatchArguments&) {
      // A drop or an open request served between two files of the first batch.
      if (++conversions == 2) delegate.convertFiles({"/m/x.srt", "/m/y.srt"});
      maximumSeen << delegate.progressIndicator()->maximum();
      messages << delegate.messageLabelTextField()->text();
      return written();
    });
    delegate.convertFiles({"/m/a.srt", "/m/b.srt", "/m/c.srt"});
    QVERIFY(waitForCompletion(delegate));
    QCOMPARE(conversions, 5);
    // The second batch counts from when its plan comes back, at the latest
    // before the first batch's last file is done.
    QCOMPARE(maximumSeen.size(), 5);
    QCOMPARE(maximumSeen.first(), 3);
    QCOMPARE(maximumSeen.last(), 5);
    QVERIFY(std::is_sorted(maximumSeen.begin(), maximumSeen.end()));
    QVERIFY(std::all_of(maximumSeen.begin(), maximumSeen.end(), [](int seen) { return seen == 3 || seen == 5; }));
    QCOMPARE(messages, QStringList(5, "Converting"));
    QCOMPARE(completed.count(), 1);
    QCOMPARE(delegate.progressIndicator()->value(), 5);
    QCOMPARE(delegate.messageLabelTextField()->text(), QString("Complete"));
    QVERIFY(delegate.outputTypePopUpButton()->isEnabled());
  }

  void aDroppedBatchJoinedByAnotherKeepsTheGuardUntilAllAreDone() {
    FreshSettings settings;
    LaunchedWindow launched;
    AppDelegate& delegate = launched.delegate();
    QList<bool> guardSeen;
    // Records run() during each conversion: it is true while a dropped batch is being worked on.
    delegate.setConversionRunner([&](const QByteArray&, const BatchArguments&) {
      guardSeen << delegate.run();
      return written();
    });
    auto data = subconv::app::test::uriList(subconv::app::test::fileUrls({"/m/a.srt"}));
    // The event keeps only a pointer to the drag data, so `data` has to outlive it.
    QDropEvent drop(QPointF(1, 1), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QVERIFY(delegate.performDragOperation(drop));
    // The second file arrives as an open request, not as a drop, and joins before the first is
    // converted. The guard must hold for it too and be lowered only after both.
    delegate.application({"/m/b.srt"});
    QVERIFY(waitForCompletion(delegate));
    QCOMPARE(guardSeen, (QList<bool>{true, true}));
    QVERIFY(!delegate.run());
  }

  void anEmptyListDoesNothing() {
    FreshSettings settings;
    LaunchedWindow launched;
    launched.delegate().convertFiles({});
    QVERIFY(waitForPlanning(launched.delegate()));
    QCOMPARE(launched.delegate().batchFileCount(), 0);
    QCOMPARE(launched.delegate().messageLabelTextField()->text(), QString());
    QVERIFY(launched.delegate().outputTypePopUpButton()->isEnabled());
  }
};

// Supplies main(), which prepares the private environment before it creates the QApplication. The
// .moc include after it is needed because the Q_OBJECT class is defined in a source file, not in a
// header.
SUBCONV_APP_TEST_MAIN(BatchConversionTest)
#include "BatchConversionTest.moc"
