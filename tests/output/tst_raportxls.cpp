// libgsf's headers come first: GIO's "signals" member collides with Qt's keyword macro.
#include "czytajzip.h"

#include "output/plikskoroszytu.h"
#include "output/raportxls.h"

#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

namespace {

constexpr int kKolorG = 43;

// A template of `wiersze` rows and 16 columns; the G cell of its last row is filled.
Skoroszyt szablon(int wiersze) {
    Skoroszyt s;
    s.ustawRozmiar(wiersze, 16);
    for (int w = 0; w < wiersze; ++w)
        s.komorka(w, 0) = Komorka::zTekstem(QStringLiteral("wiersz %1").arg(w + 1));
    FormatKomorki g;
    g.wzor = 1;
    g.kolorWzoru = kKolorG;
    s.ustawFormat(wiersze - 1, 6, s.dodajFormat(g));
    return s;
}

TPunkt punkt(int azymut, const QString &opis = {}) {
    TPunkt p;
    p.Azymut = azymut;
    p.Dystans = 100;
    p.N = {52, 7, 30.0f}; // 52,125
    p.E = {21, 30, 0.0f}; // 21,5
    p.Opis = opis;
    p.Typ = QStringLiteral("W");
    return p;
}

const FormatKomorki &formatKomorki(const Raport &r, int w, int k) {
    return r.arkusz.formaty[r.arkusz.komorka(w, k).format];
}

// The text of the sheet's <oddHeader> or <oddFooter> (`element`) in an .xlsx file, its XML
// escapes undone; empty when there is none.
QString naglowekXlsx(const QString &plik, QStringView element) {
    for (const auto &[nazwa, xml] : CzesciZip(plik)) {
        if (nazwa != u"xl/worksheets/sheet1.xml")
            continue;
        QXmlStreamReader x(xml);
        while (!x.atEnd())
            if (x.readNext() == QXmlStreamReader::StartElement && x.name() == element)
                return x.readElementText();
    }
    return {};
}

bool maRamke(const Raport &r, int w, int k) {
    for (const Krawedz &x : formatKomorki(r, w, k).krawedzie)
        if (x.styl != 7 || x.kolor != 16)
            return false;
    return true;
}

} // namespace

class TestRaportXls : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { gsf_init(); }
    void cleanupTestCase() { gsf_shutdown(); }
    void formulyPierwszegoWiersza();
    void formulyKolumn_data();
    void formulyKolumn();
    void opisAlboWspolrzedne();
    void opisZeZnakiemRownosci_data();
    void opisZeZnakiemRownosci();
    void wysokoscWierszaOpisu();
    void stopka_data();
    void stopka();
    void kodStopki_data();
    void kodStopki();
    void stopkaWPlikach_data();
    void stopkaWPlikach();
    void kodyObrazkaWXlsx_data();
    void kodyObrazkaWXlsx();
    void ramkiIFormatyLiczb();
    void waskiSzablonRosnieDoP();
    void nazwyKolumn_data();
    void nazwyKolumn();
    void komorkiWracajaBezZmian_data();
    void komorkiWracajaBezZmian();
    void tekstoweWynikiFormul();
    void kopiaFormuly_data();
    void kopiaFormuly();
};

