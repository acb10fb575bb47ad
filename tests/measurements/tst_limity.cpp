#include "measurements/limity.h"
#include "measurements/wynikpomiaru.h"
#include "shell/blad.h"

#include <QTest>
#include <cmath>
#include <ctime>

using Werdykty = QList<std::pair<int, Werdykt>>;

namespace {

TabelaLimitow limityProgramu() {
    return TabelaLimitow::Wczytaj(QStringLiteral(ORVELLO_PLIKI "/LimityPEM.csv"));
}

WynikPomiaru wynik(const QString &e, const QString &u, const QString &k, const QString &f) {
    WynikPomiaru w;
    w.E = e;
    w.U = u;
    w.K = k;
    w.Czestotliwosc = f;
    return w;
}

} // namespace

class TestLimity : public QObject {
    Q_OBJECT
private slots:
    // A lab's time zone, with its night in spring that has no 02:00–03:00.
    void initTestCase() {
        qputenv("TZ", "Europe/Warsaw");
        tzset();
    }
    // The shipped table against the act's values (1.375·√f between 400 MHz and 2 GHz) and at its
    // edges, where the range above applies.
    void limitE_data() {
        QTest::addColumn<double>("f");
        QTest::addColumn<double>("limit"); // 0: none
        QTest::newRow("ponizej zakresu") << 9.99 << 0.0;
        QTest::newRow("10 MHz") << 10.0 << 28.0;
        QTest::newRow("100 MHz") << 100.0 << 28.0;
        QTest::newRow("tuz pod 400") << 399.999 << 28.0;
        QTest::newRow("400 MHz") << 400.0 << 27.5;
        QTest::newRow("700 MHz") << 700.0 << 36.38;
        QTest::newRow("800 MHz") << 800.0 << 38.89;
        QTest::newRow("900 MHz") << 900.0 << 41.25;
        QTest::newRow("1800 MHz") << 1800.0 << 58.34;
        QTest::newRow("tuz pod 2000") << 1999.999 << 61.49;
        QTest::newRow("2000 MHz") << 2000.0 << 61.0;
        QTest::newRow("300 GHz") << 300000.0 << 61.0;
        QTest::newRow("ponad 300 GHz") << 300000.1 << 0.0;
        QTest::newRow("ujemna") << -5.0 << 0.0;
        QTest::newRow("nan") << double(NAN) << 0.0;
    }
    void limitE() {
        QFETCH(double, f);
        QFETCH(double, limit);
        const std::optional<double> l = limityProgramu().LimitE(f);
        if (limit == 0) {
            QVERIFY(!l);
            return;
        }
        QVERIFY(l);
        QVERIFY2(std::fabs(*l - limit) < 1e-9, qPrintable(QString::number(*l, 'f', 6)));
    }

    void zrodloTabeli() {
        const TabelaLimitow t = limityProgramu();
        QVERIFY(t.Zrodlo().contains(QLatin1String("Dz.U. 2019 poz. 2448")));
        QVERIFY(t.Zrodlo().contains(QLatin1String("2019-12-17")));
        QVERIFY(t.LimitS(2500.0) && *t.LimitS(2500.0) == 10.0);
        QVERIFY(t.LimitS(1000.0) && *t.LimitS(1000.0) == 5.0);
    }

