// What the window offers after a batch: converting the same files again with
// other choices, more files through buttons and the drop zone, an empty list,
// and the answers remembered for the questions, with their reset.
#include "AppTestSupport.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeView>

using subconv::app::AppDelegate;
using subconv::app::test::Fixtures;
using subconv::app::test::FreshSettings;
using subconv::app::test::LaunchedWindow;
using subconv::app::test::shownRows;
using subconv::app::test::waitForCompletion;
using subconv::app::test::waitForPlanning;

namespace {

const QByteArray kSami = "<SAMI>\n<BODY>\n<SYNC Start=1000><P>Hello\n<SYNC Start=2500><P>&nbsp;\n</BODY>\n</SAMI>\n";
const QByteArray kSubRip = "1\n00:00:01,000 --> 00:00:02,000\nHello\n";
const QByteArray kConverted = "1\n00:00:01,000 --> 00:00:02,500\nHello\n\n";

QByteArray onDisk(const QString& path) { return QFile::encodeName(path); }

void answer(AppDelegate& delegate, const char* button, bool dontAskAgain = false) {
  QVERIFY(waitForPlanning(delegate));
  QMessageBox* box = delegate.pendingQuestion();
  QVERIFY(box && box->isVisible());
  box->findChild<QCheckBox*>("dontAskAgainCheckBox")->setChecked(dontAskAgain);
  box->findChild<QPushButton*>(button)->click();
}

bool asked(AppDelegate& delegate) { return delegate.pendingQuestion() && delegate.pendingQuestion()->isVisible(); }

QFileDialog* openPanel() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (auto* panel = qobject_cast<QFileDialog*>(widget); panel && panel->isVisible()) return panel;
  }
  return nullptr;
}

QDialog* preferences() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->objectName() == u"preferencesDialog" && widget->isVisible()) return static_cast<QDialog*>(widget);
  }
  return nullptr;
}

}  // namespace

class SecondChanceTest : public QObject {
  Q_OBJECT

 private slots:
  void convertAgainUsesTheChoicesShownNow() {
    FreshSettings settings;
    Fixtures files;
    const QString film = files.write("film.smi", kSami);
    LaunchedWindow launched;
    AppDelegate& delegate = launched.delegate();
    QVERIFY(!delegate.convertAgainButton()->isEnabled());
    delegate.convertFiles({onDisk(film)});
    QVERIFY(waitForCompletion(delegate));
    QCOMPARE(files.read("film.srt"), kConverted);
    QVERIFY(delegate.convertAgainButton()->isEnabled());

    delegate.outputCharsetPopUpButton()->setCurrentText("Unicode (UTF-16LE)");
    delegate.lineDelimiterPopUpButton()->setCurrentText("Windows (CRLF)");
    QTest::mouseClick(delegate.convertAgainButton(), Qt::LeftButton);
    answer(delegate, "replaceButton");
    QVERIFY(waitForCompletion(delegate));
    QByteArray crlf = kConverted;
    crlf.replace("\n", "\r\n");
    const QString expected = QString::fromUtf8(crlf);
    QCOMPARE(files.read("film.srt"),
             "\xFF\xFE" + QByteArray(reinterpret_cast<const char*>(expected.utf16()), expected.size() * 2));
    QCOMPARE(shownRows(delegate), 1);
  }

  void clearEmptiesTheList() {
    FreshSettings settings;
    Fixtures files;
    const QString film = files.write("film.smi", kSami);
    LaunchedWindow launched;
    AppDelegate& delegate = launched.delegate();
    delegate.convertFiles({onDisk(film)});
    QVERIFY(waitForCompletion(delegate));
    QCOMPARE(delegate.dropZoneStack()->currentIndex(), 1);
    QTest::mouseClick(delegate.clearButton(), Qt::LeftButton);
    QCOMPARE(shownRows(delegate), 0);
    QVERIFY(delegate.results().isEmpty());
    QCOMPARE(delegate.dropZoneStack()->currentIndex(), 0);
    QCOMPARE(delegate.messageLabelTextField()->text(), QString());
    QVERIFY(!delegate.clearButton()->isEnabled());
    QVERIFY(!delegate.convertAgainButton()->isEnabled());
  }

