/*
 * Tests the writing and reading of BIFF8 workbooks in memory and from disk. Workbooks built in
 * code go through the writer and back through the reader, while small streams assembled byte by
 * byte give the reader input the writer would not produce. Sample files made by other programs and
 * the export template check the reader independently of the writer. The failure tests expect an
 * OrvelloBlad whose message contains a given fragment, so changing an error text in the reader or
 * writer can break them.
 */
#include "output/biff8.h"
#include "output/ole2.h"
#include "output/plikskoroszytu.h"
#include "shell/blad.h"
#include "testsupport.h"

#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

namespace {

// BIFF stores numbers with the low byte first; the conversion gives that order on any host, so
// 0x0809 becomes the bytes 09 08.
QByteArray u16(quint16 v) {
    QByteArray b(2, '\0');
    qToLittleEndian(v, b.data());
    return b;
}
QByteArray u32(quint32 v) {
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}
// A record is its number, the payload length and the payload. The length is cast to 16 bits and
// long data is not split, so a caller that needs a continuation has to build the CONTINUE record
// itself.
QByteArray rekord(quint16 id, const QByteArray &dane) {
    return u16(id) + u16(quint16(dane.size())) + dane;
}
// The payload is 2 + 2 + 12 = 16 bytes, which makes the whole record 20 bytes long.
QByteArray bof(quint16 wersja, quint16 typ) {
    return rekord(0x0809, u16(wersja) + u16(typ) + QByteArray(12, '\0'));
}
// The cell holds no text, only the zero-based index i into the string table; xf is likewise an
// index into the cell formats.
QByteArray labelsst(quint16 w, quint16 k, quint16 xf, quint32 i) {
    return rekord(0x00FD, u16(w) + u16(k) + u16(xf) + u32(i));
}
// The two leading counts are the uses of strings and the distinct strings; here both are the
// list's size. The width byte 1 says that each character takes two bytes, so even plain ASCII is
// written wide. The result is one record, so the list has to be short.
QByteArray sst(const QStringList &napisy) {
    QByteArray b = u32(quint32(napisy.size())) + u32(quint32(napisy.size()));
    for (const QString &n : napisy) {
        b += u16(quint16(n.size())) + '\x01';
        for (QChar c : n)
            b += u16(c.unicode());
    }
    return rekord(0x00FC, b);
}

// A stream made by hand: globals with one cell format, the extra records and the string table,
// then one sheet with `komorki`.
QByteArray strumien(const QByteArray &tablica, const QByteArray &komorki,
                    const QByteArray &globalne = {}, quint16 wersja = 0x0600) {
    // This single XF record makes 0 the only valid format index in the hand-made streams.
    const QByteArray xf = rekord(0x00E0, QByteArray(20, '\0'));
    const QByteArray poczatek = bof(wersja, 5) + globalne + xf;
    // The name is its length, a width byte of 0 and one character. The literal is split so that
    // the A is not read as part of the hex escape, and the size is given because of the embedded
    // zero.
    const QByteArray nazwa = QByteArray("\x01\x00"
                                        "A",
                                        3);
    // The sheet record contains the position of the sheet that follows it, so its own size must be
    // known beforehand: 4 for the header, 4 for the position, 2 for flags and 3 for the name, 13
    // in all.
    const int dlugoscArkusza = 4 + 4 + 2 + nazwa.size();
    const QByteArray reszta = tablica + rekord(0x000A, {});
    // Offset of the sheet's BOF from the start of the stream. With no extra records and no table
    // it is 44 + 13 + 4 = 61. Anything added to the globals must be counted here, or the reader is
    // sent to the wrong place.
    const quint32 polozenie = quint32(poczatek.size() + dlugoscArkusza + reszta.size());
    const QByteArray arkusz = rekord(0x0085, u32(polozenie) + QByteArray(2, '\0') + nazwa);
    // The sheet's BOF keeps version 0x0600 whatever `wersja` is; that argument changes only the
    // globals.
    return poczatek + arkusz + reszta + bof(0x0600, 0x10) + komorki + rekord(0x000A, {});
}

// The valid stream that several damaged cases start from. Their cuts depend on its end: a 14-byte
// LABELSST record, then the 4-byte end record.
QByteArray dobry() {
    return strumien(sst({QStringLiteral("łąka")}), labelsst(0, 0, 0, 0));
}

QString dane(const QString &plik) {
    return QStringLiteral(ORVELLO_TEST_DATA "/xls/") + plik;
}

// A workbook that uses every part the writer writes.
Skoroszyt pelny() {
    Skoroszyt s;
    s.nazwaArkusza = QStringLiteral("Pomiary łąka");
    Czcionka gruba;
    gruba.waga = 700;
    gruba.wysokosc = 240;
    // The bold font is at list index 5, which is the number the format below refers to.
    s.czcionki = {Czcionka{}, Czcionka{}, Czcionka{}, Czcionka{}, Czcionka{}, gruba};
    FormatKomorki f;
    f.czcionka = 5; // beyond the missing font 4
    f.formatLiczby = QStringLiteral("0.000");
    f.zawijaj = true;
    f.pionowo = FormatKomorki::PionSrodek;
    f.poziomo = FormatKomorki::Srodek;
    f.krawedzie.fill(Krawedz{7, 16});
    f.wzor = 1;
    f.kolorWzoru = 13;
    const int fi = s.dodajFormat(f);
    // Palette entries start at colour 8, so entry 5 is colour 13, the one used for the pattern
    // above.
    s.paleta[5] = qRgb(1, 2, 3); // colour 13
    s.ustawRozmiar(4, 5);
    s.komorka(0, 0) = Komorka::zTekstem(QStringLiteral("Zażółć gęślą jaźń"), fi);
    s.komorka(1, 0) = Komorka::zLiczba(21.5);
    // The second argument is the stored result, 21.5 * 2 = 43. The reader returns that number, so
    // it has to be given here and is not computed.
    s.komorka(1, 1) = Komorka::zFormula(QStringLiteral("=A2*2"), 43);
    s.komorka(2, 0) = Komorka::zTekstem(QStringLiteral("=A2")); // text, not a formula
    // An empty cell in the last row and column that carries only a format, to show that formatting
    // survives without a value.
    s.komorka(3, 4) = Komorka{Komorka::Rodzaj::Pusta, {}, 0, fi};
    s.scalenia = {{0, 0, 0, 3}};
    s.ustawSzerokoscKolumny(0, 5120);
    s.ustawWysokoscWiersza(0, 800);
    s.strona.poziomo = true;
    s.strona.naSzerokoscStrony = true;
    s.strona.stopka = QStringLiteral("&C&\"Arial\"&8Strona łąka");
    s.strona.wierszeTytulowe = 2;
    return s;
}

} // namespace

