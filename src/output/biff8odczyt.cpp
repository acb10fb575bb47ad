/*
 * Turns a BIFF8 stream into a Skoroszyt in two passes: first the general part (fonts, formats,
 * strings, palette, sheet list), then the first worksheet, found at the offset its BOUNDSHEET
 * record gives. Czytnik cuts the stream into records and Pola reads the fields of one record, both
 * throwing OrvelloBlad when a length does not fit. Fonts and formats are resolved between the
 * passes, because cells refer to them by number. Cells, row heights and column widths are gathered
 * in lists first and put into the workbook once the extent of the sheet is known.
 */
#include "biff8.h"

#include "shell/blad.h"

#include <QHash>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

using namespace Biff;

[[noreturn]] void uszkodzony(const QString &co) {
    throw OrvelloBlad(QStringLiteral("plik jest uszkodzony (%1)").arg(co));
}

// One record with the CONTINUE records that follow it joined on; `granice` are the offsets in
// `dane` where each continuation began (the string table needs them).
struct Zapis {
    quint16 id = 0;
    QByteArray dane;
    // Ascending, since each entry is the length of `dane` just before a join; the binary searches
    // in Pola depend on that.
    QList<qsizetype> granice;
};

class Czytnik {
public:
    explicit Czytnik(const QByteArray &b, qsizetype od = 0) : m_b(b), m_p(od) {}
    qsizetype pozycja() const { return m_p; }

    // Returns false only when no byte is left; a remainder of one to three bytes is reported as
    // damage by naglowek(). `r` may be reused between calls, as its body and boundaries are
    // replaced.
    bool nastepny(Zapis &r) {
        if (m_p >= m_b.size())
            return false;
        naglowek(r.id, r.dane);
        r.granice.clear();
        quint16 id;
        QByteArray dalej;
        // An 8224-byte record followed by a 100-byte CONTINUE becomes one body of 8324 bytes with
        // `granice` = {8224}.
        while (m_p + 4 <= m_b.size() && u16(m_p) == CONTINUE) {
            naglowek(id, dalej);
            r.granice.append(r.dane.size());
            r.dane += dalej;
        }
        return true;
    }

private:
    quint16 u16(qsizetype p) const { return qFromLittleEndian<quint16>(m_b.constData() + p); }
    // Both checks come before the body is copied, and the position moves only past a complete
    // record.
    void naglowek(quint16 &id, QByteArray &dane) {
        if (m_p + 4 > m_b.size())
            uszkodzony(QStringLiteral("niepełny nagłówek rekordu"));
        id = u16(m_p);
        const quint16 n = u16(m_p + 2);
        if (n > MaksDlugosc)
            uszkodzony(QStringLiteral("rekord dłuższy niż pozwala format"));
        if (m_p + 4 + n > m_b.size())
            uszkodzony(QStringLiteral("rekord wychodzi poza koniec pliku"));
        dane = m_b.mid(m_p + 4, n);
        m_p += 4 + n;
    }

    // Held by reference, so the stream has to outlive the reader.
    const QByteArray &m_b;
    qsizetype m_p;
};