void TestRaportXls::formulyPierwszegoWiersza() {
    const Raport r = ZbudujRaport(szablon(7), {punkt(30), punkt(60)}, RodzajStopki::Brak, {});
    QCOMPARE(r.WierszeSzablonu, 8);
    QCOMPARE(r.LiczbaEksportowanych, 2);
    QCOMPARE(r.arkusz.wiersze(), 9);
    // Row 8 (index 7) is the first point.
    const Komorka &g = r.arkusz.komorka(7, 6);
    QCOMPARE(g.rodzaj, Komorka::Rodzaj::Formula);
    QCOMPARE(g.tekst, QStringLiteral("=E8*F8/100"));
    QCOMPARE(r.arkusz.komorka(8, 6).tekst, QStringLiteral("=E9*F9/100"));
    QCOMPARE(r.arkusz.komorka(7, 0).liczba, 1.0);
    QCOMPARE(r.arkusz.komorka(8, 0).liczba, 2.0);
    QCOMPARE(r.arkusz.komorka(8, 15).liczba, 60.0);
    // Template rows stay; all of them repeat on every page, in landscape.
    QCOMPARE(r.arkusz.komorka(6, 0).tekst, QStringLiteral("wiersz 7"));
    QCOMPARE(r.arkusz.strona.wierszeTytulowe, 7);
    QVERIFY(r.arkusz.strona.poziomo);
    // Formula cells take the template's G fill, the rest of the row has none.
    for (int k : {6, 7, 9, 12, 13, 14}) {
        QCOMPARE(formatKomorki(r, 7, k).wzor, 1);
        QCOMPARE(formatKomorki(r, 7, k).kolorWzoru, kKolorG);
    }
    for (int k : {0, 1, 3, 4, 5, 8, 10, 11, 15})
        QCOMPARE(formatKomorki(r, 7, k).wzor, 0);
    for (int k : {3, 4, 5, 8, 10, 11})
        QCOMPARE(r.arkusz.komorka(7, k).rodzaj, Komorka::Rodzaj::Pusta);
}

void TestRaportXls::formulyKolumn_data() {
    QTest::addColumn<int>("kolumna");
    QTest::addColumn<QString>("formula");
    QTest::addColumn<bool>("pustyWynik"); // the stored result: an empty text, else 0
    QTest::newRow("G") << 6 << "=E12*F12/100" << false;
    QTest::newRow("H") << 7 << "=E12+G12" << false;
    QTest::newRow("J") << 9 << "=IF(OR(I12=\"\",H12=\"\"),\"\",H12*I12)" << true;
    QTest::newRow("M") << 12 << "=IF(OR(K12=\"\",J12=\"\"),\"\",J12/K12)" << true;
    QTest::newRow("N") << 13 << "=IF(J12=\"\",\"\",J12/(PI()*120))" << false;
    QTest::newRow("O") << 14 << "=IF(OR(L12=\"\",N12=\"\"),\"\",N12/L12)" << true;
    QTest::newRow("P has none") << 15 << "" << false;
}

void TestRaportXls::formulyKolumn() {
    QFETCH(int, kolumna);
    QFETCH(QString, formula);
    QFETCH(bool, pustyWynik);
    QCOMPARE(FormulaKolumny(kolumna, 12), formula);
    // Row 12 of a report: an 11-row template and its first point; row 13 the second, its
    // formulas filled down.
    const Raport r = ZbudujRaport(szablon(11), {punkt(0), punkt(1)}, RodzajStopki::Brak, {});
    for (int w : {11, 12}) {
        QCOMPARE(r.arkusz.komorka(w, kolumna).tekst, FormulaKolumny(kolumna, w + 1));
        const auto wynik = r.arkusz.tekstWyniku(w, kolumna);
        QCOMPARE(wynik.has_value(), pustyWynik);
        if (wynik)
            QVERIFY(wynik->isEmpty());
        if (!formula.isEmpty())
            QCOMPARE(r.arkusz.liczba(w, kolumna), 0.0);
    }
}

void TestRaportXls::opisAlboWspolrzedne() {
    const Raport r =
        ZbudujRaport(szablon(3), {punkt(10, QStringLiteral("  Dach, pokój 4 ")), punkt(20)},
                     RodzajStopki::Brak, {});
    // With a description: B and C merged, the description trimmed, no coordinates.
    QCOMPARE(r.arkusz.komorka(3, 1).tekst, QStringLiteral("Dach, pokój 4"));
    QCOMPARE(r.arkusz.komorka(3, 2).rodzaj, Komorka::Rodzaj::Pusta);
    QVERIFY(r.arkusz.scalenia.contains(Scalenie{3, 3, 1, 2}));
    QVERIFY(formatKomorki(r, 3, 1).zawijaj);
    QCOMPARE(r.arkusz.komorka(3, 15).liczba, 10.0); // the azimuth stays
    // Without: latitude and longitude with a comma and seven decimals.
    QCOMPARE(r.arkusz.komorka(4, 1).tekst, QStringLiteral("52,1250000"));
    QCOMPARE(r.arkusz.komorka(4, 2).tekst, QStringLiteral("21,5000000"));
    QCOMPARE(r.arkusz.scalenia.size(), 1);
    QCOMPARE(r.arkusz.komorka(4, 15).liczba, 20.0);
}

