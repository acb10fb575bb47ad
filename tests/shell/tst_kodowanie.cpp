/*
 * Checks the conversion between Unicode and code page 1250 in both directions: the table against
 * iconv, then a round trip of all byte values, then characters that the code page lacks. The iconv
 * comparison is skipped where that converter is not available.
 */
#include "shell/kodowanie.h"

#include <QTest>
#include <iconv.h>

class TestKodowanie : public QObject {
    Q_OBJECT
private slots:
    void zgodnaZIconv();
    void wszystkieBajtyWracaja();
    void znakiSpozaStronyKodowej_data();
    void znakiSpozaStronyKodowej();
};

// The built-in table against the C library's converter, an independent source: every byte that
// code page 1250 defines must read as the same character.
void TestKodowanie::zgodnaZIconv() {
    // Naming the byte order keeps iconv from writing a byte-order mark and fixes the low byte
    // first, as the assembly of oczekiwany expects.
    iconv_t cd = iconv_open("UTF-16LE", "CP1250");
    if (cd == iconv_t(-1))
        QSKIP("iconv has no CP1250 here");
    int porownane = 0;
    for (int b = 0x80; b <= 0xFF; ++b) {
        char wej = char(b);
        char wyj[4] = {};
        char *pWej = &wej;
        char *pWyj = wyj;
        size_t nWej = 1;
        size_t nWyj = sizeof wyj;
        // Returns the converter to its initial state, so that a refused byte can't affect the next
        // one.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        if (iconv(cd, &pWej, &nWej, &pWyj, &nWyj) == size_t(-1))
            continue; // one of the five bytes the code page leaves undefined
        const char16_t oczekiwany = char16_t(uchar(wyj[0]) | (uchar(wyj[1]) << 8));
        QVERIFY2(Kodowanie::znakCp1250(uchar(b)) == oczekiwany,
                 qPrintable(QStringLiteral("byte 0x%1").arg(b, 2, 16)));
        ++porownane;
    }
    iconv_close(cd);
    // 128 bytes less the five undefined ones. Without the count, a converter that refused
    // everything would pass.
    QCOMPARE(porownane, 123);
}

// The undefined bytes are included: each byte needs a character of its own, or it could not be
// turned back.
void TestKodowanie::wszystkieBajtyWracaja() {
    QByteArray wszystkie;
    for (int b = 0; b < 256; ++b)
        wszystkie.append(char(b));
    const QString tekst = Kodowanie::zCp1250(wszystkie);
    QCOMPARE(tekst.size(), 256);
    QCOMPARE(Kodowanie::naCp1250(tekst), wszystkie);
    QCOMPARE(Kodowanie::zCp1250("\xA3\xF3\xB3\xE6 \xB0"), QStringLiteral("Łółć °"));
}

void TestKodowanie::znakiSpozaStronyKodowej_data() {
    QTest::addColumn<QString>("tekst");
    QTest::addColumn<QByteArray>("bajty");
    QTest::newRow("Polish letters")
        << QStringLiteral("ŻÓŁW źdźbło") << QByteArray("\xAF\xD3\xA3W \x9F\x64\x9F\x62\xB3o");
    QTest::newRow("Cyrillic is '?'") << QStringLiteral("жук") << QByteArray("???");
    QTest::newRow("outside the BMP is one '?'")
        << QStringLiteral("a\U0001F600b") << QByteArray("a?b");
    QTest::newRow("euro and dashes") << QStringLiteral("€–—") << QByteArray("\x80\x96\x97");
}

void TestKodowanie::znakiSpozaStronyKodowej() {
    QFETCH(QString, tekst);
    QTEST(Kodowanie::naCp1250(tekst), "bajty");
}

QTEST_GUILESS_MAIN(TestKodowanie)
#include "tst_kodowanie.moc"
