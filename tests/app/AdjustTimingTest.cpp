// SPDX-License-Identifier: GPL-3.0-or-later
// The window's Adjust Timing dialog: it offers the selected file's first
// and last line, and the map it gives re-times a file byte for byte as the
// command-line tool does with the same timing.

#include "AppTestSupport.h"
#include "app/AdjustTimingDialog.h"

#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTreeView>

using subconv::app::AdjustTimingDialog;
using subconv::app::BatchArguments;
using subconv::app::test::Fixtures;
using subconv::app::test::FreshSettings;
using subconv::app::test::LaunchedWindow;
using subconv::app::test::shownCell;
using subconv::app::test::shownRows;

namespace {

// Cues at 24 s and 1:20:00: PAL to NTSC film moves them to 25.025 s and
// 1:23:25 exactly. The numbering skips and one stamp has a full stop.
const QByteArray kFilm =
    "1\n00:00:24,000 --> 00:00:48,000\nHello\n\n"
    "7\n01:20:00.000 --> 01:20:24,000\n<i>World</i>\n";

// Re-times `path` in place in the window, answering its question (asked
// unless the map leaves every time as it is).
bool retimeInWindow(subconv::app::AppDelegate& delegate, const QString& path) {
  QSignalSpy completed(&delegate, &subconv::app::AppDelegate::batchCompleted);
  delegate.convertFiles({QFile::encodeName(path)});
  return QTest::qWaitFor(
      [&] {
        if (QWidget* question = delegate.pendingQuestion()) {
          if (auto* replace = question->findChild<QPushButton*>("replaceButton")) replace->click();
        }
        return completed.count() > 0;
      },
      10000);
}

QByteArray retimedByTool(const QStringList& timing) {
  Fixtures files;
  const QString film = files.write("film.srt", kFilm);
  QProcess tool;
  tool.start(SUBCONV_CLI_BINARY, QStringList(timing) << film);
  if (!tool.waitForFinished(10000) || tool.exitCode() != 0) return "tool failed: " + tool.readAllStandardError();
  return files.read("film.srt");
}

AdjustTimingDialog* openDialog(LaunchedWindow& launched) {
  launched.child<QPushButton>("adjustTimingButton")->click();
  AdjustTimingDialog* dialog = launched.delegate().timingDialog();
  return dialog && dialog->isVisible() ? dialog : nullptr;
}

}  // namespace

class AdjustTimingTest : public QObject {
  Q_OBJECT

 private slots:
  void theDialogOffersTheSelectedFilesFirstAndLastLine() {
    FreshSettings settings;
    Fixtures files;
    const QString film = files.write("film.srt", kFilm);
    LaunchedWindow launched;
    auto& delegate = launched.delegate();
    QVERIFY(retimeInWindow(delegate, film));  // an offset of 0: it is listed, unchanged
    auto* list = launched.child<QTreeView>("resultListView");
    QVERIFY(list && shownRows(delegate) == 1);
    list->setCurrentIndex(shownCell(delegate, 0));
    AdjustTimingDialog* dialog = openDialog(launched);
    QVERIFY(dialog);
    QCOMPARE(dialog->findChild<QLineEdit*>("firstOldField")->text(), QString("00:00:24,000"));
    QCOMPARE(dialog->findChild<QLineEdit*>("lastOldField")->text(), QString("01:20:00,000"));
    QCOMPARE(dialog->findChild<QLineEdit*>("firstNewField")->text(), QString("00:00:24,000"));
    QCOMPARE(dialog->findChild<QLineEdit*>("lastNewField")->text(), QString("01:20:00,000"));
    dialog->reject();
  }

  void theDialogsMapConvertsAsTheToolDoes_data() {
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QStringList>("fields");  // first new, last new; or from, to; or the offset
    QTest::addColumn<QStringList>("timing");  // the tool's options for the same
    QTest::addColumn<QString>("fieldShows");
    QTest::newRow("two points") << "syncPointsButton" << QStringList{"00:00:25,025", "1:23:25"}
                                << QStringList{"--sync", "24=25.025", "--sync", "1:20:00=01:23:25,000"}
                                << "x 1.043 + 0.0 s";
    QTest::newRow("named rates") << "frameRateButton" << QStringList{"pal (25)", "ntsc-film (23.976)"}
                                 << QStringList{"--frame-rate", "pal:ntsc-film"} << "x 1.043 + 0.0 s";
    QTest::newRow("typed rates") << "frameRateButton" << QStringList{"25", "24000/1001"}
                                 << QStringList{"--frame-rate", "25:23.976"} << "x 1.043 + 0.0 s";
    QTest::newRow("offset") << "offsetButton" << QStringList{"-1.5"} << QStringList{"--offset", "-1.5"} << "-1.5 sec";
  }

