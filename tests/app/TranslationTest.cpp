#include "AppTestSupport.h"
#include "app/Translations.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QTranslator>
#include <QTreeView>
#include <QXmlStreamReader>

using subconv::app::AppDelegate;
using subconv::app::BatchArguments;
using subconv::app::EncodingCatalogue;
using subconv::app::test::FreshSettings;
using subconv::app::test::LaunchedWindow;
using subconv::app::test::shownText;
using subconv::app::test::waitForCompletion;

namespace {

using subconv::LineDelimiterType;
using subconv::SubtitleType;

// One entry of the .ts file. A translation element with a type attribute, such as "unfinished",
// makes finished false.
struct Message {
  QString context;
  QString source;
  QString translation;
  bool finished = true;
};

// Walks the start elements in document order. A name element sets the context that the following
// messages copy, and a message element appends an entry that its source and translation children
// then fill. The isEmpty checks keep last() from being called on an empty list. An unreadable or
// malformed file aborts the test program through qFatal.
QList<Message> readTranslationSource(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) qFatal("cannot read %s", qPrintable(path));
  QXmlStreamReader xml(&file);
  QList<Message> messages;
  QString context;
  while (!xml.atEnd()) {
    xml.readNext();
    if (!xml.isStartElement()) continue;
    if (xml.name() == u"name") {
      context = xml.readElementText();
    } else if (xml.name() == u"message") {
      messages.append({context, {}, {}, true});
    } else if (xml.name() == u"source" && !messages.isEmpty()) {
      messages.last().source = xml.readElementText();
    } else if (xml.name() == u"translation" && !messages.isEmpty()) {
      // The attributes must be read before the text: readElementText moves the reader on to the
      // end element, which carries none.
      messages.last().finished = xml.attributes().value("type").isEmpty();
      // Plural messages hold their text in <numerusform> children.
      messages.last().translation = xml.readElementText(QXmlStreamReader::IncludeChildElements);
    }
  }
  // atEnd() is also true after a parse error, so without this check a damaged file would pass for
  // a shorter list of messages.
  if (xml.hasError()) qFatal("%s", qPrintable(xml.errorString()));
  return messages;
}

// findChildren returns a list of its own, so deleting translators inside the loop does not disturb
// the iteration. With none installed this does nothing, so a test may call it before cleanup does.
void removeTranslators() {
  for (QTranslator* translator : qApp->findChildren<QTranslator*>()) {
    QCoreApplication::removeTranslator(translator);
    delete translator;
  }
}

// Separators come out as empty strings, which lets a caller find the sections of a list.
QStringList items(const QComboBox* popUp) {
  QStringList titles;
  for (int i = 0; i < popUp->count(); ++i) titles << popUp->itemText(i);
  return titles;
}

}  // namespace

class TranslationTest : public QObject {
  Q_OBJECT

 private slots:
  // Runs after each test, even one that a failed QVERIFY left early, so Korean texts cannot leak
  // into the next.
  void cleanup() { removeTranslators(); }

  void theKoreanTranslationIsComplete() {
    const QList<Message> messages = readTranslationSource(SUBCONV_SOURCE_DIR "/app/translations/subconv_ko.ts");
    // Guards against an empty or nearly empty list, with which the loop below would pass having
    // checked little or nothing.
    QVERIFY(messages.size() > 60);
    for (const Message& message : messages) {
      QVERIFY2(message.finished && !message.translation.isEmpty(), qPrintable(message.context + ": " + message.source));
    }
  }

  void aKoreanLocaleLoadsTheKoreanTranslation() {
    QVERIFY(subconv::app::installTranslations(*qApp, QLocale(QLocale::Korean, QLocale::SouthKorea)));
    QCOMPARE(QCoreApplication::translate("AppDelegate", "Complete"), QString("완료"));
    // Without this the Korean translator would still be installed and would answer the English
    // lookup below.
    removeTranslators();
    // English needs no file: the keys are the English texts.
    QVERIFY(!subconv::app::installTranslations(*qApp, QLocale(QLocale::English, QLocale::UnitedStates)));
    QCOMPARE(QCoreApplication::translate("AppDelegate", "Complete"), QString("Complete"));
  }

