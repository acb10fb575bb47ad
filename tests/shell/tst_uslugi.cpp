#include "shell/dziennik.h"
#include "shell/foldery.h"
#include "shell/kursor.h"
#include "shell/serwisy.h"
#include "shell/tekst.h"
#include "testsupport.h"

#include <QDir>
#include <QGuiApplication>
#include <QLocale>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>
#include <clocale>

class TestUslugi : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void formatuj();
    void rekordDziennika_data();
    void rekordDziennika();
    void dziennikNaDysku();
    void dziennikBezFolderu();
    void folderDanych();
    void kursorZagniezdzony();
    void usunWiersz_data();
    void usunWiersz();
};

void TestUslugi::initTestCase() {
    QVERIFY2(ustawPolskiLocale(), "pl_PL.UTF-8 is not installed: run scripts/zaleznosci.sh");
}

void TestUslugi::formatuj() {
    QCOMPARE(Formatuj("%s;%s", QString(), QString()), QStringLiteral(";"));
    QCOMPARE(Formatuj("%0.2f", 15.505), QStringLiteral("15.51"));
    QCOMPARE(Formatuj("%02d:%s", 7, QStringLiteral("Łódź")), QStringLiteral("07:Łódź"));
    QCOMPARE(Formatuj("a(null)b%s", QStringLiteral("(null)")), QStringLiteral("ab"));
    QCOMPARE(Formatuj("%d°%d'%0.2f\"", 52, 7, double(24.43f)), QStringLiteral("52°7'24.43\""));
}

void TestUslugi::rekordDziennika_data() {
    QTest::addColumn<QString>("komunikat");
    QTest::addColumn<QString>("opis");
    QTest::addColumn<QStringList>("linie");
    QTest::newRow("with description")
        << "Błąd odczytu"
        << " szczegóły \r\n"
        << QStringList{"-- 05.03.2026  07:08:09  [U1.OP.439]", "Błąd odczytu", "----  desc  ----",
                       "szczegóły", ""};
    QTest::newRow("empty description has no desc line")
        << "  \r\nNie ma pliku\r\n "
        << "" << QStringList{"-- 05.03.2026  07:08:09  [U1.OP.439]", "Nie ma pliku", ""};
}

void TestUslugi::rekordDziennika() {
    QFETCH(QString, komunikat);
    QFETCH(QString, opis);
    const QDateTime kiedy(QDate(2026, 3, 5), QTime(7, 8, 9));
    QTEST(Dziennik::rekord(QStringLiteral("U1.OP.439"), komunikat, opis, kiedy), "linie");
}

void TestUslugi::dziennikNaDysku() {
    QTemporaryDir dir;
    const QString sciezka = dir.filePath("Orvello.log");
    QVERIFY(zapiszPlik(sciezka, "stary dziennik\r\n"));
    {
        Dziennik d;
        QVERIFY(d.otworz(sciezka));
        QCOMPARE(czytajPlik(sciezka), QByteArray()); // a new run starts with an empty log
        const QDateTime kiedy(QDate(2026, 12, 1), QTime(23, 59, 0));
        d.zapisz("A.B.1", "pierwszy", "", kiedy);
        // Flushed at once: readable while the log is still open.
        QCOMPARE(czytajPlik(sciezka),
                 QByteArray("-- 01.12.2026  23:59:00  [A.B.1]\r\npierwszy\r\n\r\n"));
        d.zapisz("A.B.2", "drugi ż", "opis", kiedy);
    }
    const QByteArray tresc = czytajPlik(sciezka);
    QVERIFY(!tresc.startsWith("\xEF\xBB\xBF"));
    QCOMPARE(tresc.count("\r\n\r\n"), 2);
    QVERIFY(tresc.contains(QStringLiteral("drugi ż\r\n----  desc  ----\r\nopis\r\n\r\n").toUtf8()));
}

void TestUslugi::dziennikBezFolderu() {
    // An abandoned start-up has no data folder: no log is created anywhere.
    Dziennik d;
    QVERIFY(!d.otworz(Foldery::plikDziennika(QString())));
    QVERIFY(!d.czyOtwarty());
    d.zapisz("X", "nic", ""); // and reports go nowhere without failing
}

void TestUslugi::folderDanych() {
    QTemporaryDir dir;
    qputenv("XDG_CONFIG_HOME", QDir(dir.path()).filePath("a/b").toUtf8());
    const QString folder = Foldery::ustalFolderDanych();
    QCOMPARE(folder, QDir(dir.path()).filePath("a/b/Quarnel/Orvello/"));
    QVERIFY(QDir(folder).exists());
    QCOMPARE(Foldery::plikUstawien(folder), folder + "Orvello.ini");
    QCOMPARE(Foldery::plikDziennika(folder), folder + "Orvello.log");
}

void TestUslugi::kursorZagniezdzony() {
    QVERIFY(!QGuiApplication::overrideCursor());
    const bool zewnetrzny = KursorCzekaj();
    QVERIFY(zewnetrzny);
    const bool wewnetrzny = KursorCzekaj();
    QVERIFY(!wewnetrzny);
    KursorNormalny(wewnetrzny);
    QVERIFY(QGuiApplication::overrideCursor());
    QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    KursorNormalny(zewnetrzny);
    QVERIFY(!QGuiApplication::overrideCursor());
}

void TestUslugi::usunWiersz_data() {
    QTest::addColumn<int>("wierszy");
    QTest::addColumn<int>("usuwany");
    QTest::addColumn<QStringList>("zostaje"); // column 0 of every row afterwards
    QTest::newRow("the only row is cleared and kept") << 1 << 0 << QStringList{""};
    QTest::newRow("middle row removed") << 3 << 1 << QStringList{"w0", "w2"};
    QTest::newRow("last of two removed") << 2 << 1 << QStringList{"w0"};
    QTest::newRow("row out of range ignored") << 2 << 5 << QStringList{"w0", "w1"};
    QTest::newRow("negative row ignored") << 2 << -1 << QStringList{"w0", "w1"};
}

void TestUslugi::usunWiersz() {
    QFETCH(int, wierszy);
    QFETCH(int, usuwany);
    QFETCH(QStringList, zostaje);
    QStandardItemModel model(wierszy, 2);
    for (int r = 0; r < wierszy; ++r) {
        model.setItem(r, 0, new QStandardItem(QStringLiteral("w%1").arg(r)));
        model.setItem(r, 1, new QStandardItem(QStringLiteral("x")));
    }
    UsunWiersz(model, usuwany);
    QStringList wynik;
    for (int r = 0; r < model.rowCount(); ++r)
        wynik << model.index(r, 0).data().toString();
    QCOMPARE(wynik, zostaje);
    if (wierszy == 1)
        QCOMPARE(model.index(0, 1).data().toString(), QString());
}

QTEST_MAIN(TestUslugi)
#include "tst_uslugi.moc"
