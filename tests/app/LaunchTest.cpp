#include "AppTestSupport.h"
#include "app/ApplicationEventBridge.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTimer>

using subconv::app::AppDelegate;
using subconv::app::ApplicationEventBridge;
using subconv::app::test::FreshSettings;
using subconv::app::test::LaunchedWindow;

namespace {

QStringList items(const QComboBox* popUp) {
  QStringList titles;
  for (int i = 0; i < popUp->count(); ++i) titles << popUp->itemText(i);
  return titles;
}

// Records the order in which widgets change their enabled state.
class EnabledChangeRecorder : public QObject {
 public:
  QStringList order;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::EnabledChange) order << watched->objectName();
    return false;
  }
};

const QStringList kLockedControls = {
    "outputTypeLabelTextField",
    "inputCharsetLabelTextField",
    "outputCharsetLabelTypeTextField",
    "lineDelimiterLabelTextField",
    "syncLabelTextField",
    "outputTypePopUpButton",
    "inputCharsetPopUpButton",
    "outputCharsetPopUpButton",
    "lineDelimiterPopUpButton",
    "syncTextField",
};

}  // namespace

class LaunchTest : public QObject {
  Q_OBJECT

 private slots:
  void firstLaunchSelectsTheDefaults() {
    FreshSettings settings;
    LaunchedWindow launched;
    AppDelegate& delegate = launched.delegate();
    QCOMPARE(delegate.outputTypePopUpButton()->currentText(), QString("SubRip (srt)"));
    QCOMPARE(delegate.inputCharsetPopUpButton()->currentText(), QString("Auto (UTF-8 Or System Default)"));
    QCOMPARE(delegate.outputCharsetPopUpButton()->currentText(), QString("Unicode (UTF-8)"));
    QCOMPARE(delegate.lineDelimiterPopUpButton()->currentText(), QString("Default"));
    QCOMPARE(delegate.messageLabelTextField()->text(), QString());
    QVERIFY(!delegate.run());
    QVERIFY(!delegate.hide());
  }

  void launchSetsCaptionsAndFillsThePopUps() {
    FreshSettings settings;
    LaunchedWindow launched;
    AppDelegate& delegate = launched.delegate();
    QCOMPARE(delegate.outputTypeLabelTextField()->text(), QString("Output Type"));
    QCOMPARE(delegate.inputCharsetLabelTextField()->text(), QString("Input Encoding"));
    QCOMPARE(delegate.outputCharsetLabelTypeTextField()->text(), QString("Output Encoding"));
    QCOMPARE(delegate.lineDelimiterLabelTextField()->text(), QString("Line Delimiter"));
    QCOMPARE(delegate.syncLabelTextField()->text(), QString("Sync"));
    QCOMPARE(items(delegate.outputTypePopUpButton()), (QStringList{"SAMI (smi)", "SubRip (srt)"}));
    QCOMPARE(items(delegate.lineDelimiterPopUpButton()), (QStringList{"Default", "Unix", "Windows"}));
  }

  void encodingPopUpsShowTheCatalogueInCodeValueOrder() {
    FreshSettings settings;
    LaunchedWindow launched;
    AppDelegate& delegate = launched.delegate();
    const QStringList output = items(delegate.outputCharsetPopUpButton());
    const QStringList input = items(delegate.inputCharsetPopUpButton());

    QCOMPARE(output, delegate.encodings().sortedNames());
    QVERIFY(output.contains("Unicode (UTF-8)"));
    QVERIFY(!output.contains("Auto (UTF-8 Or System Default)"));
    for (qsizetype i = 1; i < output.size(); ++i) {
      // Plain UTF-16 order: "Korean (EUC)" before "Korean (ISO 2022-KR)"
      // and every capital before any small letter.
      QVERIFY2(output[i - 1] < output[i], qPrintable(output[i - 1] + " / " + output[i]));
    }
    QCOMPARE(input.first(), QString("Auto (UTF-8 Or System Default)"));
    QCOMPARE(input.mid(1), output);
    QCOMPARE(input.count("Auto (UTF-8 Or System Default)"), 1);
  }