  void everyEncodingNameAndFailureReasonHasAKoreanName() {
    QVERIFY(subconv::app::installTranslations(*qApp, QLocale(QLocale::Korean)));
    for (const QString& name : EncodingCatalogue::englishNames()) {
      const QString korean = QCoreApplication::translate("Encoding", name.toUtf8().constData());
      QVERIFY2(korean != name, qPrintable(name));
    }
    // Distinct English names stay distinct.
    QCOMPARE(EncodingCatalogue::fromAvailableEncodings().sortedNames().size(),
             EncodingCatalogue::englishNames().size());
    using subconv::FailureReason;
    for (FailureReason reason : {FailureReason::Unreadable,
                                 FailureReason::Undecodable,
                                 FailureReason::NoSubtitles,
                                 FailureReason::CannotWrite,
                                 FailureReason::NotRepresentable,
                                 FailureReason::TimeOutOfRange,
                                 FailureReason::TooLarge,
                                 FailureReason::NotRegularFile,
                                 FailureReason::OutputNotRegularFile,
                                 FailureReason::OutputReadOnly,
                                 FailureReason::OutputOwnerNotKept,
                                 FailureReason::OutputIsAnInput,
                                 FailureReason::SharedOutput,
                                 FailureReason::DuplicateInput,
                                 FailureReason::OutputExists,
                                 FailureReason::Unlockable,
                                 FailureReason::LanguageAbsent,
                                 FailureReason::SAMIUnderOutputName,
                                 FailureReason::SubRipUnderOutputName,
                                 FailureReason::WebVTTUnderOutputName,
                                 FailureReason::OutputOfAnotherInput,
                                 FailureReason::TooManyLanguages,
                                 FailureReason::SyncCueAbsent,
                                 FailureReason::SyncScaleUnusable}) {
      const char* english = subconv::describeFailure(reason);
      QVERIFY2(QCoreApplication::translate("FailureReason", english) != QString(english), english);
    }
  }

  void theWindowLaunchesInKorean() {
    FreshSettings settings;
    QVERIFY(subconv::app::installTranslations(*qApp, QLocale(QLocale::Korean)));
    LaunchedWindow launched;
    AppDelegate& delegate = launched.delegate();
    QCOMPARE(delegate.outputTypeLabelTextField()->text(), QString("출력 형식(&T)"));
    QCOMPARE(delegate.syncLabelTextField()->text(), QString("싱크(&Y)"));
    QCOMPARE(delegate.outputTypePopUpButton()->currentText(), QString("SubRip (srt)"));
    QCOMPARE(delegate.inputCharsetPopUpButton()->currentText(), QString("자동 (감지)"));
    QCOMPARE(delegate.outputCharsetPopUpButton()->currentText(), QString("유니코드(UTF-8)"));
    QCOMPARE(items(delegate.lineDelimiterPopUpButton()), (QStringList{"입력과 같게", "Unix (LF)", "Windows (CRLF)"}));
    QCOMPARE(delegate.outputCharsetPopUpButton()->itemText(0), QString("입력과 같게"));
    QCOMPARE(delegate.syncTextField()->text(), QString("0 초"));
    QCOMPARE(delegate.languagesLabelTextField()->text(), QString("언어(&G)"));
    QCOMPARE(delegate.languagesPopUpButton()->accessibleName(), QString("언어"));
    QCOMPARE(items(delegate.languagesPopUpButton()), (QStringList{"모든 언어를 한 파일에", "언어마다 따로 파일로"}));
    QCOMPARE(delegate.keepStylingCheckBox()->text(), QString("기울임꼴, 굵게, 색 유지(&K)"));
    QCOMPARE(launched.window().windowTitle(), QString("자막 변환기"));
    QCOMPARE(launched.child<QLabel>("dropHintLabel")->text(), QString("자막 파일이나 폴더를 여기에 끌어다 놓으세요"));

    // The common names first, then all Korean names in code-value order.
    const QStringList input = items(delegate.inputCharsetPopUpButton());
    QCOMPARE(input.first(), QString("자동 (감지)"));
    QCOMPARE(input.mid(2, 3), (QStringList{"유니코드(UTF-8)", "한국어(Windows, DOS)", "한국어(EUC)"}));
    QStringList all = input.mid(input.lastIndexOf(QString()) + 1);
    QStringList sorted = all;
    std::sort(sorted.begin(), sorted.end());
    QCOMPARE(all, sorted);
    QVERIFY(!items(delegate.outputCharsetPopUpButton()).contains(input.first()));
  }

