#include "antennas/antena.h"
#include "project/dokument.h"
#include "project/konfiguracja.h"
#include "project/projekt.h"
#include "testsupport.h"

#include <QTemporaryDir>
#include <QTest>
#include <cmath>

namespace {

const QByteArray kDane = "[Dane]\r\nWspolN=52°0'0.00\"\r\nWspolE=20°0'0.00\"\r\nZoom=17\r\n"
                         "Punktow=0\r\n";

Antena antena(double az, double h, double tilt, double eirp) {
    Antena a;
    a.Azymut = az;
    a.Wysokosc = h;
    a.Pochylenie = tilt;
    a.EIRP = eirp;
    return a;
}

} // namespace

class TestAntenyProjektu : public QObject {
    Q_OBJECT
private slots:
    void obieg();
    void linie_data();
    void linie();
    void wysokoscPomiaru_data();
    void wysokoscPomiaru();
    void etykieta();
};

// What the document holds comes back from its file exactly: numbers that take all 17 digits,
// the optional fields empty or given, a description with ";", the measurement height and the
// reflection.
void TestAntenyProjektu::obieg() {
    Instalacja i;
    Antena a = antena(0.1 + 0.2, 30, 6, 2000);
    a.Czestotliwosc = 2100;
    a.Opis = QStringLiteral("S1; sektor północny – LTE");
    Antena b = antena(359.5, 42.125, -2.5, 1.0 / 3.0);
    b.SzerokoscH = 33.3;
    b.SzerokoscV = 4.75;
    i.Anteny = {a, b, antena(120, 0, 0, 10000000), antena(7, 1000, 90, 1.5e-9)};
    i.WysokoscPomiaru = 1.0 / 7.0;
    i.OdbicieOdGruntu = true;
    Konfiguracja k;
    Dokument d(k);
    d.NowyProjekt();
    d.UstawAnteny(i);
    QTemporaryDir dir;
    const QString plik = dir.filePath("p.velm");
    QVERIFY(ZapiszProjekt(d, plik).isEmpty());
    const QByteArray tresc = czytajPlik(plik);
    QVERIFY2(tresc.contains("[Anteny]\r\nAnten=4\r\nA01=0.30000000000000004;30;6;2000;2100;;;S1; "),
             tresc.constData());
    QVERIFY2(tresc.contains("\r\nA03=120;0;0;10000000;;;;\r\nA04=7;1000;90;1.5e-09;;;;\r\n"),
             tresc.constData());
    QVERIFY2(tresc.contains("\r\nOdbicieOdGruntu=1\r\n"), tresc.constData());
    Dokument wczytany(k);
    wczytany.NowyProjekt();
    const WynikOdczytu w = WczytajProjekt(wczytany, plik);
    QVERIFY(w.bledy.isEmpty());
    QCOMPARE(w.uwagi, QStringList());
    QCOMPARE(wczytany.Anteny().Anteny.size(), 4);
    for (int n = 0; n < 4; ++n)
        QCOMPARE(AntenaNaTekst(wczytany.Anteny().Anteny[n]), AntenaNaTekst(i.Anteny[n]));
    QVERIFY(wczytany.Anteny() == i);
    // No antennas: no section, and none read.
    d.UstawAnteny(Instalacja{});
    QVERIFY(ZapiszProjekt(d, plik).isEmpty());
    QVERIFY(!czytajPlik(plik).contains("[Anteny]"));
    QVERIFY(WczytajProjekt(wczytany, plik).bledy.isEmpty());
    QVERIFY(wczytany.Anteny().pusta());
}

