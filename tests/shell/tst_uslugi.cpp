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
#include <cstdio>
#include <cstdlib>
#include <langinfo.h>
#include <stdexcept>
#include <thread>

class TestUslugi : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void formatuj_data();
    void formatuj();
    void liczbyZKropka();
    void zawijaniePodpowiedzi_data();
    void zawijaniePodpowiedzi();
    void rekordDziennika_data();
    void rekordDziennika();
    void dziennikNaDysku();
    void dziennikBezFolderu();
    void folderDanych();
    void folderPlikow();
    void kursorZagniezdzony();
    void kursorNieObslugujeZdarzen();
    void usunWiersz_data();
    void usunWiersz();
};

void TestUslugi::initTestCase() {
    // A failed initTestCase makes Qt Test skip the remaining tests, so a machine without the
    // locale reports one clear cause, and the formatting tests cannot pass without having met a
    // decimal comma.
    QVERIFY2(ustawPolskiLocale(), "pl_PL.UTF-8 is not installed: run scripts/zaleznosci.sh");
}

// Runs under the Polish locale of initTestCase, whose decimal separator is a comma.
void TestUslugi::formatuj_data() {
    // Formatuj is called here, while the rows are built, and the column carries its finished
    // result; the test function only compares. Each row can thus pass its own number and types of
    // arguments.
    QTest::addColumn<QString>("wynik");
    QTest::addColumn<QString>("oczekiwany");
    QTest::newRow("empty texts print as nothing") << Formatuj("%s;%s", QString(), QString()) << ";";
    QTest::newRow("the user's text passes unchanged")
        << Formatuj("%s", QStringLiteral("Maszt (null) stary")) << "Maszt (null) stary";
    QTest::newRow("(null) in the format stays") << Formatuj("a(null)b") << "a(null)b";
    // 15.125 is exactly 121/8 in binary, so it lies truly midway between 15.12 and 15.13, and the
    // even last digit wins. Rounding halves up would give 15.13.
    QTest::newRow("exact tie rounds as printf: 15.125") << Formatuj("%0.2f", 15.125) << "15.12";
    // The double nearest to 2.675 is about 2.67499999999999982, so two decimals give 2.67 with no
    // tie to settle.
    QTest::newRow("stored binary value: 2.675 is below the tie")
        << Formatuj("%0.2f", 2.675) << "2.67";
    QTest::newRow("tie rounding to even up: 0.375") << Formatuj("%0.2f", 0.375) << "0.38";
    QTest::newRow("decimal point whatever the locale") << Formatuj("%0.3f", 2.5) << "2.500";
    QTest::newRow("padding and UTF-8")
        << Formatuj("%02d:%s", 7, QStringLiteral("Łódź")) << "07:Łódź";
    // Widening 24.43f to double exposes its binary error, which is under a millionth and vanishes
    // at two decimals.
    QTest::newRow("coordinate text")
        << Formatuj("%d°%d'%0.2f\"", 52, 7, double(24.43f)) << "52°7'24.43\"";
    QTest::newRow("percent sign") << Formatuj("%d%%", 5) << "5%";
    // The smallest int is spelt as a subtraction because 2147483648 does not fit an int and the
    // argument would take a wider type. The second value is 2 to the 40th, whose low 32 bits are
    // all zero, so a %d cut to 32 bits would print 0.
    QTest::newRow("negative and large integers")
        << Formatuj("%d;%d", -2147483647 - 1, qint64(1) << 40) << "-2147483648;1099511627776";
}

void TestUslugi::formatuj() {
    QFETCH(QString, wynik);
    QTEST(wynik, "oczekiwany");
}

namespace {
// 2.5 as this thread's C library prints it.
QByteArray dwaIPol() {
    char t[16];
    std::snprintf(t, sizeof t, "%.1f", 2.5);
    return t;
}
} // namespace

