#include "app/wsadowe.h"
#include "points/modelpunktow.h"
#include "project/dokument.h"
#include "project/konfiguracja.h"
#include "project/projekt.h"
#include "testsupport.h"

#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

// orvello --import-pomiary PROJECT.velm VALUES.csv OUT.velm, parsed and run as main() runs it.
class TestImportPomiarowWsadowo : public QObject {
    Q_OBJECT
private slots:
    void init();
    void rozbior_data();
    void rozbior();
    void import_data();
    void import();

private:
    int uruchom(const QStringList &argumenty, QString &bledy);

    QTemporaryDir m_dir;
    Konfiguracja m_konfiguracja;
    QString m_projekt;
};

void TestImportPomiarowWsadowo::init() {
    // Stored out of order: --points, and so the import, number them by azimuth.
    m_projekt = m_dir.filePath(QStringLiteral("p.velm"));
    QVERIFY(zapiszPlik(
        m_projekt, cp1250(QStringLiteral("[Dane]\r\nWspolN=52°0'0.00\"\r\nWspolE=20°0'0.00\"\r\n"
                                         "Zoom=17\r\nPunktow=2\r\n[Punkty]\r\n"
                                         "P01=W;90;1000;;;wschód\r\nP02=W;45;100;;;\r\n"))));
}

int TestImportPomiarowWsadowo::uruchom(const QStringList &argumenty, QString &bledy) {
    QString wyjscie;
    QTextStream w(&wyjscie), b(&bledy);
    const Polecenie p = RozbierzWiersz(QStringList{QStringLiteral("orvello")} + argumenty);
    const int kod = UruchomWsadowo(p, m_konfiguracja, QString(), w, b);
    b.flush();
    return kod;
}

void TestImportPomiarowWsadowo::rozbior_data() {
    QTest::addColumn<QStringList>("argumenty");
    QTest::addColumn<bool>("poprawne");
    QTest::newRow("projekt, wyniki, wynik")
        << QStringList{"--import-pomiary", "p.velm", "w.csv", "o.velm"} << true;
    QTest::newRow("bez pliku wyniku")
        << QStringList{"--import-pomiary", "p.velm", "w.csv"} << false;
    QTest::newRow("o jeden za dużo")
        << QStringList{"--import-pomiary", "p.velm", "w.csv", "o.velm", "x"} << false;
    QTest::newRow("z innym poleceniem")
        << QStringList{"--import-pomiary", "p.velm", "--points", "q.velm", "w.csv", "o.velm"}
        << false;
    QTest::newRow("bez projektu") << QStringList{"--import-pomiary"} << false;
}

void TestImportPomiarowWsadowo::rozbior() {
    QFETCH(QStringList, argumenty);
    QFETCH(bool, poprawne);
    const Polecenie p = RozbierzWiersz(QStringList{QStringLiteral("orvello")} + argumenty);
    if (poprawne) {
        QCOMPARE(p.rodzaj, Polecenie::Rodzaj::ImportPomiarow);
        QCOMPARE(p.pliki, (QStringList{"p.velm", "w.csv", "o.velm"}));
        return;
    }
    QCOMPARE(p.rodzaj, Polecenie::Rodzaj::Blad);
    QVERIFY2(p.blad.contains(QStringLiteral("--import-pomiary")), qPrintable(p.blad));
    QString bledy;
    QCOMPARE(uruchom(argumenty, bledy), KodZlegoUzycia);
    QVERIFY(bledy.contains(QStringLiteral("Użycie: orvello")));
}

