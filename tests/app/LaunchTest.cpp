#include "AppTestSupport.h"
#include "app/ApplicationEventBridge.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>

#include <sys/stat.h>

#include <csignal>

#include "kit/Log.h"

using subconv::app::AppDelegate;
using subconv::app::ApplicationEventBridge;
using subconv::app::test::FreshSettings;
using subconv::app::test::LaunchedWindow;
using subconv::app::test::waitForPlanning;

namespace {

// Separators are included as empty strings, and the test of the encoding lists counts on that.
QStringList items(const QComboBox* popUp) {
  QStringList titles;
  for (int i = 0; i < popUp->count(); ++i) titles << popUp->itemText(i);
  return titles;
}

// Records the order in which widgets change their enabled state.
class EnabledChangeRecorder : public QObject {
 public:
  QStringList order;
  // Returning false passes the event on, so the recorder watches without changing what the widgets
  // do. Names are added in the order of the events, which is the order in which the widgets were
  // switched.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::EnabledChange) order << watched->objectName();
    return false;
  }
};

// The order counts: the setEnabled test compares it entry by entry with the recorded sequence,
// captions before controls. A control added to the lock needs its object name here, at the place
// where the delegate switches it.
const QStringList kLockedControls = {
    "outputTypeLabelTextField",    "inputCharsetLabelTextField", "outputCharsetLabelTypeTextField",
    "lineDelimiterLabelTextField", "syncLabelTextField",         "languagesLabelTextField",
    "outputTypePopUpButton",       "inputCharsetPopUpButton",    "outputCharsetPopUpButton",
    "lineDelimiterPopUpButton",    "languagesPopUpButton",       "syncTextField",
    "keepStylingCheckBox",
};

// Runs the event loop until the application quits; false when it had to be
// ended by the watchdog.
bool runUntilQuit() {
  // Started before exec, which blocks until something quits. If nothing does within 20 seconds,
  // the timer notes that and quits itself, so a failure shows as false and not as a test that
  // hangs.
  QTimer watchdog;
  bool timedOut = false;
  watchdog.setSingleShot(true);
  QObject::connect(&watchdog, &QTimer::timeout, qApp, [&] {
    timedOut = true;
    QCoreApplication::quit();
  });
  watchdog.start(20000);
  QCoreApplication::exec();
  return !timedOut;
}

}  // namespace

class LaunchTest : public QObject {
  Q_OBJECT

 private slots:
  void firstLaunchSelectsTheDefaults() {
    FreshSettings settings;
    LaunchedWindow launched;
    AppDelegate& delegate = launched.delegate();
    QCOMPARE(delegate.outputTypePopUpButton()->currentText(), QString("SubRip (srt)"));
    QCOMPARE(delegate.inputCharsetPopUpButton()->currentText(), QString("Automatic (detect)"));
    QCOMPARE(delegate.outputCharsetPopUpButton()->currentText(), QString("Unicode (UTF-8)"));
    // Conversions get Unix line ends by it, a file in its own format keeps its own.
    QCOMPARE(delegate.lineDelimiterPopUpButton()->currentText(), QString("Same as input"));
    QCOMPARE(delegate.messageLabelTextField()->text(), QString());
    QVERIFY(!delegate.run());
    QVERIFY(!delegate.hide());
  }

  void launchSetsCaptionsAndFillsThePopUps() {
    FreshSettings settings;
    LaunchedWindow launched;
    AppDelegate& delegate = launched.delegate();
    // Each caption carries a mnemonic for the control it names.
    QCOMPARE(delegate.outputTypeLabelTextField()->text(), QString("Output &Type"));
    QCOMPARE(delegate.inputCharsetLabelTextField()->text(), QString("&Input Encoding"));
    QCOMPARE(delegate.outputCharsetLabelTypeTextField()->text(), QString("Output &Encoding"));
    QCOMPARE(delegate.lineDelimiterLabelTextField()->text(), QString("&Line Delimiter"));
    QCOMPARE(delegate.syncLabelTextField()->text(), QString("S&ync"));
    QCOMPARE(delegate.syncLabelTextField()->buddy(), delegate.syncTextField());
    QCOMPARE(items(delegate.outputTypePopUpButton()), (QStringList{"SAMI (smi)", "SubRip (srt)", "WebVTT (vtt)"}));
    // Each file's own line ends, or the two line ends, named by what they write.
    QCOMPARE(items(delegate.lineDelimiterPopUpButton()), (QStringList{"Same as input", "Unix (LF)", "Windows (CRLF)"}));
    QVERIFY(!delegate.progressIndicator()->accessibleName().isEmpty());
    QVERIFY(!delegate.resultListView()->accessibleName().isEmpty());
    // No two controls answer the same Alt+letter.
    const QStringList duplicates = subconv::app::test::duplicateMnemonics(launched.window());
    QVERIFY2(duplicates.isEmpty(), qPrintable(duplicates.join("; ")));
  }