// Reads the fields of one record body; any read past its end is a damaged file.
class Pola {
public:
    explicit Pola(const Zapis &r, qsizetype od = 0) : m_r(r), m_p(od) {}
    qsizetype pozycja() const { return m_p; }
    qsizetype zostalo() const { return m_r.dane.size() - m_p; }
    // Each read and skip goes through this check before touching the data, so a length taken from
    // the file cannot lead outside the body.
    void wymagaj(qsizetype n) const {
        if (n < 0 || m_p + n > m_r.dane.size())
            uszkodzony(
                QStringLiteral("rekord 0x%1 jest za krótki").arg(m_r.id, 4, 16, QChar(u'0')));
    }
    void pomin(qsizetype n) {
        wymagaj(n);
        m_p += n;
    }
    quint8 u8() {
        wymagaj(1);
        return quint8(m_r.dane[m_p++]);
    }
    quint16 u16() {
        wymagaj(2);
        const auto v = qFromLittleEndian<quint16>(m_r.dane.constData() + m_p);
        m_p += 2;
        return v;
    }
    quint32 u32() {
        wymagaj(4);
        const auto v = qFromLittleEndian<quint32>(m_r.dane.constData() + m_p);
        m_p += 4;
        return v;
    }
    double f64() {
        wymagaj(8);
        const auto v = qFromLittleEndian<double>(m_r.dane.constData() + m_p);
        m_p += 8;
        return v;
    }
    // Characters that may run across CONTINUE boundaries, where the width byte repeats.
    QString znaki(qsizetype n, bool szerokie, bool zGranicami) {
        QString s;
        // `n` comes from the file, while a character takes at least one byte, so the bytes left
        // cap what is reserved.
        s.reserve(qMin(n, zostalo()));
        // Only the header fitted before the boundary: the characters start with their width.
        if (n > 0 && zGranicami && czyGranica(m_p))
            szerokie = (u8() & 1) != 0;
        while (n > 0) {
            // Takes one run per pass, up to the next boundary strictly after the current position.
            // Five narrow characters starting at 8222 with a boundary at 8224 are read as two,
            // then the width byte at 8224, then three from 8225.
            qsizetype doGranicy = zostalo();
            if (zGranicami) {
                const auto g = std::upper_bound(m_r.granice.cbegin(), m_r.granice.cend(), m_p);
                if (g != m_r.granice.cend())
                    doGranicy = *g - m_p;
            }
            const int szer = szerokie ? 2 : 1;
            const qsizetype ile = qMin(n, doGranicy / szer);
            // No whole character fits in the run: either the data has ended or a boundary splits a
            // two-byte character. Without this the loop would never advance.
            if (ile == 0)
                uszkodzony(QStringLiteral("napis urwany w rekordzie 0x%1")
                               .arg(m_r.id, 4, 16, QChar(u'0')));
            const char *d = m_r.dane.constData() + m_p;
            // A narrow character stores just the low byte of its UTF-16 unit; the high byte is
            // zero.
            for (qsizetype i = 0; i < ile; ++i)
                s.append(szerokie ? QChar(qFromLittleEndian<quint16>(d + 2 * i))
                                  : QChar(uchar(d[i])));
            m_p += ile * szer;
            n -= ile;
            // The width byte is taken only while characters are still due. When the text ends
            // exactly on the boundary, the next byte belongs to whatever follows the string.
            if (n > 0 && zGranicami && czyGranica(m_p))
                szerokie = (u8() & 1) != 0;
        }
        return s;
    }
    bool czyGranica(qsizetype p) const {
        return std::binary_search(m_r.granice.cbegin(), m_r.granice.cend(), p);
    }
    // XLUnicodeString (16-bit length) or ShortXLUnicodeString (8-bit length), with the rich-text
    // and phonetic parts skipped.
    QString napis(bool krotki, bool zGranicami = false) {
        // The sizes of the rich-text and phonetic parts stand before the characters and their data
        // after them, so both are read now and skipped at the end. Three formatting runs, for
        // example, mean 12 bytes to skip; missing that would shift the next string in the table.
        const qsizetype n = krotki ? u8() : u16();
        const quint8 flagi = u8();
        const quint16 przebiegi = (flagi & 8) ? u16() : 0;
        const quint32 fonetyka = (flagi & 4) ? u32() : 0;
        QString s = znaki(n, flagi & 1, zGranicami);
        pomin(qsizetype(przebiegi) * 4);
        pomin(qsizetype(fonetyka));
        return s;
    }

private:
    const Zapis &m_r;
    qsizetype m_p;
};

