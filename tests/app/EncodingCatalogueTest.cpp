/*
 * Checks a two-way table between encoding names and their numbers, first on small hand-made
 * catalogues for order, duplicates and failed lookups, then on the one built from the encodings
 * the machine offers. Each test builds its own catalogue, so no state passes between them.
 */
#include "AppTestSupport.h"
#include "app/EncodingCatalogue.h"

using subconv::app::EncodingCatalogue;

class EncodingCatalogueTest : public QObject {
  Q_OBJECT

 private slots:
  void namesSortByCodeValueCapitalsFirstPrefixFirst() {
    EncodingCatalogue catalogue(
        {{"beta", 1}, {"Beta", 2}, {"alpha", 3}, {"alphabet", 4}, {"Zulu", 5}, {"\u00c9cu", 6}});
    // Capitals have lower code values than small letters, so Zulu (Z is 0x5A) precedes alpha (a is
    // 0x61), and U+00C9 lies above all ASCII.
    QCOMPARE(catalogue.sortedNames(), (QStringList{"Beta", "Zulu", "alpha", "alphabet", "beta", "\u00c9cu"}));
  }

  void aNameSeenTwiceKeepsTheLaterNumber() {
    EncodingCatalogue catalogue({{"Same", 10}, {"Other", 11}, {"Same", 12}});
    QCOMPARE(catalogue.sortedNames(), (QStringList{"Other", "Same"}));
    QCOMPARE(catalogue.number("Same"), std::optional<vq::StringEncoding>(12));
  }

  void lookupsOfUnknownTitlesAndNumbersGiveNothing() {
    EncodingCatalogue catalogue({{"Unicode (UTF-8)", 4}});
    QCOMPARE(catalogue.number("Auto (UTF-8 Or System Default)"), std::nullopt);
    // Lookup is by exact spelling, so a difference in letter case alone finds nothing.
    QCOMPARE(catalogue.number("unicode (utf-8)"), std::nullopt);
    QCOMPARE(catalogue.name(4), QString("Unicode (UTF-8)"));
    QCOMPARE(catalogue.name(5), QString());
  }

  void theMachinesCatalogueHoldsUtf8AndOnlyConvertibleNumbers() {
    const EncodingCatalogue catalogue = EncodingCatalogue::fromAvailableEncodings();
    QCOMPARE(catalogue.name(vq::kEncodingUTF8), QString("Unicode (UTF-8)"));
    QCOMPARE(catalogue.name(vq::kEncodingDOSKorean), QString("Korean (Windows, DOS)"));
    const QStringList names = catalogue.sortedNames();
    // An English name left out of the catalogue would make these counts differ.
    QCOMPARE(names.size(), EncodingCatalogue::englishNames().size());
    for (const QString& name : names) {
      const auto number = catalogue.number(name);
      QVERIFY(number);
      // Every number must be one the conversion job can read and write.
      QVERIFY2(vq::encodingInfo(*number) != nullptr, qPrintable(name));
      QVERIFY2(vq::encodeText(icu::UnicodeString(u"abc"), *number), qPrintable(name));
    }
  }
};

SUBCONV_APP_TEST_MAIN(EncodingCatalogueTest)
#include "EncodingCatalogueTest.moc"
