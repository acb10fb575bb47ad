#include "about/infoopliku.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>

// This test program carries its own version information, built in as the program's is.
class TestInfoOPliku : public QObject {
    Q_OBJECT
private slots:
    void wlasnyPlik_data();
    void wlasnyPlik();
    void plikiBezInformacji_data();
    void plikiBezInformacji();
    void naglowkiSekcjiZeSkrajnymiPolami();
    void opisProgramu();
};

void TestInfoOPliku::wlasnyPlik_data() {
    QTest::addColumn<QString>("plik");
    QTest::newRow("empty name is the running program") << QString();
    QTest::newRow("named file") << QCoreApplication::applicationFilePath();
}

void TestInfoOPliku::wlasnyPlik() {
    QFETCH(QString, plik);
    QCOMPARE(InfoOPliku(plik, "ProductName"), QStringLiteral("Orvello Test"));
    QCOMPARE(InfoOPliku(plik, "FileDescription"), QStringLiteral("Opis z polskimi literami: żółć"));
    QCOMPARE(InfoOPliku(plik, "FileVersion"), QStringLiteral("1.0.1.1"));
    QCOMPARE(InfoOPliku(plik, "Nieznany"), QString());
}

void TestInfoOPliku::plikiBezInformacji_data() {
    QTest::addColumn<QByteArray>("zawartosc");
    const QByteArray program = czytajPlik(QCoreApplication::applicationFilePath());
    QTest::newRow("text file") << QByteArray("ProductName\0Falsz\0", 18);
    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("truncated program") << program.left(program.size() / 2);
    QTest::newRow("ELF header only") << program.left(64);
    QByteArray zlySpis = program;
    zlySpis.replace(0x28, 8, QByteArray(8, '\xFF')); // section headers beyond the file
    QTest::newRow("section table out of bounds") << zlySpis;
    // Offsets that overflow a signed 64-bit sum when added to a header position or a size.
    QByteArray bliskoMax = program;
    bliskoMax.replace(0x28, 8, QByteArray("\xF0\xFF\xFF\xFF\xFF\xFF\xFF\x7F", 8));
    QTest::newRow("section table near the largest offset") << bliskoMax;
    QByteArray ujemny = program;
    ujemny.replace(0x28, 8, QByteArray("\x00\x00\x00\x00\x00\x00\x00\x80", 8));
    QTest::newRow("section table at a negative offset") << ujemny;
}

// Every section header's name, offset and size pushed to the largest values: the reader must
// neither overflow nor read outside the file, and finds nothing.
void TestInfoOPliku::naglowkiSekcjiZeSkrajnymiPolami() {
    QByteArray program = czytajPlik(QCoreApplication::applicationFilePath());
    QVERIFY(program.size() > 64);
    auto czytaj = [&](qsizetype poz, int bajtow) {
        quint64 v = 0;
        for (int i = bajtow - 1; i >= 0; --i)
            v = (v << 8) | uchar(program[poz + i]);
        return v;
    };
    const quint64 shoff = czytaj(0x28, 8);
    const quint64 shentsize = czytaj(0x3A, 2);
    const quint64 shnum = czytaj(0x3C, 2);
    QVERIFY(shoff + shnum * shentsize <= quint64(program.size()));
    for (quint64 i = 0; i < shnum; ++i) {
        const qsizetype h = qsizetype(shoff + i * shentsize);
        program.replace(h, 4, QByteArray(4, '\xFF'));                                    // name
        program.replace(h + 0x18, 8, QByteArray("\xFF\xFF\xFF\xFF\xFF\xFF\xFF\x7F", 8)); // offset
        program.replace(h + 0x20, 8, QByteArray("\xFF\xFF\xFF\xFF\xFF\xFF\xFF\x7F", 8)); // size
    }
    QTemporaryDir dir;
    const QString plik = dir.filePath("plik");
    QVERIFY(zapiszPlik(plik, program));
    QCOMPARE(InformacjeOPliku(plik).size(), 0);
}

void TestInfoOPliku::plikiBezInformacji() {
    QFETCH(QByteArray, zawartosc);
    QTemporaryDir dir;
    const QString plik = dir.filePath("plik");
    QVERIFY(zapiszPlik(plik, zawartosc));
    QCOMPARE(InfoOPliku(plik, "ProductName"), QString());
    QCOMPARE(InfoOPliku(dir.filePath("brak"), "ProductName"), QString());
}

// The texts of the About box and of `--version`; a file without version information gives the
// bare label and an empty line.
void TestInfoOPliku::opisProgramu() {
    const OpisProgramu opis = OpisZPliku(QString());
    QCOMPARE(opis.produkt, QStringLiteral("Orvello Test"));
    QCOMPARE(opis.opis, QStringLiteral("Opis z polskimi literami: żółć"));
    QCOMPARE(opis.wersja, QStringLiteral("1.0.1.1"));
    QCOMPARE(EtykietaWersji(opis), QStringLiteral("Wersja aplikacji: 1.0.1.1"));
    QCOMPARE(LiniaWersji(opis), QStringLiteral("Orvello Test 1.0.1.1"));
    QTemporaryDir dir;
    QVERIFY(zapiszPlik(dir.filePath("plik"), "to nie jest program"));
    const OpisProgramu pusty = OpisZPliku(dir.filePath("plik"));
    QCOMPARE(EtykietaWersji(pusty), QStringLiteral("Wersja aplikacji: "));
    QCOMPARE(LiniaWersji(pusty), QString());
}

QTEST_GUILESS_MAIN(TestInfoOPliku)
#include "tst_infoopliku.moc"
