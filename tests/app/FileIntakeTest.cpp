#include "AppTestSupport.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QLabel>
#include <QSignalSpy>

using subconv::app::AppDelegate;
using subconv::app::BatchArguments;
using subconv::app::DragginView;
using subconv::app::test::Fixtures;
using subconv::app::test::FreshSettings;
using subconv::app::test::LaunchedWindow;
using subconv::app::test::uriList;
using subconv::app::test::waitForCompletion;

namespace {

const QByteArray kSami = "<SAMI>\n<BODY>\n<SYNC Start=1000><P>Hello\n<SYNC Start=2000><P>&nbsp;\n</BODY>\n</SAMI>\n";
const QByteArray kSubRip = "1\n00:00:01,000 --> 00:00:02,000\nHello\n";

// Sends a drag entering the view, through the application as a real drag
// is (it skips widgets that take no drops); true when the view accepted it
// to copy. Unless the drop follows, the drag then leaves again.
bool enterDrag(DragginView* view, const QMimeData* data, Qt::DropActions actions, bool thenLeave = true) {
  QDragEnterEvent enter(QPoint(10, 10), actions, data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(view, &enter);
  const bool accepted = enter.isAccepted() && enter.dropAction() == Qt::CopyAction;
  if (accepted && thenLeave) {
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(view, &leave);
  }
  return accepted;
}

// A whole drag: it enters the view and, when accepted there, is dropped.
bool drop(DragginView* view, const QMimeData* data, Qt::DropActions actions) {
  if (!enterDrag(view, data, actions, false)) return false;
  QDropEvent event(QPointF(10, 10), actions, data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(view, &event);
  return event.isAccepted();
}

QFileDialog* openPanel() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (auto* panel = qobject_cast<QFileDialog*>(widget); panel && panel->isVisible()) return panel;
  }
  return nullptr;
}

}  // namespace

class FileIntakeTest : public QObject {
  Q_OBJECT

 private slots:
  void checkFilesAdmitsOnlySubtitleExtensions_data() {
    QTest::addColumn<QStringList>("paths");
    QTest::addColumn<bool>("admitted");
    QTest::newRow("letter case is ignored") << QStringList{"/m/a.SRT", "/m/b.Smi"} << true;
    QTest::newRow("smi") << QStringList{"/m/a.smi"} << true;
    QTest::newRow("sami") << QStringList{"/m/a.sami"} << true;
    QTest::newRow("srt") << QStringList{"/m/a.srt"} << true;
    QTest::newRow("the last extension counts") << QStringList{"/m/film.en.srt"} << true;
    QTest::newRow("a folder named .srt") << QStringList{"/m/season.srt/"} << true;
    QTest::newRow("one text file spoils the lot") << QStringList{"/m/a.srt", "/m/notes.txt"} << false;
    QTest::newRow("sam") << QStringList{"/m/a.sam"} << false;
    QTest::newRow("smil") << QStringList{"/m/a.smil"} << false;
    QTest::newRow("ssmi") << QStringList{"/m/a.ssmi"} << false;
    QTest::newRow("srtx") << QStringList{"/m/a.srtx"} << false;
    QTest::newRow("no extension") << QStringList{"/m/readme"} << false;
    QTest::newRow("dot only in a folder name") << QStringList{"/m/film.srt/readme"} << false;
    QTest::newRow("hidden file without extension") << QStringList{"/m/.srt"} << false;
    QTest::newRow("empty list") << QStringList{} << true;
  }

  void checkFilesAdmitsOnlySubtitleExtensions() {
    QFETCH(QStringList, paths);
    QFETCH(bool, admitted);
    FreshSettings settings;
    LaunchedWindow launched;
    QCOMPARE(launched.delegate().checkFiles(paths), admitted);
  }

