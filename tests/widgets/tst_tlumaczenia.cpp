/*
 * Loads the translations once into the shared application object, then builds a one-button box for
 * each data row and compares the button's label with the expected Polish word.
 */
#include "oknatestowe.h"
#include "widgets/tlumaczenia.h"

#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

// Qt's standard buttons speak Polish once the program has loaded Qt's own translations, whatever
// the locale the test runs under.
class TestTlumaczenia : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void przyciskiStandardowe_data();
    void przyciskiStandardowe();
};

void TestTlumaczenia::initTestCase() {
    // The C locale keeps Polish labels from coming from the machine's own settings.
    QLocale::setDefault(QLocale::c());
    // A failure here stops Qt Test from running the data rows at all.
    QVERIFY2(ZaladujTlumaczeniaQt(*QCoreApplication::instance()),
             "Qt's Polish translations are missing: run scripts/zaleznosci.sh");
}

void TestTlumaczenia::przyciskiStandardowe_data() {
    QTest::addColumn<int>("przycisk");
    QTest::addColumn<QString>("napis");
    // The cast matches the column's declared int type, which QFETCH also relies on.
    QTest::newRow("Yes") << int(QDialogButtonBox::Yes) << "Tak";
    QTest::newRow("No") << int(QDialogButtonBox::No) << "Nie";
    QTest::newRow("Cancel") << int(QDialogButtonBox::Cancel) << "Anuluj";
}

void TestTlumaczenia::przyciskiStandardowe() {
    QFETCH(int, przycisk);
    QDialogButtonBox przyciski{QDialogButtonBox::StandardButtons(przycisk)};
    // Labels may carry a mnemonic marker, so "&Tak" is compared as "Tak".
    const QString napis =
        przyciski.button(QDialogButtonBox::StandardButton(przycisk))->text().remove(u'&');
    QTEST(napis, "napis");
}

QTEST_MAIN(TestTlumaczenia)
#include "tst_tlumaczenia.moc"