void TestRaportXls::opisZeZnakiemRownosci_data() {
    QTest::addColumn<QString>("opis");
    QTest::newRow("=") << "=HYPERLINK(\"http://x\",\"klik\")";
    QTest::newRow("+") << "+1+1";
    QTest::newRow("-") << "-2";
    QTest::newRow("@") << "@SUM(A1)";
}

void TestRaportXls::opisZeZnakiemRownosci() {
    QFETCH(QString, opis);
    const Raport r = ZbudujRaport(szablon(2), {punkt(0, opis)}, RodzajStopki::Brak, {});
    const Komorka &b = r.arkusz.komorka(2, 1);
    QCOMPARE(b.rodzaj, Komorka::Rodzaj::Tekst);
    QCOMPARE(b.tekst, opis);
    QCOMPARE(formatKomorki(r, 2, 1).wzor, 0); // not coloured as a formula either
}

// Spreadsheet programs do not fit a row to merged cells: a description's row gets the height of
// its wrapped lines in B:C, in the written file.
void TestRaportXls::wysokoscWierszaOpisu() {
    const QString dlugi = QStringLiteral("Dach budynku mieszkalnego przy ulicy Długiej 15, od "
                                         "strony podwórza, dwa metry od krawędzi attyki");
    const auto wysokosci = [&](int szerokoscKolumny) {
        Skoroszyt s = szablon(2);
        s.ustawSzerokoscKolumny(1, szerokoscKolumny);
        s.ustawSzerokoscKolumny(2, szerokoscKolumny);
        const Raport r = ZbudujRaport(s,
                                      {punkt(0, QStringLiteral("Dach")), punkt(1, dlugi),
                                       punkt(2, QStringLiteral("a\nb\nc")), punkt(3),
                                       punkt(4, QString(20000, u'x'))},
                                      RodzajStopki::Brak, {});
        const Skoroszyt odczyt = CzytajXLS(ZapiszXLSDoPamieci(r.arkusz));
        QList<int> w;
        for (int i = 2; i < 7; ++i)
            w << odczyt.wysokoscWiersza(i);
        return w;
    };
    const QList<int> waskie = wysokosci(2000); // about 7 characters of the first font each
    QCOMPARE(waskie[0], 255);                  // one line of Arial 10
    QVERIFY2(waskie[1] >= 5 * 255, qPrintable(QString::number(waskie[1])));
    QCOMPARE(waskie[2], 3 * 255);
    QCOMPARE(waskie[3], -1);   // coordinates: the spreadsheet fits the row itself
    QCOMPARE(waskie[4], 8180); // the tallest row there is
    const QList<int> szerokie = wysokosci(12000);
    QCOMPARE(szerokie[0], 255);
    QVERIFY(szerokie[1] < waskie[1]);
    QVERIFY(szerokie[1] >= 255);
    QCOMPARE(szerokie[2], 3 * 255);
}

void TestRaportXls::stopka_data() {
    QTest::addColumn<int>("typ");
    QTest::addColumn<int>("wiersze");
    QTest::addColumn<QString>("stopkaStrony");
    const QStringList linie{QStringLiteral("Zał. nr 1"), QStringLiteral("Firma & syn")};
    QTest::newRow("0 none") << 0 << 5 << "";
    QTest::newRow("1 page footer") << 1 << 5 << "&C&\"Arial\"&8Zał. nr 1\nFirma && syn";
    QTest::newRow("2 text row") << 2 << 7 << "";
}