  void dragsAreAcceptedOrRefusedAsAWhole_data() {
    QTest::addColumn<QList<QUrl>>("urls");
    QTest::addColumn<int>("actions");
    QTest::addColumn<bool>("accepted");
    const auto files = [](QStringList paths) { return subconv::app::test::fileUrls(paths); };
    QTest::newRow("two subtitles to copy") << files({"/m/a.SRT", "/m/b.Smi"}) << int(Qt::CopyAction) << true;
    QTest::newRow("copy among other actions") << files({"/m/a.srt"}) << int(Qt::CopyAction | Qt::MoveAction) << true;
    QTest::newRow("with a text file") << files({"/m/a.srt", "/m/notes.txt"}) << int(Qt::CopyAction) << false;
    QTest::newRow("move only") << files({"/m/a.srt"}) << int(Qt::MoveAction) << false;
    QTest::newRow("link only") << files({"/m/a.srt"}) << int(Qt::LinkAction) << false;
    QTest::newRow("move or link") << files({"/m/a.srt"}) << int(Qt::MoveAction | Qt::LinkAction) << false;
    QTest::newRow("not a local file") << QList<QUrl>{QUrl("https://example.org/a.srt")} << int(Qt::CopyAction) << false;
    QTest::newRow("no files at all") << QList<QUrl>{} << int(Qt::CopyAction) << false;
  }

  void dragsAreAcceptedOrRefusedAsAWhole() {
    QFETCH(QList<QUrl>, urls);
    QFETCH(int, actions);
    QFETCH(bool, accepted);
    FreshSettings settings;
    LaunchedWindow launched;
    auto data = uriList(urls);
    QCOMPARE(enterDrag(launched.delegate().dragginView(), data.get(), Qt::DropActions(actions)), accepted);
  }

  void aDragOfTextIsRefused() {
    FreshSettings settings;
    LaunchedWindow launched;
    QMimeData text;
    text.setText("/m/a.srt");
    QVERIFY(!enterDrag(launched.delegate().dragginView(), &text, Qt::CopyAction));
  }

  void theDropViewRefusesEverythingWithoutADelegate() {
    FreshSettings settings;
    LaunchedWindow notLaunched(false);
    DragginView* view = notLaunched.delegate().dragginView();
    QVERIFY(view);
    QVERIFY(view->acceptDrops());
    auto data = uriList(subconv::app::test::fileUrls({"/m/a.srt"}));
    QVERIFY(!enterDrag(view, data.get(), Qt::CopyAction));
    QVERIFY(!drop(view, data.get(), Qt::CopyAction));

    notLaunched.delegate().applicationDidFinishLaunching();
    QCOMPARE(view->delegate(), &notLaunched.delegate());
    QVERIFY(enterDrag(view, data.get(), Qt::CopyAction));

    view->setDelegate(nullptr);
    QVERIFY(!view->acceptDrops());
  }

  void aDropConvertsAndRefusesFurtherDragsUntilComplete() {
    FreshSettings settings;
    Fixtures files;
    const QString film = files.write("film.smi", kSami);
    const QString other = files.write("other.smi", kSami);
    LaunchedWindow launched;
    AppDelegate& delegate = launched.delegate();
    DragginView* view = delegate.dragginView();
    auto first = uriList(subconv::app::test::fileUrls({film}));
    auto second = uriList(subconv::app::test::fileUrls({other}));

    QVERIFY(drop(view, first.get(), Qt::CopyAction));
    QVERIFY(delegate.run());
    QCOMPARE(delegate.messageLabelTextField()->text(), QString("Converting"));
    // Whatever it carries, a drag is refused while the dropped batch runs.
    QVERIFY(!enterDrag(view, second.get(), Qt::CopyAction));

    QVERIFY(waitForCompletion(delegate));
    QCOMPARE(delegate.messageLabelTextField()->text(), QString("Complete"));
    QVERIFY(!delegate.run());
    QVERIFY(files.exists("film.srt"));
    QVERIFY(!files.exists("other.srt"));
    QVERIFY(enterDrag(view, second.get(), Qt::CopyAction));
  }

  void batchesNotStartedByADropLeaveTheGuardAlone() {
    FreshSettings settings;
    Fixtures files;
    const QString film = files.write("film.smi", kSami);
    LaunchedWindow launched;
    AppDelegate& delegate = launched.delegate();
    delegate.application({film});
    QCoreApplication::processEvents();
    QCOMPARE(delegate.messageLabelTextField()->text(), QString("Converting"));
    QVERIFY(!delegate.run());
    auto data = uriList(subconv::app::test::fileUrls({film}));
    QVERIFY(enterDrag(delegate.dragginView(), data.get(), Qt::CopyAction));
    QVERIFY(waitForCompletion(delegate));
  }