  void koreanTitlesGiveTheSameArgumentsAndAreStored() {
    FreshSettings settings;
    QVERIFY(subconv::app::installTranslations(*qApp, QLocale(QLocale::Korean)));
    LaunchedWindow launched;
    AppDelegate& delegate = launched.delegate();
    delegate.outputTypePopUpButton()->setCurrentText("SAMI (smi)");
    delegate.inputCharsetPopUpButton()->setCurrentText("한국어(Windows, DOS)");
    delegate.outputCharsetPopUpButton()->setCurrentText("유니코드(UTF-16)");
    delegate.lineDelimiterPopUpButton()->setCurrentText("Windows (CRLF)");
    // Korean writes decimals with a full stop, as English does.
    delegate.syncTextField()->setText("-.5 초");
    BatchArguments expected{SubtitleType::SAMI, vq::kEncodingDOSKorean, vq::kEncodingUTF16, LineDelimiterType::Windows,
                            -0.5};
    expected.outputEncodingChosen = expected.lineDelimiterChosen = true;
    QCOMPARE(delegate.batchArguments(), expected);
    delegate.lineDelimiterPopUpButton()->setCurrentText("Unix (LF)");
    QCOMPARE(delegate.batchArguments().lineDelimiter, subconv::LineDelimiterTypeUnix);
    delegate.outputCharsetPopUpButton()->setCurrentText("입력과 같게");
    delegate.lineDelimiterPopUpButton()->setCurrentText("입력과 같게");
    QCOMPARE(delegate.batchArguments().outputEncoding, 0u);
    QVERIFY(!delegate.batchArguments().outputEncodingChosen);
    QVERIFY(!delegate.batchArguments().lineDelimiterChosen);
    delegate.lineDelimiterPopUpButton()->setCurrentText("Unix (LF)");

    delegate.applicationWillTerminate();
    // The same words as in English: switching the language keeps the choices.
    QCOMPARE(FreshSettings::open()->value(AppDelegate::kInputEncodingKey).toString(), QString("Korean (Windows, DOS)"));
    QCOMPARE(FreshSettings::open()->value(AppDelegate::kLineDelimiterKey).toString(), QString("lf"));
  }

  void choicesMadeInEnglishStayInKorean() {
    FreshSettings settings;
    {
      LaunchedWindow english;
      english.delegate().outputTypePopUpButton()->setCurrentText("SAMI (smi)");
      english.delegate().inputCharsetPopUpButton()->setCurrentText("Korean (Windows, DOS)");
      english.delegate().outputCharsetPopUpButton()->setCurrentText("Unicode (UTF-16)");
      english.delegate().applicationWillTerminate();
    }
    QVERIFY(subconv::app::installTranslations(*qApp, QLocale(QLocale::Korean)));
    LaunchedWindow korean;
    QCOMPARE(korean.delegate().outputTypePopUpButton()->currentText(), QString("SAMI (smi)"));
    QCOMPARE(korean.delegate().inputCharsetPopUpButton()->currentText(), QString("한국어(Windows, DOS)"));
    QCOMPARE(korean.delegate().outputCharsetPopUpButton()->currentText(), QString("유니코드(UTF-16)"));
  }

  void earlierKoreanTitlesSelectTheirSuccessors() {
    FreshSettings settings;
    FreshSettings::open()->setValue("InputEncoding", "자동 (UTF-8 또는 시스템 기본값)");
    FreshSettings::open()->setValue("LineDelimiter", "기본값");
    QVERIFY(subconv::app::installTranslations(*qApp, QLocale(QLocale::Korean)));
    LaunchedWindow launched;
    QCOMPARE(launched.delegate().inputCharsetPopUpButton()->currentText(), QString("자동 (감지)"));
    QCOMPARE(launched.delegate().lineDelimiterPopUpButton()->currentText(), QString("입력과 같게"));
  }

  void theBatchReportIsKorean() {
    FreshSettings settings;
    QVERIFY(subconv::app::installTranslations(*qApp, QLocale(QLocale::Korean)));
    LaunchedWindow launched;
    AppDelegate& delegate = launched.delegate();
    QStringList messages;
    delegate.setConversionRunner([&](const QByteArray& path, const BatchArguments& arguments) {
      messages << delegate.messageLabelTextField()->text();
      return subconv::app::runConversionJob(path, arguments);
    });
    delegate.convertFiles({"/nonexistent/a.srt", "/nonexistent/b.srt"});
    QVERIFY(waitForCompletion(delegate));
    QCOMPARE(messages, (QStringList{"변환 중", "변환 중"}));
    QCOMPARE(delegate.messageLabelTextField()->text(), QString("완료 (2개 중 2개 실패)"));
    QCOMPARE(shownText(delegate, 0, 1), QString("파일을 읽을 수 없습니다"));
    QCOMPARE(delegate.resultListView()->model()->headerData(0, Qt::Horizontal).toString(), QString("파일"));
  }

