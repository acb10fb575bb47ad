#include "output/opcjewydruku.h"
#include "shell/ustawienia.h"

#include <QTest>

class TestOpcjeWydruku : public QObject {
    Q_OBJECT
private slots:
    void rozdzielczosc_data();
    void rozdzielczosc();
    void zOpcji();
};

void TestOpcjeWydruku::rozdzielczosc_data() {
    QTest::addColumn<int>("mianownik");
    QTest::addColumn<double>("mmNaPiksel");
    QTest::addColumn<double>("ppi");
    QTest::addColumn<bool>("zaNiska");
    QTest::addColumn<QString>("fragment");
    QTest::newRow("300 ppi") << 2500 << 25.4 / 300 << 300.0 << false << "1:2500: 300 ppi.";
    QTest::newRow("exactly the threshold") << 5000 << 25.4 / 150 << 150.0 << false << "150 ppi.";
    // Shown rounded as 150, still under it.
    QTest::newRow("just under") << 5000 << 25.4 / 149.6 << 149.6 << true << "150 ppi. To mniej";
    QTest::newRow("72 ppi: one zoom deeper")
        << 1000 << 25.4 / 72 << 72.0 << true << "(zoom 18 zamiast 17)";
    QTest::newRow("no scale: the reason") << 0 << 0.0 << 0.0 << false << "nie mieści się";
}

// ppi = 25.4 / mm per pixel; under 150 the text says so and what to do.
void TestOpcjeWydruku::rozdzielczosc() {
    QFETCH(int, mianownik);
    QFETCH(double, mmNaPiksel);
    SkalaMapy s;
    s.mianownik = mianownik;
    s.mmNaPiksel = mmNaPiksel;
    if (mianownik == 0)
        s.blad = QStringLiteral("arkusz nie mieści się na stronie");
    const RozdzielczoscWydruku r = Rozdzielczosc(s, 17);
    QFETCH(double, ppi);
    QVERIFY2(std::abs(r.ppi - ppi) < 1e-9, qPrintable(QString::number(r.ppi)));
    QTEST(r.zaNiska, "zaNiska");
    QFETCH(QString, fragment);
    QVERIFY2(r.tekst.contains(fragment), qPrintable(r.tekst));
    QCOMPARE(r.tekst.contains(QStringLiteral("zoomu głębiej")), r.zaNiska);
}

void TestOpcjeWydruku::zOpcji() {
    OpcjeWydruku o;
    UstawieniaWydruku d = UstawieniaZOpcji(o);
    // The settings' defaults are the print's own.
    const UstawieniaWydruku wlasne;
    QCOMPARE(d.papier, wlasne.papier);
    QCOMPARE(d.orientacja, wlasne.orientacja);
    QCOMPARE(d.skala, wlasne.skala);
    QCOMPARE(d.uklad, wlasne.uklad);
    QCOMPARE(d.pdfA, wlasne.pdfA);
    o = {true, true, 10000, 0, {25, 75}, true};
    d = UstawieniaZOpcji(o);
    QCOMPARE(d.papier, Papier::A3);
    QCOMPARE(d.orientacja, Orientacja::Pionowa);
    QCOMPARE(d.skala, 10000);
    QCOMPARE(d.uklad, 0);
    QCOMPARE(d.pierscienie, (QList<int>{25, 75}));
    QVERIFY(d.pdfA);
    QVERIFY(!d.data.isValid());
}

QTEST_GUILESS_MAIN(TestOpcjeWydruku)
#include "tst_opcjewydruku.moc"
