#include "output/formulaxls.h"
#include "shell/blad.h"

#include <QTest>

Q_DECLARE_METATYPE(WartoscXls)

class TestFormulaXls : public QObject {
    Q_OBJECT
private slots:
    void tokeny_data();
    void tokeny();
    void odrzucone_data();
    void odrzucone();
    void zagniezdzenie_data();
    void zagniezdzenie();
    void adresy_data();
    void adresy();
    void oblicz_data();
    void oblicz();
};

void TestFormulaXls::tokeny_data() {
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QByteArray>("bajty");
    // Row 12 is 0x000B; relative references carry 0xC000 in the column word.
    QTest::newRow("G12") << "=E12*F12/100"
                         << QByteArray::fromHex("440B0004C0 440B0005C0 05 1E6400 06");
    QTest::newRow("H12") << "=E12+G12" << QByteArray::fromHex("440B0004C0 440B0006C0 03");
    QTest::newRow("J12") << "=H12*I12" << QByteArray::fromHex("440B0007C0 440B0008C0 05");
    QTest::newRow("M12") << "=IF(K12<>0,J12/K12,0)"
                         << QByteArray::fromHex("440B000AC0 1E0000 0E 19020F00 440B0009C0 "
                                                "440B000AC0 06 19080A00 1E0000 19080300 42030100");
    QTest::newRow("N12") << "=J12/(PI()*120)"
                         << QByteArray::fromHex("440B0009C0 411300 1E7800 05 15 06");
    QTest::newRow("O12") << "=IF(L12<>0,N12/L12,0)"
                         << QByteArray::fromHex("440B000BC0 1E0000 0E 19020F00 440B000DC0 "
                                                "440B000BC0 06 19080A00 1E0000 19080300 42030100");
    QTest::newRow("G8") << "=E8*F8/100"
                        << QByteArray::fromHex("44070004C0 44070005C0 05 1E6400 06");
    QTest::newRow("absolute") << "=$E$12+$F12+G$12"
                              << QByteArray::fromHex("440B000400 440B000580 03 440B000640 03");
    QTest::newRow("65535 is an integer") << "=65535" << QByteArray::fromHex("1EFFFF");
    QTest::newRow("65536 is a number") << "=65536" << QByteArray::fromHex("1F 000000000000F040");
    QTest::newRow("fraction") << "=0.5" << QByteArray::fromHex("1F000000000000E03F");
    QTest::newRow("unary minus") << "=-A1" << QByteArray::fromHex("44000000C0 13");
    QTest::newRow("percent and power") << "=2^3%" << QByteArray::fromHex("1E0200 1E0300 14 07");
    QTest::newRow("blanks") << "= A1 + 1 " << QByteArray::fromHex("44000000C0 1E0100 03");
    QTest::newRow("sum of a range")
        << "=SUM(A1:B2)" << QByteArray::fromHex("25 0000 0100 00C0 01C0 42 01 0400");
    QTest::newRow("text") << "=\"ł\"" << QByteArray::fromHex("17 01 01 4201");
    // Function numbers 36 (AND), 37 (OR) and 129 (ISBLANK) as xlrd's table of Excel's built-in
    // functions has them.
    QTest::newRow("OR") << "=OR(A1=\"\",B1=\"\")"
                        << QByteArray::fromHex(
                               "44000000C0 170001 0B 44000001C0 170001 0B 42022500");
    QTest::newRow("AND") << "=AND(A1,TRUE)" << QByteArray::fromHex("44000000C0 1D01 42022400");
    QTest::newRow("ISBLANK") << "=ISBLANK(C3)" << QByteArray::fromHex("44020002C0 418100");
    // The report's J6: empty while the probe factor or H is empty.
    QTest::newRow("J6") << "=IF(OR(I6=\"\",H6=\"\"),\"\",H6*I6)"
                        << QByteArray::fromHex("44050008C0 170001 0B 44050007C0 170001 0B 42022500 "
                                               "19020700 170001 19081200 44050007C0 44050008C0 05 "
                                               "19080300 42030100");
}

void TestFormulaXls::tokeny() {
    QFETCH(QString, formula);
    QFETCH(QByteArray, bajty);
    QCOMPARE(KompilujFormule(formula).toHex(' '), bajty.toHex(' '));
}

void TestFormulaXls::odrzucone_data() {
    QTest::addColumn<QString>("formula");
    QTest::newRow("no equals sign") << "E12*F12";
    QTest::newRow("unknown function") << "=JEŻELI(A1,1,2)";
    QTest::newRow("too few arguments") << "=IF(A1)";
    QTest::newRow("open parenthesis") << "=(A1+1";
    // IV is column 256, the last one, so IW is the first address refused.
    QTest::newRow("beyond the last column") << "=IW1";
    QTest::newRow("beyond the last row") << "=A65537";
    QTest::newRow("row 0") << "=A0";
    QTest::newRow("trailing operator") << "=A1+";
    QTest::newRow("open text") << "=\"abc";
}

void TestFormulaXls::odrzucone() {
    QFETCH(QString, formula);
    QVERIFY_THROWS_EXCEPTION(OrvelloBlad, KompilujFormule(formula));
}