  void encodingPopUpsShowTheCommonOnesFirstThenAllInCodeValueOrder() {
    FreshSettings settings;
    LaunchedWindow launched;
    AppDelegate& delegate = launched.delegate();
    QStringList output = items(delegate.outputCharsetPopUpButton());
    const QStringList input = items(delegate.inputCharsetPopUpButton());
    // Each file's own encoding first, above a separator.
    QCOMPARE(output.value(0), QString("Same as input"));
    QCOMPARE(output.value(1), QString());
    output = output.mid(2);

    // UTF-8 and the Korean encodings head the list, above a separator.
    const QStringList common = {"Unicode (UTF-8)",  "Korean (Windows, DOS)", "Korean (EUC)",
                                "Unicode (UTF-16)", "Unicode (UTF-16LE)",    "Unicode (UTF-16BE)"};
    QCOMPARE(output.mid(0, common.size()), common);
    QCOMPARE(output.value(common.size()), QString());  // the separator
    const QStringList all = output.mid(common.size() + 1);
    QCOMPARE(all, delegate.encodings().sortedNames());
    for (qsizetype i = 1; i < all.size(); ++i) {
      // Plain UTF-16 order: "Korean (EUC)" before "Korean (ISO 2022-KR)"
      // and every capital before any small letter.
      QVERIFY2(all[i - 1] < all[i], qPrintable(all[i - 1] + " / " + all[i]));
    }
    QVERIFY(!output.contains("Automatic (detect)"));
    QCOMPARE(input.first(), QString("Automatic (detect)"));
    QCOMPARE(input.mid(2), output);
    QCOMPARE(input.count("Automatic (detect)"), 1);
    // A pop-up of two hundred names scrolls instead of filling the screen.
    QCOMPARE(delegate.outputCharsetPopUpButton()->maxVisibleItems(), 16);
    QVERIFY(delegate.outputCharsetPopUpButton()->styleSheet().contains("combobox-popup: 0"));
  }

  void launchRestoresTheStoredTitles() {
    FreshSettings settings;
    {
      auto store = FreshSettings::open();
      store->setValue("OutputType", "SAMI (smi)");
      store->setValue("InputEncoding", "Korean (Windows, DOS)");
      store->setValue("OutputEncoding", "Unicode (UTF-16)");
      store->setValue("LineDelimiter", "Windows (CRLF)");
    }
    LaunchedWindow launched;
    AppDelegate& delegate = launched.delegate();
    QCOMPARE(delegate.outputTypePopUpButton()->currentText(), QString("SAMI (smi)"));
    QCOMPARE(delegate.inputCharsetPopUpButton()->currentText(), QString("Korean (Windows, DOS)"));
    QCOMPARE(delegate.outputCharsetPopUpButton()->currentText(), QString("Unicode (UTF-16)"));
    QCOMPARE(delegate.lineDelimiterPopUpButton()->currentText(), QString("Windows (CRLF)"));
    // Those titles are read once and moved to their stable words.
    auto store = FreshSettings::open();
    QCOMPARE(store->value(AppDelegate::kOutputTypeKey).toString(), QString("smi"));
    QCOMPARE(store->value(AppDelegate::kInputEncodingKey).toString(), QString("Korean (Windows, DOS)"));
    QCOMPARE(store->value(AppDelegate::kOutputEncodingKey).toString(), QString("Unicode (UTF-16)"));
    QCOMPARE(store->value(AppDelegate::kLineDelimiterKey).toString(), QString("crlf"));
    for (const char* legacy : {"OutputType", "InputEncoding", "OutputEncoding", "LineDelimiter"})
      QVERIFY2(!store->contains(legacy), legacy);
  }

