#include "AppTestSupport.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using subconv::app::AppDelegate;
using subconv::app::BatchArguments;
using subconv::app::DragginView;
using subconv::app::test::Fixtures;
using subconv::app::test::FreshSettings;
using subconv::app::test::LaunchedWindow;
using subconv::app::test::uriList;
using subconv::app::test::waitForCompletion;

namespace {

// The same cue as in kSubRip, from 1000 to 2000 ms: the second SYNC holds only a non-breaking
// space, which clears the text and so ends the cue.
const QByteArray kSami = "<SAMI>\n<BODY>\n<SYNC Start=1000><P>Hello\n<SYNC Start=2000><P>&nbsp;\n</BODY>\n</SAMI>\n";
const QByteArray kSubRip = "1\n00:00:01,000 --> 00:00:02,000\nHello\n";

// Sends a drag entering the view, through the application as a real drag
// is (it skips widgets that take no drops); true when the view accepted it
// to copy. Unless the drop follows, the drag then leaves again.
bool enterDrag(DragginView* view, const QMimeData* data, Qt::DropActions actions, bool thenLeave = true) {
  // The event only borrows the mime data, so the caller must keep it alive until the drag has left
  // or been dropped.
  QDragEnterEvent enter(QPoint(10, 10), actions, data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(view, &enter);
  // Acceptance alone is not enough: an accepted event can still carry a move or link action, so
  // the action the view settled on is checked as well.
  const bool accepted = enter.isAccepted() && enter.dropAction() == Qt::CopyAction;
  if (accepted && thenLeave) {
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(view, &leave);
  }
  return accepted;
}

// A whole drag: it enters the view and, when accepted there, is dropped.
bool drop(DragginView* view, const QMimeData* data, Qt::DropActions actions) {
  // Passing false keeps the drag over the view, because a leave event here would end it before the
  // drop. A refused enter ends the gesture at once, as it does with a real drag.
  if (!enterDrag(view, data, actions, false)) return false;
  QDropEvent event(QPointF(10, 10), actions, data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(view, &event);
  return event.isAccepted();
}

// The delegate takes paths as bytes, and encodeName gives the form in which Qt itself would pass
// this name to the file system.
QByteArray bytes(const QString& path) { return QFile::encodeName(path); }

QList<QByteArray> byteList(const QStringList& paths) {
  QList<QByteArray> list;
  for (const QString& path : paths) list << path.toUtf8();
  return list;
}

// A file under a name of raw bytes, whatever the locale makes of them.
QByteArray writeRaw(const QByteArray& folder, const QByteArray& name, const QByteArray& contents) {
  const QByteArray path = folder + '/' + name;
  // open() takes the name byte for byte. QFile would need a QString, which cannot carry bytes that
  // are invalid in the locale's encoding.
  const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // A short write counts as a failure too, and qFatal ends the program, so a caller never goes on
  // with a damaged fixture. Empty contents pass, since write then returns 0, which equals the
  // size.
  if (fd < 0 || ::write(fd, contents.constData(), contents.size()) != contents.size())
    qFatal("cannot write %s", path.constData());
  ::close(fd);
  return path;
}

// Removes files whose names no QString holds when it goes, before the
// fixtures' folder does: QTemporaryDir cannot remove them and would leave
// its folder behind.
struct RawNames {
  QList<QByteArray> paths;
  ~RawNames() {
    for (const QByteArray& path : paths) ::unlink(path.constData());
  }
};

// Asks the system directly with the raw bytes, for names that QFile::exists cannot find. Any stat
// failure reads as absent.
bool rawExists(const QByteArray& path) {
  struct stat info {};
  return ::stat(path.constData(), &info) == 0;
}

// "한국어 자막" in code page 949, as unzip leaves a Windows archive's names.
const QByteArray kCp949Stem = "\xc7\xd1\xb1\xb9\xbe\xee \xc0\xda\xb8\xb7";

// Finds the panel among the application's top-level widgets, since the calls that open it do not
// return it. Hidden dialogs are skipped, so a panel already closed is not picked up. The result is
// null when none is showing, and the caller does not own it.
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
    QTest::newRow("vtt") << QStringList{"/m/a.vtt", "/m/b.VTT"} << true;
    QTest::newRow("vt") << QStringList{"/m/a.vt"} << false;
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
    QCOMPARE(launched.delegate().checkFiles(byteList(paths)), admitted);
  }

  void dragsAreAcceptedOrRefusedAsAWhole_data() {
    QTest::addColumn<QList<QUrl>>("urls");
    QTest::addColumn<int>("actions");
    QTest::addColumn<bool>("accepted");
    const auto files = [](QStringList paths) { return subconv::app::test::fileUrls(paths); };
    QTest::newRow("two subtitles to copy") << files({"/m/a.SRT", "/m/b.Smi"}) << int(Qt::CopyAction) << true;
    QTest::newRow("WebVTT to copy") << files({"/m/a.vtt"}) << int(Qt::CopyAction) << true;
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

  // Only this machine's files are files: a URI naming another host is
  // refused, and with it the whole list, rather than read as a local path.
  void uriListsGiveOnlyThisMachinesFiles_data() {
    QTest::addColumn<QByteArray>("uriList");
    QTest::addColumn<bool>("local");
    QTest::addColumn<QByteArrayList>("paths");
    QTest::newRow("no host") << QByteArray("file:///m/a.srt\r\n") << true << QByteArrayList{"/m/a.srt"};
    QTest::newRow("localhost") << QByteArray("file://localhost/m/a.srt") << true << QByteArrayList{"/m/a.srt"};
    QTest::newRow("localhost in capitals")
        << QByteArray("FILE://LocalHost/m/a.srt") << true << QByteArrayList{"/m/a.srt"};
    QTest::newRow("one slash") << QByteArray("file:/m/a.srt") << true << QByteArrayList{"/m/a.srt"};
    QTest::newRow("escaped bytes, comments")
        << QByteArray("# from a file manager\r\nfile:///m/%ED%95%9C%20%B0%A1.srt\r\n") << true
        << QByteArrayList{"/m/\xED\x95\x9C \xB0\xA1.srt"};
    QTest::newRow("another host") << QByteArray("file://otherhost/m/a.srt") << false << QByteArrayList{};
    QTest::newRow("a host named like a path") << QByteArray("file://m/a.srt") << false << QByteArrayList{};
    QTest::newRow("one file of another host")
        << QByteArray("file:///m/a.srt\r\nfile://otherhost/m/b.srt\r\n") << false << QByteArrayList{};
    QTest::newRow("a host and no path") << QByteArray("file://otherhost") << false << QByteArrayList{};
    QTest::newRow("localhost and no path") << QByteArray("file://localhost") << false << QByteArrayList{};
    QTest::newRow("not a file") << QByteArray("https://example.org/a.srt") << false << QByteArrayList{};
    QTest::newRow("a relative name") << QByteArray("file:a.srt") << false << QByteArrayList{};
  }

  void uriListsGiveOnlyThisMachinesFiles() {
    QFETCH(QByteArray, uriList);
    QFETCH(bool, local);
    QFETCH(QByteArrayList, paths);
    const std::optional<subconv::app::FilePaths> found = subconv::app::localPathsFromUriList(uriList);
    QCOMPARE(found.has_value(), local);
    if (found) QCOMPARE(*found, paths);
  }

  void aDragOfTextIsRefused() {
    FreshSettings settings;
    LaunchedWindow launched;
    QMimeData text;
    // The text is a path with an admitted extension, so the refusal must come from the data
    // holding text and no URLs, not from the name.
    text.setText("/m/a.srt");
    QVERIFY(!enterDrag(launched.delegate().dragginView(), &text, Qt::CopyAction));
  }

  void theDropViewRefusesEverythingWithoutADelegate() {
    FreshSettings settings;
    // With false, the launch step is left to the test, which calls applicationDidFinishLaunching
    // itself further down.
    LaunchedWindow notLaunched(false);
    DragginView* view = notLaunched.delegate().dragginView();
    QVERIFY(view);
    // The widget does take drops at this point, so Qt delivers the events and the refusals below
    // are the view's own decision.
    QVERIFY(view->acceptDrops());
    auto data = uriList(subconv::app::test::fileUrls({"/m/a.srt"}));
    QVERIFY(!enterDrag(view, data.get(), Qt::CopyAction));
    QVERIFY(!drop(view, data.get(), Qt::CopyAction));

    notLaunched.delegate().applicationDidFinishLaunching();
    QCOMPARE(view->delegate(), &notLaunched.delegate());
    QVERIFY(enterDrag(view, data.get(), Qt::CopyAction));

    // Taking the delegate away later also switches drops off on the widget, unlike the state
    // before the launch, where they were on without a delegate.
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
    QVERIFY(subconv::app::test::waitForPlanning(delegate));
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
    delegate.application({bytes(film)});
    QCoreApplication::processEvents();
    QVERIFY(subconv::app::test::waitForPlanning(delegate));
    QCOMPARE(delegate.messageLabelTextField()->text(), QString("Converting"));
    QVERIFY(!delegate.run());
    auto data = uriList(subconv::app::test::fileUrls({film}));
    QVERIFY(enterDrag(delegate.dragginView(), data.get(), Qt::CopyAction));
    QVERIFY(waitForCompletion(delegate));
  }

  void openRequestsAtStartWaitForTheLaunchAndItsSettings() {
    FreshSettings settings;
    // Stored before the window exists, so that the launch finds it. The output type is saved as
    // its display text.
    FreshSettings::open()->setValue("OutputType", "SAMI (smi)");
    Fixtures files;
    const QString film = files.write("film.srt", kSubRip);
    LaunchedWindow launched(false);
    AppDelegate& delegate = launched.delegate();
    QList<BatchArguments> seen;
    delegate.setConversionRunner([&](const QByteArray& path, const BatchArguments& arguments) {
      seen << arguments;
      return subconv::app::runConversionJob(path, arguments);
    });

    // As at start-up: the request comes before the launch sequence.
    delegate.application({bytes(film)});
    // The request is held, not started, since the settings have not been applied yet.
    QCOMPARE(delegate.batchFileCount(), 0);
    delegate.applicationDidFinishLaunching();
    QVERIFY(waitForCompletion(delegate));
    QCOMPARE(seen.size(), 1);
    // SAMI output shows that the held request ran with the stored setting. The SubRip input
    // film.srt therefore becomes film.smi.
    QCOMPARE(seen.first().outputType, subconv::SubtitleTypeSAMI);
    QVERIFY(files.exists("film.smi"));
  }

  void openRequestsAreNotFilteredByExtension() {
    FreshSettings settings;
    Fixtures files;
    const QString notes = files.write("notes.txt", kSubRip);
    LaunchedWindow launched;
    QList<QByteArray> converted;
    launched.delegate().setConversionRunner([&](const QByteArray& path, const BatchArguments&) {
      converted << path;
      return subconv::SaveResult{subconv::SaveStatus::Written, {}, {}, {}};
    });
    launched.delegate().application({bytes(notes)});
    QVERIFY(waitForCompletion(launched.delegate()));
    QCOMPARE(converted, QList<QByteArray>{bytes(notes)});
  }

  void theOpenPanelIsNonBlockingAndConvertsTheChosenFiles() {
    FreshSettings settings;
    Fixtures files;
    const QString a = files.write("a.smi", kSami);
    const QString b = files.write("b.smi", kSami);
    LaunchedWindow launched;
    launched.window().show();
    AppDelegate& delegate = launched.delegate();
    QList<QByteArray> converted;
    delegate.setConversionRunner([&](const QByteArray& path, const BatchArguments& arguments) {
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
    QCOMPARE(panel->nameFilters(), QStringList{"Subtitle files (*.smi *.sami *.srt *.vtt)"});
    panel->setDirectory(QFileInfo(a).absolutePath());
    panel->selectFile("\"a.smi\" \"b.smi\"");
    QCOMPARE(panel->selectedFiles(), (QStringList{a, b}));
    static_cast<QDialog*>(panel)->accept();  // public in QDialog, overridden by the panel

    QVERIFY(waitForCompletion(delegate));
    QCOMPARE(converted.size(), 2);
    QVERIFY(converted.contains(bytes(a)) && converted.contains(bytes(b)));
    QVERIFY(files.exists("a.srt") && files.exists("b.srt"));
    QVERIFY(!delegate.run());
  }

  void aCancelledOpenPanelDoesNothing() {
    FreshSettings settings;
    LaunchedWindow launched;
    launched.window().show();
    bool converted = false;
    launched.delegate().setConversionRunner([&](const QByteArray&, const BatchArguments&) {
      converted = true;
      return subconv::SaveResult{};
    });
    launched.delegate().openDocument();
    QFileDialog* panel = openPanel();
    QVERIFY(panel);
    panel->reject();
    // Gives a conversion queued by mistake the chance to run, so that the checks below would catch
    // it.
    QCoreApplication::processEvents();
    QVERIFY(!converted);
    QCOMPARE(launched.delegate().batchFileCount(), 0);
    QCOMPARE(launched.delegate().messageLabelTextField()->text(), QString());
  }

  void theWholeWindowIsTheDropTarget() {
    FreshSettings settings;
    LaunchedWindow launched;
    // Drops outside the dashed frame land on the same view.
    QCOMPARE(launched.window().centralWidget(), launched.delegate().dragginView());
    // The sync field takes no file drags of its own.
    QVERIFY(!launched.delegate().syncTextField()->acceptDrops());
  }

  void anAcceptableDragHighlightsTheDropZone() {
    FreshSettings settings;
    LaunchedWindow launched;
    DragginView* view = launched.delegate().dragginView();
    auto* frame = launched.child<QWidget>("dropZoneFrame");
    auto data = uriList(subconv::app::test::fileUrls({"/m/a.srt"}));
    // False keeps the drag over the view. With the usual leave event the highlight would be gone
    // before it could be seen.
    QVERIFY(enterDrag(view, data.get(), Qt::CopyAction, false));
    QVERIFY(view->highlighted());
    QCOMPARE(frame->property("dropActive").toBool(), true);
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(view, &leave);
    QVERIFY(!view->highlighted());
    QCOMPARE(frame->property("dropActive").toBool(), false);
  }

  void aRefusedDragIsExplained_data() {
    QTest::addColumn<QList<QUrl>>("urls");
    QTest::addColumn<int>("actions");
    QTest::addColumn<QString>("explanation");
    const auto files = [](QStringList paths) { return subconv::app::test::fileUrls(paths); };
    QTest::newRow("other files")
        << files({"/m/a.srt", "/m/notes.txt"}) << int(Qt::CopyAction)
        << "Only SAMI (.smi, .sami), SubRip (.srt) and WebVTT (.vtt) files and folders can be dropped, not notes.txt";
    QTest::newRow("web address") << QList<QUrl>{QUrl("https://example.org/a.srt")} << int(Qt::CopyAction)
                                 << "Only files on this computer can be dropped";
    QTest::newRow("no copying") << files({"/m/a.srt"}) << int(Qt::MoveAction)
                                << "These files cannot be copied from there";
  }

  void aRefusedDragIsExplained() {
    QFETCH(QList<QUrl>, urls);
    QFETCH(int, actions);
    QFETCH(QString, explanation);
    FreshSettings settings;
    LaunchedWindow launched;
    auto data = uriList(urls);
    QVERIFY(!enterDrag(launched.delegate().dragginView(), data.get(), Qt::DropActions(actions)));
    QVERIFY(!launched.delegate().dragginView()->highlighted());
    QCOMPARE(launched.delegate().messageLabelTextField()->text(), explanation);
    // The next acceptable drag puts the status back.
    auto good = uriList(subconv::app::test::fileUrls({"/m/a.srt"}));
    // No batch has run in this window, so the status that comes back is the empty one.
    QVERIFY(enterDrag(launched.delegate().dragginView(), good.get(), Qt::CopyAction));
    QCOMPARE(launched.delegate().messageLabelTextField()->text(), QString());
  }

  void aDroppedFolderGivesItsSubtitleFilesRecursively() {
    FreshSettings settings;
    Fixtures files;
    // mkpath also creates the folders in between, which the files written below need.
    QVERIFY(QDir(files.path("")).mkpath("season/extras/deeper"));
    files.write("season/e01.smi", kSami);
    files.write("season/e02.SAMI", kSami);
    files.write("season/notes.txt", "not a subtitle");
    files.write("season/extras/deeper/e03.smi", kSami);
    LaunchedWindow launched;
    AppDelegate& delegate = launched.delegate();
    // The folder's name has no subtitle extension and the drop must still be taken, because a
    // folder is judged by what it holds.
    auto data = uriList(subconv::app::test::fileUrls({files.path("season")}));
    QVERIFY(drop(delegate.dragginView(), data.get(), Qt::CopyAction));
    QVERIFY(waitForCompletion(delegate));
    // The three are e01.smi, e02.SAMI and the deeply nested e03.smi. Inside a folder notes.txt is
    // passed over, whereas dragged directly it would have the whole drag refused.
    QCOMPARE(delegate.batchFileCount(), 3);
    QCOMPARE(delegate.messageLabelTextField()->text(), QString("Complete"));
    QVERIFY(files.exists("season/e01.srt") && files.exists("season/e02.srt"));
    QVERIFY(files.exists("season/extras/deeper/e03.srt"));
    QVERIFY(!files.exists("season/notes.srt"));
  }

  void aFolderWithoutSubtitlesSaysSo() {
    FreshSettings settings;
    Fixtures files;
    QVERIFY(QDir(files.path("")).mkdir("empty"));
    files.write("empty/notes.txt", "x");
    LaunchedWindow launched;
    auto data = uriList(subconv::app::test::fileUrls({files.path("empty")}));
    QVERIFY(drop(launched.delegate().dragginView(), data.get(), Qt::CopyAction));
    QCOMPARE(launched.delegate().batchFileCount(), 0);
    QVERIFY(!launched.delegate().run());
    QCOMPARE(launched.delegate().messageLabelTextField()->text(),
             QString("No subtitle files (.smi, .sami, .srt, .vtt) in the folders"));
  }

  void moreThanTheLimitInFoldersAsksFirst() {
    FreshSettings settings;
    Fixtures files;
    QVERIFY(QDir(files.path("")).mkdir("many"));
    const QByteArray folder = bytes(files.path("many"));
    // The loop includes the limit itself, so it makes one file more than the limit, the smallest
    // number that has to raise the question. The files can be empty because the runner set below
    // never reads them.
    for (std::size_t i = 0; i <= AppDelegate::kFolderFileLimit; ++i) {
      writeRaw(folder, "f" + QByteArray::number(qulonglong(i)) + ".srt", {});
    }
    LaunchedWindow launched;
    AppDelegate& delegate = launched.delegate();
    int conversions = 0;
    delegate.setConversionRunner([&](const QByteArray&, const BatchArguments&) {
      ++conversions;
      return subconv::SaveResult{subconv::SaveStatus::Written, {}, {}, {}};
    });

    delegate.takeFiles({folder});
    QMessageBox* box = delegate.pendingQuestion();
    QVERIFY(box);
    QVERIFY2(box->informativeText().contains("more than 10,000"), qPrintable(box->informativeText()));
    // Cancelling drops the whole batch: no conversion runs, not even for the files below the
    // limit.
    box->findChild<QPushButton*>("cancelButton")->click();
    QCoreApplication::processEvents();
    QCOMPARE(conversions, 0);
    QCOMPARE(delegate.messageLabelTextField()->text(), QString("Nothing was converted"));

    delegate.takeFiles({folder});
    // The question from the first round may still be around, so the test waits for a box other
    // than that one before it clicks.
    QTRY_VERIFY(delegate.pendingQuestion() && delegate.pendingQuestion() != box);
    delegate.pendingQuestion()->findChild<QPushButton*>("convertAllButton")->click();
    QVERIFY(waitForCompletion(delegate, 60000));
    // Agreeing converts all the files, including the one beyond the limit; the batch is not cut
    // off there.
    QCOMPARE(conversions, int(AppDelegate::kFolderFileLimit) + 1);
  }

  void theOpenFolderPanelTakesAFolder() {
    FreshSettings settings;
    Fixtures files;
    QVERIFY(QDir(files.path("")).mkdir("season"));
    files.write("season/e01.smi", kSami);
    LaunchedWindow launched;
    launched.window().show();
    launched.child<QAction>("actionOpenFolder")->trigger();
    QFileDialog* panel = openPanel();
    QVERIFY(panel);
    QCOMPARE(panel->fileMode(), QFileDialog::Directory);
    // The panel is pointed at the parent and the folder is then chosen by name, so what it returns
    // is season itself and not the file within.
    panel->setDirectory(files.path(""));
    panel->selectFile("season");
    static_cast<QDialog*>(panel)->accept();
    QVERIFY(waitForCompletion(launched.delegate()));
    QVERIFY(files.exists("season/e01.srt"));
  }

  // Names in code page 949 under a UTF-8 locale: no QString holds them.
  void namesThatAreNotUtf8ConvertFromDropsAndRequests_data() {
    // The three ways differ in how the name travels: as raw bytes of a uri-list, as a QUrl, or as
    // a plain byte path. All must lead to the same output file.
    QTest::addColumn<QString>("way");
    QTest::newRow("text/uri-list as a file manager sends it") << "raw uri-list";
    QTest::newRow("QMimeData::setUrls") << "setUrls";
    QTest::newRow("open request") << "request";
  }

  void namesThatAreNotUtf8ConvertFromDropsAndRequests() {
    QFETCH(QString, way);
    FreshSettings settings;
    Fixtures files;
    const QByteArray folder = bytes(files.path(""));
    const RawNames raw{{folder + '/' + kCp949Stem + ".smi", folder + '/' + kCp949Stem + ".srt"}};
    const QByteArray input = writeRaw(folder, kCp949Stem + ".smi", kSami);
    QVERIFY(!QFile::exists(QFile::decodeName(input)));  // what a QString path would have met
    LaunchedWindow launched;
    AppDelegate& delegate = launched.delegate();
    const QByteArray uri = "file://" + input.toPercentEncoding("/");
    if (way == "raw uri-list") {
      QMimeData data;
      data.setData("text/uri-list", uri + "\r\n");
      QVERIFY(drop(delegate.dragginView(), &data, Qt::CopyAction));
    } else if (way == "setUrls") {
      auto data = uriList({QUrl::fromEncoded(uri)});
      QVERIFY(drop(delegate.dragginView(), data.get(), Qt::CopyAction));
    } else {
      delegate.application({input});
    }
    QVERIFY(waitForCompletion(delegate));
    QCOMPARE(delegate.messageLabelTextField()->text(), QString("Complete"));
    QVERIFY(rawExists(folder + '/' + kCp949Stem + ".srt"));
    QCOMPARE(delegate.results().value(0).input, input);
  }

  void theOpenPanelFindsANameThatIsNotUtf8() {
    FreshSettings settings;
    Fixtures files;
    const QByteArray folder = bytes(files.path(""));
    const RawNames raw{{folder + '/' + kCp949Stem + ".smi", folder + '/' + kCp949Stem + ".srt"}};
    writeRaw(folder, kCp949Stem + ".smi", kSami);
    LaunchedWindow launched;
    launched.window().show();
    launched.delegate().openDocument();
    QFileDialog* panel = openPanel();
    QVERIFY(panel);
    panel->setDirectory(files.path(""));
    // The name as the panel shows it, with replacement characters.
    panel->selectFile(QFile::decodeName(kCp949Stem + ".smi"));
    static_cast<QDialog*>(panel)->accept();
    QVERIFY(waitForCompletion(launched.delegate()));
    QCOMPARE(launched.delegate().messageLabelTextField()->text(), QString("Complete"));
    QVERIFY(rawExists(folder + '/' + kCp949Stem + ".srt"));
  }
};

SUBCONV_APP_TEST_MAIN(FileIntakeTest)
#include "FileIntakeTest.moc"