// Under the Polish locale of initTestCase: the point inside the guard only, on its own thread
// only, the locale's other parts kept.
void TestUslugi::liczbyZKropka() {
    QCOMPARE(dwaIPol(), QByteArray("2,5"));
    {
        const LiczbyZKropka kropka;
        QCOMPARE(dwaIPol(), QByteArray("2.5"));
        char *koniec = nullptr;
        QCOMPARE(std::strtod("0.75", &koniec), 0.75);
        QCOMPARE(*koniec, '\0');
        QCOMPARE(QByteArray(nl_langinfo(CODESET)), QByteArray("UTF-8"));
        QByteArray innyWatek;
        std::thread([&innyWatek] { innyWatek = dwaIPol(); }).join();
        QCOMPARE(innyWatek, QByteArray("2,5"));
        {
            const LiczbyZKropka wewnetrzny;
            QCOMPARE(dwaIPol(), QByteArray("2.5"));
        }
        QCOMPARE(dwaIPol(), QByteArray("2.5"));
    }
    QCOMPARE(dwaIPol(), QByteArray("2,5"));
    try {
        const LiczbyZKropka kropka;
        throw std::runtime_error("przerwane");
    } catch (const std::runtime_error &) {
    }
    QCOMPARE(dwaIPol(), QByteArray("2,5"));
    QCOMPARE(std::localeconv()->decimal_point[0], ',');
}

void TestUslugi::zawijaniePodpowiedzi_data() {
    QTest::addColumn<QString>("tekst");
    QTest::addColumn<int>("linii");
    QTest::addColumn<bool>("uciety");
    QTest::newRow("short text unchanged") << "Maszt" << 1 << false;
    // The replacement gives 100 copies of "ab ", 299 characters once trimmed. A line of 80 holds
    // 27 words (27 * 3 - 1 = 80), so they fill 27 + 27 + 27 + 19: four lines.
    QTest::newRow("words wrap") << QString(100, u'x').replace(u'x', QStringLiteral("ab ")).trimmed()
                                << 4 << false;
    QTest::newRow("one endless word is broken") << QString(10000, u'w') << 30 << true;
    // At 16 words a line (16 * 5 - 1 = 79) the 2,000 words would need 125 lines, so the limit of
    // 30 cuts the text.
    QTest::newRow("10,000 characters of words")
        << QStringLiteral("opis ").repeated(2000) << 30 << true;
    QTest::newRow("line breaks kept") << "a\nb\nc" << 3 << false;
}

void TestUslugi::zawijaniePodpowiedzi() {
    QFETCH(QString, tekst);
    QFETCH(int, linii);
    QFETCH(bool, uciety);
    // 80 is the longest line and 30 the most lines. The ellipsis of a cut text counts toward the
    // 80, as the loop below measures the last line too.
    const QString wynik = ZawinPodpowiedz(tekst, 80, 30);
    const QStringList linie = wynik.split(u'\n');
    QCOMPARE(linie.size(), linii);
    for (const QString &l : linie)
        QVERIFY2(l.size() <= 80, qPrintable(l));
    QCOMPARE(wynik.endsWith(QChar(0x2026)), uciety);
    if (!uciety) // nothing lost: the same words in the same order
        QCOMPARE(wynik.simplified(), tekst.simplified());
}

void TestUslugi::rekordDziennika_data() {
    QTest::addColumn<QString>("komunikat");
    QTest::addColumn<QString>("opis");
    QTest::addColumn<QStringList>("linie");
    // The description is trimmed at both ends, like the message in the next row. The empty last
    // entry becomes the blank line that parts records in the file.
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
    // Passing the time in keeps the header independent of the clock, and the one-digit parts show
    // its zero padding.
    const QDateTime kiedy(QDate(2026, 3, 5), QTime(7, 8, 9));
    QTEST(Dziennik::rekord(QStringLiteral("U1.OP.439"), komunikat, opis, kiedy), "linie");
}

