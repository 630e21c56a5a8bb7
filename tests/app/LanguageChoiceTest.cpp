#include "AppTestSupport.h"
#include "app/SplitOutputs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeView>

using subconv::app::AppDelegate;
using subconv::app::test::Fixtures;
using subconv::app::test::FreshSettings;
using subconv::app::test::LaunchedWindow;
using subconv::app::test::shownCell;
using subconv::app::test::shownText;
using subconv::app::test::waitForCompletion;
using subconv::app::test::waitForPlanning;

namespace {

// Korean and English in one file, as Korean SAMI files usually come; the
// second Korean line is in italics.
const QByteArray kBilingualSami =
    "<SAMI>\n<HEAD>\n<STYLE TYPE=\"text/css\">\n<!--\nP { margin-left: 8pt; }\n"
    ".KRCC { Name: Korean; lang: ko-KR; SAMIType: CC; }\n"
    ".ENCC { Name: English; lang: en-US; SAMIType: CC; }\n-->\n</STYLE>\n</HEAD>\n<BODY>\n"
    "<SYNC Start=1000><P Class=KRCC>안녕하세요<P Class=ENCC>Hello\n"
    "<SYNC Start=2500><P Class=KRCC>&nbsp;<P Class=ENCC>&nbsp;\n"
    "<SYNC Start=3000><P Class=KRCC><i>잘 가요</i><P Class=ENCC>Goodbye\n"
    "<SYNC Start=4000><P Class=KRCC>&nbsp;<P Class=ENCC>&nbsp;\n"
    "</BODY>\n</SAMI>\n";
// Has no STYLE block and no Class on its paragraphs, so nothing in it tells a language.
const QByteArray kMonolingualSami =
    "<SAMI>\n<BODY>\n<SYNC Start=1000><P>Hello<br>world\n<SYNC Start=2500><P>&nbsp;\n</BODY>\n</SAMI>\n";

// The delegate takes paths as bytes, in the encoding of the file system, not as QString.
QByteArray onDisk(const QString& path) { return QFile::encodeName(path); }

// The fixed choices carry no code, so items with empty data are left out and the list is empty
// until a batch has found languages or a stored one is chosen. The order of the pop-up is kept.
QStringList offeredCodes(const QComboBox* popUp) {
  QStringList codes;
  for (int i = 0; i < popUp->count(); ++i) {
    if (!popUp->itemData(i).toString().isEmpty()) codes << popUp->itemData(i).toString();
  }
  return codes;
}

void chooseLanguage(QComboBox* popUp, const QString& code) {
  const int index = popUp->findData(code);
  // Stops the run at once. Passing -1 on to setCurrentIndex would clear the selection, and the
  // test would go on without the language it asked for.
  if (index < 0) qFatal("no such language: %s", qPrintable(code));
  popUp->setCurrentIndex(index);
}

// Converts and waits; outputs that exist are replaced without asking.
bool convert(AppDelegate& delegate, const QString& path) {
  // Set before every conversion, because tests convert the same file twice. Without it the second
  // conversion would meet its own earlier output and could stop at the question that the splitting
  // test answers.
  FreshSettings::open()->setValue(AppDelegate::kExistingFilesKey, "Replace");
  delegate.convertFiles({onDisk(path)});
  return waitForCompletion(delegate);
}

}  // namespace

class LanguageChoiceTest : public QObject {
  Q_OBJECT

 private slots:
  void theChoicesStartWithAllTogetherAndPlainText() {
    FreshSettings settings;
    LaunchedWindow launched;
    AppDelegate& delegate = launched.delegate();
    QCOMPARE(delegate.languagesLabelTextField()->text(), QString("Lan&guages"));
    // The mnemonic in a label's text moves the focus to its buddy, so Alt+G works only with this
    // link in place.
    QCOMPARE(delegate.languagesLabelTextField()->buddy(), delegate.languagesPopUpButton());
    QCOMPARE(delegate.languagesPopUpButton()->accessibleName(), QString("Languages"));
    QCOMPARE(delegate.languagesPopUpButton()->currentText(), QString("All together"));
    QCOMPARE(delegate.languagesPopUpButton()->itemText(1), QString("Each to its own file"));
    QVERIFY(offeredCodes(delegate.languagesPopUpButton()).isEmpty());
    QCOMPARE(delegate.keepStylingCheckBox()->text(), QString("&Keep italics, bold and colours"));
    QVERIFY(!delegate.keepStylingCheckBox()->isChecked());
    // An empty language together with splitLanguages false stands for all languages in one file.
    QVERIFY(delegate.batchArguments().language.empty());
    QVERIFY(!delegate.batchArguments().splitLanguages);
    QVERIFY(!delegate.batchArguments().keepStyling);
  }