void TestFormulaXls::zagniezdzenie_data() {
    QTest::addColumn<QString>("formula");
    QTest::addColumn<bool>("przyjeta");
    // Builds n nested pairs around a single 1.
    const auto nawiasy = [](int n) { return u'=' + QString(n, u'(') + u'1' + QString(n, u')'); };
    QTest::newRow("50 parentheses") << nawiasy(50) << true;
    QTest::newRow("ten thousand parentheses") << nawiasy(10000) << false;
    QTest::newRow("ten thousand signs") << u'=' + QString(10000, u'-') + u'1' << false;
    QTest::newRow("ten thousand functions")
        << u'=' + QStringLiteral("ABS(").repeated(10000) + u'1' + QString(10000, u')') << false;
    // The depth limit must be reported here before the missing closing parentheses are.
    QTest::newRow("ten thousand unclosed") << u'=' + QString(10000, u'(') << false;
}

// Nesting deeper than any spreadsheet allows is an error, never a stack overflow.
void TestFormulaXls::zagniezdzenie() {
    QFETCH(QString, formula);
    QFETCH(bool, przyjeta);
    if (przyjeta) {
        // One 0x15 per pair is expected; the integer 1 is 1E 01 00 and adds none to the count.
        QCOMPARE(KompilujFormule(formula).count(char(0x15)), 50);
        return;
    }
    try {
        KompilujFormule(formula);
        QFAIL("no error");
    } catch (const OrvelloBlad &b) {
        // The word demanded proves that depth was the reason, not some other syntax error.
        QVERIFY2(b.komunikat().contains(QStringLiteral("poziomów")), qPrintable(b.komunikat()));
        // The formulas run to ten thousand characters and more, so the message cannot quote them
        // whole.
        QVERIFY(b.komunikat().size() < 300);
    }
}

void TestFormulaXls::adresy_data() {
    QTest::addColumn<QString>("tekst");
    QTest::addColumn<int>("wiersz");
    QTest::addColumn<int>("kolumna");
    QTest::newRow("A1") << "A1" << 0 << 0;
    QTest::newRow("IV65536") << "IV65536" << 65535 << 255;
    // AA is 1 * 26 + 1 = 27 counted from one, hence column 26 from zero.
    QTest::newRow("$AA$10") << "$AA$10" << 9 << 26;
}

void TestFormulaXls::adresy() {
    QFETCH(QString, tekst);
    QFETCH(int, wiersz);
    QFETCH(int, kolumna);
    AdresKomorki a;
    QVERIFY(CzytajAdres(tekst, a));
    QCOMPARE(a.wiersz, wiersz);
    QCOMPARE(a.kolumna, kolumna);
    QCOMPARE(a.kolumnaWzgledna, !tekst.startsWith(u'$'));
}

void TestFormulaXls::oblicz_data() {
    // A1 3.2, B1 empty, C1 "", D1 "x", E1 #DIV/0! (an error value), F1 0.
    QTest::addColumn<QString>("formula");
    QTest::addColumn<WartoscXls>("wynik");
    const WartoscXls prawda = WartoscXls::logiczna(true), falsz = WartoscXls::logiczna(false);
    QTest::newRow("OR one true") << "=OR(B1=\"\",A1=\"\")" << prawda;
    QTest::newRow("OR none") << "=OR(A1=\"\",D1=\"\")" << falsz;
    QTest::newRow("AND all") << "=AND(B1=\"\",C1=\"\",A1>3)" << prawda;
    QTest::newRow("AND one false") << "=AND(B1=\"\",A1>4)" << falsz;
    QTest::newRow("AND a number") << "=AND(A1,F1)" << falsz;
    QTest::newRow("OR skips empty cells") << "=OR(B1,A1)" << prawda;
    QTest::newRow("OR of empty cells only") << "=OR(B1)" << WartoscXls::blad("#VALUE!");
    QTest::newRow("OR of text") << "=OR(D1)" << WartoscXls::blad("#VALUE!");
    QTest::newRow("OR passes an error") << "=OR(E1,TRUE)" << WartoscXls::blad("#DIV/0!");
    QTest::newRow("ISBLANK empty") << "=ISBLANK(B1)" << prawda;
    QTest::newRow("ISBLANK empty text") << "=ISBLANK(C1)" << falsz;
    QTest::newRow("ISBLANK number") << "=ISBLANK(A1)" << falsz;
    // The report's formulas: empty text while an input is empty, the product otherwise.
    QTest::newRow("J empty") << "=IF(OR(B1=\"\",A1=\"\"),\"\",A1*B1)" << WartoscXls::zTekstem({});
    QTest::newRow("J") << "=IF(OR(F1=\"\",A1=\"\"),\"\",A1*2)" << WartoscXls::zLiczba(6.4);
    QTest::newRow("text result") << "=IF(A1<=4,\"dotrzymany\",\"przekroczony\")"
                                 << WartoscXls::zTekstem(QStringLiteral("dotrzymany"));
}

void TestFormulaXls::oblicz() {
    QFETCH(QString, formula);
    QFETCH(WartoscXls, wynik);
    const auto komorka = [](int w, int k) -> WartoscXls {
        if (w != 0)
            return {};
        switch (k) {
        case 0:
            return WartoscXls::zLiczba(3.2);
        case 2:
            return WartoscXls::zTekstem({});
        case 3:
            return WartoscXls::zTekstem(QStringLiteral("x"));
        case 4:
            return WartoscXls::blad("#DIV/0!");
        case 5:
            return WartoscXls::zLiczba(0);
        default:
            return {};
        }
    };
    const WartoscXls v = ObliczFormule(formula, komorka, 10, 10);
    QCOMPARE(int(v.rodzaj), int(wynik.rodzaj));
    QCOMPARE(v.tekst, wynik.tekst);
    QCOMPARE(v.liczba, wynik.liczba);
}

QTEST_GUILESS_MAIN(TestFormulaXls)
#include "tst_formulaxls.moc"