QList<QString> tablicaNapisow(const Zapis &r) {
    Pola p(r);
    p.u32();
    const quint32 unikalne = p.u32();
    QList<QString> napisy;
    // An empty string still takes three bytes (length and flags), so the body size limits how many
    // there can be. A false count thus cannot reserve huge memory, and the loop stops with an
    // exception when the data runs out.
    napisy.reserve(qMin<qsizetype>(unikalne, r.dane.size() / 3 + 1));
    for (quint32 i = 0; i < unikalne; ++i) {
        // A string never starts inside a piece's width byte; if a header sits exactly on a
        // boundary it is a plain start.
        napisy.append(p.napis(false, true));
    }
    return napisy;
}

Czcionka czcionka(const Zapis &r) {
    // Fields are read in record order, so values that are not kept must still be consumed to reach
    // the name.
    Pola p(r);
    Czcionka c;
    c.wysokosc = p.u16();
    const quint16 flagi = p.u16();
    c.kursywa = flagi & 2;
    c.przekreslenie = flagi & 8;
    c.kolor = p.u16();
    c.waga = p.u16();
    c.indeks = p.u16();
    c.podkreslenie = p.u8();
    c.rodzina = p.u8();
    c.zestawZnakow = p.u8();
    p.u8();
    c.nazwa = p.napis(true);
    return c;
}

// Font and number format stay as the file's own numbers here; CzytajStrumienBIFF8 resolves them
// into `f` when the whole general part has been read.
struct SurowyXF {
    quint16 czcionka, format;
    FormatKomorki f;
};

SurowyXF xf(const Zapis &r) {
    Pola p(r);
    SurowyXF x;
    x.czcionka = p.u16();
    x.format = p.u16();
    FormatKomorki &f = x.f;
    f.zablokowana = p.u16() & 1;
    // Three values share this byte: bits 0–2 horizontal alignment, bit 3 wrapping, bits 4–6
    // vertical alignment. 0x1A gives 2, wrapped, 1.
    const quint8 wyr = p.u8();
    f.poziomo = wyr & 7;
    f.zawijaj = wyr & 8;
    f.pionowo = (wyr >> 4) & 7;
    f.obrot = p.u8();
    f.wciecie = p.u8() & 0x0F;
    p.u8();
    const quint32 a = p.u32();
    const quint32 b = p.u32();
    const quint16 c = p.u16();
    // Edges go left, right, top, bottom. The four line styles fill the low 16 bits of `a`, four
    // bits each; the seven-bit colours of left and right follow in `a`, those of top and bottom
    // open `b`. With a = 0x00080021 the left edge has style 1 and colour 8, the right one style 2.
    f.krawedzie[0] = {int(a & 15), int((a >> 16) & 0x7F)};
    f.krawedzie[1] = {int((a >> 4) & 15), int((a >> 23) & 0x7F)};
    f.krawedzie[2] = {int((a >> 8) & 15), int(b & 0x7F)};
    f.krawedzie[3] = {int((a >> 12) & 15), int((b >> 7) & 0x7F)};
    f.wzor = int(b >> 26);
    f.kolorWzoru = c & 0x7F;
    f.kolorTlaWzoru = (c >> 7) & 0x7F;
    return x;
}

// Decodes the packed number: bit 1 marks a 30-bit integer, otherwise the upper 30 bits are the top
// of a double whose remaining bits are zero; bit 0 asks for division by 100. 0xC0E7 is 12345 with
// both bits set, so 123.45, while 0x3FF00000 is 1.0.
double rk(quint32 v) {
    double d;
    if (v & 2) {
        // Converted to signed before the shift so that negative integers keep their sign.
        d = double(qint32(v) >> 2);
    } else {
        const quint64 bity = quint64(v & 0xFFFFFFFCu) << 32;
        std::memcpy(&d, &bity, sizeof d);
    }
    return (v & 1) ? d / 100 : d;
}

// A template is a page header, not a table: no real one comes near this many cells, and a sheet
// of more (or a stream that repeats cell records past it) is refused before the cells are
// collected, so that a small file cannot make the reader hold millions of them.
constexpr qint64 kMaksKomorekSzablonu = 2'000'000;