// Hand-edited lines: an antenna that is one is read (360° as 0), any other is left out with a
// note naming its key and why; none stops the project from opening.
void TestAntenyProjektu::linie_data() {
    QTest::addColumn<QByteArray>("sekcja");
    QTest::addColumn<QStringList>("anteny"); // AntenaNaTekst of what is read
    QTest::addColumn<QStringList>("uwagi");  // parts of each note, in order
    QTest::newRow("plain") << QByteArray("Anten=1\r\nA01=40;30;6;2000;;;;S1\r\n")
                           << QStringList{"40;30;6;2000;;;;S1"} << QStringList{};
    QTest::newRow("360 is 0, blanks around numbers")
        << QByteArray("Anten=1\r\nA01= 360 ; 30;6 ;2000\r\n") << QStringList{"0;30;6;2000;;;;"}
        << QStringList{};
    QTest::newRow("too few fields") << QByteArray("Anten=1\r\nA01=40;30;6\r\n") << QStringList{}
                                    << QStringList{"A01 pominięta: oczekiwano co najmniej"};
    QTest::newRow("not numbers")
        << QByteArray("Anten=2\r\nA01=abc;30;6;2000\r\nA02=40;30;6;2000;xx\r\n") << QStringList{}
        << QStringList{"A01 pominięta: azymut, wysokość", "A02 pominięta: częstotliwość „xx”"};
    QTest::newRow("out of range")
        << QByteArray("Anten=5\r\nA01=400;30;6;2000\r\nA02=40;30;6;0\r\nA03=40;30;95;2000\r\n"
                      "A04=40;30;6;2000;;0\r\nA05=40;-1;6;2000\r\n")
        << QStringList{}
        << QStringList{"A01 pominięta: azymut", "A02 pominięta: EIRP", "A03 pominięta: pochylenie",
                       "A04 pominięta: szerokość wiązki poziomej", "A05 pominięta: wysokość"};
    QTest::newRow("not finite") << QByteArray("Anten=2\r\nA01=nan;30;6;2000\r\nA02=40;30;6;inf\r\n")
                                << QStringList{} << QStringList{"A01 pominięta", "A02 pominięta"};
    QTest::newRow("a bad line among good ones")
        << QByteArray("Anten=3\r\nA01=10;30;6;100\r\nA02=;;;\r\nA03=20;30;6;200\r\n")
        << QStringList{"10;30;6;100;;;;", "20;30;6;200;;;;"} << QStringList{"A02 pominięta"};
    // A damaged count loses no line: each is read, and the mismatch is said.
    QTest::newRow("fewer lines than the count")
        << QByteArray("Anten=1000000\r\nA02=20;30;6;200\r\n") << QStringList{"20;30;6;200;;;;"}
        << QStringList{"Anten=1000000 nie zgadza się"};
    QTest::newRow("a negative count")
        << QByteArray("Anten=-4\r\nA01=20;30;6;200\r\n") << QStringList{"20;30;6;200;;;;"}
        << QStringList{"Anten=-4 nie zgadza się"};
    QTest::newRow("a count that overflows")
        << QByteArray("Anten=99999999999\r\nA01=40;30;6;2000;;;;S1\r\n")
        << QStringList{"40;30;6;2000;;;;S1"} << QStringList{"Anten=99999999999 nie zgadza się"};
    QTest::newRow("more lines than the count")
        << QByteArray("Anten=1\r\nA01=10;30;6;100\r\nA02=20;30;6;200\r\n")
        << QStringList{"10;30;6;100;;;;", "20;30;6;200;;;;"} << QStringList{"Anten=1 nie zgadza"};
}

void TestAntenyProjektu::linie() {
    QFETCH(QByteArray, sekcja);
    QFETCH(QStringList, anteny);
    QFETCH(QStringList, uwagi);
    QTemporaryDir dir;
    const QString plik = dir.filePath("p.velm");
    QVERIFY(zapiszPlik(plik, cp1250(QString::fromUtf8(kDane + "[Anteny]\r\n" + sekcja))));
    Konfiguracja k;
    Dokument d(k);
    d.NowyProjekt();
    const WynikOdczytu w = WczytajProjekt(d, plik);
    QVERIFY(w.wczytany);
    QVERIFY(w.bledy.isEmpty());
    QStringList teksty;
    for (const Antena &a : d.Anteny().Anteny)
        teksty << AntenaNaTekst(a);
    QCOMPARE(teksty, anteny);
    QCOMPARE(w.uwagi.size(), uwagi.size());
    for (qsizetype n = 0; n < uwagi.size(); ++n)
        QVERIFY2(w.uwagi[n].startsWith(QStringLiteral("[Anteny] ")) &&
                     w.uwagi[n].contains(uwagi[n]),
                 qPrintable(w.uwagi[n]));
}

void TestAntenyProjektu::wysokoscPomiaru_data() {
    QTest::addColumn<QByteArray>("wartosc");
    QTest::addColumn<double>("wysokosc");
    QTest::addColumn<bool>("uwaga");
    QTest::newRow("given") << QByteArray("1.5") << 1.5 << false;
    QTest::newRow("none") << QByteArray() << 2.0 << false;
    QTest::newRow("negative") << QByteArray("-3") << 2.0 << true;
    QTest::newRow("text") << QByteArray("wysoko") << 2.0 << true;
}

void TestAntenyProjektu::wysokoscPomiaru() {
    QFETCH(QByteArray, wartosc);
    QFETCH(double, wysokosc);
    QFETCH(bool, uwaga);
    QTemporaryDir dir;
    const QString plik = dir.filePath("p.velm");
    QByteArray sekcja = "[Anteny]\r\nAnten=1\r\nA01=40;30;6;2000\r\n";
    if (!wartosc.isEmpty())
        sekcja += "WysokoscPomiaru=" + wartosc + "\r\n";
    QVERIFY(zapiszPlik(plik, cp1250(QString::fromUtf8(kDane + sekcja))));
    Konfiguracja k;
    Dokument d(k);
    d.NowyProjekt();
    const WynikOdczytu w = WczytajProjekt(d, plik);
    QCOMPARE(d.Anteny().WysokoscPomiaru, wysokosc);
    QCOMPARE(w.uwagi.size(), uwaga ? 1 : 0);
}

void TestAntenyProjektu::etykieta() {
    QCOMPARE(EtykietaAnteny(1, antena(40, 30, 6, 2000)), QStringLiteral("S1 40° 2000 W"));
    QCOMPARE(EtykietaAnteny(12, antena(122.5, 30, 6, 631)), QStringLiteral("S12 122.5° 631 W"));
}

QTEST_GUILESS_MAIN(TestAntenyProjektu)
#include "tst_antenyprojektu.moc"