class TestBiff8 : public QObject {
    Q_OBJECT
private slots:
    void wPelnymObiegu();
    void tablicaNapisowNaGranicach_data();
    void tablicaNapisowNaGranicach();
    void napisZmieniaSzerokoscWKontynuacji();
    void granicaRekordu_data();
    void granicaRekordu();
    void szablonProgramu();
    void plikXlwt();
    void plikLibreOffice();
    void uszkodzonyStrumien_data();
    void uszkodzonyStrumien();
    void zlyPlik_data();
    void zlyPlik();
};

// Compares what the reader returns with the source workbook part by part, not as whole objects,
// because a formula is not expected to come back as one.
void TestBiff8::wPelnymObiegu() {
    const Skoroszyt s = pelny();
    const Skoroszyt r = CzytajXLS(ZapiszXLSDoPamieci(s));
    QCOMPARE(r.nazwaArkusza, s.nazwaArkusza);
    QCOMPARE(r.wiersze(), 4);
    QCOMPARE(r.kolumny(), 5);
    QCOMPARE(r.komorka(0, 0).tekst, QStringLiteral("Zażółć gęślą jaźń"));
    QCOMPARE(r.komorka(1, 0).liczba, 21.5);
    // A formula comes back as its value; text that looks like one stays text.
    QCOMPARE(r.komorka(1, 1).rodzaj, Komorka::Rodzaj::Liczba);
    QCOMPARE(r.komorka(1, 1).liczba, 43.0);
    QCOMPARE(r.komorka(2, 0).rodzaj, Komorka::Rodzaj::Tekst);
    QCOMPARE(r.komorka(2, 0).tekst, QStringLiteral("=A2"));
    // Formats are compared through the cell's own index on each side, so the reader may number
    // them differently from the writer.
    const FormatKomorki &f = r.formaty[r.komorka(0, 0).format];
    FormatKomorki oczekiwany = s.formaty[s.komorka(0, 0).format];
    QCOMPARE(f, oczekiwany);
    QCOMPARE(r.czcionki.value(f.czcionka).waga, 700);
    QCOMPARE(r.czcionki.value(f.czcionka).wysokosc, 240);
    QCOMPARE(r.formaty[r.komorka(3, 4).format], oczekiwany); // a formatted empty cell
    QCOMPARE(r.kolor(13), QColor(1, 2, 3));
    QCOMPARE(r.scalenia, s.scalenia);
    QCOMPARE(r.szerokoscKolumny(0), 5120);
    QCOMPARE(r.wysokoscWiersza(0), 800);
    // A row whose height was never set reports -1.
    QCOMPARE(r.wysokoscWiersza(1), -1);
    QVERIFY(r.strona.poziomo);
    QVERIFY(r.strona.naSzerokoscStrony);
    QCOMPARE(r.strona.stopka, s.strona.stopka);
}

