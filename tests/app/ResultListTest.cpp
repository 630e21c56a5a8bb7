// The question before replacing files, the result list's rows and actions,
// and cancelling a batch: the real window on real files.
#include "AppTestSupport.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTreeView>

#include <sys/stat.h>

using subconv::app::AppDelegate;
using subconv::app::BatchArguments;
using subconv::app::test::Fixtures;
using subconv::app::test::FreshSettings;
using subconv::app::test::LaunchedWindow;
using subconv::app::test::shownCell;
using subconv::app::test::shownRows;
using subconv::app::test::shownText;
using subconv::app::test::waitForCompletion;
using subconv::app::test::waitForPlanning;

namespace {

const QByteArray kSami = "<SAMI>\n<BODY>\n<SYNC Start=1000><P>Hello\n<SYNC Start=2500><P>&nbsp;\n</BODY>\n</SAMI>\n";
const QByteArray kSubRip = "1\n00:00:01,000 --> 00:00:02,000\nHello\n";
// kSami as SubRip.
const QByteArray kConverted = "1\n00:00:01,000 --> 00:00:02,500\nHello\n\n";
// Times and text both differ from kConverted, so reading an output back shows whether it was
// replaced or left alone.
const QByteArray kEdited = "1\n00:00:05,000 --> 00:00:06,000\nmy own edit\n";
// A block before the first cue that is no cue: the reader leaves it out.
const QByteArray kSubRipWithBadBlock = "Title\n\n1\n00:00:01,000 --> 00:00:02,000\nHello\n";

// convertFiles takes paths as encoded bytes, while Fixtures hands them out as QString.
QByteArray onDisk(const QString& path) { return QFile::encodeName(path); }

// Finds the button by object name, so the visible wording can change freely. The result is null
// when no question is pending or the box has no such button, and the callers click it unchecked,
// so pendingQuestion() has to be checked first.
QPushButton* questionButton(AppDelegate& delegate, const char* name) {
  QMessageBox* box = delegate.pendingQuestion();
  return box ? box->findChild<QPushButton*>(name) : nullptr;
}

QStringList rowStates(AppDelegate& delegate) {
  QStringList states;
  for (int i = 0; i < shownRows(delegate); ++i)
    states << shownCell(delegate, i).data(AppDelegate::kResultStateRole).toString();
  return states;
}

// The places in results() of the rows the list shows, in order.
QList<int> shownResultRows(AppDelegate& delegate) {
  QList<int> rows;
  for (int i = 0; i < shownRows(delegate); ++i) rows << shownCell(delegate, i).data(Qt::UserRole).toInt();
  return rows;
}

}  // namespace

class ResultListTest : public QObject {
  Q_OBJECT