void TestRaportXls::stopka() {
    QFETCH(int, typ);
    QFETCH(int, wiersze);
    QFETCH(QString, stopkaStrony);
    const QStringList linie{QStringLiteral("Zał. nr 1"), QStringLiteral("Firma & syn")};
    const Raport r = ZbudujRaport(szablon(3), {punkt(0), punkt(1)}, typ, linie);
    QCOMPARE(r.arkusz.wiersze(), wiersze);
    QCOMPARE(r.arkusz.strona.stopka, stopkaStrony);
    if (typ != 2)
        return;
    // One empty row, then the text merged across every column, tall enough for two lines.
    for (int k = 0; k < r.arkusz.kolumny(); ++k)
        QCOMPARE(r.arkusz.komorka(5, k).rodzaj, Komorka::Rodzaj::Pusta);
    QCOMPARE(r.arkusz.komorka(6, 0).tekst, QStringLiteral("Zał. nr 1\nFirma & syn"));
    QVERIFY(r.arkusz.scalenia.contains(Scalenie{6, 6, 0, 15}));
    QCOMPARE(r.arkusz.wysokoscWiersza(6), 2 * 255 + 75);
    // Footer rows get no borders.
    QVERIFY(!maRamke(r, 5, 0));
    QVERIFY(!maRamke(r, 6, 0));
}

void TestRaportXls::kodStopki_data() {
    QTest::addColumn<QStringList>("linie");
    QTest::addColumn<QString>("kod");
    QTest::newRow("blank lines trimmed") << QStringList{"", "Tekst", ""} << "&C&\"Arial\"&8Tekst";
    QTest::newRow("empty") << QStringList{"  "} << "";
    // "&82024" would be the size 82024 and the text " Raport".
    QTest::newRow("text beginning with digits")
        << QStringList{"2024 Raport"} << "&C&8&\"Arial\"2024 Raport";
    // 255 characters at most, never ending in half of "&&".
    QTest::newRow("long") << QStringList{QString(242, u'x') + QStringLiteral("&&&&")}
                          << "&C&\"Arial\"&8" + QString(242, u'x');
    // The page number, the page count and a literal "&" pass; any other "&" prints as itself.
    QTest::newRow("lone ampersand") << QStringList{"A & B"} << "&C&\"Arial\"&8A && B";
    QTest::newRow("page of pages")
        << QStringList{"Strona &P z &N"} << "&C&\"Arial\"&8Strona &P z &N";
    QTest::newRow("literal ampersand") << QStringList{"A && B"} << "&C&\"Arial\"&8A && B";
    QTest::newRow("literal &P") << QStringList{"&&P"} << "&C&\"Arial\"&8&&P";
    QTest::newRow("literal & then the page") << QStringList{"&&&P"} << "&C&\"Arial\"&8&&&P";
    QTest::newRow("other codes and lower case")
        << QStringList{"&D &T &F &A &B &G &8 &\"Times\" &p &n"}
        << "&C&\"Arial\"&8&&D &&T &&F &&A &&B &&G &&8 &&\"Times\" &&p &&n";
    QTest::newRow("a G after an ampersand")
        << QStringList{"Serwis B&G"} << "&C&\"Arial\"&8Serwis B&&G";
    QTest::newRow("ampersand at the end") << QStringList{"Firma &"} << "&C&\"Arial\"&8Firma &&";
    QTest::newRow("codes on two lines")
        << QStringList{"Zał. nr 1 & 2", "str. &P/&N"} << "&C&\"Arial\"&8Zał. nr 1 && 2\nstr. &P/&N";
    QTest::newRow("long, the page number fits")
        << QStringList{QString(241, u'x') + QStringLiteral("&P")}
        << "&C&\"Arial\"&8" + QString(241, u'x') + QStringLiteral("&P");
    QTest::newRow("long, never half of &P")
        << QStringList{QString(242, u'x') + QStringLiteral("&P")}
        << "&C&\"Arial\"&8" + QString(242, u'x');
    QTest::newRow("long, a literal & kept whole")
        << QStringList{QString(241, u'x') + QStringLiteral("&&&P")}
        << "&C&\"Arial\"&8" + QString(241, u'x') + QStringLiteral("&&");
}

void TestRaportXls::kodStopki() {
    QFETCH(QStringList, linie);
    QFETCH(QString, kod);
    QCOMPARE(KodStopki(linie), kod);
    QVERIFY(KodStopki(linie).size() <= 255);
}

void TestRaportXls::stopkaWPlikach_data() {
    kodStopki_data();
}