  void allTogetherStacksTheLanguagesAndOffersThemAfterTheBatch() {
    FreshSettings settings;
    Fixtures files;
    const QString path = files.write("film.smi", kBilingualSami);
    LaunchedWindow launched;
    AppDelegate& delegate = launched.delegate();
    QVERIFY(convert(delegate, path));
    const QString srt = QString::fromUtf8(files.read("film.srt"));
    // Both paragraphs at 1000 ms become one subtitle with the languages on lines of their own, in
    // the order of the source.
    QVERIFY2(srt.contains("안녕하세요\nHello"), qPrintable(srt));
    // The order is that of the file, not the alphabet, which would put en first.
    QCOMPARE(offeredCodes(delegate.languagesPopUpButton()), (QStringList{"ko", "en"}));
    // Shown with their name and code; the choice stays where it was.
    const QComboBox* popUp = delegate.languagesPopUpButton();
    QCOMPARE(popUp->itemText(popUp->findData("ko")), QString("Korean (ko)"));
    QCOMPARE(popUp->itemText(popUp->findData("en")), QString("English (en)"));
    // Adding the languages to the pop-up must not move the selection, or the next batch would
    // write something the user did not choose.
    QCOMPARE(popUp->currentText(), QString("All together"));
  }

  // Qt Test calls the function with the _data suffix first and then runs the test once for each
  // row, and the column names must match those fetched there. The rows fix an order of precedence:
  // a code that is a known language gets that language's name, whatever the file says, so ko with
  // Hangul still gives Korean (ko). Otherwise the name from the file is used with the code behind
  // it, and without such a name the code stands alone.
  void aLanguageIsShownWithItsNameAndCode_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("nameInFile");
    QTest::addColumn<QString>("title");
    QTest::newRow("common language") << "ko"
                                     << "Hangul"
                                     << "Korean (ko)";
    QTest::newRow("common language, no name in the file") << "en"
                                                          << ""
                                                          << "English (en)";
    // Italian is titled by its own name for itself, and the English name given in the file is
    // passed over.
    QTest::newRow("other language, in its own") << "it"
                                                << "Italian"
                                                << "italiano (it)";
    QTest::newRow("class name with a name in the file") << "SUBTTL"
                                                        << "Subtitles"
                                                        << "Subtitles (SUBTTL)";
    QTest::newRow("class name alone") << "SUBTTL"
                                      << ""
                                      << "SUBTTL";
    // Two letters alone do not make a language code, so XQ is treated like any other class name.
    QTest::newRow("short class name that is no code") << "XQ"
                                                      << ""
                                                      << "XQ";
  }

  void aLanguageIsShownWithItsNameAndCode() {
    QFETCH(QString, code);
    QFETCH(QString, nameInFile);
    QFETCH(QString, title);
    QCOMPARE(subconv::app::languageTitle({code, nameInFile}), title);
  }

  // Each row lists the lines that must be in the output and those that must be missing, so a file
  // with both languages or with neither fails.
  void choosingALanguageWritesOnlyThatLanguage_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QStringList>("kept");
    QTest::addColumn<QStringList>("left");
    QTest::newRow("Korean") << "ko" << QStringList{"안녕하세요", "잘 가요"} << QStringList{"Hello", "Goodbye"};
    QTest::newRow("English") << "en" << QStringList{"Hello", "Goodbye"} << QStringList{"안녕하세요", "잘 가요"};
  }

  void choosingALanguageWritesOnlyThatLanguage() {
    QFETCH(QString, code);
    QFETCH(QStringList, kept);
    QFETCH(QStringList, left);
    FreshSettings settings;
    Fixtures files;
    const QString path = files.write("film.smi", kBilingualSami);
    LaunchedWindow launched;
    AppDelegate& delegate = launched.delegate();
    // This first conversion writes film.srt with both languages and is needed only to have the
    // codes offered. The one after the choice replaces that file.
    QVERIFY(convert(delegate, path));
    chooseLanguage(delegate.languagesPopUpButton(), code);
    QCOMPARE(delegate.batchArguments().language, code.toStdString());
    QVERIFY(convert(delegate, path));
    QCOMPARE(delegate.messageLabelTextField()->text(), QString("Complete"));
    const QString srt = QString::fromUtf8(files.read("film.srt"));
    for (const QString& text : kept) QVERIFY2(srt.contains(text), qPrintable(srt));
    for (const QString& text : left) QVERIFY2(!srt.contains(text), qPrintable(srt));
    // A single chosen language goes to the plain name. Only splitting puts the code into the name.
    QVERIFY(!files.exists("film.ko.srt"));
    QVERIFY(!files.exists("film.en.srt"));
    QCOMPARE(delegate.resultText(0), QString("film.srt (read as Unicode (UTF-8))"));
  }

  void eachToItsOwnFileWritesOneFilePerLanguageAndListsThem() {
    FreshSettings settings;
    Fixtures files;
    const QString path = files.write("film.smi", kBilingualSami);
    const QString plain = files.write("plain.smi", kMonolingualSami);
    LaunchedWindow launched;
    AppDelegate& delegate = launched.delegate();
    delegate.languagesPopUpButton()->setCurrentIndex(1);
    QVERIFY(delegate.batchArguments().splitLanguages);
    FreshSettings::open()->setValue(AppDelegate::kExistingFilesKey, "Replace");
    delegate.convertFiles({onDisk(path), onDisk(plain)});
    QVERIFY(waitForCompletion(delegate));
    QCOMPARE(delegate.messageLabelTextField()->text(), QString("Complete"));
    const QString korean = QString::fromUtf8(files.read("film.ko.srt"));
    const QString english = QString::fromUtf8(files.read("film.en.srt"));
    QVERIFY2(korean.contains("안녕하세요") && !korean.contains("Hello"), qPrintable(korean));
    QVERIFY2(english.contains("Goodbye") && !english.contains("잘 가요"), qPrintable(english));
    QVERIFY(!files.exists("film.srt"));
    // A file of one language keeps its usual name.
    QVERIFY(files.exists("plain.srt"));
    QCOMPARE(delegate.resultText(0), QString("film.ko.srt, film.en.srt (read as Unicode (UTF-8))"));
    QCOMPARE(delegate.resultText(1), QString("plain.srt (read as Unicode (UTF-8))"));
    QCOMPARE(shownText(delegate, 0, 1), delegate.resultText(0));

    // The file of each language is what choosing that language writes.
    chooseLanguage(delegate.languagesPopUpButton(), "en");
    QVERIFY(convert(delegate, path));
    QCOMPARE(files.read("film.srt"), english.toUtf8());
  }

  // The search is always for film.srt, and a row lists the files present and the ones to be found.
  // The plain name comes first and the tagged names follow sorted, so film.srt stands before
  // film.en.srt although s sorts after e. Note that film.SUBTTL_x.srt is present in one row but
  // not expected, while film.x_2.srt is expected in another.
  void theFilesASplitMayReplaceAreFoundBesideItsOutput_data() {
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("found");
    QTest::newRow("none") << QStringList{"film.smi", "other.ko.srt"} << QStringList{};
    QTest::newRow("the usual name") << QStringList{"film.srt"} << QStringList{"film.srt"};
    QTest::newRow("languages, sorted after the usual name")
        << QStringList{"film.srt", "film.ko.srt", "film.en.srt", "film.SUBTTL_x.srt"}
        << QStringList{"film.srt", "film.en.srt", "film.ko.srt"};
    // Each name misses the pattern in its own way: another extension, an empty tag, an ending
    // after .srt, and a longer stem.
    QTest::newRow("not a language's file")
        << QStringList{"film.ko.txt", "film..srt", "film.ko.en.srt.bak", "films.ko.srt"} << QStringList{};
    QTest::newRow("a tag with digits and dashes")
        << QStringList{"film.zh-hant.srt", "film.x_2.srt"} << QStringList{"film.x_2.srt", "film.zh-hant.srt"};
  }

  void theFilesASplitMayReplaceAreFoundBesideItsOutput() {
    QFETCH(QStringList, present);
    QFETCH(QStringList, found);
    Fixtures files;
    for (const QString& name : present) files.write(name, "x");
    QStringList names;
    // Only the path of the plain output is passed in, and its folder is searched for the rest. The
    // files need not come from a conversion, so a single letter of content is enough.
    for (const QByteArray& path : subconv::app::existingSplitOutputs(onDisk(files.path("film.srt")))) {
      // The results are full paths in the same folder, which is cut off below to compare the bare
      // names.
      QVERIFY(path.startsWith(onDisk(files.path(""))));
      names << QFile::decodeName(path.mid(path.lastIndexOf('/') + 1));
    }
    QCOMPARE(names, found);
  }

  // Both buttons are looked up by object name, so the test does not depend on their captions.
  void splittingAsksBeforeReplacingTheFilesOfEachLanguage_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("replaced");
    QTest::newRow("skip") << "skipButton" << false;
    QTest::newRow("replace") << "replaceButton" << true;
  }

  void splittingAsksBeforeReplacingTheFilesOfEachLanguage() {
    QFETCH(QString, button);
    QFETCH(bool, replaced);
    FreshSettings settings;
    Fixtures files;
    const QString path = files.write("film.smi", kBilingualSami);
    files.write("film.ko.srt", "earlier Korean");
    files.write("film.en.srt", "earlier English");
    LaunchedWindow launched;
    AppDelegate& delegate = launched.delegate();
    delegate.languagesPopUpButton()->setCurrentIndex(1);
    delegate.convertFiles({onDisk(path)});
    QVERIFY(waitForPlanning(delegate));
    QMessageBox* box = delegate.pendingQuestion();
    QVERIFY(box);
    QVERIFY2(box->informativeText().contains("(2): film.en.srt, film.ko.srt"), qPrintable(box->informativeText()));
    box->findChild<QPushButton*>(button)->click();
    // A batch whose every file is skipped is complete at once.
    if (delegate.batchRunning()) QVERIFY(waitForCompletion(delegate));
    QCOMPARE(delegate.messageLabelTextField()->text(), QString("Complete"));
    QCOMPARE(files.read("film.ko.srt") != "earlier Korean", replaced);
    QCOMPARE(files.read("film.en.srt") != "earlier English", replaced);
    QCOMPARE(delegate.resultText(0), replaced ? QString("film.ko.srt, film.en.srt (read as Unicode (UTF-8))")
                                              : QString("skipped: film.en.srt, film.ko.srt exists"));
  }

  void aLanguageTheFileLacksFailsItWithTheLanguagesItHas() {
    FreshSettings settings;
    FreshSettings::open()->setValue(AppDelegate::kLanguagesKey, "ja");
    Fixtures files;
    const QString path = files.write("film.smi", kBilingualSami);
    LaunchedWindow launched;
    AppDelegate& delegate = launched.delegate();
    QCOMPARE(delegate.batchArguments().language, std::string("ja"));
    QVERIFY(convert(delegate, path));
    QCOMPARE(delegate.messageLabelTextField()->text(), QString("Complete (1 of 1 failed)"));
    QCOMPARE(delegate.resultText(0), QString("the language is not in the file (it has ko, en)"));
    QCOMPARE(shownCell(delegate, 0).data(AppDelegate::kResultStateRole).toString(), QString("failed"));
    QVERIFY(!files.exists("film.srt"));
    // The language chosen stays chosen, beside the ones the file has.
    QCOMPARE(offeredCodes(delegate.languagesPopUpButton()), (QStringList{"ko", "en", "ja"}));
    QCOMPARE(delegate.languagesPopUpButton()->currentData().toString(), QString("ja"));
  }

  void keepStylingKeepsItalics_data() {
    QTest::addColumn<bool>("keep");
    QTest::newRow("kept") << true;
    QTest::newRow("plain") << false;
  }

  void keepStylingKeepsItalics() {
    QFETCH(bool, keep);
    FreshSettings settings;
    Fixtures files;
    const QString path = files.write("film.smi", kBilingualSami);
    LaunchedWindow launched;
    AppDelegate& delegate = launched.delegate();
    delegate.keepStylingCheckBox()->setChecked(keep);
    QCOMPARE(delegate.batchArguments().keepStyling, keep);
    QVERIFY(convert(delegate, path));
    const QString srt = QString::fromUtf8(files.read("film.srt"));
    // Checked first, so that a missing tag in the next comparison means plain text and not a lost
    // subtitle.
    QVERIFY2(srt.contains("잘 가요"), qPrintable(srt));
    // The source has the line in italics. With the option on, its i tags reach the SubRip file,
    // and with it off only the text does.
    QCOMPARE(srt.contains("<i>잘 가요</i>"), keep);
  }

  void theChoicesSurviveARestart_data() {
    QTest::addColumn<int>("index");  // -1: the language "en" found by a batch
    QTest::addColumn<bool>("keep");
    QTest::addColumn<QString>("stored");
    QTest::newRow("each to its own file, styled") << 1 << true << "Each";
    QTest::newRow("all together, plain") << 0 << false << "All";
    QTest::newRow("one language") << -1 << true << "en";
  }

  // Runs two windows one after the other on the same settings. The first makes the choice and
  // stores it, and the second must come up with the same title, check box and batch arguments.
  void theChoicesSurviveARestart() {
    QFETCH(int, index);
    QFETCH(bool, keep);
    QFETCH(QString, stored);
    FreshSettings settings;
    Fixtures files;
    const QString path = files.write("film.smi", kBilingualSami);
    QString title;
    {
      LaunchedWindow launched;
      AppDelegate& delegate = launched.delegate();
      QVERIFY(convert(delegate, path));
      // A language has no fixed index, so the row gives -1 and the item is found by its code.
      if (index < 0) {
        chooseLanguage(delegate.languagesPopUpButton(), "en");
      } else {
        delegate.languagesPopUpButton()->setCurrentIndex(index);
      }
      delegate.keepStylingCheckBox()->setChecked(keep);
      title = delegate.languagesPopUpButton()->currentText();
      // The choices are saved by this call. The inner block then ends the first window before the
      // second is made.
      delegate.applicationWillTerminate();
    }
    // What is stored is All, Each or a language code, not the title shown, so English (en) is
    // stored as en.
    QCOMPARE(FreshSettings::open()->value(AppDelegate::kLanguagesKey).toString(), stored);

    LaunchedWindow again;
    AppDelegate& delegate = again.delegate();
    // No batch has run in this window, so for the row with en the item must have been made from
    // the stored code alone.
    QCOMPARE(delegate.languagesPopUpButton()->currentText(), title);
    QCOMPARE(delegate.keepStylingCheckBox()->isChecked(), keep);
    QCOMPARE(delegate.batchArguments().splitLanguages, index == 1);
    QCOMPARE(delegate.batchArguments().language, index < 0 ? std::string("en") : std::string());
    QCOMPARE(delegate.batchArguments().keepStyling, keep);
  }

  void aStoredChoiceNamingNothingSelectsAllTogether_data() {
    QTest::addColumn<QString>("stored");
    QTest::newRow("empty") << "";
    QTest::newRow("all") << "All";
  }

  void aStoredChoiceNamingNothingSelectsAllTogether() {
    QFETCH(QString, stored);
    FreshSettings settings;
    FreshSettings::open()->setValue(AppDelegate::kLanguagesKey, stored);
    LaunchedWindow launched;
    // Neither value may be taken for a language code, which would add an item for it to the
    // pop-up.
    QCOMPARE(launched.delegate().languagesPopUpButton()->currentIndex(), 0);
    QVERIFY(offeredCodes(launched.delegate().languagesPopUpButton()).isEmpty());
  }

  void aLaterBatchOffersItsOwnLanguages() {
    FreshSettings settings;
    Fixtures files;
    const QString bilingual = files.write("film.smi", kBilingualSami);
    const QString plain = files.write("plain.smi", kMonolingualSami);
    LaunchedWindow launched;
    AppDelegate& delegate = launched.delegate();
    QVERIFY(convert(delegate, bilingual));
    QCOMPARE(offeredCodes(delegate.languagesPopUpButton()), (QStringList{"ko", "en"}));
    // A file whose paragraphs name no class has no language to offer.
    QVERIFY(convert(delegate, plain));
    // The new batch replaces the languages on offer instead of adding to them, so ko and en are
    // gone.
    QVERIFY(offeredCodes(delegate.languagesPopUpButton()).isEmpty());
    QCOMPARE(delegate.languagesPopUpButton()->currentText(), QString("All together"));
  }
};

SUBCONV_APP_TEST_MAIN(LanguageChoiceTest)
#include "LanguageChoiceTest.moc"