  void sameAsInputIsStoredAndRestoredWhileTheFreshEncodingStaysUtf8() {
    FreshSettings settings;
    {
      LaunchedWindow fresh;
      QCOMPARE(fresh.delegate().outputCharsetPopUpButton()->currentText(), QString("Unicode (UTF-8)"));
      QCOMPARE(fresh.delegate().lineDelimiterPopUpButton()->currentText(), QString("Same as input"));
      QCOMPARE(fresh.delegate().batchArguments().lineDelimiter, subconv::LineDelimiterTypeUnix);
      fresh.delegate().outputCharsetPopUpButton()->setCurrentText("Same as input");
      fresh.delegate().lineDelimiterPopUpButton()->setCurrentText("Same as input");
      fresh.delegate().applicationWillTerminate();
    }
    LaunchedWindow launched;
    QCOMPARE(launched.delegate().outputCharsetPopUpButton()->currentText(), QString("Same as input"));
    QCOMPARE(launched.delegate().lineDelimiterPopUpButton()->currentText(), QString("Same as input"));
    QCOMPARE(launched.delegate().batchArguments().outputEncoding, 0u);
    QVERIFY(!launched.delegate().batchArguments().outputEncodingChosen);
    QVERIFY(!launched.delegate().batchArguments().lineDelimiterChosen);
  }