void TestBiff8::tablicaNapisowNaGranicach_data() {
    QTest::addColumn<QStringList>("napisy");
    // 8 bytes of counts, then a one-byte string of 8211 characters leaves 2 bytes in the
    // record: the next string's header must start the continuation.
    QTest::newRow("header at the boundary")
        << QStringList{QString(8211, u'a'), QStringLiteral("następny"), QStringLiteral("x")};
    // UTF-16 characters run across two continuations.
    QTest::newRow("characters across the boundary")
        << QStringList{QStringLiteral("krótki"), QString(9000, QChar(0x142)),
                       QString(6506, QChar(0x105)) + QStringLiteral("koniec")};
    // A wide string ending exactly at the record's end, then a one-byte one.
    QTest::newRow("exact fill") << QStringList{QString(4106, QChar(0x17C)), QStringLiteral("abc")};
    // Many short strings over several records (a string index above 2^16).
    QStringList wiele;
    for (int i = 0; i < 70000; ++i)
        wiele << QString::number(i);
    // Indexes run to 69999, past 65535, so one cut to 16 bits would fetch the wrong text.
    QTest::newRow("many strings") << wiele;
}

void TestBiff8::tablicaNapisowNaGranicach() {
    QFETCH(QStringList, napisy);
    // Strings are laid out in pairs and the row count is rounded up: 3 strings take 2 rows and
    // 70000 take 35000, below the 65536 rows of a BIFF8 sheet.
    Skoroszyt s;
    // Two columns, so that more strings than rows fit.
    s.ustawRozmiar(int(napisy.size() + 1) / 2, 2);
    for (int i = 0; i < napisy.size(); ++i)
        s.komorka(i / 2, i % 2) = Komorka::zTekstem(napisy[i]);
    const QByteArray b = ZapiszStrumienBIFF8(s);
    // The bytes 3C 00 are the CONTINUE record number in file order.
    QVERIFY(b.contains(QByteArray::fromHex("3C00"))); // it did need continuations
    const Skoroszyt r = CzytajStrumienBIFF8(b);
    QCOMPARE(r.wiersze(), s.wiersze());
    for (int i = 0; i < napisy.size(); ++i)
        if (r.komorka(i / 2, i % 2).tekst != napisy[i])
            QFAIL(qPrintable(QStringLiteral("napis %1 różni się").arg(i)));
}

