#include "measurements/wynikpomiaru.h"
#include "points/modelpunktow.h"
#include "shell/inifile.h"
#include "testsupport.h"

#include <QSignalSpy>
#include <QTest>

namespace {

KontekstPunktow wzorcowy() {
    KontekstPunktow k;
    k.odniesienie.N = {52, 0, 0.0f};
    k.odniesienie.E = {20, 0, 0.0f};
    return k;
}

WynikPomiaru wynik(const QString &e, const QString &uwagi = {}) {
    WynikPomiaru w;
    w.Wysokosc = QStringLiteral("2");
    w.E = e;
    w.U = QStringLiteral("40");
    w.K = QStringLiteral("1.05");
    w.Czestotliwosc = QStringLiteral("800");
    w.Data = QStringLiteral("2027-01-04T10:30");
    w.Uwagi = uwagi;
    return w;
}

// A list of computed points "azimuth/distance", numbered.
void punkty(ModelPunktow &m, const QStringList &ad) {
    m.ustawKontekst(wzorcowy);
    m.WyczyscPunkty();
    for (int i = 0; i < ad.size(); ++i) {
        const int w = i == 0 ? 0 : m.DodajWiersz();
        m.ustawTekst(w, ModelPunktow::kTyp, QStringLiteral("W"));
        m.ustawTekst(w, ModelPunktow::kAzymut, ad[i].section(u'/', 0, 0));
        m.ustawTekst(w, ModelPunktow::kDystans, ad[i].section(u'/', 1, 1));
        m.PrzeliczWiersz(w);
    }
    m.NumerujPunkty();
}

int wierszAzymutu(const ModelPunktow &m, int azymut) {
    for (int w = 0; w < m.rowCount(); ++w) {
        if (m.tekst(w, ModelPunktow::kAzymut) == QString::number(azymut))
            return w;
    }
    return -1;
}

} // namespace

class TestWynikiPunktow : public QObject {
    Q_OBJECT
private slots:
    // The line under the point's number: azimuth and distance, E, U, k, f, height, the flag and
    // the date, then the remarks (which may hold ";"); an empty field stays empty.
    void zapisIOdczyt() {
        ModelPunktow m;
        punkty(m, {"0/100", "90/250", "180/40"});
        m.UstawWynik(0, wynik("3.20", "przy płocie; 2 m"));
        WynikPomiaru czulosc;
        czulosc.PonizejCzulosci = true;
        czulosc.Czestotliwosc = QStringLiteral("2100");
        m.UstawWynik(2, czulosc);
        IniFile ini;
        m.ZapiszPunkty(ini);
        QCOMPARE(ini.klucze("Pomiary"), (QStringList{"P01", "P03"}));
        QCOMPARE(ini.czytajTekst("Pomiary", "P01"),
                 QStringLiteral("0;100;3.20;40;1.05;800;2;0;2027-01-04T10:30;przy płocie; 2 m"));
        QCOMPARE(ini.czytajTekst("Pomiary", "P03"), QStringLiteral("180;40;;;;2100;;1;;"));

        ModelPunktow z;
        z.ustawKontekst(wzorcowy);
        QStringList uwagi;
        z.WczytajPunkty(iniZBajtow(ini.naBajty()), &uwagi);
        QVERIFY2(uwagi.isEmpty(), qPrintable(uwagi.join(u'\n')));
        QCOMPARE(z.Wynik(0), wynik("3.20", "przy płocie; 2 m"));
        QVERIFY(z.Wynik(1).pusty());
        QCOMPARE(z.Wynik(2), czulosc);
        QVERIFY(z.MaWyniki());
    }

    // A result belongs to the point whose azimuth and distance it names. A file another program
    // saved after renumbering its points, a hand edit, a key without a point: what does not pair
    // is dropped and said, the rest stays.
    void parowanie_data() {
        QTest::addColumn<QByteArray>("pomiary");
        QTest::addColumn<QStringList>("eWierszy"); // E of the rows at azimuths 0, 90, 180
        QTest::addColumn<QString>("uwaga");
        QTest::newRow("zgodne") << QByteArray("P01=0;100;1.5;40;1;800;;0;;\r\n"
                                              "P02=90;250;2.5;40;1;800;;0;;\r\n")
                                << QStringList{"1.5", "2.5", ""} << QString();
        QTest::newRow("przenumerowane")
            << QByteArray("P01=90;250;1.5;40;1;800;;0;;\r\nP03=180;40;3;40;1;800;;0;;\r\n")
            << QStringList{"", "", "3"} << QStringLiteral("[Pomiary] P01 pominięty");
        QTest::newRow("inny dystans") << QByteArray("P02=90;251;2.5;40;1;800;;0;;\r\n")
                                      << QStringList{"", "", ""} << QStringLiteral("(90;250)");
        QTest::newRow("bez punktu")
            << QByteArray("P04=0;100;1;40;1;800;;0;;\r\n") << QStringList{"", "", ""}
            << QStringLiteral("P04 pominięty: brak takiego punktu");
        QTest::newRow("zla liczba") << QByteArray("P01=0;100;abc;40;1;800;;0;;\r\n")
                                    << QStringList{"", "", ""} << QStringLiteral("E [V/m]");
        QTest::newRow("krotka linia")
            << QByteArray("P02=90;250;7\r\n") << QStringList{"", "7", ""} << QString();
        QTest::newRow("smieci") << QByteArray("P01=;;;;;;;;;;;;;\r\nXYZ=1\r\n")
                                << QStringList{"", "", ""} << QStringLiteral("XYZ");
    }
    void parowanie() {
        QFETCH(QByteArray, pomiary);
        QFETCH(QStringList, eWierszy);
        QFETCH(QString, uwaga);
        const QByteArray plik = "[Dane]\r\nPunktow=3\r\n[Punkty]\r\n"
                                "P01=W;0;100;0°0'0.00\";0°0'0.00\";\r\n"
                                "P02=W;90;250;0°0'0.00\";0°0'0.00\";\r\n"
                                "P03=W;180;40;0°0'0.00\";0°0'0.00\";\r\n"
                                "[Pomiary]\r\n" +
                                pomiary;
        ModelPunktow m;
        m.ustawKontekst(wzorcowy);
        QStringList uwagi;
        m.WczytajPunkty(iniZBajtow(plik), &uwagi);
        QStringList e;
        for (const int a : {0, 90, 180})
            e << m.Wynik(wierszAzymutu(m, a)).E;
        QCOMPARE(e, eWierszy);
        if (uwaga.isEmpty())
            QVERIFY2(uwagi.isEmpty(), qPrintable(uwagi.join(u'\n')));
        else
            QVERIFY2(uwagi.join(u'\n').contains(uwaga), qPrintable(uwagi.join(u'\n')));
    }