  void theLanguagesFoundAndALackingOneAreNamedInKorean() {
    FreshSettings settings;
    // Asks for Japanese, which the file written below lacks, so the conversion must fail and name
    // the languages found.
    FreshSettings::open()->setValue(AppDelegate::kLanguagesKey, "ja");
    QVERIFY(subconv::app::installTranslations(*qApp, QLocale(QLocale::Korean)));
    subconv::app::test::Fixtures files;
    const QString path = files.write(
        "film.smi",
        "<SAMI><HEAD><STYLE><!--\n.KRCC { Name: Korean; lang: ko-KR; }\n.ENCC { Name: English; lang: en-US; }\n-->"
        "</STYLE></HEAD><BODY>\n<SYNC Start=1000><P Class=KRCC>안녕<P Class=ENCC>Hello\n</BODY></SAMI>\n");
    LaunchedWindow launched;
    AppDelegate& delegate = launched.delegate();
    delegate.convertFiles({QFile::encodeName(path)});
    QVERIFY(waitForCompletion(delegate));
    QCOMPARE(delegate.resultText(0), QString("파일에 그 언어가 없습니다 (파일에 있는 언어: ko, en)"));
    const QStringList offered = items(delegate.languagesPopUpButton());
    // The two languages of the file come first, in file order, and the stored choice that it lacks
    // stays on offer after them.
    QCOMPARE(offered.mid(offered.size() - 3), (QStringList{"한국어 (ko)", "영어 (en)", "일본어 (ja)"}));
  }

  // Every text the window shows, in Korean, holds no English word (names of
  // formats, encodings and line ends aside).
  void theKoreanWindowShowsNoEnglish() {
    FreshSettings settings;
    QVERIFY(subconv::app::installTranslations(*qApp, QLocale(QLocale::Korean)));
    LaunchedWindow launched;
    const QRegularExpression english(
        "\\b(?!SAMI|SubRip|WebVTT|smi|sami|srt|vtt|UTF|Unix|Windows|LF|CRLF|subconv|DOS|EUC)[A-Za-z]{3,}\\b");
    QStringList found;
    for (QWidget* widget : launched.window().findChildren<QWidget*>()) {
      QString text;
      if (auto* label = qobject_cast<QLabel*>(widget)) text = label->text();
      if (auto* button = qobject_cast<QAbstractButton*>(widget)) text = button->text();
      text += QLatin1Char(' ') + widget->toolTip() + QLatin1Char(' ') + widget->accessibleName();
      if (english.match(text).hasMatch()) found << widget->objectName() + ": " + text;
    }
    for (QAction* action : launched.window().findChildren<QAction*>()) {
      if (english.match(action->text()).hasMatch()) found << action->objectName() + ": " + action->text();
    }
    for (QMenu* menu : launched.window().findChildren<QMenu*>()) {
      if (english.match(menu->title()).hasMatch()) found << menu->objectName() + ": " + menu->title();
    }
    QVERIFY2(found.isEmpty(), qPrintable(found.join("\n")));
    const QStringList duplicates = subconv::app::test::duplicateMnemonics(launched.window());
    QVERIFY2(duplicates.isEmpty(), qPrintable(duplicates.join("; ")));
  }

  // The Adjust Timing dialog too, but for the rate names the tool takes
  // (film, ntsc-film, pal, ntsc), which are not translated.
  void theKoreanTimingDialogShowsNoEnglish() {
    FreshSettings settings;
    QVERIFY(subconv::app::installTranslations(*qApp, QLocale(QLocale::Korean)));
    LaunchedWindow launched;
    launched.child<QAbstractButton>("adjustTimingButton")->click();
    QWidget* dialog = launched.delegate().timingDialog();
    QVERIFY(dialog);
    QCOMPARE(dialog->windowTitle(), QString("시간 조정"));
    const QRegularExpression english("\\b(?!SubRip|film|ntsc|pal)[A-Za-z]{3,}\\b");
    QStringList found;
    for (QWidget* widget : dialog->findChildren<QWidget*>()) {
      QString text;
      if (auto* label = qobject_cast<QLabel*>(widget)) text = label->text();
      if (auto* button = qobject_cast<QAbstractButton*>(widget)) text = button->text();
      text += QLatin1Char(' ') + widget->toolTip();
      if (english.match(text).hasMatch()) found << widget->objectName() + ": " + text;
    }
    QVERIFY2(found.isEmpty(), qPrintable(found.join("\n")));
    QCOMPARE(launched.delegate().adjustTimingButton()->text(), QString("시간 조정(&J)..."));
  }
};

// The .moc include that follows is needed because the Q_OBJECT class is defined in a source file
// and not in a header; without it the program would not link.
SUBCONV_APP_TEST_MAIN(TranslationTest)
#include "TranslationTest.moc"