  void openRequestsAtStartWaitForTheLaunchAndItsSettings() {
    FreshSettings settings;
    FreshSettings::open()->setValue("OutputType", "SAMI (smi)");
    Fixtures files;
    const QString film = files.write("film.srt", kSubRip);
    LaunchedWindow launched(false);
    AppDelegate& delegate = launched.delegate();
    QList<BatchArguments> seen;
    delegate.setConversionRunner([&](const QString& path, const BatchArguments& arguments) {
      seen << arguments;
      return subconv::app::runConversionJob(path, arguments);
    });

    // As at start-up: the request comes before the launch sequence.
    delegate.application({film});
    QCOMPARE(delegate.batchFileCount(), 0);
    delegate.applicationDidFinishLaunching();
    QVERIFY(waitForCompletion(delegate));
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen.first().outputType, subconv::SubtitleTypeSAMI);
    QVERIFY(files.exists("film.smi"));
  }

  void openRequestsAreNotFilteredByExtension() {
    FreshSettings settings;
    Fixtures files;
    const QString notes = files.write("notes.txt", kSubRip);
    LaunchedWindow launched;
    QStringList converted;
    launched.delegate().setConversionRunner([&](const QString& path, const BatchArguments&) {
      converted << path;
      return subconv::SaveResult{subconv::SaveStatus::Written, {}, {}, {}};
    });
    launched.delegate().application({notes});
    QVERIFY(waitForCompletion(launched.delegate()));
    QCOMPARE(converted, QStringList{notes});
  }

  void theOpenPanelIsNonBlockingAndConvertsTheChosenFiles() {
    FreshSettings settings;
    Fixtures files;
    const QString a = files.write("a.smi", kSami);
    const QString b = files.write("b.smi", kSami);
    LaunchedWindow launched;
    launched.window().show();
    AppDelegate& delegate = launched.delegate();
    QStringList converted;
    delegate.setConversionRunner([&](const QString& path, const BatchArguments& arguments) {
      converted << path;
      return subconv::app::runConversionJob(path, arguments);
    });

    // The action of the File menu's Open item, with the standard shortcut.
    auto* open = launched.child<QAction>("actionOpen");
    QVERIFY(open);
    QCOMPARE(open->shortcut(), QKeySequence(QKeySequence::Open));
    open->trigger();

    // trigger() has returned with the panel still up: it does not block.
    QFileDialog* panel = openPanel();
    QVERIFY(panel);
    QCOMPARE(panel->fileMode(), QFileDialog::ExistingFiles);
    QCOMPARE(panel->nameFilters(), QStringList{"Subtitle files (*.smi *.sami *.srt)"});
    panel->setDirectory(QFileInfo(a).absolutePath());
    panel->selectFile("\"a.smi\" \"b.smi\"");
    QCOMPARE(panel->selectedFiles(), (QStringList{a, b}));
    static_cast<QDialog*>(panel)->accept();  // public in QDialog, overridden by the panel

    QVERIFY(waitForCompletion(delegate));
    QCOMPARE(converted.size(), 2);
    QVERIFY(converted.contains(a) && converted.contains(b));
    QVERIFY(files.exists("a.srt") && files.exists("b.srt"));
    QVERIFY(!delegate.run());
  }

  void aCancelledOpenPanelDoesNothing() {
    FreshSettings settings;
    LaunchedWindow launched;
    launched.window().show();
    bool converted = false;
    launched.delegate().setConversionRunner([&](const QString&, const BatchArguments&) {
      converted = true;
      return subconv::SaveResult{};
    });
    launched.delegate().openDocument();
    QFileDialog* panel = openPanel();
    QVERIFY(panel);
    panel->reject();
    QCoreApplication::processEvents();
    QVERIFY(!converted);
    QCOMPARE(launched.delegate().batchFileCount(), 0);
    QCOMPARE(launched.delegate().messageLabelTextField()->text(), QString());
  }
};

SUBCONV_APP_TEST_MAIN(FileIntakeTest)
#include "FileIntakeTest.moc"
