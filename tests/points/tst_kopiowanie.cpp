#include "points/kopiowanie.h"
#include "points/modelpunktow.h"
#include "testsupport.h"

#include <QLocale>
#include <QTest>

class TestKopiowanie : public QObject {
    Q_OBJECT
private slots:
    void wspolrzedne_data();
    void wspolrzedne();
    void ukladow_data();
    void ukladow();
    void wiersze();
};

void TestKopiowanie::wspolrzedne_data() {
    QTest::addColumn<TWspolrzedna>("n");
    QTest::addColumn<TWspolrzedna>("e");
    QTest::addColumn<QString>("dziesietnie");
    QTest::addColumn<QString>("stopnie");
    // 52 + 10/60 + 30.9/3600 gives 52.1752500, so the decimal form carries seven places and the
    // seconds two.
    QTest::newRow("Warsaw") << TWspolrzedna{52, 10, 30.9f} << TWspolrzedna{21, 0, 16.98f}
                            << "52.1752500, 21.0047167"
                            << "N 52°10'30.90\",  E 21°0'16.98\"";
    QTest::newRow("zero") << TWspolrzedna{} << TWspolrzedna{} << "0.0000000, 0.0000000"
                          << "N 0°0'0.00\",  E 0°0'0.00\"";
    QTest::newRow("seconds rounding up")
        << TWspolrzedna{51, 59, 57.58f} << TWspolrzedna{20, 0, 6.81f} << "51.9993278, 20.0018917"
        << "N 51°59'57.58\",  E 20°0'6.81\"";
}

// Latitude first, a point as decimal separator whatever the locale.
void TestKopiowanie::wspolrzedne() {
    QFETCH(TWspolrzedna, n);
    QFETCH(TWspolrzedna, e);
    // Keeps the current default locale. It is put back before the checks, because a failing QTEST
    // leaves the function at once and would leave the Polish decimal comma set for later tests.
    const QLocale dawny;
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    TPunkt p;
    p.N = n;
    p.E = e;
    const QString d = WspolrzedneDziesietnie(p);
    const QString s = WspolrzedneStopnie(p);
    QLocale::setDefault(dawny);
    QTEST(d, "dziesietnie");
    QTEST(s, "stopnie");
    QCOMPARE(WspolrzedneDziesietnie(n, e), d);
}

// The metres are PROJ's: cs2cs from EPSG:4326 to EPSG:2180 and to the zone's EPSG:2176-2179.
void TestKopiowanie::ukladow_data() {
    QTest::addColumn<TWspolrzedna>("n");
    QTest::addColumn<TWspolrzedna>("e");
    QTest::addColumn<int>("strefa");
    QTest::addColumn<QStringList>("linie");
    QTest::newRow("Warsaw, zone 7")
        << TWspolrzedna{52, 10, 30.9f} << TWspolrzedna{21, 0, 16.98f} << 7
        << QStringList{"PL-1992: x = 480689.49 m, y = 637038.77 m",
                       "PL-2000 strefa 7: x = 5782398.18 m, y = 7500322.64 m"};
    QTest::newRow("Cracow, zone 6 of a project further west")
        << TWspolrzedna{50, 3, 41.0f} << TWspolrzedna{19, 56, 18.0f} << 6
        << QStringList{"PL-1992: x = 244213.49 m, y = 567141.26 m",
                       "PL-2000 strefa 6: x = 5549048.32 m, y = 6638777.92 m"};
    QTest::newRow("Szczecin, zone 5")
        << TWspolrzedna{53, 25, 41.0f} << TWspolrzedna{14, 33, 10.0f} << 5
        << QStringList{"PL-1992: x = 627325.73 m, y = 204680.14 m",
                       "PL-2000 strefa 5: x = 5921895.96 m, y = 5470274.92 m"};
    QTest::newRow("Bialystok, zone 8")
        << TWspolrzedna{53, 7, 57.0f} << TWspolrzedna{23, 9, 33.0f} << 8
        << QStringList{"PL-1992: x = 593325.30 m, y = 778116.03 m",
                       "PL-2000 strefa 8: x = 5889242.84 m, y = 8443726.65 m"};
}

// North first, the system named, "." whatever the locale.
void TestKopiowanie::ukladow() {
    QFETCH(TWspolrzedna, n);
    QFETCH(TWspolrzedna, e);
    QFETCH(int, strefa);
    const QLocale dawny;
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    const QStringList linie = WspolrzedneUkladow(n, e, strefa);
    QLocale::setDefault(dawny);
    QTEST(linie, "linie");
}

void TestKopiowanie::wiersze() {
    ModelPunktow m;
    m.ustawKontekst([] {
        KontekstPunktow k;
        k.odniesienie.N = {52, 0, 0.0f};
        k.odniesienie.E = {20, 0, 0.0f};
        k.precyzja = 5;
        return k;
    });
    m.DodajPunkt({45,
                  120,
                  {52, 0, 2.25f},
                  {20, 0, 3.85f},
                  QStringLiteral("brama\tpółnocna\r\nprzy słupie"),
                  QStringLiteral("R")});
    const int w = m.DodajWiersz();
    m.setData(m.index(w, ModelPunktow::kAzymut), QStringLiteral("0"));
    m.setData(m.index(w, ModelPunktow::kDystans), QStringLiteral("1000"));
    m.setData(m.index(w, ModelPunktow::kTyp), QStringLiteral("W"));
    // Needs the azimuth, distance and kind set above; numbering comes after it, once both points
    // are complete.
    m.PrzeliczWiersz(w);
    m.NumerujPunkty();
    QCOMPARE(m.rowCount(), 3); // the empty first row, the manual point, the computed one

    const QString naglowek =
        QStringLiteral("Nr\tAzymut\tDystans\tN\tE\tN°\tN'\tN\"\tE°\tE'\tE\"\tTyp\tOpis");
    // The tab in the description becomes one space and the CR LF pair two, so a description can't
    // add a column or a line.
    const QString reczny =
        QStringLiteral("1\t45\t120\t52.00063\t20.00107\t52\t0\t2.25\t20\t0\t3.85\t"
                       "Ręczny\tbrama północna  przy słupie");
    const QString wyliczony = QStringLiteral("2\t0\t1000\t52.00896\t20.00000\t52\t0\t32.27\t20\t0\t"
                                             "0.00\tWyliczony\t");
    // Rows in order, each once, whatever order and repeats they are given in; unknown rows are
    // left out.
    QCOMPARE(TekstWierszy(m, {2, 1, 2, 7, -1}),
             naglowek + u'\n' + reczny + u'\n' + wyliczony + u'\n');
    QCOMPARE(TekstWierszy(m, {}), naglowek + u'\n');
    const QStringList linie = TekstWierszy(m, {0, 1, 2}).split(u'\n', Qt::SkipEmptyParts);
    // The heading and three rows: the empty row still yields its tabs, so only the piece after the
    // last newline is skipped.
    QCOMPARE(linie.size(), 4);
    for (const QString &l : linie)
        QCOMPARE(l.count(u'\t'), ModelPunktow::LiczbaKolumn - 1);
}

QTEST_GUILESS_MAIN(TestKopiowanie)
#include "tst_kopiowanie.moc"
