#include "AppTestSupport.h"
#include "app/SyncOffset.h"

#include <QLineEdit>
#include <QLocale>

#include <cmath>
#include <limits>

using subconv::app::normalForm;
using subconv::app::test::FreshSettings;
using subconv::app::test::LaunchedWindow;

class SyncFieldTest : public QObject {
  Q_OBJECT

 private slots:
  void editingEndRewritesTheFirstNumber_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("offset");
    QTest::addColumn<QString>("shown");
    QTest::newRow("decimal") << "1.5" << 1.5 << "1.5 sec";
    QTest::newRow("negative") << "-2" << -2.0 << "-2 sec";
    QTest::newRow("trailing zero") << "1.50" << 1.5 << "1.5 sec";
    QTest::newRow("trailing point") << "3." << 3.0 << "3 sec";
    QTest::newRow("plus sign ignored") << "+2" << 2.0 << "2 sec";
    QTest::newRow("fraction alone") << ".5" << 0.5 << "0.5 sec";
    QTest::newRow("negative fraction alone") << "-.5" << -0.5 << "-0.5 sec";
    QTest::newRow("fraction after a letter") << "a.5" << 0.5 << "0.5 sec";
    QTest::newRow("comma is no decimal separator") << "1,5" << 1.0 << "1 sec";
    QTest::newRow("unit word") << "2 min" << 2.0 << "2 sec";
    QTest::newRow("number inside words") << "abc -3 xyz" << -3.0 << "-3 sec";
    QTest::newRow("minus apart from the digits") << "- 3" << 3.0 << "3 sec";
    QTest::newRow("one decimal part only") << "1.2.3" << 1.2 << "1.2 sec";
    QTest::newRow("empty") << "" << 0.0 << "0 sec";
    QTest::newRow("no digits") << "abc" << 0.0 << "0 sec";
    QTest::newRow("small value without exponent") << "0.00001" << 0.00001 << "0.00001 sec";
    QTest::newRow("smaller still") << "-0.000000123" << -0.000000123 << "-0.000000123 sec";
    QTest::newRow("exponent is ignored") << "1e-05 sec" << 1.0 << "1 sec";
    QTest::newRow("normal form read again") << "1.5 sec" << 1.5 << "1.5 sec";
    QTest::newRow("large value without exponent")
        << "12345678901234567890" << 12345678901234567890.0 << "12345678901234570000 sec";
    QTest::newRow("sixteen digits kept") << "0.1234567890123456789" << 0.1234567890123456789
                                         << "0.1234567890123457 sec";
  }

  void editingEndRewritesTheFirstNumber() {
    QFETCH(QString, typed);
    QFETCH(double, offset);
    QFETCH(QString, shown);
    FreshSettings settings;
    LaunchedWindow launched;
    QLineEdit* field = launched.delegate().syncTextField();
    QVERIFY(field);

    field->clear();
    QTest::keyClicks(field, typed);
    // Typing alone changes nothing.
    QCOMPARE(field->text(), typed);
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(field->text(), shown);

    QCOMPARE(launched.delegate().timeFromString(typed), offset);
    // The normal form reads back as the value it shows, so ending the
    // editing again changes nothing.
    QCOMPARE(launched.delegate().timeFromString(shown), launched.delegate().timeFromString(field->text()));
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(field->text(), shown);
  }

  void normalFormNeverUsesAnExponent_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("shown");
    QTest::newRow("zero") << 0.0 << "0 sec";
    QTest::newRow("negative zero as printf writes it") << -0.0 << "-0 sec";
    QTest::newRow("sum with binary noise") << 0.1 + 0.2 << "0.3 sec";
    QTest::newRow("ten to the minus five") << 1e-5 << "0.00001 sec";
    QTest::newRow("ten to the minus twelve") << -2.5e-12 << "-0.0000000000025 sec";
    QTest::newRow("ten to the sixteen") << 1e16 << "10000000000000000 sec";
    // The nearest double is 99999999999999991611392.
    QTest::newRow("ten to the twenty-three") << 1e23 << "99999999999999990000000 sec";
    QTest::newRow("whole and fraction") << 123.456 << "123.456 sec";
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << "inf sec";
  }

  void normalFormNeverUsesAnExponent() {
    QFETCH(double, value);
    QFETCH(QString, shown);
    QCOMPARE(normalForm(value), shown);
    QVERIFY(!shown.chopped(4).contains(QLatin1Char('e')) || !std::isfinite(value));
  }

  void normalFormRoundTripsThroughTheParser() {
    FreshSettings settings;
    LaunchedWindow launched;
    const double values[] = {1e-5, 3.0e-7, 0.1, 1.0 / 3.0, -2.0 / 7.0, 86399.999, 1e15 + 0.5, 6.02e23, 5e-324};
    for (double value : values) {
      const QString once = normalForm(value);
      const double parsed = launched.delegate().timeFromString(once);
      QVERIFY2(parsed != 0 || value == 0 || std::fabs(value) < 1e-300, qPrintable(once));
      QCOMPARE(normalForm(parsed), once);
    }
  }

  void parsingIgnoresTheUsersLocale() {
    FreshSettings settings;
    LaunchedWindow launched;
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const double decimal = launched.delegate().timeFromString("1.5");
    const double comma = launched.delegate().timeFromString("1,5");
    launched.delegate().updateSyncTextField(0.25);
    const QString shown = launched.delegate().syncTextField()->text();
    QLocale::setDefault(previous);
    QCOMPARE(decimal, 1.5);
    QCOMPARE(comma, 1.0);
    QCOMPARE(shown, QString("0.25 sec"));
  }

  void losingFocusEndsTheEditingToo() {
    FreshSettings settings;
    LaunchedWindow launched;
    launched.window().show();
    QVERIFY(QTest::qWaitForWindowActive(&launched.window()));
    QLineEdit* field = launched.delegate().syncTextField();
    field->setFocus();
    QTRY_VERIFY(field->hasFocus());
    field->selectAll();
    QTest::keyClicks(field, "-.25s");
    launched.delegate().outputTypePopUpButton()->setFocus();
    QTRY_COMPARE(field->text(), QString("-0.25 sec"));
  }
};

SUBCONV_APP_TEST_MAIN(SyncFieldTest)
#include "SyncFieldTest.moc"