  void theButtonsAndTheDropZoneOpenTheChoosers_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("mode");
    QTest::newRow("Add Files") << "addFilesButton" << int(QFileDialog::ExistingFiles);
    QTest::newRow("Add Folder") << "addFolderButton" << int(QFileDialog::Directory);
    QTest::newRow("a click on the drop zone") << "dropHintPage" << int(QFileDialog::ExistingFiles);
  }

  void theButtonsAndTheDropZoneOpenTheChoosers() {
    QFETCH(QString, how);
    QFETCH(int, mode);
    FreshSettings settings;
    Fixtures files;
    QVERIFY(QDir(files.path("")).mkdir("season"));
    files.write("season/film.smi", kSami);
    LaunchedWindow launched;
    launched.window().show();
    QVERIFY(QTest::qWaitForWindowExposed(&launched.window()));
    QWidget* control = launched.child<QWidget>(qPrintable(how));
    QVERIFY(control);
    QTest::mouseClick(control, Qt::LeftButton, {}, control->rect().center());
    QTRY_VERIFY(openPanel());
    QFileDialog* panel = openPanel();
    QCOMPARE(int(panel->fileMode()), mode);
    // Dialogs belong to the window: placed over it, not at the screen's corner.
    QCOMPARE(panel->parentWidget(), &launched.window());
    if (mode == int(QFileDialog::Directory)) {
      panel->setDirectory(files.path(""));
      panel->selectFile(files.path("season"));
    } else {
      panel->setDirectory(files.path("season"));
      panel->selectFile("film.smi");
    }
    static_cast<QDialog*>(panel)->accept();
    QVERIFY(waitForCompletion(launched.delegate()));
    QVERIFY(files.exists("season/film.srt"));
  }

  void theReTimingQuestionHasItsOwnAnswer() {
    FreshSettings settings;
    Fixtures files;
    const QString film = files.write("film.smi", kSami);
    files.write("film.srt", kSubRip);
    const QString other = files.write("other.srt", kSubRip);
    LaunchedWindow launched;
    AppDelegate& delegate = launched.delegate();
    delegate.syncTextField()->setText("1");
    delegate.convertFiles({onDisk(film), onDisk(other)});
    QVERIFY(waitForPlanning(delegate));
    // First the files an output replaces, then the originals re-timed.
    QVERIFY(asked(delegate));
    QVERIFY(!delegate.pendingQuestion()->informativeText().contains("re-time"));
    answer(delegate, "replaceButton", true);
    QTRY_VERIFY(asked(delegate));
    QVERIFY(delegate.pendingQuestion()->informativeText().contains("re-times the original file itself"));
    answer(delegate, "skipButton");
    QVERIFY(waitForCompletion(delegate));
    QCOMPARE(files.read("other.srt"), kSubRip);
    QCOMPARE(files.read("film.srt"), QByteArray("1\n00:00:02,000 --> 00:00:03,500\nHello\n\n"));

    // The answer to replacing does not silence the re-timing question.
    delegate.convertFiles({onDisk(film), onDisk(other)});
    QVERIFY(waitForPlanning(delegate));
    QVERIFY(asked(delegate));
    QVERIFY(delegate.pendingQuestion()->informativeText().contains("re-times the original file itself"));
    answer(delegate, "cancelButton");
  }

  void preferencesListTheAnswersAndResetThem() {
    FreshSettings settings;
    Fixtures files;
    const QString film = files.write("film.smi", kSami);
    files.write("film.srt", kSubRip);
    const QString other = files.write("other.srt", kSubRip);
    LaunchedWindow launched;
    AppDelegate& delegate = launched.delegate();
    launched.window().show();
    delegate.syncTextField()->setText("1");
    delegate.convertFiles({onDisk(film), onDisk(other)});
    QVERIFY(waitForPlanning(delegate));
    QMessageBox* box = delegate.pendingQuestion();
    box->findChild<QCheckBox*>("dontAskAgainCheckBox")->setChecked(true);
    box->findChild<QCheckBox*>("rememberCheckBox")->setChecked(true);
    box->findChild<QPushButton*>("skipButton")->click();
    QTRY_VERIFY(asked(delegate) && delegate.pendingQuestion() != box);
    answer(delegate, "replaceButton", true);
    QVERIFY(waitForCompletion(delegate));

    auto* action = launched.child<QAction>("actionPreferences");
    QCOMPARE(action->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Comma));
    action->trigger();
    QTRY_VERIFY(preferences());
    QDialog* dialog = preferences();
    QCOMPARE(dialog->parentWidget(), &launched.window());
    QCOMPARE(dialog->findChild<QLabel*>("replaceExistingAnswerLabel")->text(), QString("Skip"));
    QCOMPARE(dialog->findChild<QLabel*>("retimeOriginalsAnswerLabel")->text(), QString("Replace (until quitting)"));
    QCOMPARE(FreshSettings::open()->value(AppDelegate::kExistingFilesKey).toString(), QString("Skip"));

    QTest::mouseClick(dialog->findChild<QPushButton*>("resetAnswersButton"), Qt::LeftButton);
    QCOMPARE(dialog->findChild<QLabel*>("replaceExistingAnswerLabel")->text(), QString("Ask every time"));
    QCOMPARE(dialog->findChild<QLabel*>("retimeOriginalsAnswerLabel")->text(), QString("Ask every time"));
    QVERIFY(!FreshSettings::open()->contains(AppDelegate::kExistingFilesKey));
    // Escape closes it.
    QTest::keyClick(dialog, Qt::Key_Escape);
    QTRY_VERIFY(!preferences());

    delegate.convertFiles({onDisk(film)});
    QVERIFY(waitForPlanning(delegate));
    QVERIFY(asked(delegate));
    answer(delegate, "cancelButton");
  }

  void theAnswerStoredByEarlierVersionsMovesToItsStableKey_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("moved");
    QTest::newRow("Replace") << "Replace"
                             << "Replace";
    QTest::newRow("Skip") << "Skip"
                          << "Skip";
    QTest::newRow("unknown") << "Always"
                             << "";
  }

  void theAnswerStoredByEarlierVersionsMovesToItsStableKey() {
    QFETCH(QString, stored);
    QFETCH(QString, moved);
    FreshSettings settings;
    FreshSettings::open()->setValue("ExistingFiles", stored);
    LaunchedWindow launched;
    auto store = FreshSettings::open();
    QVERIFY(!store->contains("ExistingFiles"));
    QCOMPARE(store->value(AppDelegate::kExistingFilesKey).toString(), moved);
    // Re-timing was never what that answer meant to silence.
    QVERIFY(!store->contains(AppDelegate::kRetimeOriginalsKey));
  }

  void aLongBatchEndsWithANotificationWhenTheWindowIsNotActive_data() {
    QTest::addColumn<int>("afterMs");
    QTest::addColumn<QStringList>("notified");
    QTest::newRow("long enough") << 0 << QStringList{"Subtitle conversion ended", "Complete"};
    QTest::newRow("short batch") << 60000 << QStringList{};
  }

  void aLongBatchEndsWithANotificationWhenTheWindowIsNotActive() {
    QFETCH(int, afterMs);
    QFETCH(QStringList, notified);
    FreshSettings settings;
    Fixtures files;
    const QString film = files.write("film.smi", kSami);
    LaunchedWindow launched;
    QVERIFY(!launched.window().isActiveWindow());
    QStringList seen;
    launched.delegate().setBatchNotifier([&](const QString& summary, const QString& body) { seen << summary << body; },
                                         afterMs);
    launched.delegate().convertFiles({onDisk(film)});
    QVERIFY(waitForCompletion(launched.delegate()));
    QCOMPARE(seen, notified);
  }

  void aQuestionStaysOverTheMiddleOfTheWindow() {
    FreshSettings settings;
    Fixtures files;
    const QString film = files.write("film.smi", kSami);
    files.write("film.srt", kSubRip);
    LaunchedWindow launched;
    launched.window().move(0, 0);
    launched.window().show();
    QVERIFY(QTest::qWaitForWindowExposed(&launched.window()));
    launched.delegate().convertFiles({onDisk(film)});
    QVERIFY(waitForPlanning(launched.delegate()));
    QMessageBox* box = launched.delegate().pendingQuestion();
    QVERIFY(box && box->isVisible());
    QCOMPARE(box->parentWidget(), &launched.window());
    // As a window manager places the window after the question is up.
    launched.window().move(300, 200);
    QTRY_VERIFY(launched.window().frameGeometry().contains(box->frameGeometry().center()));
    QVERIFY((box->frameGeometry().center() - launched.window().frameGeometry().center()).manhattanLength() <= 2);
    answer(launched.delegate(), "cancelButton");
  }

  void theWindowKeepsItsSizeAndPlace() {
    FreshSettings settings;
    {
      LaunchedWindow launched;
      launched.window().resize(640, 520);
      launched.delegate().applicationWillTerminate();
    }
    LaunchedWindow again;
    QCOMPARE(again.window().size(), QSize(640, 520));
  }
};

SUBCONV_APP_TEST_MAIN(SecondChanceTest)
#include "SecondChanceTest.moc"