// The footer code reaches both files as it is: the .xls read back by the program's reader, the
// .xlsx sheet's <oddFooter>.
void TestRaportXls::stopkaWPlikach() {
    QFETCH(QStringList, linie);
    QFETCH(QString, kod);
    const Raport r = ZbudujRaport(szablon(3), {punkt(0)}, RodzajStopki::Stopka, linie);
    QTemporaryDir dir;
    const QString xls = dir.filePath(QStringLiteral("r.xls"));
    const QString xlsx = dir.filePath(QStringLiteral("r.xlsx"));
    ZapiszSkoroszyt(r.arkusz, xls);
    ZapiszSkoroszyt(r.arkusz, xlsx);
    QCOMPARE(WczytajXLS(xls).strona.stopka, kod);
    QCOMPARE(naglowekXlsx(xlsx, u"oddFooter"), kod);
}

void TestRaportXls::kodyObrazkaWXlsx_data() {
    QTest::addColumn<QString>("kod");
    QTest::newRow("literal &G") << "&CB&&G i &&[Picture]";
    QTest::newRow("picture codes without a picture") << "&L&G&C&[Picture]";
    QTest::newRow("doubled and not") << "&C&&&G&&&&G";
}

// A header or footer with the codes of a picture, or a literal "&" before "G" or "[", as a
// template may hold them: the .xlsx is written (the library used to refuse the text, then free it
// twice), its header and footer exactly as the .xls holds them.
void TestRaportXls::kodyObrazkaWXlsx() {
    QFETCH(QString, kod);
    Skoroszyt s = szablon(2);
    s.strona.naglowek = kod;
    s.strona.stopka = kod + QStringLiteral("&R&P");
    QTemporaryDir dir;
    const QString xls = dir.filePath(QStringLiteral("r.xls"));
    const QString xlsx = dir.filePath(QStringLiteral("r.xlsx"));
    ZapiszSkoroszyt(s, xls);
    ZapiszSkoroszyt(s, xlsx);
    const Skoroszyt odczyt = WczytajXLS(xls);
    QCOMPARE(odczyt.strona.naglowek, s.strona.naglowek);
    QCOMPARE(odczyt.strona.stopka, s.strona.stopka);
    QCOMPARE(naglowekXlsx(xlsx, u"oddHeader"), s.strona.naglowek);
    QCOMPARE(naglowekXlsx(xlsx, u"oddFooter"), s.strona.stopka);
}

void TestRaportXls::ramkiIFormatyLiczb() {
    const Raport r = ZbudujRaport(szablon(4), {punkt(0), punkt(5)}, RodzajStopki::Brak, {});
    // Rows 1 and 2 keep their own look; later template rows and every point row get hair
    // lines in colour 16 and wrapping, in every column.
    for (int k = 0; k < 16; ++k) {
        QVERIFY(!maRamke(r, 0, k));
        QVERIFY(!maRamke(r, 1, k));
        for (int w = 2; w < 6; ++w) {
            QVERIFY2(maRamke(r, w, k),
                     qPrintable(QStringLiteral("%1%2").arg(NazwaKolumny(k)).arg(w + 1)));
            QVERIFY(formatKomorki(r, w, k).zawijaj);
        }
    }
    // Number formats only on point rows, by column.
    QCOMPARE(formatKomorki(r, 3, 6).formatLiczby, QString());
    const QString oczekiwane[16] = {{}, {},     {}, {}, {},      {},       "0.00",  "0.00",
                                    {}, "0.00", {}, {}, "0.000", "0.0000", "0.000", {}};
    for (int w : {4, 5})
        for (int k = 0; k < 16; ++k)
            QCOMPARE(formatKomorki(r, w, k).formatLiczby, oczekiwane[k]);
    // The G fill survives the borders.
    QCOMPARE(formatKomorki(r, 4, 6).wzor, 1);
}

void TestRaportXls::waskiSzablonRosnieDoP() {
    Skoroszyt s;
    s.ustawRozmiar(2, 3);
    const Raport r = ZbudujRaport(s, {punkt(45)}, RodzajStopki::Brak, {});
    QCOMPARE(r.arkusz.kolumny(), 16);
    QCOMPARE(r.arkusz.komorka(2, 15).liczba, 45.0);
    // No template rows at all: the points start at row 1 and nothing repeats.
    const Raport pusty = ZbudujRaport(Skoroszyt{}, {punkt(1)}, RodzajStopki::Brak, {});
    QCOMPARE(pusty.WierszeSzablonu, 1);
    QCOMPARE(pusty.arkusz.komorka(0, 6).tekst, QStringLiteral("=E1*F1/100"));
    QCOMPARE(pusty.arkusz.strona.wierszeTytulowe, 0);
}

