#include "app/wsadowe.h"
#include "project/konfiguracja.h"
#include "testsupport.h"

#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

Q_DECLARE_METATYPE(Polecenie::Rodzaj)

class TestWsadowe : public QObject {
    Q_OBJECT
private slots:
    void rozbior_data();
    void rozbior();
    void punktyJakWOknie();
    void bledyDanych_data();
    void bledyDanych();
};

void TestWsadowe::rozbior_data() {
    QTest::addColumn<QStringList>("argumenty");
    QTest::addColumn<bool>("wsadowe");
    QTest::addColumn<Polecenie::Rodzaj>("rodzaj");
    QTest::addColumn<QStringList>("pliki");
    using R = Polecenie::Rodzaj;
    QTest::newRow("no arguments: the window") << QStringList{} << false << R::Okno << QStringList{};
    QTest::newRow("paths: the window")
        << QStringList{"a.velm", "b.velm"} << false << R::Okno << QStringList{"a.velm", "b.velm"};
    QTest::newRow("a lone dash is a path")
        << QStringList{"-"} << false << R::Okno << QStringList{"-"};
    QTest::newRow("--help") << QStringList{"--help"} << true << R::Pomoc << QStringList{};
    QTest::newRow("--version") << QStringList{"--version"} << true << R::Wersja << QStringList{};
    QTest::newRow("--points") << QStringList{"--points", "p.velm"} << true << R::Punkty
                              << QStringList{"p.velm"};
    QTest::newRow("--points=") << QStringList{"--points=p.velm"} << true << R::Punkty
                               << QStringList{"p.velm"};
    QTest::newRow("--points without a project")
        << QStringList{"--points"} << true << R::Blad << QStringList{};
    QTest::newRow("--points with two projects")
        << QStringList{"--points", "a", "b"} << true << R::Blad << QStringList{};
    QTest::newRow("unknown option")
        << QStringList{"--render", "x"} << true << R::Blad << QStringList{};
}

void TestWsadowe::rozbior() {
    QFETCH(QStringList, argumenty);
    argumenty.prepend(QStringLiteral("orvello"));
    QTEST(CzyWsadowe(argumenty), "wsadowe");
    const Polecenie p = RozbierzWiersz(argumenty);
    QTEST(p.rodzaj, "rodzaj");
    QTEST(p.pliki, "pliki");
    QCOMPARE(p.blad.isEmpty(), p.rodzaj != Polecenie::Rodzaj::Blad);
    QVERIFY(p.pomoc.contains(QStringLiteral("--points <projekt.velm>")));
}

// The same lines as the grid: sorted, numbered, the kind in words, a tab in a description made a
// blank, the incomplete row left out.
void TestWsadowe::punktyJakWOknie() {
    QTemporaryDir dir;
    const QString plik = dir.filePath("p.velm");
    QVERIFY(zapiszPlik(plik, cp1250("[Dane]\r\nWspolN=52°0'0.00\"\r\nWspolE=20°0'0.00\"\r\n"
                                    "Zoom=17\r\nPunktow=3\r\n[Punkty]\r\n"
                                    "P01=W;90;1000;;;wschód\r\n"
                                    "P02=R;45;101;52°0'2.25\";20°0'3.85\";słup\tprzy drodze\r\n"
                                    "P03=W;;5;;;niepełny\r\n")));
    Konfiguracja k;
    QString wyjscie, bledy;
    QTextStream w(&wyjscie), b(&bledy);
    Polecenie p;
    p.rodzaj = Polecenie::Rodzaj::Punkty;
    p.pliki = {plik};
    QCOMPARE(UruchomWsadowo(p, k, QString(), w, b), 0);
    w.flush();
    QCOMPARE(bledy, QString());
    QCOMPARE(wyjscie.split(u'\n'),
             (QStringList{"Nr\tAzymut\tDystans\tN\tE\tN°\tN'\tN\"\tE°\tE'\tE\"\tTyp\tOpis",
                          "1\t45\t101\t52.0006256\t20.0010700\t52\t0\t2.25\t20\t0\t3.85\tRęczny\t"
                          "słup przy drodze",
                          "2\t90\t1000\t52.0000000\t20.0145588\t52\t0\t0.00\t20\t0\t52.41\t"
                          "Wyliczony\twschód",
                          ""}));
}

void TestWsadowe::bledyDanych_data() {
    QTest::addColumn<QString>("plik"); // inside the test folder
    QTest::addColumn<QByteArray>("tresc");
    QTest::addColumn<QString>("komunikat");
    QTest::newRow("missing file") << "brak.velm" << QByteArray() << "nie ma takiego pliku";
    QTest::newRow("a folder") << "." << QByteArray() << "to nie jest plik";
    QTest::newRow("picture that cannot be decoded")
        << "zly.velm" << QByteArray("[Dane]\r\nEtap=2\r\n[Mapa]\r\nPNG1=0011\r\n") << "[U1.OP.439]";
    QTest::newRow("picture missing")
        << "bez.velm" << QByteArray("[Dane]\r\nEtap=1\r\n") << "[U1.WOZP.570]";
}

void TestWsadowe::bledyDanych() {
    QFETCH(QString, plik);
    QFETCH(QByteArray, tresc);
    QTemporaryDir dir;
    const QString sciezka = QDir(dir.path()).filePath(plik);
    if (!tresc.isEmpty())
        QVERIFY(zapiszPlik(sciezka, tresc));
    Konfiguracja k;
    QString wyjscie, bledy;
    QTextStream w(&wyjscie), b(&bledy);
    Polecenie p;
    p.rodzaj = Polecenie::Rodzaj::Punkty;
    p.pliki = {sciezka};
    QCOMPARE(UruchomWsadowo(p, k, QString(), w, b), KodZlychDanych);
    w.flush();
    b.flush();
    QCOMPARE(wyjscie, QString()); // nothing half printed
    QVERIFY2(bledy.contains(sciezka), qPrintable(bledy));
    QFETCH(QString, komunikat);
    QVERIFY2(bledy.contains(komunikat), qPrintable(bledy));
    QVERIFY(!bledy.contains(u'\r'));
}

QTEST_GUILESS_MAIN(TestWsadowe)
#include "tst_wsadowe.moc"