void TestUslugi::dziennikNaDysku() {
    QTemporaryDir dir;
    const QString sciezka = dir.filePath("Orvello.log");
    QVERIFY(zapiszPlik(sciezka, "stary dziennik\r\n"));
    {
        // The inner block ends the life of the log before the file is read again, so the later
        // checks see what is on disk after closing.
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
    // One blank line ends each record, so a count of two means that the second record was appended
    // and the first was kept.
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
    // Neither a nor b exists yet, so ustalFolderDanych has to create the whole chain. Its result
    // ends in a slash, and the file names follow it directly.
    qputenv("XDG_CONFIG_HOME", QDir(dir.path()).filePath("a/b").toUtf8());
    const QString folder = Foldery::ustalFolderDanych();
    QCOMPARE(folder, QDir(dir.path()).filePath("a/b/Quarnel/Orvello/"));
    QVERIFY(QDir(folder).exists());
    QCOMPARE(Foldery::plikUstawien(folder), folder + "Orvello.ini");
    QCOMPARE(Foldery::plikDziennika(folder), folder + "Orvello.log");
}

// The shipped files beside the program (a build tree) win over those of an installation.
void TestUslugi::folderPlikow() {
    QTemporaryDir dir;
    const QDir d(dir.path());
    QVERIFY(d.mkpath("bin"));
    // Folders are added one at a time, from none to the most preferred: at first the answer is an
    // empty string, then share next to bin is found, and at last bin/Pliki takes over while the
    // share folder still exists.
    QCOMPARE(Foldery::folderPlikow(d.filePath("bin")), QString());
    QVERIFY(d.mkpath("share/orvello/Pliki"));
    QCOMPARE(Foldery::folderPlikow(d.filePath("bin")), d.filePath("share/orvello/Pliki/"));
    QVERIFY(d.mkpath("bin/Pliki"));
    QCOMPARE(Foldery::folderPlikow(d.filePath("bin")), d.filePath("bin/Pliki/"));
}

void TestUslugi::kursorZagniezdzony() {
    QVERIFY(!QGuiApplication::overrideCursor());
    // KursorCzekaj answers true to the call that put the cursor up, and that answer is handed to
    // KursorNormalny. The nested call gets false, so its KursorNormalny leaves the outer command's
    // cursor in place; otherwise the arrow would return while that command is still working.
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

// A command that shows the busy cursor must not run queued work (a browser event, a click)
// before the command itself has finished.
void TestUslugi::kursorNieObslugujeZdarzen() {
    bool wykonane = false;
    // A queued call waits in the event queue even within one thread, and runs as soon as something
    // processes events. QTRY_VERIFY at the end spins the event loop, which shows that the call was
    // truly pending and not lost.
    QMetaObject::invokeMethod(
        this, [&wykonane] { wykonane = true; }, Qt::QueuedConnection);
    const bool kursor = KursorCzekaj();
    QVERIFY2(!wykonane, "queued work ran inside KursorCzekaj");
    KursorNormalny(kursor);
    QTRY_VERIFY(wykonane);
}

void TestUslugi::usunWiersz_data() {
    QTest::addColumn<int>("wierszy");
    QTest::addColumn<int>("usuwany");
    QTest::addColumn<QStringList>("zostaje"); // column 0 of every row afterwards
    // A single row loses its contents but stays, so the model does not become empty; with more
    // rows the row itself goes.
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
        // The model takes ownership of the items, so they are not deleted here.
        model.setItem(r, 0, new QStandardItem(QStringLiteral("w%1").arg(r)));
        model.setItem(r, 1, new QStandardItem(QStringLiteral("x")));
    }
    UsunWiersz(model, usuwany);
    QStringList wynik;
    for (int r = 0; r < model.rowCount(); ++r)
        wynik << model.index(r, 0).data().toString();
    QCOMPARE(wynik, zostaje);
    // Column 0 alone would not show that the kept row was cleared throughout: the "x" in column 1
    // has to be gone too.
    if (wierszy == 1)
        QCOMPARE(model.index(0, 1).data().toString(), QString());
}

// Unlike the guiless variant, QTEST_MAIN creates the GUI application object that override cursors
// need.
QTEST_MAIN(TestUslugi)
#include "tst_uslugi.moc"