// The declared length of 6 counts characters over both records: 2 wide ones in the first and 4
// narrow ones after the width byte of the second. A reader that kept the first width would join
// "cdef" into two wrong characters.
void TestBiff8::napisZmieniaSzerokoscWKontynuacji() {
    // "ąb" as UTF-16, then a continuation whose width byte says one byte per character.
    const QByteArray tablica =
        rekord(0x00FC, u32(1) + u32(1) + u16(6) + '\x01' + u16(0x105) + u16('b')) +
        rekord(0x003C, QByteArray("\x00"
                                  "cdef",
                                  5));
    const Skoroszyt r = CzytajStrumienBIFF8(strumien(tablica, labelsst(0, 0, 0, 0)));
    QCOMPARE(r.komorka(0, 0).tekst, QStringLiteral("ąbcdef"));
}

void TestBiff8::granicaRekordu_data() {
    QTest::addColumn<QString>("formatLiczby");
    QTest::addColumn<QString>("tekst");
    QTest::addColumn<QString>("powod"); // empty: written and read back whole
    // A FORMAT record holds its index, the code's length and width byte, then the code.
    QTest::newRow("number format filling a record") << QString(8224 - 5, u'0') << "a"
                                                    << "";
    // The fixed part is 2 + 2 + 1 = 5 bytes, so this code makes a payload of 8225.
    QTest::newRow("number format one byte over") << QString(8224 - 4, u'0') << "a"
                                                 << "najwyżej 8224";
    // The limit is in bytes, not characters: 5 + 2 * 5000 = 10005, although 5000 narrow characters
    // would fit.
    QTest::newRow("wide number format over") << QString(5000, QChar(0x142)) << "a"
                                             << "najwyżej 8224";
    // The string table runs on in CONTINUE records, but a string's length is 16 bits.
    QTest::newRow("cell text at the limit") << "0.00" << QString(32767, QChar(0x105)) << "";
    // Cut to 16 bits, 70000 would become 4464 and the text would be silently shortened.
    QTest::newRow("cell text over the limit") << "0.00" << QString(70000, u'a') << "najwyżej 32767";
}

// What a record cannot hold is an error with the reason, never a wrapped length.
void TestBiff8::granicaRekordu() {
    QFETCH(QString, formatLiczby);
    QFETCH(QString, tekst);
    QFETCH(QString, powod);
    Skoroszyt s;
    FormatKomorki f;
    f.formatLiczby = formatLiczby;
    s.ustawRozmiar(1, 2);
    s.komorka(0, 0) = Komorka::zLiczba(1.5, s.dodajFormat(f));
    s.komorka(0, 1) = Komorka::zTekstem(tekst);
    // Both cells are checked in the successful case, so a long format must not disturb the text
    // beside it, nor the reverse.
    if (powod.isEmpty()) {
        const Skoroszyt r = CzytajStrumienBIFF8(ZapiszStrumienBIFF8(s));
        QCOMPARE(r.formaty.value(r.komorka(0, 0).format).formatLiczby, formatLiczby);
        QCOMPARE(r.komorka(0, 1).tekst, tekst);
        return;
    }
    try {
        ZapiszStrumienBIFF8(s);
        QFAIL("no error");
    } catch (const OrvelloBlad &b) {
        QVERIFY2(b.komunikat().contains(powod), qPrintable(b.komunikat()));
    }
}

