#include "AppTestSupport.h"
#include "app/Translations.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QTranslator>
#include <QXmlStreamReader>

using subconv::app::AppDelegate;
using subconv::app::BatchArguments;
using subconv::app::EncodingCatalogue;
using subconv::app::test::FreshSettings;
using subconv::app::test::LaunchedWindow;
using subconv::app::test::waitForCompletion;

namespace {

using subconv::LineDelimiterType;
using subconv::SubtitleType;

struct Message {
  QString context;
  QString source;
  QString translation;
  bool finished = true;
};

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
      messages.last().finished = xml.attributes().value("type").isEmpty();
      messages.last().translation = xml.readElementText();
    }
  }
  if (xml.hasError()) qFatal("%s", qPrintable(xml.errorString()));
  return messages;
}

void removeTranslators() {
  for (QTranslator* translator : qApp->findChildren<QTranslator*>()) {
    QCoreApplication::removeTranslator(translator);
    delete translator;
  }
}

QStringList items(const QComboBox* popUp) {
  QStringList titles;
  for (int i = 0; i < popUp->count(); ++i) titles << popUp->itemText(i);
  return titles;
}

}  // namespace

class TranslationTest : public QObject {
  Q_OBJECT

 private slots:
  void cleanup() { removeTranslators(); }

  void theKoreanTranslationIsComplete() {
    const QList<Message> messages = readTranslationSource(SUBCONV_SOURCE_DIR "/app/translations/subconv_ko.ts");
    QVERIFY(messages.size() > 60);
    for (const Message& message : messages) {
      QVERIFY2(message.finished && !message.translation.isEmpty(), qPrintable(message.context + ": " + message.source));
    }
  }

  void aKoreanLocaleLoadsTheKoreanTranslation() {
    QVERIFY(subconv::app::installTranslations(*qApp, QLocale(QLocale::Korean, QLocale::SouthKorea)));
    QCOMPARE(QCoreApplication::translate("AppDelegate", "Complete"), QString("완료"));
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
    for (FailureReason reason :
         {FailureReason::Unreadable, FailureReason::Undecodable, FailureReason::NoSubtitles, FailureReason::CannotWrite,
          FailureReason::NotRepresentable, FailureReason::TimeOutOfRange, FailureReason::TooLarge,
          FailureReason::NotRegularFile, FailureReason::OutputNotRegularFile, FailureReason::OutputReadOnly,
          FailureReason::OutputOwnerNotKept, FailureReason::OutputIsAnInput, FailureReason::SharedOutput,
          FailureReason::DuplicateInput, FailureReason::OutputExists, FailureReason::Unlockable,
          FailureReason::LanguageAbsent}) {
      const char* english = subconv::describeFailure(reason);
      QVERIFY2(QCoreApplication::translate("FailureReason", english) != QString(english), english);
    }
  }

  void theWindowLaunchesInKorean() {
    FreshSettings settings;
    QVERIFY(subconv::app::installTranslations(*qApp, QLocale(QLocale::Korean)));
    LaunchedWindow launched;
    AppDelegate& delegate = launched.delegate();
    QCOMPARE(delegate.outputTypeLabelTextField()->text(), QString("출력 형식"));
    QCOMPARE(delegate.syncLabelTextField()->text(), QString("싱크"));
    QCOMPARE(delegate.outputTypePopUpButton()->currentText(), QString("SubRip (srt)"));
    QCOMPARE(delegate.inputCharsetPopUpButton()->currentText(), QString("자동 (UTF-8 또는 시스템 기본값)"));
    QCOMPARE(delegate.outputCharsetPopUpButton()->currentText(), QString("유니코드(UTF-8)"));
    QCOMPARE(items(delegate.lineDelimiterPopUpButton()), (QStringList{"기본값", "Unix", "Windows"}));
    QCOMPARE(launched.window().windowTitle(), QString("자막 변환기"));
    QCOMPARE(launched.child<QLabel>("dropHintLabel")->text(), QString("자막 파일을 여기에 끌어다 놓으세요"));

    // The Korean names, in code-value order, after the automatic entry.
    const QStringList input = items(delegate.inputCharsetPopUpButton());
    QCOMPARE(input.first(), QString("자동 (UTF-8 또는 시스템 기본값)"));
    QStringList sorted = input.mid(1);
    std::sort(sorted.begin(), sorted.end());
    QCOMPARE(input.mid(1), sorted);
    QVERIFY(input.contains("한국어(Windows, DOS)"));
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
    delegate.lineDelimiterPopUpButton()->setCurrentText("Windows");
    delegate.syncTextField()->setText("-.5");
    QCOMPARE(delegate.batchArguments(), (BatchArguments{SubtitleType::SAMI, vq::kEncodingDOSKorean, vq::kEncodingUTF16,
                                                        LineDelimiterType::Windows, -0.5}));
    delegate.lineDelimiterPopUpButton()->setCurrentText("기본값");
    QCOMPARE(delegate.batchArguments().lineDelimiter, subconv::LineDelimiterTypeUnix);

    delegate.applicationWillTerminate();
    QCOMPARE(FreshSettings::open()->value("InputEncoding").toString(), QString("한국어(Windows, DOS)"));
    QCOMPARE(FreshSettings::open()->value("LineDelimiter").toString(), QString("기본값"));
  }

  void theBatchReportIsKoreanButConvertingIsNot() {
    FreshSettings settings;
    QVERIFY(subconv::app::installTranslations(*qApp, QLocale(QLocale::Korean)));
    LaunchedWindow launched;
    AppDelegate& delegate = launched.delegate();
    QStringList messages;
    delegate.setConversionRunner([&](const QString& path, const BatchArguments& arguments) {
      messages << delegate.messageLabelTextField()->text();
      return subconv::app::runConversionJob(path, arguments);
    });
    delegate.convertFiles({"/nonexistent/a.srt", "/nonexistent/b.srt"});
    QVERIFY(waitForCompletion(delegate));
    QCOMPARE(messages, (QStringList{"Converting", "Converting"}));
    QCOMPARE(delegate.messageLabelTextField()->text(), QString("완료 (2개 중 2개 실패)"));
    QCOMPARE(delegate.failureListWidget()->item(0)->text(), QString("a.srt: 파일을 읽을 수 없습니다"));
  }
};

SUBCONV_APP_TEST_MAIN(TranslationTest)
#include "TranslationTest.moc"