  void launchRestoresTheStoredTitles() {
    FreshSettings settings;
    {
      auto store = FreshSettings::open();
      store->setValue("OutputType", "SAMI (smi)");
      store->setValue("InputEncoding", "Korean (Windows, DOS)");
      store->setValue("OutputEncoding", "Unicode (UTF-16)");
      store->setValue("LineDelimiter", "Windows");
    }
    LaunchedWindow launched;
    AppDelegate& delegate = launched.delegate();
    QCOMPARE(delegate.outputTypePopUpButton()->currentText(), QString("SAMI (smi)"));
    QCOMPARE(delegate.inputCharsetPopUpButton()->currentText(), QString("Korean (Windows, DOS)"));
    QCOMPARE(delegate.outputCharsetPopUpButton()->currentText(), QString("Unicode (UTF-16)"));
    QCOMPARE(delegate.lineDelimiterPopUpButton()->currentText(), QString("Windows"));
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
                                          << "Auto (UTF-8 Or System Default)";
    QTest::newRow("empty output encoding") << "OutputEncoding"
                                           << ""
                                           << "outputCharsetPopUpButton"
                                           << "Unicode (UTF-8)";
    QTest::newRow("empty line delimiter") << "LineDelimiter"
                                          << ""
                                          << "lineDelimiterPopUpButton"
                                          << "Default";
    // After a change of language the stored title names no item.
    QTest::newRow("title of another language") << "OutputEncoding"
                                               << "유니코드(UTF-8)"
                                               << "outputCharsetPopUpButton"
                                               << "Unicode (UTF-8)";
    QTest::newRow("title in other letter case") << "LineDelimiter"
                                                << "windows"
                                                << "lineDelimiterPopUpButton"
                                                << "Default";
  }

  void anEmptyOrUnknownStoredTitleGivesTheDefault() {
    QFETCH(QString, key);
    QFETCH(QString, stored);
    QFETCH(QString, popUp);
    QFETCH(QString, selected);
    FreshSettings settings;
    FreshSettings::open()->setValue(key, stored);
    LaunchedWindow launched;
    QCOMPARE(launched.child<QComboBox>(qPrintable(popUp))->currentText(), selected);
  }

  void terminationStoresTheSelectedTitles() {
    FreshSettings settings;
    LaunchedWindow launched;
    AppDelegate& delegate = launched.delegate();
    delegate.outputTypePopUpButton()->setCurrentText("SAMI (smi)");
    delegate.inputCharsetPopUpButton()->setCurrentText("Korean (EUC)");
    delegate.outputCharsetPopUpButton()->setCurrentText("Western (ISO Latin 1)");
    delegate.lineDelimiterPopUpButton()->setCurrentText("Unix");
    delegate.applicationWillTerminate();

    auto store = FreshSettings::open();
    QCOMPARE(store->value("OutputType").toString(), QString("SAMI (smi)"));
    QCOMPARE(store->value("InputEncoding").toString(), QString("Korean (EUC)"));
    QCOMPARE(store->value("OutputEncoding").toString(), QString("Western (ISO Latin 1)"));
    QCOMPARE(store->value("LineDelimiter").toString(), QString("Unix"));
    // On Linux the native store is an INI file under the config folder.
    QVERIFY(QFileInfo::exists(settings.folder() + "/subconv/subconv.conf"));

    LaunchedWindow again;
    QCOMPARE(again.delegate().inputCharsetPopUpButton()->currentText(), QString("Korean (EUC)"));
    QCOMPARE(again.delegate().lineDelimiterPopUpButton()->currentText(), QString("Unix"));
  }

  void aPopUpWithoutSelectionRemovesItsKey() {
    FreshSettings settings;
    FreshSettings::open()->setValue("InputEncoding", "Korean (EUC)");
    LaunchedWindow launched;
    launched.delegate().inputCharsetPopUpButton()->setCurrentIndex(-1);
    launched.delegate().applicationWillTerminate();
    auto store = FreshSettings::open();
    QVERIFY(!store->contains("InputEncoding"));
    QVERIFY(store->contains("OutputType"));
  }

  void choicesAreNotStoredWithoutTermination() {
    FreshSettings settings;
    FreshSettings::open()->setValue("OutputType", "SubRip (srt)");
    {
      LaunchedWindow launched;
      launched.delegate().outputTypePopUpButton()->setCurrentText("SAMI (smi)");
    }
    QCOMPARE(FreshSettings::open()->value("OutputType").toString(), QString("SubRip (srt)"));
  }