  void theDialogsMapConvertsAsTheToolDoes() {
    QFETCH(QString, choice);
    QFETCH(QStringList, fields);
    QFETCH(QStringList, timing);
    QFETCH(QString, fieldShows);
    FreshSettings settings;
    Fixtures files;
    const QString film = files.write("film.srt", kFilm);
    LaunchedWindow launched;
    auto& delegate = launched.delegate();
    QVERIFY(retimeInWindow(delegate, film));
    auto* list = launched.child<QTreeView>("resultListView");
    QVERIFY(list && shownRows(delegate) == 1);
    list->setCurrentIndex(shownCell(delegate, 0));
    AdjustTimingDialog* dialog = openDialog(launched);
    QVERIFY(dialog);
    dialog->findChild<QRadioButton*>(choice)->setChecked(true);
    if (choice == "syncPointsButton") {
      dialog->findChild<QLineEdit*>("firstNewField")->setText(fields[0]);
      dialog->findChild<QLineEdit*>("lastNewField")->setText(fields[1]);
    } else if (choice == "frameRateButton") {
      dialog->findChild<QComboBox*>("fromRateBox")->setCurrentText(fields[0]);
      dialog->findChild<QComboBox*>("toRateBox")->setCurrentText(fields[1]);
    } else {
      dialog->findChild<QLineEdit*>("offsetField")->setText(fields[0]);
    }
    dialog->findChild<QPushButton*>("okButton")->click();
    QTRY_VERIFY(!delegate.timingDialog());
    QCOMPARE(delegate.syncTextField()->text(), fieldShows);
    QCOMPARE(delegate.syncTextField()->isReadOnly(), choice != "offsetButton");

    QVERIFY(retimeInWindow(delegate, film));
    const QByteArray byWindow = files.read("film.srt");
    QVERIFY2(byWindow != kFilm, byWindow.constData());
    QCOMPARE(byWindow, retimedByTool(timing));
  }

  void aMapThatIsNoMapStaysInTheDialogWithItsReason_data() {
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QStringList>("fields");
    QTest::newRow("same old times") << "syncPointsButton" << QStringList{"10", "20", "10", "30"};
    QTest::newRow("backwards") << "syncPointsButton" << QStringList{"10", "20", "20", "10"};
    QTest::newRow("four times faster") << "syncPointsButton" << QStringList{"10", "10", "20", "50"};
    QTest::newRow("not a time") << "syncPointsButton" << QStringList{"abc", "10", "20", "30"};
    QTest::newRow("unknown rate") << "frameRateButton" << QStringList{"secam", "pal"};
    QTest::newRow("rates too far apart") << "frameRateButton" << QStringList{"60", "24"};
    QTest::newRow("not an offset") << "offsetButton" << QStringList{"2 min"};
  }

  void aMapThatIsNoMapStaysInTheDialogWithItsReason() {
    QFETCH(QString, choice);
    QFETCH(QStringList, fields);
    FreshSettings settings;
    LaunchedWindow launched;
    AdjustTimingDialog* dialog = openDialog(launched);
    QVERIFY(dialog);
    dialog->findChild<QRadioButton*>(choice)->setChecked(true);
    if (choice == "syncPointsButton") {
      const char* names[] = {"firstOldField", "firstNewField", "lastOldField", "lastNewField"};
      for (int i = 0; i < 4; ++i) dialog->findChild<QLineEdit*>(names[i])->setText(fields[i]);
    } else if (choice == "frameRateButton") {
      dialog->findChild<QComboBox*>("fromRateBox")->setCurrentText(fields[0]);
      dialog->findChild<QComboBox*>("toRateBox")->setCurrentText(fields[1]);
    } else {
      dialog->findChild<QLineEdit*>("offsetField")->setText(fields[0]);
    }
    const QString before = launched.delegate().syncTextField()->text();
    dialog->findChild<QPushButton*>("okButton")->click();
    QVERIFY(dialog->isVisible());
    QVERIFY(!dialog->findChild<QLabel*>("problemLabel")->text().isEmpty());
    QCOMPARE(launched.delegate().syncTextField()->text(), before);
    QCOMPARE(launched.delegate().batchArguments().scale, 1.0);
    dialog->reject();
  }
};

SUBCONV_APP_TEST_MAIN(AdjustTimingTest)
#include "AdjustTimingTest.moc"