    // The rows a lab recalculated in LibreOffice from the program's workbook, and the verdicts
    // that must never read as compliant for want of a value.
    void ocena_data() {
        QTest::addColumn<WynikPomiaru>("w");
        QTest::addColumn<int>("werdykt");
        QTest::addColumn<double>("wynik"); // -1: none
        QTest::addColumn<double>("limit");
        QTest::addColumn<double>("stosunek");
        QTest::newRow("3.20 przy 800") << wynik("3.20", "40", "1.05", "800")
                                       << int(Werdykt::Dotrzymany) << 4.704 << 38.89 << 0.12096;
        QTest::newRow("30 przy 800") << wynik("30.0", "40", "1.00", "800")
                                     << int(Werdykt::Przekroczony) << 42.0 << 38.89 << 1.07997;
        QTest::newRow("28 przy 900") << wynik("28.0", "40", "1.00", "900")
                                     << int(Werdykt::Dotrzymany) << 39.2 << 41.25 << 0.95030;
        // Exactly at the limit is kept.
        QTest::newRow("rowno z limitem") << wynik("20", "40", "1", "2500")
                                         << int(Werdykt::Dotrzymany) << 28.0 << 61.0 << 0.45902;
        QTest::newRow("na granicy")
            << wynik("27.5", "0", "1", "400") << int(Werdykt::Dotrzymany) << 27.5 << 27.5 << 1.0;
        QTest::newRow("tuz nad") << wynik("27.51", "0", "1", "400") << int(Werdykt::Przekroczony)
                                 << 27.51 << 27.5 << 1.00036;
        QTest::newRow("bez E") << wynik("", "40", "1", "800") << int(Werdykt::BrakDanych) << -1.0
                               << 38.89 << -1.0;
        QTest::newRow("bez U") << wynik("3", "", "1", "800") << int(Werdykt::BrakDanych) << -1.0
                               << 38.89 << -1.0;
        QTest::newRow("bez k") << wynik("3", "40", "", "800") << int(Werdykt::BrakDanych) << -1.0
                               << 38.89 << -1.0;
        QTest::newRow("bez f") << wynik("3", "40", "1", "") << int(Werdykt::BrakDanych) << 4.2
                               << -1.0 << -1.0;
        QTest::newRow("f bez limitu")
            << wynik("3", "40", "1", "5") << int(Werdykt::BrakDanych) << 4.2 << -1.0 << -1.0;
        WynikPomiaru czulosc = wynik("", "", "", "800");
        czulosc.PonizejCzulosci = true;
        QTest::newRow("ponizej czulosci")
            << czulosc << int(Werdykt::PonizejCzulosci) << -1.0 << 38.89 << -1.0;
        // 25·(1 + 10/100) is 27.500000000000004 in binary: at the limit, as a spreadsheet sees it.
        QTest::newRow("rowno po zaokragleniu")
            << wynik("25.0", "10", "1.0", "400") << int(Werdykt::Dotrzymany) << 27.5 << 27.5 << 1.0;
        QTest::newRow("k rowno po zaokragleniu")
            << wynik("25.0", "0", "1.1", "400") << int(Werdykt::Dotrzymany) << 27.5 << 27.5 << 1.0;
        // The flag does not hide a reading above the limit.
        WynikPomiaru sprzeczny = wynik("50", "40", "1", "800");
        sprzeczny.PonizejCzulosci = true;
        QTest::newRow("flaga przy przekroczeniu")
            << sprzeczny << int(Werdykt::Przekroczony) << 70.0 << 38.89 << 1.79995;
        WynikPomiaru niski = wynik("0.3", "40", "1", "800");
        niski.PonizejCzulosci = true;
        QTest::newRow("flaga z odczytem")
            << niski << int(Werdykt::PonizejCzulosci) << 0.42 << 38.89 << 0.0108;
    }
    void ocena() {
        QFETCH(WynikPomiaru, w);
        QFETCH(int, werdykt);
        QFETCH(double, wynik);
        QFETCH(double, limit);
        QFETCH(double, stosunek);
        const OcenaPomiaru o = OcenPomiar(w, limityProgramu());
        QCOMPARE(int(o.werdykt), werdykt);
        const auto zgodne = [](const std::optional<double> &v, double oczekiwana, double tol) {
            return oczekiwana < 0 ? !v : (v && std::fabs(*v - oczekiwana) <= tol);
        };
        QVERIFY(zgodne(o.Wynik, wynik, 0.0005));
        QVERIFY(zgodne(o.Limit, limit, 0.005));
        QVERIFY(zgodne(o.Stosunek, stosunek, 0.000005));
    }

    void ocenaBezTabeli() {
        const OcenaPomiaru o = OcenPomiar(wynik("3.20", "40", "1.05", "800"), TabelaLimitow{});
        QCOMPARE(o.werdykt, Werdykt::BrakDanych);
        QVERIFY(o.Wynik);
        QVERIFY(!o.Limit && !o.Stosunek);
    }

    void teksty() {
        QCOMPARE(TekstWerdyktu(Werdykt::Dotrzymany), QStringLiteral("dotrzymany"));
        QCOMPARE(TekstWerdyktu(Werdykt::Przekroczony), QStringLiteral("przekroczony"));
        QCOMPARE(TekstWerdyktu(Werdykt::PonizejCzulosci), QStringLiteral("poniżej czułości"));
        QCOMPARE(TekstWerdyktu(Werdykt::BrakDanych), QStringLiteral("brak danych"));
    }

