#include "AppTestSupport.h"
#include "app/SyncOffset.h"

#include <QLabel>
#include <QLineEdit>
#include <QLocale>

#include <cmath>

using subconv::app::BatchArguments;
using subconv::app::normalForm;
using subconv::app::readSyncOffset;
using subconv::app::SyncReading;
using subconv::app::test::Fixtures;
using subconv::app::test::FreshSettings;
using subconv::app::test::LaunchedWindow;
using subconv::app::test::waitForCompletion;
using subconv::app::test::waitForPlanning;

// Lets QTest carry the enum in a data column. The macro has to stand outside any namespace and
// before the first use of the type in a column.
Q_DECLARE_METATYPE(SyncReading::Problem)

namespace {

constexpr auto kFine = SyncReading::Problem::None;
constexpr auto kNotAnOffset = SyncReading::Problem::NotAnOffset;
constexpr auto kOutOfRange = SyncReading::Problem::OutOfRange;

// The refused batches compare the file with these bytes to show that it was not touched.
const QByteArray kSubRip = "1\n00:00:01,000 --> 00:00:02,000\nHello\n";

}  // namespace

class SyncFieldTest : public QObject {
  Q_OBJECT

 private slots:
  void readingTheField_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<SyncReading::Problem>("problem");
    QTest::addColumn<double>("offset");
    QTest::newRow("decimal") << "1.5"
                             << "en_US" << kFine << 1.5;
    QTest::newRow("negative") << "-2"
                              << "en_US" << kFine << -2.0;
    QTest::newRow("plus sign") << "+2"
                               << "en_US" << kFine << 2.0;
    QTest::newRow("minus sign U+2212") << "\u22122.5"
                                       << "en_US" << kFine << -2.5;
    QTest::newRow("sign apart from the digits keeps the sign") << "- 3"
                                                               << "en_US" << kFine << -3.0;
    QTest::newRow("fraction alone") << ".5"
                                    << "en_US" << kFine << 0.5;
    QTest::newRow("negative fraction alone") << "-.5"
                                             << "en_US" << kFine << -0.5;
    QTest::newRow("trailing point") << "3."
                                    << "en_US" << kFine << 3.0;
    QTest::newRow("unit s") << "1.5s"
                            << "en_US" << kFine << 1.5;
    QTest::newRow("unit sec") << "1.5 sec"
                              << "en_US" << kFine << 1.5;
    QTest::newRow("unit in capitals") << "4 SECONDS"
                                      << "en_US" << kFine << 4.0;
    QTest::newRow("spaces around") << "  -1.25  sec "
                                   << "en_US" << kFine << -1.25;
    QTest::newRow("empty is no offset") << ""
                                        << "en_US" << kFine << 0.0;
    QTest::newRow("comma in a comma locale") << "1,5"
                                             << "de_DE" << kFine << 1.5;
    QTest::newRow("full stop in a comma locale") << "1.5"
                                                 << "de_DE" << kFine << 1.5;
    QTest::newRow("comma in a full-stop locale") << "1,5"
                                                 << "en_US" << kNotAnOffset << 0.0;
    QTest::newRow("minutes and seconds") << "1:30"
                                         << "en_US" << kFine << 90.0;
    QTest::newRow("mm:ss.fff") << "-02:03.250"
                               << "en_US" << kFine << -123.25;
    QTest::newRow("hh:mm:ss,fff") << "01:02:03,500"
                                  << "en_US" << kFine << 3723.5;
    QTest::newRow("largest offset") << "99:59:59"
                                    << "en_US" << kFine << 359999.0;
    QTest::newRow("largest negative offset") << "-99:59:59"
                                             << "en_US" << kFine << -359999.0;
    QTest::newRow("seconds past 59 in a time") << "1:75"
                                               << "en_US" << kNotAnOffset << 0.0;
    QTest::newRow("sixty seconds in a time") << "1:60"
                                             << "en_US" << kNotAnOffset << 0.0;
    QTest::newRow("sixty minutes in a time") << "1:60:00"
                                             << "en_US" << kNotAnOffset << 0.0;
    QTest::newRow("sixty seconds after hours") << "0:00:60"
                                               << "en_US" << kNotAnOffset << 0.0;
    QTest::newRow("four-digit fraction") << "1:02.1234"
                                         << "en_US" << kNotAnOffset << 0.0;
    QTest::newRow("four-digit fraction after a comma") << "1:02,1234"
                                                       << "de_DE" << kNotAnOffset << 0.0;
    QTest::newRow("three-digit fraction") << "0:59.999"
                                          << "en_US" << kFine << 59.999;
    QTest::newRow("minus zero") << "-0"
                                << "en_US" << kFine << 0.0;
    QTest::newRow("minus zero as a time") << "-00:00.000"
                                          << "en_US" << kFine << 0.0;
    QTest::newRow("one-digit seconds in a time") << "1:5"
                                                 << "en_US" << kNotAnOffset << 0.0;
    QTest::newRow("four fields") << "1:02:03:04"
                                 << "en_US" << kNotAnOffset << 0.0;
    QTest::newRow("minutes are no unit") << "2 min"
                                         << "en_US" << kNotAnOffset << 0.0;
    QTest::newRow("letters") << "abc"
                             << "en_US" << kNotAnOffset << 0.0;
    QTest::newRow("number inside words") << "abc -3 xyz"
                                         << "en_US" << kNotAnOffset << 0.0;
    QTest::newRow("two decimal parts") << "1.2.3"
                                       << "en_US" << kNotAnOffset << 0.0;
    QTest::newRow("exponent") << "1e-05"
                              << "en_US" << kNotAnOffset << 0.0;
    QTest::newRow("sign alone") << "-"
                                << "en_US" << kNotAnOffset << 0.0;
    QTest::newRow("point alone") << "."
                                 << "en_US" << kNotAnOffset << 0.0;
    QTest::newRow("just past the range") << "360000"
                                         << "en_US" << kOutOfRange << 0.0;
    QTest::newRow("hundred hours") << "100:00:00"
                                   << "en_US" << kOutOfRange << 0.0;
    QTest::newRow("twenty digits") << "99999999999999999999"
                                   << "en_US" << kOutOfRange << 0.0;
    QTest::newRow("negative far out") << "-99999999999"
                                      << "en_US" << kOutOfRange << 0.0;
    QTest::newRow("330 nines") << QString(330, u'9') << "en_US" << kOutOfRange << 0.0;
  }

  void readingTheField() {
    QFETCH(QString, typed);
    QFETCH(QString, locale);
    QFETCH(SyncReading::Problem, problem);
    QFETCH(double, offset);
    const SyncReading reading = readSyncOffset(typed, QLocale(locale), QStringLiteral("sec"));
    QCOMPARE(reading.problem, problem);
    if (problem == kFine) QCOMPARE(reading.seconds, offset);
    // No offset is "-0": it would show as "-0 sec" and be remembered so.
    QVERIFY(reading.seconds != 0 || !std::signbit(reading.seconds));
  }

  // The same text passes with one unit and fails with the other, so the accepted word comes from
  // the argument and not from the locale.
  void theTranslatedUnitIsAccepted() {
    QCOMPARE(readSyncOffset("1.5 초", QLocale("ko_KR"), "초").seconds, 1.5);
    QCOMPARE(readSyncOffset("1.5 초", QLocale("ko_KR"), "sec").problem, kNotAnOffset);
  }

  void normalFormHasNoExponentAndReadsBack_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("shown");
    QTest::newRow("zero") << 0.0 << "0 sec";
    QTest::newRow("decimal") << 1.5 << "1.5 sec";
    QTest::newRow("negative") << -2.0 << "-2 sec";
    // Default formatting would give 1e-05, which the reader refuses.
    QTest::newRow("small") << 0.00001 << "0.00001 sec";
    QTest::newRow("largest") << 359999.0 << "359999 sec";
    // The literal has more digits than are shown: ...3456789 is rounded at the sixteenth
    // significant digit to ...3457.
    QTest::newRow("sixteen digits kept") << 0.1234567890123456789 << "0.1234567890123457 sec";
  }

  // Compares texts and not doubles, since rounding may change the last bits of the value. What
  // matters is that a shown offset, read and shown again, stays the same.
  void normalFormHasNoExponentAndReadsBack() {
    QFETCH(double, value);
    QFETCH(QString, shown);
    QCOMPARE(normalForm(value, "sec"), shown);
    const SyncReading back = readSyncOffset(shown, QLocale("en_US"), "sec");
    QVERIFY(back.ok());
    QCOMPARE(normalForm(back.seconds, "sec"), shown);
  }

  void editingEndNormalisesAValidOffset_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("decimal") << "1.5"
                             << "1.5 sec";
    QTest::newRow("trailing zero") << "1.50"
                                   << "1.5 sec";
    QTest::newRow("time") << "1:30"
                          << "90 sec";
    QTest::newRow("sign apart") << "- 3"
                                << "-3 sec";
    QTest::newRow("empty") << ""
                           << "0 sec";
    QTest::newRow("minus zero") << "-0"
                                << "0 sec";
  }

  void editingEndNormalisesAValidOffset() {
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    FreshSettings settings;
    LaunchedWindow launched;
    QLineEdit* field = launched.delegate().syncTextField();
    // Typed keys would otherwise be added to whatever the field already holds.
    field->clear();
    QTest::keyClicks(field, typed);
    // Nothing may be rewritten during typing; the normal form appears only once Return ends the
    // editing.
    QCOMPARE(field->text(), typed);
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(field->text(), shown);
    QVERIFY(!field->property("invalid").toBool());
  }

  void invalidTextShowsAsAnErrorWhileTyping() {
    FreshSettings settings;
    LaunchedWindow launched;
    QLineEdit* field = launched.delegate().syncTextField();
    QLabel* status = launched.delegate().messageLabelTextField();
    // Taken before anything is typed, so it can serve both to detect the error colour and to check
    // that it goes away.
    const QColor normal = field->palette().color(QPalette::Text);
    field->clear();
    // "m" is no accepted unit, so the text is wrong although it starts with a number.
    QTest::keyClicks(field, "2 m");
    QVERIFY(field->property("invalid").toBool());
    QVERIFY(field->palette().color(QPalette::Text) != normal);
    QVERIFY2(status->text().contains("\"2 m\" is not an offset"), qPrintable(status->text()));
    QVERIFY(!field->accessibleDescription().isEmpty());

    // Editing ends: the text stays as typed, never a guess.
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(field->text(), QString("2 m"));
    QVERIFY(field->property("invalid").toBool());

    // Two Backspaces take "2 m" to "2", which is valid again, so the mark, the colour and the
    // message must all be gone.
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClick(field, Qt::Key_Backspace);
    QVERIFY(!field->property("invalid").toBool());
    QCOMPARE(field->palette().color(QPalette::Text), normal);
    QCOMPARE(status->text(), QString());

    field->setText("100:00:00");
    // setText() does not emit textEdited as typing does, so the handler is called directly.
    launched.delegate().controlTextDidChange();
    // The message for an offset out of range names the largest one allowed.
    QVERIFY(status->text().contains("99:59:59"));
  }

  void theWindowReadsOffsetsInTheUsersLocaleAndInC_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("seconds");
    QTest::newRow("German comma") << "de_DE"
                                  << "1,5" << 1.5;
    QTest::newRow("German, the C locale's full stop") << "de_DE"
                                                      << "1.5" << 1.5;
    QTest::newRow("German time") << "de_DE"
                                 << "-00:01,250" << -1.25;
    QTest::newRow("C locale") << "C"
                              << "1.5" << 1.5;
    QTest::newRow("Korean") << "ko_KR"
                            << "-.5" << -0.5;
  }

  void theWindowReadsOffsetsInTheUsersLocaleAndInC() {
    QFETCH(QString, locale);
    QFETCH(QString, typed);
    QFETCH(double, seconds);
    FreshSettings settings;
    const QLocale before;
    QLocale::setDefault(QLocale(locale));
    LaunchedWindow launched;
    launched.delegate().syncTextField()->setText(typed);
    const BatchArguments arguments = launched.delegate().batchArguments();
    QLocale::setDefault(before);
    QCOMPARE(arguments.sync, seconds);
  }

  // Only "- 3" is a valid offset here. The others are either unreadable or out of range, so they
  // take the refused path of the test.
  void aBatchNeverRunsWithAnOffsetOtherThanTheOneShown_data() {
    QTest::addColumn<QString>("typed");
    QTest::newRow("sign apart") << "- 3";
    QTest::newRow("minutes") << "2 min";
    QTest::newRow("letters") << "abc";
    QTest::newRow("330 nines") << QString(330, u'9');
    QTest::newRow("twenty digits") << "99999999999999999999";
    QTest::newRow("negative far out") << "-99999999999";
  }

  void aBatchNeverRunsWithAnOffsetOtherThanTheOneShown() {
    QFETCH(QString, typed);
    FreshSettings settings;
    Fixtures files;
    const QString film = files.write("film.srt", kSubRip);
    LaunchedWindow launched;
    auto& delegate = launched.delegate();
    QList<double> used;
    delegate.setConversionRunner([&](const QByteArray& path, const BatchArguments& arguments) {
      used << arguments.sync;
      return subconv::app::runConversionJob(path, arguments);
    });
    delegate.syncTextField()->setText(typed);
    delegate.convertFiles({QFile::encodeName(film)});
    QVERIFY(waitForPlanning(delegate));
    const SyncReading reading = delegate.timeFromString(typed);
    if (!reading.ok()) {
      // Refused: nothing converted, the field as typed, the reason shown.
      QCoreApplication::processEvents();
      QVERIFY(used.isEmpty());
      QCOMPARE(delegate.batchFileCount(), 0);
      QCOMPARE(delegate.syncTextField()->text(), typed);
      QVERIFY(delegate.messageLabelTextField()->text().startsWith("Sync:"));
      QCOMPARE(files.read("film.srt"), kSubRip);
      return;
    }
    // Re-timing the original asks first.
    QTRY_VERIFY(delegate.pendingQuestion());
    delegate.pendingQuestion()->findChild<QPushButton*>("replaceButton")->click();
    QVERIFY(waitForCompletion(delegate));
    QCOMPARE(used, QList<double>{reading.seconds});
    QCOMPARE(delegate.syncTextField()->text(), normalForm(reading.seconds, "sec"));
  }
};

SUBCONV_APP_TEST_MAIN(SyncFieldTest)
#include "SyncFieldTest.moc"