// Pins the features of the export template: its size, headings, merged ranges, column widths and
// the fill of column G. Editing the template can fail this test although the reader is unchanged.
void TestBiff8::szablonProgramu() {
    const Skoroszyt s = WczytajXLS(QStringLiteral(ORVELLO_ZRODLA "/Pliki/SzablonEksportu.xls"));
    QVERIFY(s.wiersze() >= 3);
    QVERIFY(s.kolumny() >= 16);
    QVERIFY(s.komorka(0, 0).tekst.contains(QStringLiteral("natężenia")));
    const int ostatni = s.wiersze() - 1;
    // The coloured G cell in the last row: the colour of the formula cells.
    const FormatKomorki &g = s.formaty[s.komorka(ostatni, 6).format];
    QCOMPARE(g.wzor, 1);
    QCOMPARE(s.kolor(g.kolorWzoru), QColor(0xFF, 0xFF, 0x99));
    QVERIFY(s.scalenia.contains(Scalenie{0, 0, 0, 15}));
    // The order is first row, last row, first column, last column: this range is row 2, columns 1
    // to 2.
    QVERIFY(s.scalenia.contains(Scalenie{2, 2, 1, 2}));
    QCOMPARE(s.komorka(3, 2).tekst, QStringLiteral("długość E [°]"));
    for (int k = 0; k < 16; ++k)
        QVERIFY(s.szerokoscKolumny(k) > 0);
    QVERIFY(s.wysokoscWiersza(0) > 255);
}

// Expects many of the values that pelny() uses, but from a file the writer here did not make, so
// an error shared by writer and reader would not go unnoticed.
void TestBiff8::plikXlwt() {
    const Skoroszyt s = WczytajXLS(dane(QStringLiteral("xlwt.xls")));
    QCOMPARE(s.nazwaArkusza, QStringLiteral("Pomiary łąka"));
    QCOMPARE(s.komorka(0, 0).tekst, QStringLiteral("Zażółć gęślą jaźń"));
    QCOMPARE(s.scalenia, (QList<Scalenie>{{0, 0, 0, 3}}));
    QCOMPARE(s.komorka(1, 0).liczba, 21.5);
    QCOMPARE(s.komorka(1, 1).liczba, 7.0);          // RK integer
    // An RK value keeps an integer in 30 signed bits, so the sign must be extended when it is
    // unpacked.
    QCOMPARE(s.komorka(1, 3).liczba, -123456789.0); // RK integer, negative
    QCOMPARE(s.komorka(2, 0).tekst, QStringLiteral("ŻÓŁĆ"));
    QCOMPARE(s.komorka(2, 1).liczba, 0.001);
    QCOMPARE(s.formaty[s.komorka(2, 1).format].formatLiczby, QStringLiteral("0.000"));
    const FormatKomorki &a1 = s.formaty[s.komorka(0, 0).format];
    QCOMPARE(s.czcionki[a1.czcionka].waga, 700);
    QCOMPARE(s.czcionki[a1.czcionka].wysokosc, 240);
    QCOMPARE(a1.krawedzie[0].styl, 7);
    QCOMPARE(a1.wzor, 1);
    QVERIFY(a1.zawijaj);
    // The merged cells xlwt fills with formatted blanks keep that format.
    QCOMPARE(s.komorka(0, 3).format, s.komorka(0, 0).format);
    QCOMPARE(s.szerokoscKolumny(0), 5120);
    QCOMPARE(s.wysokoscWiersza(0), 800);
}

// Row 0 holds headings, rows 1 to 40 follow a pattern computed from the row number, and the last
// two rows hold a long text and single numbers, which gives 43 rows.
void TestBiff8::plikLibreOffice() {
    const Skoroszyt s = WczytajXLS(dane(QStringLiteral("libreoffice.xls")));
    QCOMPARE(s.wiersze(), 43);
    QCOMPARE(s.komorka(0, 1).tekst, QStringLiteral("Wartość"));
    for (int i = 1; i <= 40; ++i) {
        QCOMPARE(s.komorka(i, 0).liczba, double(i)); // MULRK
        QCOMPARE(s.komorka(i, 1).liczba, i * 1.5);
        QCOMPARE(s.komorka(i, 2).liczba, i * 3.0); // shared formula, by its value
        QCOMPARE(s.komorka(i, 3).tekst, QStringLiteral("punkt %1 – łąka").arg(i));
    }
    // The phrase has 24 characters, so the text has 9600, or 19200 bytes when wide, more than one
    // record of 8224 bytes can hold.
    const QString dlugi = QStringLiteral("Długi tekst z ąęłńóśźż. ").repeated(400);
    QCOMPARE(s.komorka(41, 0).tekst, dlugi); // across CONTINUE records
    QCOMPARE(s.komorka(42, 0).liczba, 100000.0);
    QCOMPARE(s.komorka(42, 2).liczba, -7.0);
}