    void wniosek_data() {
        using W = Werdykt;
        QTest::addColumn<Werdykty>("werdykty");
        QTest::addColumn<QString>("wniosek");
        QTest::newRow("wszystkie") << Werdykty{{1, W::Dotrzymany}, {2, W::PonizejCzulosci}}
                                   << QStringLiteral("We wszystkich punktach wartości "
                                                     "dopuszczalne zostały dotrzymane");
        QTest::newRow("przekroczone")
            << Werdykty{{1, W::Dotrzymany}, {2, W::Przekroczony}, {5, W::Przekroczony}}
            << QStringLiteral("Wartości dopuszczalne nie zostały dotrzymane w punktach nr 2, 5");
        QTest::newRow("brak danych")
            << Werdykty{{1, W::Dotrzymany}, {3, W::BrakDanych}}
            << QStringLiteral("W punktach z wynikami wartości dopuszczalne zostały dotrzymane; "
                              "brak danych do oceny w punkcie nr 3");
        QTest::newRow("nic do oceny") << Werdykty{{1, W::BrakDanych}}
                                      << QStringLiteral("Brak danych do oceny w punkcie nr 1");
        QTest::newRow("bez punktow") << Werdykty{} << QString();
    }
    void wniosek() {
        QFETCH(Werdykty, werdykty);
        QFETCH(QString, wniosek);
        QCOMPARE(WniosekPomiarow(werdykty), wniosek);
    }

    // A lab's own table: formulas with powers and parentheses; what is not a table is refused
    // with the line named.
    void plikLaboratorium_data() {
        QTest::addColumn<QByteArray>("tresc");
        QTest::addColumn<QString>("blad"); // empty: read
        QTest::newRow("wzory") << QByteArray("Akt;Własny\n1;10;87/f^0.5;;\n10;20;(2+1)*sqrt(f)\n")
                               << QString();
        QTest::newRow("cp1250") << QByteArray("Akt;Rozporz\xb9"
                                              "dzenie\n10;400;28\n")
                                << QString();
        QTest::newRow("pusty") << QByteArray("# tylko komentarz\n") << QStringLiteral("zakresu");
        QTest::newRow("zly wzor") << QByteArray("10;400;28*g\n") << QStringLiteral("wiersz 1");
        QTest::newRow("zly zakres") << QByteArray("\n400;10;28\n") << QStringLiteral("wiersz 2");
        QTest::newRow("nakladanie")
            << QByteArray("10;400;28\n300;500;30\n") << QStringLiteral("wiersz 2");
        QTest::newRow("za malo pol") << QByteArray("10;400\n") << QStringLiteral("wiersz 1");
        // A power chain nests as deep as parentheses: refused, not followed down the stack.
        QTest::newRow("lancuch poteg") << QByteArray("1;2;1" + QByteArray("^1").repeated(300000))
                                       << QStringLiteral("wiersz 1");
        // A limit that is not a positive number somewhere in its range.
        QTest::newRow("zero") << QByteArray("200;300;0.001\n") << QStringLiteral("dodatniej");
        QTest::newRow("ujemny") << QByteArray("300;400;f-350\n") << QStringLiteral("f = 300");
        QTest::newRow("dzielenie przez zero")
            << QByteArray("400;500;1/(f-400)\n") << QStringLiteral("dodatniej");
        QTest::newRow("pierwiastek ujemnej")
            << QByteArray("500;600;sqrt(f-550)\n") << QStringLiteral("dodatniej");
        QTest::newRow("H ujemne") << QByteArray("10;400;28;f-100\n") << QStringLiteral("dodatniej");
        QTest::newRow("zagniezdzenie")
            << QByteArray("1;2;" + QByteArray(200, '(') + "1" + QByteArray(200, ')'))
            << QStringLiteral("wiersz 1");
    }
    void plikLaboratorium() {
        QFETCH(QByteArray, tresc);
        QFETCH(QString, blad);
        try {
            const TabelaLimitow t = TabelaLimitow::Czytaj(tresc, QStringLiteral("lab.csv"));
            QVERIFY2(blad.isEmpty(), "read a file that is not a table");
            if (t.Zakresy.size() == 2) {
                QCOMPARE(t.Akt, QStringLiteral("Własny"));
                QVERIFY(std::fabs(*t.LimitE(4.0) - 43.5) < 1e-12);
                QVERIFY(std::fabs(*t.LimitE(16.0) - 12.0) < 1e-12);
                QVERIFY(!t.LimitH(4.0)); // an empty field is no limit
            } else {
                QCOMPARE(t.Akt, QStringLiteral("Rozporządzenie"));
            }
        } catch (const OrvelloBlad &b) {
            QVERIFY2(!blad.isEmpty(), qPrintable(b.komunikat()));
            QVERIFY2(b.komunikat().contains(blad), qPrintable(b.komunikat()));
            QVERIFY(b.komunikat().contains(QLatin1String("lab.csv")));
        }
    }

