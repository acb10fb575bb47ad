#include "geo/geodezja.h"
#include "geo/ukladypl.h"
#include "testsupport.h"

#include <QFile>
#include <QStandardPaths>
#include <QTest>
#include <cmath>

namespace {

// One row of the reference file: a point and its grid coordinates in one EPSG system.
struct Wzorzec {
    double Szerokosc;
    double Dlugosc;
    int Epsg;
    double X;
    double Y;
};

QList<Wzorzec> wzorce() {
    QFile plik(QStringLiteral(ORVELLO_TEST_DATA "/uklady/cs2cs_pl.txt"));
    if (!plik.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QList<Wzorzec> lista;
    while (!plik.atEnd()) {
        const QString linia = QString::fromUtf8(plik.readLine()).trimmed();
        if (linia.isEmpty() || linia.startsWith(u'#'))
            continue;
        const QStringList p = linia.split(u' ', Qt::SkipEmptyParts);
        if (p.size() == 5)
            lista.append(
                {p[0].toDouble(), p[1].toDouble(), p[2].toInt(), p[3].toDouble(), p[4].toDouble()});
    }
    return lista;
}

// EPSG:2180 is PL-1992, EPSG:2176..2179 the PL-2000 zones 5..8.
UkladPL ukladEpsg(int epsg) {
    return epsg == 2180 ? UkladPL::PL1992 : UkladPL::PL2000;
}
int strefaEpsg(int epsg) {
    return epsg == 2180 ? 0 : epsg - 2176 + 5;
}

} // namespace

class TestUkladyPL : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void wzorcowePunkty_data();
    void wzorcowePunkty();
    void zbieznoscISkala_data();
    void zbieznoscISkala();
    void tamIZPowrotem_data();
    void tamIZPowrotem();
    void zgodnoscZCs2cs();
    void strefy_data();
    void strefy();
    void obszarUkladu_data();
    void obszarUkladu();
    void tekstMetrow_data();
    void tekstMetrow();
    void teksty();
};

void TestUkladyPL::initTestCase() {
    QVERIFY2(ustawPolskiLocale(), "pl_PL.UTF-8 is not installed: run scripts/zaleznosci.sh");
    QVERIFY(wzorce().size() >= 10);
}

void TestUkladyPL::wzorcowePunkty_data() {
    QTest::addColumn<double>("szerokosc");
    QTest::addColumn<double>("dlugosc");
    QTest::addColumn<int>("epsg");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    for (const Wzorzec &w : wzorce())
        QTest::addRow("%g %g EPSG:%d", w.Szerokosc, w.Dlugosc, w.Epsg)
            << w.Szerokosc << w.Dlugosc << w.Epsg << w.X << w.Y;
}

// The file's values are cs2cs's, printed to the millimetre.
void TestUkladyPL::wzorcowePunkty() {
    QFETCH(double, szerokosc);
    QFETCH(double, dlugosc);
    QFETCH(int, epsg);
    QFETCH(double, x);
    QFETCH(double, y);
    const WspolrzednePL w = DoUkladu(ukladEpsg(epsg), szerokosc, dlugosc, strefaEpsg(epsg));
    QVERIFY2(std::abs(w.X - x) < 0.001 && std::abs(w.Y - y) < 0.001,
             qPrintable(QStringLiteral("%1 %2 against %3 %4")
                            .arg(w.X, 0, 'f', 4)
                            .arg(w.Y, 0, 'f', 4)
                            .arg(x, 0, 'f', 3)
                            .arg(y, 0, 'f', 3)));
    QCOMPARE(w.Strefa, strefaEpsg(epsg));
}

void TestUkladyPL::zbieznoscISkala_data() {
    QTest::addColumn<double>("szerokosc");
    QTest::addColumn<double>("dlugosc");
    QTest::addColumn<int>("epsg");
    QTest::addColumn<double>("gamma");
    QTest::addColumn<double>("skala");
    // GeographicLib's TransverseMercatorProj -p 9 (-l 19 -k 0.9993; -l 21 -k 0.999923), and the
    // same γ from an independent Krüger series, to 1e-6°.
    QTest::newRow("52 20 PL-1992") << 52.0 << 20.0 << 2180 << 0.788041315 << 0.999357837;
    QTest::newRow("52 20 PL-2000") << 52.0 << 20.0 << 2178 << -0.788041 << -1.0;
    QTest::newRow("Krakow PL-1992") << 50.0613889 << 19.9383333 << 2180 << 0.719478 << -1.0;
    QTest::newRow("Krakow PL-2000") << 50.0613889 << 19.9383333 << 2178 << -0.814053 << -1.0;
    QTest::newRow("Gdansk PL-1992") << 54.35 << 18.65 << 2180 << -0.284409 << -1.0;
    QTest::newRow("Gdansk PL-2000") << 54.35 << 18.65 << 2177 << 0.528193 << -1.0;
    QTest::newRow("boundary PL-1992") << 49.3 << 22.5 << 2180 << 2.654886 << -1.0;
    QTest::newRow("boundary zone 8") << 49.3 << 22.5 << 2179 << -1.137313 << -1.0;
}