[[noreturn]] void zaDuzo() {
    throw OrvelloBlad(QStringLiteral("arkusz ma za dużo komórek jak na szablon"));
}

// A cell with its row and column, kept aside until the size of the sheet is known.
struct KomorkaOdczytana {
    int w, k;
    Komorka c;
};

} // namespace

Skoroszyt CzytajStrumienBIFF8(const QByteArray &strumien) {
    Czytnik cz(strumien);
    Zapis r;
    if (!cz.nastepny(r) || r.id != BOF)
        uszkodzony(QStringLiteral("brak rekordu początku skoroszytu"));
    {
        Pola p(r);
        const quint16 wersja = p.u16();
        const quint16 typ = p.u16();
        if (wersja != 0x0600)
            throw OrvelloBlad(QStringLiteral("to plik starszej wersji Excela; zapisz go jako "
                                             "„Skoroszyt programu Excel 97–2003 (.xls)”"));
        if (typ != 0x0005)
            uszkodzony(QStringLiteral("strumień nie zaczyna się od skoroszytu"));
    }

    Skoroszyt s;
    // Font numbers in the file are positions in this list, so it has to start empty.
    s.czcionki.clear();
    QList<SurowyXF> xfy;
    QHash<quint16, QString> formaty;
    QList<QString> napisy;
    // Wide enough for any 32-bit offset as well as -1, which means no worksheet found yet.
    qint64 arkusz = -1;
    bool koniec = false;
    while (!koniec && cz.nastepny(r)) {
        switch (r.id) {
        // What follows this record is encrypted, so reading stops here instead of misreading it as
        // damage.
        case FILEPASS:
            throw OrvelloBlad(QStringLiteral("plik jest zaszyfrowany hasłem"));
        case FONT:
            s.czcionki.append(czcionka(r));
            break;
        case FORMAT: {
            Pola p(r);
            const quint16 i = p.u16();
            formaty.insert(i, p.napis(false));
            break;
        }
        case XF:
            xfy.append(xf(r));
            break;
        case PALETTE: {
            Pola p(r);
            const quint16 n = p.u16();
            // The palette has 56 places: further colours are ignored, and a shorter list leaves
            // the remaining places as they were.
            for (quint16 i = 0; i < n && i < 56; ++i) {
                const quint8 cr = p.u8(), cg = p.u8(), cb = p.u8();
                p.u8();
                s.paleta[i] = qRgb(cr, cg, cb);
            }
            break;
        }
        case BOUNDSHEET: {
            Pola p(r);
            const quint32 polozenie = p.u32();
            p.u8();
            const quint8 typ = p.u8();
            const QString nazwa = p.napis(true);
            // Type 0 is a worksheet. Charts and other sheet kinds are passed over, and later
            // worksheets do not replace the first.
            if (typ == 0 && arkusz < 0) {
                arkusz = polozenie;
                s.nazwaArkusza = nazwa;
            }
            break;
        }
        case SST:
            napisy = tablicaNapisow(r);
            break;
        case EOF_:
            // Ends the general part. Without the stop the loop would run on into the records of
            // the sheets.
            koniec = true;
            break;
        default:
            break;
        }
    }
    if (!koniec)
        uszkodzony(QStringLiteral("brak końca części ogólnej"));
    if (arkusz < 0)
        uszkodzony(QStringLiteral("brak arkusza"));
    if (arkusz >= strumien.size())
        uszkodzony(QStringLiteral("arkusz poza końcem pliku"));
    // mojaCzcionka falls back on font 0, so at least one must exist.
    if (s.czcionki.isEmpty())
        s.czcionki.append(Czcionka{});
    if (xfy.isEmpty())
        uszkodzony(QStringLiteral("brak formatów komórek"));

    // Fonts are numbered without 4; formats point at fonts and number formats by number.
    const auto mojaCzcionka = [&](quint16 i) {
        // Numbers 0–3 map to themselves and later ones move down by one, so 5 is the fifth font in
        // the list, at position 4. The absent number 4 and numbers past the end give font 0.
        const int m = i < 4 ? i : i - 1;
        return (i == 4 || m >= s.czcionki.size()) ? 0 : m;
    };
    s.formaty.clear();
    for (SurowyXF &x : xfy) {
        x.f.czcionka = mojaCzcionka(x.czcionka);
        // A format defined in the file takes precedence over the built-in one with the same
        // number.
        x.f.formatLiczby =
            formaty.contains(x.format) ? formaty.value(x.format) : FormatWbudowany(x.format);
        s.formaty.append(x.f);
    }

    // The offset counts from the start of the stream, so a second reader can begin there directly.
    Czytnik ca(strumien, qsizetype(arkusz));
    if (!ca.nastepny(r) || r.id != BOF)
        uszkodzony(QStringLiteral("arkusz nie zaczyna się od rekordu początku"));
    {
        Pola p(r);
        p.u16();
        if (p.u16() != 0x0010)
            uszkodzony(QStringLiteral("pierwszy arkusz nie jest arkuszem danych"));
    }

    QList<KomorkaOdczytana> komorki;
    QList<std::pair<int, int>> wysokosci;
    QList<std::array<int, 3>> szerokosci;
    int wierszy = 0, kolumn = 0;
    // The row is a 16-bit number and needs no check; a column could exceed the sheet and is
    // refused.
    const auto adres = [&](Pola &p, int &w, int &k) {
        w = p.u16();
        k = p.u16();
        if (k >= Xls::MaksKolumn)
            uszkodzony(QStringLiteral("kolumna poza arkuszem"));
    };
    const auto format = [&](quint16 i) {
        if (i >= s.formaty.size())
            uszkodzony(QStringLiteral("numer formatu komórki poza tablicą"));
        return int(i);
    };
    // The single way into `komorki`, so the limit and the extents hold for each cell kind. A cell
    // at row 9, column 3 makes the sheet at least 10 rows by 4 columns.
    const auto dodaj = [&](int w, int k, const Komorka &c) {
        if (komorki.size() >= kMaksKomorekSzablonu)
            zaDuzo();
        komorki.append({w, k, c});
        wierszy = qMax(wierszy, w + 1);
        kolumn = qMax(kolumn, k + 1);
    };
    bool czekaNaTekst = false; // a FORMULA with a text result is followed by STRING
    koniec = false;
    while (!koniec && ca.nastepny(r)) {
        Pola p(r);
        int w, k;
        if (czekaNaTekst && r.id == STRING) {
            // last() is the cell the FORMULA case has just added as empty; it keeps its format and
            // gains the text.
            komorki.last().c.rodzaj = Komorka::Rodzaj::Tekst;
            komorki.last().c.tekst = p.napis(false);
            czekaNaTekst = false;
            continue;
        }
        czekaNaTekst = false;
        switch (r.id) {
        case DEFCOLWIDTH:
            s.domyslnaSzerokosc = p.u16();
            break;
        case COLINFO: {
            const quint16 od = p.u16(), doK = p.u16(), szer = p.u16();
            // A reversed range, or one starting beyond the sheet, is skipped and not treated as
            // damage; an end beyond the sheet is cut to the last column.
            if (od <= doK && od < Xls::MaksKolumn)
                szerokosci.append({od, qMin<int>(doK, Xls::MaksKolumn - 1), szer});
            break;
        }
        case ROW: {
            const quint16 w = p.u16();
            p.pomin(4);
            const quint16 wys = p.u16();
            p.pomin(4);
            const quint32 flagi = p.u32();
            // Bit 0x40 says the height was set by hand, and 0x8000 in the height marks the default
            // one. Only heights set by hand are kept, and such a row extends the sheet even when
            // it has no cells.
            if ((flagi & 0x40) && !(wys & 0x8000)) {
                wysokosci.append({w, wys & 0x7FFF});
                wierszy = qMax(wierszy, w + 1);
            }
            break;
        }
        case LABELSST: {
            adres(p, w, k);
            const int f = format(p.u16());
            const quint32 i = p.u32();
            if (i >= quint32(napisy.size()))
                uszkodzony(QStringLiteral("numer napisu poza tablicą napisów"));
            dodaj(w, k, Komorka::zTekstem(napisy[i], f));
            break;
        }
        case LABEL:
        case RSTRING: {
            adres(p, w, k);
            const int f = format(p.u16());
            dodaj(w, k, Komorka::zTekstem(p.napis(false), f));
            break;
        }
        case NUMBER: {
            adres(p, w, k);
            const int f = format(p.u16());
            dodaj(w, k, Komorka::zLiczba(p.f64(), f));
            break;
        }
        case RK: {
            adres(p, w, k);
            const int f = format(p.u16());
            dodaj(w, k, Komorka::zLiczba(rk(p.u32()), f));
            break;
        }
        case MULRK:
        case MULBLANK: {
            adres(p, w, k);
            const int szer = r.id == MULRK ? 6 : 2;
            // The body ends with the number of the last column, and the entries lie between: six
            // bytes each for MULRK (format and number), two for MULBLANK. A MULRK at column 2 with
            // 20 bytes left holds (20 - 2) / 6 = 3 cells, so the last column must read 4.
            const qsizetype n = (p.zostalo() - 2) / szer;
            Pola ostatnia(r, r.dane.size() - 2);
            if (p.zostalo() < 2 || (p.zostalo() - 2) % szer != 0 || ostatnia.u16() != k + n - 1 ||
                k + n > Xls::MaksKolumn)
                uszkodzony(QStringLiteral("liczba komórek nie zgadza się z zakresem"));
            if (komorki.size() + n > kMaksKomorekSzablonu)
                zaDuzo();
            for (qsizetype i = 0; i < n; ++i) {
                const int f = format(p.u16());
                if (r.id == MULRK)
                    dodaj(w, int(k + i), Komorka::zLiczba(rk(p.u32()), f));
                else
                    dodaj(w, int(k + i), Komorka{Komorka::Rodzaj::Pusta, {}, 0, f});
            }
            break;
        }
        case BLANK: {
            adres(p, w, k);
            dodaj(w, k, Komorka{Komorka::Rodzaj::Pusta, {}, 0, format(p.u16())});
            break;
        }
        case BOOLERR: {
            adres(p, w, k);
            const int f = format(p.u16());
            const quint8 v = p.u8();
            // The second byte tells a logical value (0) from an error code. A logical value
            // becomes the number 1 or 0; an error leaves an empty cell that keeps its format.
            if (p.u8() == 0)
                dodaj(w, k, Komorka::zLiczba(v, f));
            else
                dodaj(w, k, Komorka{Komorka::Rodzaj::Pusta, {}, 0, f});
            break;
        }
        case FORMULA: {
            // The last computed value stands in for the formula.
            adres(p, w, k);
            const int f = format(p.u16());
            p.wymagaj(8);
            // The raw bytes are kept beside the double because 0xFFFF in the last two says the
            // result is not a number. Byte 0 then gives the kind: 0 is text, which arrives in a
            // STRING record, 1 is a logical value held in byte 2, and other kinds stay empty.
            const QByteArray wynik = r.dane.mid(p.pozycja(), 8);
            const double liczba = p.f64();
            if (quint8(wynik[6]) == 0xFF && quint8(wynik[7]) == 0xFF) {
                dodaj(w, k, Komorka{Komorka::Rodzaj::Pusta, {}, 0, f});
                if (wynik[0] == 0)
                    czekaNaTekst = true;
                else if (wynik[0] == 1)
                    komorki.last().c = Komorka::zLiczba(quint8(wynik[2]), f);
            } else {
                // An infinity or NaN is stored as 0, so later code gets a finite number.
                dodaj(w, k, Komorka::zLiczba(std::isfinite(liczba) ? liczba : 0.0, f));
            }
            break;
        }
        case MERGEDCELLS: {
            const quint16 n = p.u16();
            for (quint16 i = 0; i < n; ++i) {
                Scalenie m;
                m.wiersz1 = p.u16();
                m.wiersz2 = p.u16();
                m.kolumna1 = p.u16();
                m.kolumna2 = p.u16();
                if (m.wiersz1 > m.wiersz2 || m.kolumna1 > m.kolumna2 ||
                    m.kolumna2 >= Xls::MaksKolumn)
                    uszkodzony(QStringLiteral("błędny zakres scalonych komórek"));
                s.scalenia.append(m);
                // A merged range may reach past the last cell, so it widens the sheet too.
                wierszy = qMax(wierszy, m.wiersz2 + 1);
                kolumn = qMax(kolumn, m.kolumna2 + 1);
            }
            break;
        }
        case WSBOOL:
            s.strona.naSzerokoscStrony = p.u16() & 0x0100;
            break;
        case SETUP: {
            s.strona.papier = p.u16();
            p.pomin(8);
            const quint16 flagi = p.u16();
            // Either bit of 0x44 means the orientation was not really stored, so the workbook's
            // default stays. Otherwise bit 2 stands for portrait: flags 0 give landscape, flags 2
            // portrait.
            if (!(flagi & 0x44))
                s.strona.poziomo = !(flagi & 2);
            p.pomin(4);
            s.strona.marginesNaglowka = p.f64();
            s.strona.marginesStopki = p.f64();
            break;
        }
        case HEADER:
        case FOOTER: {
            // An empty body means no header or footer text; napis() would treat it as a damaged
            // record.
            const QString t = p.zostalo() > 0 ? p.napis(false) : QString();
            (r.id == HEADER ? s.strona.naglowek : s.strona.stopka) = t;
            break;
        }
        case LEFTMARGIN:
            s.strona.lewy = p.f64();
            break;
        case RIGHTMARGIN:
            s.strona.prawy = p.f64();
            break;
        case TOPMARGIN:
            s.strona.gorny = p.f64();
            break;
        case BOTTOMMARGIN:
            s.strona.dolny = p.f64();
            break;
        case EOF_:
            koniec = true;
            break;
        default:
            break;
        }
    }
    if (!koniec)
        uszkodzony(QStringLiteral("brak końca arkusza"));
    // Margins are in inches and come straight from the file, so NaN, negative or absurdly large
    // values are replaced by half an inch.
    for (double *m : {&s.strona.lewy, &s.strona.prawy, &s.strona.gorny, &s.strona.dolny,
                      &s.strona.marginesNaglowka, &s.strona.marginesStopki})
        if (!std::isfinite(*m) || *m < 0 || *m > 100)
            *m = 0.5;

    // Limits the area as well as the cell count: a lone cell at row 59999, column 99 would need
    // 60000 × 100 = 6,000,000 places. The product is computed in 64 bits.
    if (qint64(wierszy) * kolumn > kMaksKomorekSzablonu)
        zaDuzo();
    s.ustawRozmiar(wierszy, kolumn);
    // Cells are written in stream order, so when an address repeats the later record wins.
    for (const KomorkaOdczytana &c : komorki)
        s.komorka(c.w, c.k) = c.c;
    for (const auto &[w, wys] : wysokosci)
        if (w < s.wiersze())
            s.ustawWysokoscWiersza(w, wys);
    // Width ranges may run far past the data; they do not enlarge the sheet, and columns outside
    // it are ignored.
    for (const auto &[od, doK, szer] : szerokosci)
        for (int k = od; k <= doK && k < s.kolumny(); ++k)
            s.ustawSzerokoscKolumny(k, szer);
    return s;
}