  void anEmptyOrUnknownStoredTitleGivesTheDefault_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("popUp");
    QTest::addColumn<QString>("selected");
    QTest::newRow("empty output type") << "OutputType"
                                       << ""
                                       << "outputTypePopUpButton"
                                       << "SubRip (srt)";
    QTest::newRow("empty input encoding") << "InputEncoding"
                                          << ""
                                          << "inputCharsetPopUpButton"
                                          << "Automatic (detect)";
    QTest::newRow("empty output encoding") << "OutputEncoding"
                                           << ""
                                           << "outputCharsetPopUpButton"
                                           << "Unicode (UTF-8)";
    QTest::newRow("empty line delimiter") << "LineDelimiter"
                                          << ""
                                          << "lineDelimiterPopUpButton"
                                          << "Same as input";
    // Titles stored by earlier versions select what replaced them.
    QTest::newRow("earlier automatic title") << "InputEncoding"
                                             << "Auto (UTF-8 Or System Default)"
                                             << "inputCharsetPopUpButton"
                                             << "Automatic (detect)";
    // Earlier versions never gave a file in its own format other line ends.
    QTest::newRow("earlier Default") << "LineDelimiter"
                                     << "Default"
                                     << "lineDelimiterPopUpButton"
                                     << "Same as input";
    QTest::newRow("earlier Unix") << "LineDelimiter"
                                  << "Unix"
                                  << "lineDelimiterPopUpButton"
                                  << "Same as input";
    QTest::newRow("earlier Unix (LF)") << "LineDelimiter"
                                       << "Unix (LF)"
                                       << "lineDelimiterPopUpButton"
                                       << "Same as input";
    QTest::newRow("earlier Windows") << "LineDelimiter"
                                     << "Windows"
                                     << "lineDelimiterPopUpButton"
                                     << "Windows (CRLF)";
    // After a change of language the stored title names no item.
    QTest::newRow("title of another language") << "OutputEncoding"
                                               << "유니코드(UTF-8)"
                                               << "outputCharsetPopUpButton"
                                               << "Unicode (UTF-8)";
    QTest::newRow("title in other letter case") << "LineDelimiter"
                                                << "windows"
                                                << "lineDelimiterPopUpButton"
                                                << "Same as input";
  }

  void anEmptyOrUnknownStoredTitleGivesTheDefault() {
    QFETCH(QString, key);
    QFETCH(QString, stored);
    QFETCH(QString, popUp);
    QFETCH(QString, selected);
    FreshSettings settings;
    FreshSettings::open()->setValue(key, stored);
    LaunchedWindow launched;
    // The pop-up is found by the object name in the row, so one test body serves all four.
    QCOMPARE(launched.child<QComboBox>(qPrintable(popUp))->currentText(), selected);
  }

  void terminationStoresTheSelectedTitles() {
    FreshSettings settings;
    LaunchedWindow launched;
    AppDelegate& delegate = launched.delegate();
    delegate.outputTypePopUpButton()->setCurrentText("SAMI (smi)");
    delegate.inputCharsetPopUpButton()->setCurrentText("Korean (EUC)");
    delegate.outputCharsetPopUpButton()->setCurrentText("Western (ISO Latin 1)");
    delegate.lineDelimiterPopUpButton()->setCurrentText("Windows (CRLF)");
    delegate.applicationWillTerminate();

    auto store = FreshSettings::open();
    // Stored as words that do not change with the window's language.
    QCOMPARE(store->value(AppDelegate::kOutputTypeKey).toString(), QString("smi"));
    QCOMPARE(store->value(AppDelegate::kInputEncodingKey).toString(), QString("Korean (EUC)"));
    QCOMPARE(store->value(AppDelegate::kOutputEncodingKey).toString(), QString("Western (ISO Latin 1)"));
    QCOMPARE(store->value(AppDelegate::kLineDelimiterKey).toString(), QString("crlf"));
    QVERIFY(!store->contains("OutputType"));
    // On Linux the native store is an INI file under the config folder.
    QVERIFY(QFileInfo::exists(settings.folder() + "/subconv/subconv.conf"));

    LaunchedWindow again;
    QCOMPARE(again.delegate().inputCharsetPopUpButton()->currentText(), QString("Korean (EUC)"));
    QCOMPARE(again.delegate().lineDelimiterPopUpButton()->currentText(), QString("Windows (CRLF)"));
  }

  void aPopUpWithoutSelectionRemovesItsKey() {
    FreshSettings settings;
    FreshSettings::open()->setValue("InputEncoding", "Korean (EUC)");
    LaunchedWindow launched;
    launched.delegate().inputCharsetPopUpButton()->setCurrentIndex(-1);
    launched.delegate().applicationWillTerminate();
    auto store = FreshSettings::open();
    QVERIFY(!store->contains(AppDelegate::kInputEncodingKey));
    QVERIFY(!store->contains("InputEncoding"));
    QVERIFY(store->contains(AppDelegate::kOutputTypeKey));
  }

  void choicesAreNotStoredWithoutTermination() {
    FreshSettings settings;
    FreshSettings::open()->setValue("OutputType", "SubRip (srt)");
    {
      LaunchedWindow launched;
      launched.delegate().outputTypePopUpButton()->setCurrentText("SAMI (smi)");
    }
    // The earlier title was moved to its word at launch, and nothing more.
    QCOMPARE(FreshSettings::open()->value(AppDelegate::kOutputTypeKey).toString(), QString("srt"));
  }

  void quittingTheApplicationStoresTheSettings() {
    FreshSettings settings;
    LaunchedWindow launched;
    ApplicationEventBridge bridge(launched.delegate(), launched.window());
    launched.delegate().outputTypePopUpButton()->setCurrentText("SAMI (smi)");
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    QCoreApplication::exec();
    QCOMPARE(FreshSettings::open()->value(AppDelegate::kOutputTypeKey).toString(), QString("smi"));
  }

  // The file as an earlier version left it, written by QSettings itself.
  void anEarlierVersionsSettingsFileIsReadAndSavedPrivately() {
    FreshSettings settings;
    QDir().mkpath(QFileInfo(settings.file()).path());
    QFile file(settings.file());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[Choices]\nInputEncoding=Korean (EUC)\nOutputType=smi\n\n[General]\nUnknownKey=kept\n");
    file.close();
    QFile::setPermissions(settings.file(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    LaunchedWindow launched;
    QCOMPARE(launched.delegate().inputCharsetPopUpButton()->currentText(), QString("Korean (EUC)"));
    QCOMPARE(launched.delegate().outputTypePopUpButton()->currentText(), QString("SAMI (smi)"));
    launched.delegate().lineDelimiterPopUpButton()->setCurrentText("Windows (CRLF)");
    launched.delegate().applicationWillTerminate();

    QSettings saved(settings.file(), QSettings::IniFormat);
    QCOMPARE(saved.value(AppDelegate::kInputEncodingKey).toString(), QString("Korean (EUC)"));
    QCOMPARE(saved.value(AppDelegate::kLineDelimiterKey).toString(), QString("crlf"));
    QCOMPARE(saved.value("UnknownKey").toString(), QString("kept"));
    struct stat status {};
    QCOMPARE(::lstat(QFile::encodeName(settings.file()).constData(), &status), 0);
    QCOMPARE(status.st_mode & 07777, 0600u);  // it was 0604
  }

  // A link, a FIFO (whose plain open would hang the window) and a huge file
  // at the settings file's name: the window starts with its defaults, says
  // so once, and quitting writes nothing there or through it.
  void somethingElseAtTheSettingsFileIsLeftAlone_data() {
    QTest::addColumn<QString>("planted");
    QTest::newRow("link") << "link";
    QTest::newRow("FIFO") << "fifo";
    QTest::newRow("1 GB file") << "huge";
  }

  void somethingElseAtTheSettingsFileIsLeftAlone() {
    QFETCH(QString, planted);
    FreshSettings settings;
    const QString path = settings.file();
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    const QString elsewhere = settings.folder() + "/elsewhere.conf";
    const QByteArray theirs = "[Choices]\nOutputType=smi\n";
    {
      QFile target(elsewhere);
      QVERIFY(target.open(QIODevice::WriteOnly));
      target.write(theirs);
    }
    if (planted == "link") {
      QVERIFY(QFile::link(elsewhere, path));
    } else if (planted == "fifo") {
      QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else {
      QFile huge(path);
      QVERIFY(huge.open(QIODevice::WriteOnly));
      QVERIFY(huge.resize(qint64{1} << 30));  // sparse: nothing is filled
    }
    QStringList logged;
    auto previous = vq::setLogSink([&logged](const std::string& line) { logged << QString::fromStdString(line); });
    {
      LaunchedWindow launched;
      QCOMPARE(launched.delegate().outputTypePopUpButton()->currentText(), QString("SubRip (srt)"));
      launched.delegate().lineDelimiterPopUpButton()->setCurrentText("Windows (CRLF)");
      launched.delegate().applicationWillTerminate();
    }
    vq::setLogSink(previous);
    QCOMPARE(logged.size(), 1);
    QVERIFY2(logged.front().startsWith(path + ": ") && logged.front().contains("left alone"),
             qPrintable(logged.front()));

    QFileInfo info(path);
    if (planted == "link") {
      QVERIFY(info.isSymLink());
    } else if (planted == "fifo") {
      struct stat status {};
      QCOMPARE(::lstat(QFile::encodeName(path).constData(), &status), 0);
      QVERIFY(S_ISFIFO(status.st_mode));
    } else {
      QCOMPARE(info.size(), qint64{1} << 30);
    }
    QFile target(elsewhere);
    QVERIFY(target.open(QIODevice::ReadOnly));
    QCOMPARE(target.readAll(), theirs);
    QCOMPARE(
        QDir(QFileInfo(path).path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden | QDir::System),
        QStringList{"subconv.conf"});
  }

  void setEnabledLocksCaptionsPopUpsAndSyncInOrder() {
    FreshSettings settings;
    LaunchedWindow launched;
    AppDelegate& delegate = launched.delegate();
    // Receives the events of locked and untouched widgets alike, so a change to one that should
    // stay as it is would lengthen the recorded list.
    EnabledChangeRecorder recorder;
    const QStringList untouched = {"MainWindow", "dragginView", "progressIndicator", "messageLabelTextField"};
    for (const QString& name : kLockedControls + untouched) {
      // The window is the root of the search for children, so it cannot be found by name and is
      // taken directly.
      QWidget* widget = name == "MainWindow" ? &launched.window() : launched.child<QWidget>(qPrintable(name));
      QVERIFY2(widget, qPrintable(name));
      widget->installEventFilter(&recorder);
    }

    delegate.setEnabled(false);
    // Equality settles three things: each locked control changes exactly once, in this order, and
    // none of the untouched widgets changes.
    QCOMPARE(recorder.order, kLockedControls);
    for (const QString& name : kLockedControls) QVERIFY(!launched.child<QWidget>(qPrintable(name))->isEnabled());
    // The first entry is the window itself, which is checked on the next line.
    for (const QString& name : untouched.mid(1)) QVERIFY(launched.child<QWidget>(qPrintable(name))->isEnabled());
    QVERIFY(launched.window().isEnabled());

    // Emptied so that unlocking is recorded by itself. It has to follow the same order as locking,
    // not the reverse.
    recorder.order.clear();
    delegate.setEnabled(true);
    QCOMPARE(recorder.order, kLockedControls);
    for (const QString& name : kLockedControls) QVERIFY(launched.child<QWidget>(qPrintable(name))->isEnabled());
  }

  // The four combinations of hidden and shown. The application ends only when it is neither hidden
  // nor has its window open, which is the first row.
  void losingActivationEndsOnlyAClosedUnhiddenApplication_data() {
    QTest::addColumn<bool>("hidden");
    QTest::addColumn<bool>("windowShown");
    QTest::addColumn<bool>("ends");
    QTest::newRow("window closed") << false << false << true;
    QTest::newRow("window open") << false << true << false;
    QTest::newRow("hidden with the window closed") << true << false << false;
    QTest::newRow("hidden with the window open") << true << true << false;
  }

  void losingActivationEndsOnlyAClosedUnhiddenApplication() {
    QFETCH(bool, hidden);
    QFETCH(bool, windowShown);
    QFETCH(bool, ends);
    FreshSettings settings;
    LaunchedWindow launched;
    AppDelegate& delegate = launched.delegate();
    // No bridge is connected, so the request is only counted and does not end the test run.
    QSignalSpy terminate(&delegate, &AppDelegate::terminateRequested);
    if (windowShown) launched.window().show();
    // The hidden state has to be set first, because it is looked at when activation is lost.
    if (hidden) delegate.applicationDidHide();
    delegate.applicationDidResignActive();
    QCOMPARE(terminate.count(), ends ? 1 : 0);

    // Unhiding makes the rule apply again.
    delegate.applicationWillUnhide();
    QVERIFY(!delegate.hide());
  }

  void closingTheWindowQuitsAndStoresTheSettings() {
    FreshSettings settings;
    LaunchedWindow launched;
    ApplicationEventBridge bridge(launched.delegate(), launched.window());
    launched.window().show();
    launched.delegate().lineDelimiterPopUpButton()->setCurrentText("Windows (CRLF)");
    // The close button or Alt+F4: a close event, nothing else.
    QTimer::singleShot(0, &launched.window(), [&] { launched.window().close(); });
    QVERIFY(runUntilQuit());
    QCOMPARE(FreshSettings::open()->value(AppDelegate::kLineDelimiterKey).toString(), QString("crlf"));
  }

  void terminationSignalsStoreTheSettingsThenEnd_data() {
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGINT") << SIGINT;
    QTest::newRow("SIGHUP") << SIGHUP;
  }

  void terminationSignalsStoreTheSettingsThenEnd() {
    QFETCH(int, signalNumber);
    FreshSettings settings;
    LaunchedWindow launched;
    ApplicationEventBridge bridge(launched.delegate(), launched.window());
    launched.window().show();
    launched.delegate().outputTypePopUpButton()->setCurrentText("SAMI (smi)");
    QTimer::singleShot(0, qApp, [signalNumber] { ::raise(signalNumber); });
    QVERIFY(runUntilQuit());
    QCOMPARE(bridge.endingSignal(), signalNumber);
    QCOMPARE(FreshSettings::open()->value(AppDelegate::kOutputTypeKey).toString(), QString("smi"));
  }

  // Either answer is found by the object name of its button.
  void quittingMidBatchAsks_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("quits");
    QTest::newRow("stop and quit") << "quitButton" << true;
    QTest::newRow("continue") << "continueButton" << false;
  }

  void quittingMidBatchAsks() {
    QFETCH(QString, answer);
    QFETCH(bool, quits);
    FreshSettings settings;
    LaunchedWindow launched;
    AppDelegate& delegate = launched.delegate();
    ApplicationEventBridge bridge(delegate, launched.window());
    launched.window().show();
    QSignalSpy terminate(&delegate, &AppDelegate::terminateRequested);
    int conversions = 0;
    delegate.setConversionRunner([&](const QByteArray&, const subconv::app::BatchArguments&) {
      if (++conversions == 1) {
        // Closed while the first file converts: no other file starts
        // while the question waits.
        launched.window().close();
      }
      return subconv::SaveResult{subconv::SaveStatus::Written, {}, {}, {}};
    });
    delegate.convertFiles({"/m/a.srt", "/m/b.srt", "/m/c.srt"});
    QVERIFY(waitForPlanning(delegate));
    QTRY_VERIFY(delegate.pendingQuestion());
    QVERIFY(launched.window().isVisible());
    delegate.pendingQuestion()->findChild<QPushButton*>(answer)->click();
    QVERIFY(subconv::app::test::waitForCompletion(delegate));
    if (quits) {
      QTRY_COMPARE(terminate.count(), 1);
      QCOMPARE(delegate.messageLabelTextField()->text(), QString("Cancelled (1 of 3 converted)"));
      QCOMPARE(conversions, 1);
    } else {
      QCOMPARE(terminate.count(), 0);
      QCOMPARE(conversions, 3);
      QCOMPARE(delegate.messageLabelTextField()->text(), QString("Complete"));
    }
  }

  void filesFromASecondLaunchBringTheWindowToTheFront() {
    FreshSettings settings;
    LaunchedWindow launched;
    ApplicationEventBridge bridge(launched.delegate(), launched.window());
    launched.window().show();
    launched.window().showMinimized();
    // A window system may minimise with a delay, so the state is awaited. Otherwise the check
    // after present could pass on a window that was not minimised yet.
    QTRY_VERIFY(launched.window().isMinimized());
    // Called directly with a path, without the socket through which a real second launch arrives.
    bridge.present({"/m/a.srt"});
    QTRY_VERIFY(!launched.window().isMinimized());
    QVERIFY(launched.window().isVisible());
  }

  void atItsSmallestNoControlOverlapsAnotherOrIsSquashed_data() {
    QTest::addColumn<bool>("afterABatch");
    QTest::newRow("drop hint") << false;
    QTest::newRow("result list") << true;
  }

  void atItsSmallestNoControlOverlapsAnotherOrIsSquashed() {
    QFETCH(bool, afterABatch);
    FreshSettings settings;
    LaunchedWindow launched;
    if (afterABatch) {
      launched.delegate().setConversionRunner(
          [](const QByteArray&, const subconv::app::BatchArguments&) { return subconv::SaveResult{}; });
      launched.delegate().convertFiles({"/m/a.srt"});
      QVERIFY(waitForPlanning(launched.delegate()));
      QVERIFY(subconv::app::test::waitForCompletion(launched.delegate()));
    }
    launched.window().show();
    launched.window().resize(1, 1);  // as small as the window lets itself be
    QVERIFY(QTest::qWaitForWindowExposed(&launched.window()));
    QCoreApplication::processEvents();
    QList<QWidget*> controls;
    for (QWidget* widget : launched.window().findChildren<QWidget*>()) {
      const bool control = qobject_cast<QAbstractButton*>(widget) || qobject_cast<QComboBox*>(widget) ||
                           qobject_cast<QLineEdit*>(widget) || qobject_cast<QProgressBar*>(widget) ||
                           widget->objectName() == u"resultListView";
      if (control && widget->isVisibleTo(&launched.window()) && widget->window() == &launched.window())
        controls << widget;
    }
    QVERIFY(controls.size() > 8);
    for (QWidget* control : controls) {
      QVERIFY2(control->height() >= control->minimumSizeHint().height(), qPrintable(control->objectName()));
      const QRect area(control->mapTo(&launched.window(), QPoint(0, 0)), control->size());
      for (QWidget* other : controls) {
        if (other == control || other->isAncestorOf(control) || control->isAncestorOf(other)) continue;
        const QRect otherArea(other->mapTo(&launched.window(), QPoint(0, 0)), other->size());
        QVERIFY2(!area.intersects(otherArea), qPrintable(control->objectName() + " overlaps " + other->objectName()));
      }
    }
  }

  void aLaterLaunchsTokenGoesWithTheNextActivationOnce() {
    FreshSettings settings;
    LaunchedWindow launched;
    qunsetenv("XDG_ACTIVATION_TOKEN");
    launched.delegate().setActivationToken("kwin-1234-42");
    launched.delegate().bringWindowToFront();
    QCOMPARE(qgetenv("XDG_ACTIVATION_TOKEN"), QByteArray("kwin-1234-42"));
    qunsetenv("XDG_ACTIVATION_TOKEN");
    launched.delegate().bringWindowToFront();
    QVERIFY(qgetenv("XDG_ACTIVATION_TOKEN").isEmpty());
  }

  void aLaterLaunchsX11StartupIdGoesToTheActivationOnce() {
    FreshSettings settings;
    LaunchedWindow launched;
    qunsetenv("XDG_ACTIVATION_TOKEN");
    // As on the xcb platform, where the token is a startup id.
    QList<QByteArray> ids;
    QWidget* raised = nullptr;
    bool visibleThen = false;
    launched.delegate().setStartupIdActivator([&](QWidget* window, const QByteArray& id) {
      ids << id;
      raised = window;
      visibleThen = window->isVisible();
      return true;
    });
    launched.delegate().setActivationToken("openbox/subconv-gui/4242-0-host_TIME123456");
    launched.delegate().bringWindowToFront();
    QCOMPARE(ids, QList<QByteArray>{"openbox/subconv-gui/4242-0-host_TIME123456"});
    QCOMPARE(raised, &launched.window());
    QVERIFY(visibleThen);  // used once the window is up
    QVERIFY(qgetenv("XDG_ACTIVATION_TOKEN").isEmpty());
    launched.delegate().bringWindowToFront();
    QCOMPARE(ids.size(), 1);
  }

  void minimisingIsHiding() {
    FreshSettings settings;
    LaunchedWindow launched;
    ApplicationEventBridge bridge(launched.delegate(), launched.window());
    launched.window().show();
    launched.window().showMinimized();
    // hide() reports the hidden state and does not change it. The bridge has to notice the change
    // of window state and tell the delegate.
    QTRY_VERIFY(launched.delegate().hide());
    // Qt itself calls a minimised window visible, so the bridge must look at the window state as
    // well.
    QVERIFY(!bridge.hasVisibleWindows());
    launched.window().showNormal();
    QTRY_VERIFY(!launched.delegate().hide());
  }

  void reopenBringsBackAClosedOrMinimisedWindow() {
    FreshSettings settings;
    LaunchedWindow launched;
    AppDelegate& delegate = launched.delegate();
    ApplicationEventBridge bridge(delegate, launched.window());

    launched.window().show();
    QVERIFY(bridge.hasVisibleWindows());
    // With a window already visible there is nothing to bring back, and the delegate answers
    // false.
    QVERIFY(!delegate.applicationShouldHandleReopen(true));

    launched.window().hide();
    QVERIFY(!bridge.hasVisibleWindows());
    // The closed case goes through the bridge, which works out for itself whether a window is
    // visible.
    bridge.reopen();
    QVERIFY(launched.window().isVisible());

    launched.window().showMinimized();
    QTRY_VERIFY(launched.window().isMinimized());
    // The minimised case asks the delegate directly. hasVisibleWindows gives false for the
    // minimised window, so the delegate answers true and restores it.
    QVERIFY(delegate.applicationShouldHandleReopen(bridge.hasVisibleWindows()));
    QTRY_VERIFY(!launched.window().isMinimized());
    QVERIFY(bridge.hasVisibleWindows());
  }
};

SUBCONV_APP_TEST_MAIN(LaunchTest)
#include "LaunchTest.moc"