void TestImportPomiarowWsadowo::import_data() {
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QString>("cel"); // the output's name
    QTest::addColumn<int>("kod");
    QTest::addColumn<QStringList>("bledy"); // each a line of standard error, as it starts
    QTest::addColumn<QString>("e1");        // E of points 1 and 2 in the output; "-": none
    QTest::addColumn<QString>("e2");
    QTest::newRow("złe wiersze są ostrzeżeniami")
        << QByteArray("Nr;E [V/m];U [%]\r\n1;3,20;40\r\n2;abc;40\r\n5;1;1\r\n") << "o.velm" << 0
        << QStringList{"orvello: w.csv:3: ostrzeżenie: E [V/m]: „abc” nie jest liczbą",
                       "orvello: w.csv:4: ostrzeżenie: nie ma punktu nr 5"}
        << "3.20"
        << "";
    QTest::newRow("żaden wiersz") << QByteArray("nr;E\n5;1\n") << "o.velm" << 1
                                  << QStringList{"orvello: w.csv:2: nie ma punktu nr 5",
                                                 "orvello: w.csv: żaden wiersz nie trafił"}
                                  << "-"
                                  << "-";
    QTest::newRow("bez kolumny numeru")
        << QByteArray("E;U\n1;2\n") << "o.velm" << 1
        << QStringList{"orvello: w.csv: Żadna kolumna nie jest numerem punktu."} << "-"
        << "-";
    QTest::newRow("nie tekst") << QByteArray("\x7F"
                                             "ELF\x02\x01\x01\0\0\0",
                                             10)
                               << "o.velm" << 1
                               << QStringList{"orvello: w.csv: W linii 1 jest znak sterujący"}
                               << "-"
                               << "-";
    QTest::newRow("pusty") << QByteArray() << "o.velm" << 1
                           << QStringList{"orvello: w.csv: W pliku nie ma żadnego wiersza"} << "-"
                           << "-";
    QTest::newRow("wynik nie .velm")
        << QByteArray("nr;E\n1;1\n") << "o.csv" << 1
        << QStringList{"orvello: o.csv: projekt zapisuje się tylko jako .velm"} << "-"
        << "-";
}

void TestImportPomiarowWsadowo::import() {
    QFETCH(QByteArray, csv);
    QFETCH(QString, cel);
    QFETCH(int, kod);
    QFETCH(QStringList, bledy);
    QFETCH(QString, e1);
    QFETCH(QString, e2);
    QDir::setCurrent(m_dir.path()); // file names on standard error as given
    QVERIFY(zapiszPlik(m_dir.filePath(QStringLiteral("w.csv")), csv));
    // A failed command leaves an output that was there as it was.
    const QByteArray stary("[Dane]\r\nstary\r\n");
    QVERIFY(zapiszPlik(m_dir.filePath(cel), stary));
    QString wypisane;
    QCOMPARE(uruchom({QStringLiteral("--import-pomiary"), QStringLiteral("p.velm"),
                      QStringLiteral("w.csv"), cel},
                     wypisane),
             kod);
    const QStringList linie = wypisane.split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(linie.size(), bledy.size());
    for (int i = 0; i < bledy.size(); ++i)
        QVERIFY2(linie[i].startsWith(bledy[i]), qPrintable(linie[i]));
    if (kod != 0) {
        QCOMPARE(czytajPlik(m_dir.filePath(cel)), stary);
        return;
    }
    Dokument d(m_konfiguracja);
    d.NowyProjekt();
    const WynikOdczytu odczyt = WczytajProjekt(d, m_dir.filePath(cel));
    QVERIFY(odczyt.bledy.isEmpty());
    ModelPunktow &p = d.Punkty();
    QCOMPARE(p.WierszePunktow().size(), 2);
    // Point 1 is the one at 45°: numbered as --points shows it.
    QCOMPARE(p.tekst(p.WierszePunktow()[0], ModelPunktow::kAzymut), QStringLiteral("45"));
    QCOMPARE(p.Wynik(p.WierszePunktow()[0]).E, e1);
    QCOMPARE(p.Wynik(p.WierszePunktow()[1]).E, e2);
    QCOMPARE(p.tekst(p.WierszePunktow()[1], ModelPunktow::kOpis), QStringLiteral("wschód"));
}

QTEST_GUILESS_MAIN(TestImportPomiarowWsadowo)
#include "tst_importpomiarowwsadowo.moc"