    // What is typed into a result field and what is kept.
    void normalizacja_data() {
        QTest::addColumn<int>("pole");
        QTest::addColumn<QString>("wpisany");
        QTest::addColumn<QString>("zapisany"); // "!": refused
        using P = WynikPomiaru;
        QTest::newRow("przecinek") << int(P::pE) << "3,20"
                                   << "3.20";
        QTest::newRow("kropka") << int(P::pE) << " 3.20 "
                                << "3.20";
        QTest::newRow("pusty") << int(P::pE) << "  "
                               << "";
        QTest::newRow("ujemne E") << int(P::pE) << "-1"
                                  << "!";
        QTest::newRow("tekst") << int(P::pU) << "abc"
                               << "!";
        QTest::newRow("dwa przecinki") << int(P::pU) << "1,2,3"
                                       << "!";
        QTest::newRow("k zero") << int(P::pK) << "0"
                                << "!";
        QTest::newRow("f zero") << int(P::pCzestotliwosc) << "0"
                                << "!";
        QTest::newRow("nan") << int(P::pE) << "nan"
                             << "!";
        QTest::newRow("tak") << int(P::pPonizejCzulosci) << "TAK"
                             << "1";
        QTest::newRow("nie") << int(P::pPonizejCzulosci) << "nie"
                             << "";
        QTest::newRow("byc moze") << int(P::pPonizejCzulosci) << "może"
                                  << "!";
        QTest::newRow("data iso") << int(P::pData) << "2027-01-04T10:30"
                                  << "2027-01-04T10:30";
        QTest::newRow("data ze spacja") << int(P::pData) << "2027-01-04 10:30:15"
                                        << "2027-01-04T10:30:15";
        QTest::newRow("data polska") << int(P::pData) << "04.01.2027 9:05"
                                     << "2027-01-04T09:05";
        QTest::newRow("sama data") << int(P::pData) << "4.1.2027"
                                   << "2027-01-04";
        QTest::newRow("zla data") << int(P::pData) << "31.02.2027"
                                  << "!";
        // The night clocks go forward has no 02:30 in Poland; the text is wall-clock time.
        QTest::newRow("zmiana czasu") << int(P::pData) << "2027-03-28 02:30"
                                      << "2027-03-28T02:30";
        QTest::newRow("zla godzina") << int(P::pData) << "2027-03-28 25:30"
                                     << "!";
        QTest::newRow("wykladnik") << int(P::pE) << "1e2"
                                   << "!";
        QTest::newRow("bez zera") << int(P::pE) << ".5"
                                  << "0.5";
        QTest::newRow("kropka na koncu") << int(P::pE) << "5."
                                         << "5";
        QTest::newRow("minus zero") << int(P::pE) << "-0"
                                    << "!";
        QTest::newRow("sama kropka") << int(P::pE) << "."
                                     << "!";
        QTest::newRow("uwagi poza cp1250") << int(P::pUwagi) << "słup \U0001F600"
                                           << "!";
        QTest::newRow("uwagi w dwoch wierszach") << int(P::pUwagi) << "a\nb"
                                                 << "!";
        QTest::newRow("uwagi za dlugie") << int(P::pUwagi) << QString(1001, u'a') << "!";
        QTest::newRow("uwagi po polsku") << int(P::pUwagi) << "zażółć gęślą ‰"
                                         << "zażółć gęślą ‰";
        QTest::newRow("uwagi") << int(P::pUwagi) << " przy ogrodzeniu; 2 m "
                               << " przy ogrodzeniu; 2 m ";
    }
    void normalizacja() {
        QFETCH(int, pole);
        QFETCH(QString, wpisany);
        QFETCH(QString, zapisany);
        QString blad;
        const std::optional<QString> v =
            NormalizujPoleWyniku(WynikPomiaru::Pole(pole), wpisany, &blad);
        if (zapisany == u"!") {
            QVERIFY(!v);
            QVERIFY(!blad.isEmpty());
            QVERIFY2(blad.size() < 120, qPrintable(blad)); // what was typed, cut short
        } else {
            QVERIFY2(v, qPrintable(blad));
            QCOMPARE(*v, zapisany);
        }
    }
};

QTEST_GUILESS_MAIN(TestLimity)
#include "tst_limity.moc"
