/*
 * Checks the zoom table kept in the [SkaleMapy] section, where a line such as 17=160000;7 holds a
 * zoom, its scale and its precision. Text goes through IniFile into WczytajSkale, is queried by
 * zoom, and returns through ZapiszSkale, which replaces the section as a whole. Rows stay as text
 * in file order, and the lookups turn them into numbers.
 */
#include "map/skalemapy.h"
#include "shell/inifile.h"

#include <QTest>

namespace {
// The IniFile is local, so the returned table has to stand on its own once loading is done.
SkaleMapy zPliku(const QByteArray &b) {
    IniFile ini;
    ini.wczytajBajty(b);
    SkaleMapy s;
    s.WczytajSkale(ini);
    return s;
}
} // namespace

class TestSkaleMapy : public QObject {
    Q_OBJECT
private slots:
    void tabelaDomyslna();
    void odczyt_data();
    void odczyt();
    void zapisPoDomyslnych();
    void zapisZastepujeSekcje();
    void pustaTabela();
    void powtorzonyZoom();
};

// Every line of the section is a row, a repeated zoom too; a lookup finds the first row of a zoom,
// and the table is written back with all its rows.
void TestSkaleMapy::powtorzonyZoom() {
    // MinZoom and MaxZoom read the first and the last row and do not search for extremes: zoom 20
    // sits in the middle here, so both give 10.
    const SkaleMapy s = zPliku("[SkaleMapy]\r\n10=1250;7\r\n20=1280000;7\r\n10=5;5\r\n");
    const QList<SkaleMapy::Wiersz> oczekiwane = {
        {"10", "1250;7"}, {"20", "1280000;7"}, {"10", "5;5"}};
    QCOMPARE(s.wiersze(), oczekiwane);
    QCOMPARE(s.SkalaZoomu(10), 1250);
    QCOMPARE(s.PrecyzjaZoomu(10), 7);
    QCOMPARE(s.MinZoom(), 10);
    QCOMPARE(s.MaxZoom(), 10);
    IniFile ini;
    s.ZapiszSkale(ini);
    QCOMPARE(ini.naBajty(), QByteArray("[SkaleMapy]\r\n10=1250;7\r\n20=1280000;7\r\n10=5;5\r\n"));
    IniFile odczytany;
    odczytany.wczytajBajty(ini.naBajty());
    SkaleMapy ponownie;
    ponownie.WczytajSkale(odczytany);
    QCOMPARE(ponownie.wiersze(), oczekiwane);
}

void TestSkaleMapy::tabelaDomyslna() {
    // A file without the section gives the built-in eleven rows, zooms 10 to 20. The scale doubles
    // per zoom: 1250 × 2^7 = 160000 at zoom 17.
    const SkaleMapy s = zPliku("[Inna]\r\nx=1\r\n");
    QCOMPARE(s.wiersze().size(), 11);
    QCOMPARE(s.SkalaZoomu(17), 160000);
    QCOMPARE(s.PrecyzjaZoomu(17), 7);
    QCOMPARE(s.SkalaZoomu(10), 1250);
    QCOMPARE(s.SkalaZoomu(20), 1280000);
    // A zoom with no row gives 0 for scale and precision alike, so 0 has to be read as "not in the
    // table".
    QCOMPARE(s.SkalaZoomu(9), 0);
    QCOMPARE(s.PrecyzjaZoomu(21), 0);
    QCOMPARE(s.MinZoom(), 10);
    QCOMPARE(s.MaxZoom(), 20);
}