// Each row pairs a stream with a fragment of the expected message. Most streams break a single
// rule and are otherwise well formed, so that the intended check is the one that fails.
void TestBiff8::uszkodzonyStrumien_data() {
    QTest::addColumn<QByteArray>("strumien");
    QTest::addColumn<QString>("powod");
    const QByteArray d = dobry();
    QTest::newRow("empty") << QByteArray() << "brak rekordu początku";
    // Drops the end record and the last 3 bytes of the LABELSST record, whose header still
    // promises all 10.
    QTest::newRow("truncated record") << d.left(d.size() - 4 - 3) << "poza koniec pliku";
    // Leaves the end record's number without its length.
    QTest::newRow("half a header") << d.left(d.size() - 2) << "niepełny nagłówek";
    QByteArray dlugi = d;
    // Offset 2 is the length field of the very first record.
    qToLittleEndian(quint16(8225), dlugi.data() + 2);
    QTest::newRow("record over 8224 bytes") << dlugi << "dłuższy niż pozwala";
    QTest::newRow("string index out of range")
        << strumien(sst({QStringLiteral("a")}), labelsst(0, 0, 0, 1)) << "numer napisu";
    // With one format in the stream, index 1 is the first invalid one.
    QTest::newRow("format index out of range")
        << strumien(sst({QStringLiteral("a")}), labelsst(0, 0, 1, 0)) << "numer formatu";
    // Columns run from 0 to 255, so 256 is the first one outside.
    QTest::newRow("column out of range")
        << strumien(sst({QStringLiteral("a")}), labelsst(0, 256, 0, 0)) << "kolumna poza";
    // The table claims two distinct strings but has bytes for only one.
    QTest::newRow("more strings than bytes")
        << strumien(rekord(0x00FC, u32(1) + u32(2) + u16(1) + '\0' + 'a'), labelsst(0, 0, 0, 0))
        << "za krótki";
    // 50 characters are declared and one is present, with no CONTINUE record to supply the others.
    QTest::newRow("string longer than its record")
        << strumien(rekord(0x00FC, u32(1) + u32(1) + u16(50) + '\x01' + u16('a')),
                    labelsst(0, 0, 0, 0))
        << "napis urwany";
    // Columns 0 to 5 call for six values of 6 bytes each, but the record carries one.
    QTest::newRow("MULRK count") << strumien({}, rekord(0x00BD,
                                                        u16(0) + u16(0) + u16(0) + u32(2) + u16(5)))
                                 << "liczba komórek";
    QTest::newRow("encrypted") << strumien({}, {}, rekord(0x002F, QByteArray(6, '\0')))
                               << "zaszyfrowany";
    QTest::newRow("Excel 5 record") << strumien({}, {}, {}, 0x0500) << "starszej wersji";
    QByteArray bezArkusza = d;
    // Finds the sheet record by its number and skips the 4-byte header, so that the stored
    // position is overwritten.
    qToLittleEndian(quint32(0x7FFFFFF0),
                    bezArkusza.data() + bezArkusza.indexOf(QByteArray::fromHex("8500")) + 4);
    QTest::newRow("sheet beyond the end") << bezArkusza << "arkusz poza końcem";
    // One range is declared, running from row 5 back to row 2.
    QTest::newRow("merged range reversed")
        << strumien({}, rekord(0x00E5, u16(1) + u16(5) + u16(2) + u16(0) + u16(0))) << "scalonych";
    // The position itself is legal, but a grid reaching it would have 65536 * 256 = 16777216 cells
    // from a single small record.
    QTest::newRow("too many cells")
        << strumien({}, rekord(0x0201, u16(65535) + u16(255) + u16(0))) << "za dużo komórek";
    // Every record fills row 0 again: a small sheet, but millions of cell records.
    const QByteArray wiersz0 =
        rekord(0x00BE, u16(0) + u16(0) + QByteArray(2 * 256, '\0') + u16(255));
    // The grid stays at 256 cells while 8000 records bring 8000 * 256 = 2048000 cells, so a limit
    // on the grid's size alone would not stop this input.
    QTest::newRow("MULBLANK records repeating a row")
        << strumien({}, wiersz0.repeated(8000)) << "za dużo komórek";
    // Removes exactly the final end record; the sheet then stops on a record boundary.
    QTest::newRow("no end of the sheet") << d.left(d.size() - 4) << "brak końca arkusza";
}