void TestUkladyPL::zbieznoscISkala() {
    QFETCH(double, szerokosc);
    QFETCH(double, dlugosc);
    QFETCH(int, epsg);
    QFETCH(double, gamma);
    QFETCH(double, skala);
    const WspolrzednePL w = DoUkladu(ukladEpsg(epsg), szerokosc, dlugosc, strefaEpsg(epsg));
    QVERIFY2(std::abs(w.Zbieznosc - gamma) < 1e-6,
             qPrintable(QString::number(w.Zbieznosc, 'f', 9)));
    if (skala > 0)
        QVERIFY2(std::abs(w.SkalaPunktu - skala) < 1e-9,
                 qPrintable(QString::number(w.SkalaPunktu, 'f', 12)));
    else
        QVERIFY(w.SkalaPunktu > 0.999 && w.SkalaPunktu < 1.001);
}

void TestUkladyPL::tamIZPowrotem_data() {
    QTest::addColumn<int>("epsg");
    for (const int epsg : {2176, 2177, 2178, 2179, 2180})
        QTest::addRow("EPSG:%d", epsg) << epsg;
}

// Over the whole country and beyond the zone's band, back to the same degrees to 1e-9°.
void TestUkladyPL::tamIZPowrotem() {
    QFETCH(int, epsg);
    const UkladPL u = ukladEpsg(epsg);
    const int s = strefaEpsg(epsg);
    double najwiekszy = 0;
    for (double fi = 49.0; fi <= 55.95; fi += 0.37) {
        for (double lambda = 14.1; lambda <= 24.2; lambda += 0.41) {
            const WspolrzednePL w = DoUkladu(u, fi, lambda, s);
            const StopnieGeo g = ZUkladu(u, w.X, w.Y, s);
            najwiekszy =
                std::max({najwiekszy, std::abs(g.Szerokosc - fi), std::abs(g.Dlugosc - lambda)});
        }
    }
    QVERIFY2(najwiekszy < 1e-9, qPrintable(QString::number(najwiekszy, 'g', 3)));
}

// The same points through cs2cs here and now, where PROJ's tools are installed: within 1 mm.
void TestUkladyPL::zgodnoscZCs2cs() {
    const QString cs2cs = QStandardPaths::findExecutable(QStringLiteral("cs2cs"));
    if (cs2cs.isEmpty())
        QSKIP("cs2cs (proj-bin) is not installed");
    for (const int epsg : {2176, 2177, 2178, 2179, 2180}) {
        QList<std::pair<double, double>> punkty;
        QByteArray wejscie;
        for (double fi = 49.1; fi <= 55.9; fi += 0.85)
            for (double lambda = 14.2; lambda <= 24.1; lambda += 0.9) {
                punkty.append({fi, lambda});
                wejscie += QByteArray::number(fi, 'f', 6) + ' ' +
                           QByteArray::number(lambda, 'f', 6) + '\n';
            }
        const QList<QList<QByteArray>> wiersze =
            poleNarzedzia(cs2cs,
                          {QStringLiteral("-d"), QStringLiteral("4"), QStringLiteral("EPSG:4326"),
                           QStringLiteral("EPSG:%1").arg(epsg)},
                          wejscie);
        QCOMPARE(wiersze.size(), punkty.size());
        for (int i = 0; i < punkty.size(); ++i) {
            const QList<QByteArray> &pola = wiersze[i];
            QVERIFY(pola.size() >= 2);
            const WspolrzednePL w =
                DoUkladu(ukladEpsg(epsg), punkty[i].first, punkty[i].second, strefaEpsg(epsg));
            const double dx = std::abs(w.X - pola[0].toDouble());
            const double dy = std::abs(w.Y - pola[1].toDouble());
            QVERIFY2(dx < 0.001 && dy < 0.001,
                     qPrintable(QStringLiteral("EPSG:%1 at %2 %3: %4 m, %5 m apart")
                                    .arg(epsg)
                                    .arg(punkty[i].first)
                                    .arg(punkty[i].second)
                                    .arg(dx)
                                    .arg(dy)));
        }
    }
}

void TestUkladyPL::strefy_data() {
    QTest::addColumn<double>("dlugosc");
    QTest::addColumn<int>("strefa");
    QTest::newRow("Szczecin") << 14.55 << 5;
    QTest::newRow("boundary 16.5 is east") << 16.5 << 6;
    QTest::newRow("just west of 16.5") << 16.4999999 << 5;
    QTest::newRow("central 18") << 18.0 << 6;
    QTest::newRow("boundary 19.5 is east") << 19.5 << 7;
    QTest::newRow("Warsaw") << 21.0122 << 7;
    QTest::newRow("boundary 22.5 is east") << 22.5 << 8;
    QTest::newRow("east of the country") << 26.0 << 8;
    QTest::newRow("west of the country") << 10.0 << 5;
    QTest::newRow("not a number") << std::nan("") << 5;
}