void TestRaportXls::nazwyKolumn_data() {
    QTest::addColumn<int>("kolumna");
    QTest::addColumn<QString>("nazwa");
    QTest::newRow("1") << 0 << "A";
    QTest::newRow("26") << 25 << "Z";
    QTest::newRow("27") << 26 << "AA";
    QTest::newRow("28") << 27 << "AB";
    QTest::newRow("256") << 255 << "IV";
    QTest::newRow("703") << 702 << "AAA";
}

void TestRaportXls::nazwyKolumn() {
    QFETCH(int, kolumna);
    QFETCH(QString, nazwa);
    QCOMPARE(NazwaKolumny(kolumna), nazwa);
}

void TestRaportXls::komorkiWracajaBezZmian_data() {
    QTest::addColumn<QString>("formula");
    QTest::addColumn<int>("wiersz");
    QTest::newRow("report row") << "=IF(K12<>0,J12/K12,0)" << 11;
    QTest::newRow("row above and below") << "=E11+E13-E12" << 11;
    QTest::newRow("absolute and mixed") << "=$A$1+A$2+$A3" << 40;
    QTest::newRow("reference in a string") << "=\"A1\"&B2&\"\"\"C3\"" << 1;
    QTest::newRow("function with digits") << "=LOG10(A1)+ATAN2(B2,C3)" << 0;
    QTest::newRow("leading zero") << "=A012+B7" << 6;
    QTest::newRow("sheet and name") << "=Arkusz1!A1+A1B2+_A1+A1.5" << 3;
    QTest::newRow("row 0 and huge") << "=A0+B99999999+C123456789" << 2;
    QTest::newRow("last rows") << "=XFD1048576+IV65536" << 65534;
    QTest::newRow("number with exponent") << "=1E5+E5" << 4;
    QTest::newRow("lower case") << "=a1+b2" << 1;
    QTest::newRow("private-use characters") << "=A1&\"\uE000-1\uE001\"" << 0;
    QTest::newRow("no references") << "=PI()*2" << 9;
    QTest::newRow("empty") << "" << 5;
    QTest::newRow("unclosed string") << "=\"A1" << 7;
    QTest::newRow("Polish name") << "=łąka1+A1" << 0;
}

// Formulas are kept once per shape, their rows as offsets from the cell's: whatever the text, the
// cell gives it back exactly, in any row, and texts and numbers stay as they were set.
void TestRaportXls::komorkiWracajaBezZmian() {
    QFETCH(QString, formula);
    QFETCH(int, wiersz);
    Skoroszyt s;
    s.ustawRozmiar(wiersz + 2, 3);
    s.komorka(wiersz, 0) = Komorka::zFormula(formula, 2.5, 0);
    s.komorka(wiersz + 1, 0) = Komorka::zFormula(formula, 1, 0);
    s.komorka(wiersz, 1) = Komorka::zTekstem(formula);
    s.komorka(wiersz, 2) = Komorka{Komorka::Rodzaj::Pusta, formula, -0.5, 0};
    QCOMPARE(s.komorka(wiersz, 0), Komorka::zFormula(formula, 2.5, 0));
    QCOMPARE(s.komorka(wiersz + 1, 0).tekst, formula);
    QCOMPARE(s.formula(wiersz, 0), formula);
    QCOMPARE(s.komorka(wiersz, 1), Komorka::zTekstem(formula));
    QCOMPARE(s.tekst(wiersz, 1).toString(), formula);
    QCOMPARE(s.komorka(wiersz, 2), (Komorka{Komorka::Rodzaj::Pusta, formula, -0.5, 0}));
    // A new format changes nothing else.
    FormatKomorki zawijany;
    zawijany.zawijaj = true;
    s.ustawFormat(wiersz, 0, s.dodajFormat(zawijany));
    QCOMPARE(s.komorka(wiersz, 0), Komorka::zFormula(formula, 2.5, 1));
    // Growing and narrowing keeps the cells that stay.
    s.ustawRozmiar(wiersz + 3, 2);
    QCOMPARE(s.komorka(wiersz, 0), Komorka::zFormula(formula, 2.5, 1));
    QCOMPARE(s.komorka(wiersz, 1), Komorka::zTekstem(formula));
    QCOMPARE(s.komorka(wiersz + 2, 1), Komorka{});
}