 private slots:
  void anExistingOutputAsksOncePerBatch_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("dontAskAgain");
    QTest::addColumn<bool>("remember");
    QTest::addColumn<QByteArray>("existingAfter");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("remembered");
    QTest::newRow("replace") << "replaceButton" << false << false << kConverted << "Complete"
                             << "";
    QTest::newRow("skip existing") << "skipButton" << false << false << kEdited << "Complete"
                                   << "";
    QTest::newRow("cancel") << "cancelButton" << false << false << kEdited << "Nothing was converted"
                            << "";
    // "Do not ask again" alone lasts until the program ends.
    QTest::newRow("replace, this session") << "replaceButton" << true << false << kConverted << "Complete"
                                           << "";
    QTest::newRow("skip, this session") << "skipButton" << true << false << kEdited << "Complete"
                                        << "";
    QTest::newRow("replace, remembered") << "replaceButton" << true << true << kConverted << "Complete"
                                         << "Replace";
    QTest::newRow("skip, remembered") << "skipButton" << true << true << kEdited << "Complete"
                                      << "Skip";
  }

  void anExistingOutputAsksOncePerBatch() {
    QFETCH(QString, answer);
    QFETCH(bool, dontAskAgain);
    QFETCH(bool, remember);
    QFETCH(QByteArray, existingAfter);
    QFETCH(QString, status);
    QFETCH(QString, remembered);
    FreshSettings settings;
    Fixtures files;
    const QString a = files.write("a.smi", kSami);
    const QString b = files.write("b.smi", kSami);
    files.write("a.srt", kEdited);
    files.write("b.srt", kEdited);
    const QString c = files.write("c.smi", kSami);
    LaunchedWindow launched;
    AppDelegate& delegate = launched.delegate();
    delegate.convertFiles({onDisk(a), onDisk(b), onDisk(c)});
    QVERIFY(waitForPlanning(delegate));

    // One question for the batch, naming the files it would replace.
    QMessageBox* box = delegate.pendingQuestion();
    QVERIFY(box);
    QVERIFY2(box->informativeText().contains("(2): a.srt, b.srt"), qPrintable(box->informativeText()));
    QVERIFY(!files.exists("c.srt"));  // nothing is written before the answer
    // Enter must not replace anything.
    QCOMPARE(box->defaultButton(), questionButton(delegate, "cancelButton"));
    QVERIFY(!box->findChild<QCheckBox*>("rememberCheckBox")->isEnabled());
    box->findChild<QCheckBox*>("dontAskAgainCheckBox")->setChecked(dontAskAgain);
    box->findChild<QCheckBox*>("rememberCheckBox")->setChecked(remember);
    questionButton(delegate, answer.toUtf8().constData())->click();
    if (answer != "cancelButton") QVERIFY(waitForCompletion(delegate));

    QCOMPARE(delegate.messageLabelTextField()->text(), status);
    QCOMPARE(files.read("a.srt"), existingAfter);
    QCOMPARE(files.read("b.srt"), existingAfter);
    QCOMPARE(files.exists("c.srt"), answer != "cancelButton");
    QCOMPARE(FreshSettings::open()->value(AppDelegate::kExistingFilesKey).toString(), remembered);
    if (answer == "skipButton") {
      QCOMPARE(rowStates(delegate), (QStringList{"skipped", "skipped", "written"}));
      QCOMPARE(delegate.resultText(0), QString("skipped: a.srt exists"));
    }

    // The next batch: asked again unless the answer was remembered.
    files.write("a.srt", kEdited);
    delegate.convertFiles({onDisk(a)});
    QVERIFY(waitForPlanning(delegate));
    QCOMPARE(delegate.pendingQuestion() != nullptr && delegate.pendingQuestion()->isVisible(), !dontAskAgain);
    if (dontAskAgain) {
      // A batch whose only file is skipped is complete at once.
      QTRY_VERIFY(!delegate.batchRunning());
      QCOMPARE(delegate.messageLabelTextField()->text(), QString("Complete"));
      QCOMPARE(files.read("a.srt"), existingAfter);
    }

    // A later session asks again unless the answer was remembered.
    files.write("a.srt", kEdited);
    LaunchedWindow later;
    later.delegate().convertFiles({onDisk(a)});
    QVERIFY(waitForPlanning(later.delegate()));
    QCOMPARE(later.delegate().pendingQuestion() != nullptr && later.delegate().pendingQuestion()->isVisible(),
             !remember);
    if (remember) QTRY_VERIFY(!later.delegate().batchRunning());
  }

  void reTimingTheOriginalAsksToo() {
    FreshSettings settings;
    Fixtures files;
    const QString film = files.write("film.srt", kSubRip);
    LaunchedWindow launched;
    AppDelegate& delegate = launched.delegate();
    delegate.outputTypePopUpButton()->setCurrentText("SubRip (srt)");
    delegate.syncTextField()->setText("1");
    delegate.convertFiles({onDisk(film)});
    QVERIFY(waitForPlanning(delegate));
    QVERIFY(delegate.pendingQuestion());
    QVERIFY(delegate.pendingQuestion()->informativeText().contains("re-times the original file itself"));
    questionButton(delegate, "cancelButton")->click();
    QCOMPARE(files.read("film.srt"), kSubRip);

    // Without an offset nothing is written, so nothing is asked.
    delegate.syncTextField()->setText("0");
    delegate.convertFiles({onDisk(film)});
    QVERIFY(waitForPlanning(delegate));
    QVERIFY(!delegate.pendingQuestion() || !delegate.pendingQuestion()->isVisible());
    QVERIFY(waitForCompletion(delegate));
    QCOMPARE(rowStates(delegate), QStringList{"unchanged"});
  }

  void everyFileHasARowSayingWhatBecameOfIt() {
    FreshSettings settings;
    Fixtures files;
    const QString good = files.write("good.smi", kSami);
    const QString same = files.write("same.srt", kSubRip);
    const QString partial = files.write("partial.srt", kSubRipWithBadBlock);
    const QString empty = files.write("empty.smi", "");
    LaunchedWindow launched;
    AppDelegate& delegate = launched.delegate();
    delegate.outputTypePopUpButton()->setCurrentText("SubRip (srt)");
    delegate.convertFiles({onDisk(good), onDisk(same), onDisk(partial), onDisk(empty)});
    QVERIFY(waitForCompletion(delegate));

    QCOMPARE(rowStates(delegate), (QStringList{"written", "unchanged", "unchanged", "failed"}));
    QCOMPARE(shownText(delegate, 0, 0), QString("good.smi"));
    QVERIFY2(shownText(delegate, 0, 1).startsWith("good.srt (read as "), qPrintable(shownText(delegate, 0, 1)));
    QCOMPARE(shownText(delegate, 1, 1), QString("unchanged (same format, no offset)"));
    QCOMPARE(shownText(delegate, 3, 1), QString("no subtitles found"));
    QCOMPARE(delegate.messageLabelTextField()->text(), QString("Complete (1 of 4 failed)"));

    // A file read with blocks left out is written, with a warning.
    delegate.outputTypePopUpButton()->setCurrentText("SAMI (smi)");
    delegate.convertFiles({onDisk(partial)});
    QVERIFY(waitForCompletion(delegate));
    QCOMPARE(rowStates(delegate), QStringList{"warning"});
    const QString text = shownText(delegate, 0, 1);
    QVERIFY2(text.startsWith("partial.smi") && text.contains("blocks that could not be read: 1, the first at line 1"),
             qPrintable(text));
    QVERIFY(files.exists("partial.smi"));

    // Every kind of warning of a file is in its row, with its count.
    const QString typed =
        files.write("typed.srt",
                    "Title\n\n1\n00:00:01,000 --> 00:00:01,000\nA\n\n2\n00:00:03,000 --> 00:00:03,000\nB\n\n"
                    "3\n00:00:04,000 --> 00:00:05,000\nC\n");
    delegate.convertFiles({onDisk(typed)});
    QVERIFY(waitForCompletion(delegate));
    QCOMPARE(rowStates(delegate), QStringList{"warning"});
    const QString both = shownText(delegate, 0, 1);
    QVERIFY2(both.contains("blocks that could not be read: 1, the first at line 1") &&
                 both.contains("cues of no length shown until the next cue: 2, the first is cue 1"),
             qPrintable(both));
  }

  void theListsActionsOpenShowCopyAndFilter() {
    FreshSettings settings;
    Fixtures files;
    const QString good = files.write("good.smi", kSami);
    const QString empty = files.write("empty.smi", "");
    LaunchedWindow launched;
    AppDelegate& delegate = launched.delegate();
    QList<QUrl> opened;
    delegate.setUrlOpener([&](const QUrl& url) {
      opened << url;
      return true;
    });
    // No file manager answers on this name: the folder opens instead.
    delegate.setFileManagerService("org.subconv.test.NoSuchFileManager");
    delegate.convertFiles({onDisk(good), onDisk(empty)});
    QVERIFY(waitForCompletion(delegate));

    QTreeView* list = delegate.resultListView();
    // The batch ends with a row selected, the first, for the keys and buttons.
    QCOMPARE(list->selectionModel()->selectedRows(), QModelIndexList{shownCell(delegate, 0)});
    emit list->activated(shownCell(delegate, 0));
    QCOMPARE(opened, QList<QUrl>{QUrl::fromLocalFile(files.path("good.srt"))});
    // A failed row has no output to open.
    emit list->activated(shownCell(delegate, 1));
    QCOMPARE(opened.size(), 1);

    list->setCurrentIndex(shownCell(delegate, 0));
    delegate.showInFolderButton()->click();
    QTRY_COMPARE(opened.size(), 2);
    QCOMPARE(opened.last().adjusted(QUrl::StripTrailingSlash), QUrl::fromLocalFile(files.path("")));

    delegate.copyFailuresButton()->click();
    QCOMPARE(QGuiApplication::clipboard()->text(), empty + ": no subtitles found\n");

    // Filtered, the written row 0 is not shown and the failed row 1 is.
    QCOMPARE(shownResultRows(delegate), (QList<int>{0, 1}));
    delegate.onlyFailuresCheckBox()->setChecked(true);
    QCOMPARE(shownResultRows(delegate), QList<int>{1});
    delegate.onlyFailuresCheckBox()->setChecked(false);
    QCOMPARE(shownResultRows(delegate), (QList<int>{0, 1}));
  }

  void aFileThatCannotBeOpenedGetsARowWithTheReason() {
    FreshSettings settings;
    Fixtures files;
    const QString missing = files.path("missing.srt");
    const QString dangling = files.path("dangling.smi");
    QVERIFY(QFile::link(files.path("gone.smi"), dangling));
    const QString fifo = files.path("pipe.srt");
    QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
    LaunchedWindow launched;
    AppDelegate& delegate = launched.delegate();
    delegate.application({onDisk(missing), onDisk(dangling), onDisk(fifo)});
    QVERIFY(waitForCompletion(delegate));
    QCOMPARE(rowStates(delegate), (QStringList{"failed", "failed", "failed"}));
    QCOMPARE(delegate.resultText(0), QString("cannot read the file"));
    QCOMPARE(delegate.resultText(1), QString("cannot read the file"));
    QCOMPARE(delegate.resultText(2), QString("not a regular file"));
    QCOMPARE(delegate.messageLabelTextField()->text(), QString("Complete (3 of 3 failed)"));
  }

  void showInFolderIsOnlyForARowWithAnOutputInView() {
    FreshSettings settings;
    Fixtures files;
    const QString good = files.write("good.smi", kSami);
    const QString empty = files.write("empty.smi", "");
    LaunchedWindow launched;
    AppDelegate& delegate = launched.delegate();
    QList<QUrl> opened;
    delegate.setUrlOpener([&](const QUrl& url) {
      opened << url;
      return false;  // no program for it on this computer
    });
    delegate.setFileManagerService("org.subconv.test.NoSuchFileManager");
    delegate.convertFiles({onDisk(good), onDisk(empty)});
    QVERIFY(waitForCompletion(delegate));
    QTreeView* list = delegate.resultListView();
    auto* action = list->findChild<QAction*>("showInFolderAction");
    QVERIFY(action);

    list->setCurrentIndex(shownCell(delegate, 0));
    QVERIFY(delegate.showInFolderButton()->isEnabled() && action->isEnabled());
    list->setCurrentIndex(shownCell(delegate, 1));
    QVERIFY(!delegate.showInFolderButton()->isEnabled() && !action->isEnabled());
    action->trigger();
    QVERIFY(opened.isEmpty());

    // The written row, hidden by the filter, is not acted on either.
    list->setCurrentIndex(shownCell(delegate, 0));
    delegate.onlyFailuresCheckBox()->setChecked(true);
    QVERIFY(!delegate.showInFolderButton()->isEnabled());
    delegate.showResultInFolder(-1);
    delegate.onlyFailuresCheckBox()->setChecked(false);

    // An output no program opens says so, rather than nothing happening.
    emit list->activated(shownCell(delegate, 0));
    QCOMPARE(opened.size(), 1);
    QCOMPARE(delegate.messageLabelTextField()->text(), QString("No program on this computer opens good.srt"));
  }

  void cancellingFinishesTheCurrentFileAndLeavesTheRest() {
    FreshSettings settings;
    Fixtures files;
    const QString a = files.write("a.smi", kSami);
    const QString b = files.write("b.smi", kSami);
    const QString c = files.write("c.smi", kSami);
    LaunchedWindow launched;
    AppDelegate& delegate = launched.delegate();
    int conversions = 0;
    delegate.setConversionRunner([&](const QByteArray& path, const BatchArguments& arguments) {
      // Pressed while the first file converts.
      if (++conversions == 1) delegate.cancelButton()->click();
      return subconv::app::runConversionJob(path, arguments);
    });
    delegate.convertFiles({onDisk(a), onDisk(b), onDisk(c)});
    QVERIFY(waitForPlanning(delegate));
    QVERIFY(delegate.cancelButton()->isVisibleTo(&launched.window()));
    QVERIFY(waitForCompletion(delegate));
    QCOMPARE(conversions, 1);
    QCOMPARE(rowStates(delegate), (QStringList{"written", "cancelled", "cancelled"}));
    QCOMPARE(delegate.messageLabelTextField()->text(), QString("Cancelled (1 of 3 converted)"));
    QVERIFY(files.exists("a.srt"));
    QVERIFY(!files.exists("b.srt") && !files.exists("c.srt"));
    QVERIFY(!delegate.cancelButton()->isVisibleTo(&launched.window()));
  }
};

// The .moc include below is needed because the Q_OBJECT class is defined in a .cpp file.
SUBCONV_APP_TEST_MAIN(ResultListTest)
#include "ResultListTest.moc"