  void quittingTheApplicationStoresTheSettings() {
    FreshSettings settings;
    LaunchedWindow launched;
    ApplicationEventBridge bridge(launched.delegate(), launched.window());
    launched.delegate().outputTypePopUpButton()->setCurrentText("SAMI (smi)");
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    QCoreApplication::exec();
    QCOMPARE(FreshSettings::open()->value("OutputType").toString(), QString("SAMI (smi)"));
  }

  void setEnabledLocksCaptionsPopUpsAndSyncInOrder() {
    FreshSettings settings;
    LaunchedWindow launched;
    AppDelegate& delegate = launched.delegate();
    EnabledChangeRecorder recorder;
    const QStringList untouched = {"MainWindow", "dragginView", "progressIndicator", "messageLabelTextField"};
    for (const QString& name : kLockedControls + untouched) {
      QWidget* widget = name == "MainWindow" ? &launched.window() : launched.child<QWidget>(qPrintable(name));
      QVERIFY2(widget, qPrintable(name));
      widget->installEventFilter(&recorder);
    }

    delegate.setEnabled(false);
    QCOMPARE(recorder.order, kLockedControls);
    for (const QString& name : kLockedControls) QVERIFY(!launched.child<QWidget>(qPrintable(name))->isEnabled());
    for (const QString& name : untouched.mid(1)) QVERIFY(launched.child<QWidget>(qPrintable(name))->isEnabled());
    QVERIFY(launched.window().isEnabled());

    recorder.order.clear();
    delegate.setEnabled(true);
    QCOMPARE(recorder.order, kLockedControls);
    for (const QString& name : kLockedControls) QVERIFY(launched.child<QWidget>(qPrintable(name))->isEnabled());
  }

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
    QSignalSpy terminate(&delegate, &AppDelegate::terminateRequested);
    if (windowShown) launched.window().show();
    if (hidden) delegate.applicationDidHide();
    delegate.applicationDidResignActive();
    QCOMPARE(terminate.count(), ends ? 1 : 0);

    // Unhiding makes the rule apply again.
    delegate.applicationWillUnhide();
    QVERIFY(!delegate.hide());
  }

  void closingAndSwitchingAwayStoresTheSettingsThenEnds() {
    FreshSettings settings;
    LaunchedWindow launched;
    ApplicationEventBridge bridge(launched.delegate(), launched.window());
    launched.window().show();
    launched.delegate().lineDelimiterPopUpButton()->setCurrentText("Windows");
    QTimer::singleShot(0, &launched.window(), [&] {
      launched.window().close();
      launched.delegate().applicationDidResignActive();
    });
    // Returns only because the controller asked the application to end.
    QTimer watchdog;
    bool timedOut = false;
    watchdog.setSingleShot(true);
    connect(&watchdog, &QTimer::timeout, qApp, [&] {
      timedOut = true;
      QCoreApplication::quit();
    });
    watchdog.start(20000);
    QCoreApplication::exec();
    QVERIFY(!timedOut);
    QCOMPARE(FreshSettings::open()->value("LineDelimiter").toString(), QString("Windows"));
  }

  void minimisingIsHiding() {
    FreshSettings settings;
    LaunchedWindow launched;
    ApplicationEventBridge bridge(launched.delegate(), launched.window());
    launched.window().show();
    launched.window().showMinimized();
    QTRY_VERIFY(launched.delegate().hide());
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
    QVERIFY(!delegate.applicationShouldHandleReopen(true));

    launched.window().close();
    QVERIFY(!bridge.hasVisibleWindows());
    bridge.reopen();
    QVERIFY(launched.window().isVisible());

    launched.window().showMinimized();
    QTRY_VERIFY(launched.window().isMinimized());
    QVERIFY(delegate.applicationShouldHandleReopen(bridge.hasVisibleWindows()));
    QTRY_VERIFY(!launched.window().isMinimized());
    QVERIFY(bridge.hasVisibleWindows());
  }
};

SUBCONV_APP_TEST_MAIN(LaunchTest)
#include "LaunchTest.moc"