    // The results travel with their point: through the sort of a file's unsorted points, a
    // later sort, deleting a row and undoing it, and their own undo.
    void zPunktem() {
        const QByteArray plik = "[Dane]\r\nPunktow=2\r\n[Punkty]\r\n"
                                "P01=W;90;250;0°0'0.00\";0°0'0.00\";\r\n"
                                "P02=W;0;100;0°0'0.00\";0°0'0.00\";\r\n"
                                "[Pomiary]\r\nP01=90;250;9;40;1;800;;0;;\r\n";
        ModelPunktow m;
        m.ustawKontekst(wzorcowy);
        m.WczytajPunkty(iniZBajtow(plik));
        QCOMPARE(m.tekst(1, ModelPunktow::kAzymut), QStringLiteral("90"));
        QCOMPARE(m.Wynik(1).E, QStringLiteral("9"));
        QVERIFY(m.Wynik(0).pusty());

        QSignalSpy zmiany(&m, &ModelPunktow::OznaczZmiany);
        QSignalSpy wyniki(&m, &ModelPunktow::wynikZmieniony);
        m.UstawWynik(0, wynik("1"));
        QCOMPARE(zmiany.size(), 1);
        QVERIFY(!wyniki.isEmpty());
        QCOMPARE(wyniki.last().at(0).toInt(), 0);
        m.Cofanie().undo();
        QVERIFY(m.Wynik(0).pusty());
        m.Cofanie().redo();
        QCOMPARE(m.Wynik(0).E, QStringLiteral("1"));

        // A new point sorted in before both.
        m.ustawTekst(1, ModelPunktow::kAzymut, QStringLiteral("350")); // 90 → 350
        m.SortujPunkty();
        QCOMPARE(m.Wynik(wierszAzymutu(m, 350)).E, QStringLiteral("9"));
        QCOMPARE(m.Wynik(wierszAzymutu(m, 0)).E, QStringLiteral("1"));

        m.removeRows(wierszAzymutu(m, 0), 1);
        QCOMPARE(m.rowCount(), 1);
        QCOMPARE(m.Wynik(0).E, QStringLiteral("9"));
        m.Cofanie().undo();
        QCOMPARE(m.Wynik(wierszAzymutu(m, 0)).E, QStringLiteral("1"));
        QCOMPARE(m.Wynik(wierszAzymutu(m, 350)).E, QStringLiteral("9"));

        // Setting what is already there is no step.
        const int kroki = m.Cofanie().count();
        m.UstawWynik(0, m.Wynik(0));
        QCOMPARE(m.Cofanie().count(), kroki);
    }

    // A hand-edited point whose azimuth is not a whole number keeps its results through a save
    // and a read: they are paired by the texts the point has.
    void niecalkowityAzymut() {
        const QByteArray plik = "[Dane]\r\nPunktow=1\r\n[Punkty]\r\n"
                                "P01=R;45.5;100;52°0'0.00\";20°0'0.00\";\r\n";
        ModelPunktow m;
        m.ustawKontekst(wzorcowy);
        m.WczytajPunkty(iniZBajtow(plik));
        QCOMPARE(m.LiczbaPunktow(), 1);
        m.UstawWynik(0, wynik("3"));
        IniFile ini;
        m.ZapiszPunkty(ini);
        QVERIFY(ini.czytajTekst("Pomiary", "P01").startsWith(QStringLiteral("45.5;100;3;")));
        ModelPunktow z;
        z.ustawKontekst(wzorcowy);
        QStringList uwagi;
        z.WczytajPunkty(iniZBajtow(ini.naBajty()), &uwagi);
        QVERIFY2(uwagi.isEmpty(), qPrintable(uwagi.join(u'\n')));
        QCOMPARE(z.Wynik(0).E, QStringLiteral("3"));
    }

    // The grid and its copies keep their 13 columns: the results are not among them.
    void kolumnySiatki() {
        ModelPunktow m;
        punkty(m, {"0/100"});
        m.UstawWynik(0, wynik("3"));
        QCOMPARE(m.columnCount(), int(ModelPunktow::LiczbaKolumn));
        QCOMPARE(m.tekst(0, int(ModelPunktow::kWynik) + int(WynikPomiaru::pE)),
                 QStringLiteral("3"));
    }
};

QTEST_GUILESS_MAIN(TestWynikiPunktow)
#include "tst_wynikipunktow.moc"