// The stream goes straight to the reader, without an OLE2 container, so the errors come from the
// record level.
void TestBiff8::uszkodzonyStrumien() {
    QFETCH(QByteArray, strumien);
    QFETCH(QString, powod);
    try {
        CzytajStrumienBIFF8(strumien);
        QFAIL("no error");
    } catch (const OrvelloBlad &b) {
        QVERIFY2(b.komunikat().contains(powod), qPrintable(b.komunikat()));
    }
}

// These cases go through a file on disk, so they also cover the checks made before any record is
// read: existence, file type, container and stream name.
void TestBiff8::zlyPlik_data() {
    QTest::addColumn<QString>("nazwa");
    QTest::addColumn<QByteArray>("zawartosc");
    QTest::addColumn<QString>("powod");
    const QByteArray ole = OpakujWOLE2(dobry());
    QTest::newRow("missing") << "brak.xls" << QByteArray() << "nie ma takiego pliku";
    QTest::newRow("text") << "tekst.xls" << QByteArray("Nr;Opis\n1;a\n") << "to nie jest skoroszyt";
    // Starts with the ZIP signature, which an .xlsx file has whatever its extension says.
    QTest::newRow("xlsx renamed") << "nowy.xls" << QByteArray("PK\x03\x04rest", 8) << ".xlsx";
    // The content is valid BIFF8; only the stream name differs, so the name alone must lead to
    // this message.
    QTest::newRow("Excel 95") << "stary.xls" << OpakujWOLE2(dobry(), "Book") << "Excel 5.0/95";
    QTest::newRow("no workbook") << "inny.xls" << OpakujWOLE2(dobry(), "Dane")
                                 << "nie ma skoroszytu";
    // 600 bytes keep the 512-byte OLE2 header, so the file is recognised as a container and fails
    // later.
    QTest::newRow("truncated container") << "urwany.xls" << ole.left(600) << "uszkodzony";
    QTest::newRow("encrypted") << "haslo.xls"
                               << OpakujWOLE2(strumien({}, {}, rekord(0x002F, QByteArray(6, '\0'))))
                               << "zaszyfrowany";
    QTest::newRow("empty file") << "pusty.xls" << QByteArray("") << "to nie jest skoroszyt";
}

void TestBiff8::zlyPlik() {
    QFETCH(QString, nazwa);
    QFETCH(QByteArray, zawartosc);
    QFETCH(QString, powod);
    QTemporaryDir dir;
    const QString plik = dir.filePath(nazwa);
    // The file of the "missing" case must not be created; its name is the only sign of that.
    if (!nazwa.startsWith(u"brak"))
        QVERIFY(zapiszPlik(plik, zawartosc));
    try {
        WczytajXLS(plik);
        QFAIL("no error");
    } catch (const OrvelloBlad &b) {
        // The message has to name the file as well as the reason, since the user may see it
        // without other context.
        QVERIFY2(b.komunikat().contains(plik), qPrintable(b.komunikat()));
        QVERIFY2(b.komunikat().contains(powod), qPrintable(b.komunikat()));
    }
}

// Reads and writes data without opening windows, so no GUI application object is created.
QTEST_GUILESS_MAIN(TestBiff8)
#include "tst_biff8.moc"
