/*
 * Tests number entry at two levels: whole keystroke sequences sent to a real-number box under
 * three default locales, and single strings handed straight to its validator. Each test takes its
 * cases from the table built by the slot of the same name ending in `_data`, so a new case is a
 * new row. The box test changes the process-wide default locale and puts it back after each row.
 */
#include "widgets/polaliczb.h"

#include <QLineEdit>
#include <QScopeGuard>
#include <QTest>

class TestPolaLiczb : public QObject {
    Q_OBJECT
private slots:
    void pisanie_data();
    void pisanie();
    void walidator_data();
    void walidator();
};

void TestPolaLiczb::pisanie_data() {
    QTest::addColumn<QString>("jezyk");
    QTest::addColumn<QString>("wpisane");
    QTest::addColumn<double>("wartosc");
    QTest::addColumn<QString>("tekst"); // what the box shows after Enter
    for (const char *jezyk : {"pl_PL", "en_US", "de_DE"}) {
        const bool przecinek = QLocale(QLatin1String(jezyk)).decimalPoint() == u',';
        // Expected texts are written with a point and converted here, because the box shows its
        // locale's separator whichever one was typed: "6371.00" becomes "6371,00" for pl_PL.
        auto wynik = [przecinek](const char *t) {
            return przecinek ? QString::fromLatin1(t).replace(u'.', u',') : QString::fromLatin1(t);
        };
        QTest::addRow("%s point", jezyk) << jezyk << "6371.0" << 6371.0 << wynik("6371.00");
        QTest::addRow("%s comma", jezyk) << jezyk << "6371,0" << 6371.0 << wynik("6371.00");
        QTest::addRow("%s two decimals", jezyk) << jezyk << "0,25" << 0.25 << wynik("0.25");
        QTest::addRow("%s a third decimal refused", jezyk)
            << jezyk << "1.255" << 1.25 << wynik("1.25");
        // A refused key is dropped and typing goes on, so x and e vanish and "637,1" remains.
        QTest::addRow("%s letters refused", jezyk)
            << jezyk << "6x3e7,1" << 637.1 << wynik("637.10");
        QTest::addRow("%s a second separator refused", jezyk)
            << jezyk << "12.3,4" << 12.34 << wynik("12.34");
        // After "10000" the last 1 would make 100001, above the maximum of 100000, so the value
        // stays 10000.
        QTest::addRow("%s a digit past the range refused", jezyk)
            << jezyk << "100001" << 10000.0 << wynik("10000.00");
    }
}

// The real-number box takes "." and "," alike whatever its locale, and keeps its range.
void TestPolaLiczb::pisanie() {
    QFETCH(QString, jezyk);
    QFETCH(QString, wpisane);
    const QLocale poprzedni;
    QLocale::setDefault(QLocale(jezyk));
    // Restores the locale even when a failed QTEST returns early, so later rows don't inherit it.
    const auto przywroc = qScopeGuard([&poprzedni] { QLocale::setDefault(poprzedni); });
    PolaLiczb::PoleRzeczywiste pole;
    pole.setDecimals(2);
    pole.setRange(0.0, 100000.0);
    // Set after the range, since a spin box clamps to its current maximum. It differs from every
    // expected value, so ignored typing can't pass.
    pole.setValue(6392.5);
    // The first key then replaces the old text instead of adding to it.
    pole.selectAll();
    QTest::keyClicks(&pole, wpisane);
    QTest::keyClick(&pole, Qt::Key_Return);
    QTEST(pole.value(), "wartosc");
    QTEST(pole.text(), "tekst");
}

void TestPolaLiczb::walidator_data() {
    QTest::addColumn<int>("cyfr");
    QTest::addColumn<int>("miejsc");
    QTest::addColumn<bool>("zeZnakiem");
    QTest::addColumn<QString>("tekst");
    QTest::addColumn<bool>("przyjety");
    QTest::newRow("degrees with a point") << 3 << 7 << true << "-52.1234567" << true;
    QTest::newRow("degrees with a comma") << 3 << 7 << true << "52,5" << true;
    QTest::newRow("a beginning") << 3 << 7 << true << "-" << true;
    QTest::newRow("the separator first") << 3 << 7 << true << ",5" << true;
    QTest::newRow("too many decimals") << 3 << 7 << true << "1.12345678" << false;
    QTest::newRow("too many digits") << 3 << 7 << true << "1000" << false;
    QTest::newRow("two separators") << 3 << 7 << true << "1.2,3" << false;
    QTest::newRow("no sign allowed") << 2 << 2 << false << "-1" << false;
    QTest::newRow("seconds") << 2 << 2 << false << "59,99" << true;
    QTest::newRow("whole numbers take no separator") << 3 << 0 << false << "12." << false;
    QTest::newRow("other digits") << 3 << 0 << false << QStringLiteral("١٢") << false;
    QTest::newRow("blank") << 3 << 2 << false << " 1" << false;
}

void TestPolaLiczb::walidator() {
    QFETCH(int, cyfr);
    QFETCH(int, miejsc);
    QFETCH(bool, zeZnakiem);
    QFETCH(QString, tekst);
    QFETCH(bool, przyjety);
    PolaLiczb::WalidatorRzeczywisty w(cyfr, miejsc, zeZnakiem);
    int pozycja = int(tekst.size());
    // Intermediate counts as accepted, since an unfinished entry such as "-" must stay typable.
    QCOMPARE(w.validate(tekst, pozycja) != QValidator::Invalid, przyjety);
}

QTEST_MAIN(TestPolaLiczb)
#include "tst_polaliczb.moc"