void TestUkladyPL::strefy() {
    QFETCH(double, dlugosc);
    QFETCH(int, strefa);
    QCOMPARE(StrefaPL2000(dlugosc), strefa);
    QCOMPARE(PoludnikStrefy(strefa), 3.0 * strefa);
}

void TestUkladyPL::obszarUkladu_data() {
    QTest::addColumn<int>("epsg");
    QTest::addColumn<double>("szerokosc");
    QTest::addColumn<double>("dlugosc");
    QTest::addColumn<bool>("wObszarze");
    QTest::newRow("Warsaw in PL-1992") << 2180 << 52.23 << 21.01 << true;
    QTest::newRow("Warsaw in zone 7") << 2178 << 52.23 << 21.01 << true;
    QTest::newRow("Warsaw not in zone 5") << 2176 << 52.23 << 21.01 << false;
    QTest::newRow("Berlin") << 2180 << 52.52 << 13.40 << false;
    QTest::newRow("Prague (south)") << 2180 << 48.9 << 17.0 << false;
    QTest::newRow("Baltic north edge") << 2180 << 55.93 << 18.0 << true;
    QTest::newRow("beyond the north edge") << 2180 << 55.94 << 18.0 << false;
    QTest::newRow("not a number") << 2180 << std::nan("") << 20.0 << false;
}

void TestUkladyPL::obszarUkladu() {
    QFETCH(int, epsg);
    QFETCH(double, szerokosc);
    QFETCH(double, dlugosc);
    QFETCH(bool, wObszarze);
    const QString powod = PozaObszaremUkladu(ukladEpsg(epsg), szerokosc, dlugosc, strefaEpsg(epsg));
    QCOMPARE(powod.isEmpty(), wObszarze);
    if (!wObszarze) {
        QVERIFY(!powod.contains(QLatin1String("nan"), Qt::CaseInsensitive));
        QVERIFY(powod.endsWith(u'.'));
    }
}

void TestUkladyPL::tekstMetrow_data() {
    QTest::addColumn<QString>("tekst");
    QTest::addColumn<bool>("dobry");
    QTest::addColumn<double>("wartosc");
    QTest::newRow("dot") << "459781.17" << true << 459781.17;
    QTest::newRow("comma") << "459781,17" << true << 459781.17;
    QTest::newRow("blanks around") << "  5763372,029 " << true << 5763372.029;
    QTest::newRow("whole") << "7431328" << true << 7431328.0;
    QTest::newRow("trailing separator") << "7431328." << true << 7431328.0;
    QTest::newRow("empty") << "" << false << 0.0;
    QTest::newRow("thousands blanks") << "5 763 372,03" << false << 0.0;
    QTest::newRow("two separators") << "5.763.372" << false << 0.0;
    QTest::newRow("exponent") << "5e6" << false << 0.0;
    QTest::newRow("infinity") << "inf" << false << 0.0;
    QTest::newRow("letters") << "x=5763372" << false << 0.0;
}

void TestUkladyPL::tekstMetrow() {
    QFETCH(QString, tekst);
    QFETCH(bool, dobry);
    QFETCH(double, wartosc);
    const std::optional<double> v = TekstMetry(tekst);
    QCOMPARE(v.has_value(), dobry);
    if (dobry)
        QCOMPARE(*v, wartosc);
}

void TestUkladyPL::teksty() {
    const WspolrzednePL w92 = DoPL1992(52, 20);
    QCOMPARE(TekstUkladu(UkladPL::PL1992, w92),
             QStringLiteral("PL-1992: x = 459781.17 m, y = 568629.10 m"));
    const WspolrzednePL w2000 = DoPL2000(52, 20, StrefaPL2000(20));
    QCOMPARE(TekstUkladu(UkladPL::PL2000, w2000),
             QStringLiteral("PL-2000 strefa 7: x = 5763372.03 m, y = 7431328.11 m"));
    QCOMPARE(NotaAzymutow(UkladPL::PL1992, w92),
             QStringLiteral("azymuty od północy geograficznej; zbieżność południków γ = +0,79° "
                            "(PL-1992)"));
    QCOMPARE(NotaAzymutow(UkladPL::PL2000, w2000),
             QStringLiteral("azymuty od północy geograficznej; zbieżność południków γ = -0,79° "
                            "(PL-2000 strefa 7)"));
    // On the central meridian there is no convergence, and no sign either.
    QCOMPARE(NotaAzymutow(UkladPL::PL1992, DoPL1992(52, 19)),
             QStringLiteral("azymuty od północy geograficznej; zbieżność południków γ = 0,00° "
                            "(PL-1992)"));
    QCOMPARE(MetryTekst(-0.004), QStringLiteral("0.00"));
}

QTEST_GUILESS_MAIN(TestUkladyPL)
#include "tst_ukladypl.moc"