void TestSkaleMapy::odczyt_data() {
    QTest::addColumn<QByteArray>("sekcja");
    QTest::addColumn<int>("zoom");
    QTest::addColumn<int>("skala");
    QTest::addColumn<int>("precyzja");
    QTest::addColumn<int>("minZoom");
    QTest::addColumn<int>("maxZoom");
    QTest::newRow("one row, no defaults added") << QByteArray("5=100;3") << 5 << 100 << 3 << 5 << 5;
    // Without a semicolon the whole value is read as the precision and the scale is 0.
    QTest::newRow("no separator") << QByteArray("21=2560000") << 21 << 0 << 2560000 << 21 << 21;
    QTest::newRow("empty precision") << QByteArray("18=320000;") << 18 << 320000 << 0 << 18 << 18;
    // Zoom 12 is the smallest, yet the minimum is 15, since that row comes first.
    QTest::newRow("file order kept")
        << QByteArray("15=40000;6\r\n12=5000;5\r\n18=1;1") << 12 << 5000 << 5 << 15 << 18;
    QTest::newRow("non-numeric parts") << QByteArray("7=abc;x") << 7 << 0 << 0 << 7 << 7;
    // A name that is no integer counts as zoom 0 for MinZoom, but its row stays and does not
    // hinder finding zoom 3.
    QTest::newRow("name not an integer") << QByteArray("abc=1;2\r\n3=3;3") << 3 << 3 << 3 << 0 << 3;
    // The scale overflows an int and reads as 0, while the precision after it is still used.
    QTest::newRow("scale beyond 32 bits") << QByteArray("3=99999999999;2") << 3 << 0 << 2 << 3 << 3;
    QTest::newRow("missing zoom") << QByteArray("3=3;3") << 4 << 0 << 0 << 3 << 3;
    QTest::newRow("negative zoom") << QByteArray("-1=10;1") << -1 << 10 << 1 << -1 << -1;
}

void TestSkaleMapy::odczyt() {
    QFETCH(QByteArray, sekcja);
    QFETCH(int, zoom);
    const SkaleMapy s = zPliku("[SkaleMapy]\r\n" + sekcja + "\r\n");
    QTEST(s.SkalaZoomu(zoom), "skala");
    QTEST(s.PrecyzjaZoomu(zoom), "precyzja");
    QTEST(s.MinZoom(), "minZoom");
    QTEST(s.MaxZoom(), "maxZoom");
}

void TestSkaleMapy::zapisPoDomyslnych() {
    IniFile ini;
    SkaleMapy s;
    s.WczytajSkale(ini);
    QVERIFY(!ini.czySekcja("SkaleMapy")); // the defaults reach the file only when saved
    s.ZapiszSkale(ini);
    QStringList oczekiwane;
    for (int z = 10; z <= 20; ++z)
        oczekiwane << QString::number(z);
    QCOMPARE(ini.klucze("SkaleMapy"), oczekiwane);
    QCOMPARE(ini.czytajTekst("SkaleMapy", "20"), QStringLiteral("1280000;7"));
}

void TestSkaleMapy::zapisZastepujeSekcje() {
    IniFile ini;
    // Both old rows must go, and the section must keep its place ahead of [Dalej], whose content
    // stays untouched.
    ini.wczytajBajty("[SkaleMapy]\r\n1=1;1\r\n2=2;2\r\n[Dalej]\r\nk=v\r\n");
    SkaleMapy s;
    s.ustaw({{"17", "160000;7"}});
    s.ZapiszSkale(ini);
    QCOMPARE(ini.naBajty(), QByteArray("[SkaleMapy]\r\n17=160000;7\r\n[Dalej]\r\nk=v\r\n"));
}

void TestSkaleMapy::pustaTabela() {
    SkaleMapy s;
    // A table set to empty stays empty: the defaults belong to loading a file without the section,
    // not to having no rows.
    s.ustaw({});
    QCOMPARE(s.MinZoom(), 0);
    QCOMPARE(s.MaxZoom(), 0);
    QCOMPARE(s.SkalaZoomu(0), 0);
    IniFile ini;
    ini.wczytajBajty("[SkaleMapy]\r\n1=1;1\r\n");
    // Saving no rows must also clear the rows already in the file, or they would return at the
    // next load.
    s.ZapiszSkale(ini);
    QVERIFY(ini.klucze("SkaleMapy").isEmpty());
}

QTEST_GUILESS_MAIN(TestSkaleMapy)
#include "tst_skalemapy.moc"