// A formula's text result stays with its cell when the sheet grows, narrows or gets its texts
// packed again, and goes when the cell is set anew.
void TestRaportXls::tekstoweWynikiFormul() {
    Skoroszyt s;
    s.ustawRozmiar(3, 4);
    s.ustawKomorke(1, 2, Komorka::zFormula(QStringLiteral("=IF(A2=\"\",\"\",\"tak\")"), 0));
    s.ustawKomorke(2, 3, Komorka::zFormula(QStringLiteral("=A3"), 5));
    s.ustawTekstWyniku(1, 2, u"przekroczony");
    s.ustawTekstWyniku(2, 3, {});
    s.ustawKomorke(0, 0, Komorka::zTekstem(QStringLiteral("x")));
    s.ustawTekstWyniku(0, 0, u"nie formuła"); // not a formula: ignored
    QVERIFY(!s.tekstWyniku(0, 0));
    s.ustawRozmiar(4, 6); // wider: the cells move within the block
    QCOMPARE(s.tekstWyniku(1, 2)->toString(), QStringLiteral("przekroczony"));
    QVERIFY(s.tekstWyniku(2, 3) && s.tekstWyniku(2, 3)->isEmpty());
    QVERIFY(!s.tekstWyniku(1, 3));
    QCOMPARE(s.liczba(2, 3), 0.0);
    s.ustawRozmiar(4, 3); // narrower: column D goes, and its result with it
    QVERIFY(!s.tekstWyniku(2, 2));
    QCOMPARE(s.tekstWyniku(1, 2)->toString(), QStringLiteral("przekroczony"));
    s.ustawRozmiar(4, 4);
    QVERIFY(!s.tekstWyniku(2, 3));
    s.ustawKomorke(1, 2, Komorka::zFormula(QStringLiteral("=1"), 1));
    QVERIFY(!s.tekstWyniku(1, 2));
    QCOMPARE(s.liczba(1, 2), 1.0);
}

void TestRaportXls::kopiaFormuly_data() {
    QTest::addColumn<QString>("formula");
    QTest::addColumn<int>("doWiersza");
    QTest::addColumn<QString>("kopia"); // empty: no formula to copy
    QTest::newRow("down") << "=IF(K12<>0,J12/K12,0)" << 20 << "=IF(K21<>0,J21/K21,0)";
    QTest::newRow("up") << "=E11+E13" << 5 << "=E5+E7";
    QTest::newRow("absolute rows stay") << "=$A$1+A$2+$A12" << 12 << "=$A$1+A$2+$A13";
    QTest::newRow("only absolute rows") << "=$A$1*2" << 12 << "";
    QTest::newRow("no references") << "=PI()" << 12 << "";
}

// Filling a formula down moves its relative rows and nothing else.
void TestRaportXls::kopiaFormuly() {
    QFETCH(QString, formula);
    QFETCH(int, doWiersza);
    QFETCH(QString, kopia);
    Skoroszyt s;
    s.ustawRozmiar(30, 2);
    s.komorka(11, 0) = Komorka::zFormula(formula, 1);
    s.komorka(doWiersza, 1) = Komorka::zLiczba(7);
    QCOMPARE(s.kopiujFormule(11, 0, doWiersza, 1, 2.5, 0), !kopia.isEmpty());
    QCOMPARE(s.komorka(doWiersza, 1),
             kopia.isEmpty() ? Komorka::zLiczba(7) : Komorka::zFormula(kopia, 2.5));
    QCOMPARE(s.komorka(11, 0), Komorka::zFormula(formula, 1));
    QVERIFY(!s.kopiujFormule(doWiersza, 0, 11, 0, 0, 0)); // not from an empty cell
}

QTEST_GUILESS_MAIN(TestRaportXls)
#include "tst_raportxls.moc"
