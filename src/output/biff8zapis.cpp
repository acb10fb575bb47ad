#include "biff8.h"

#include "output/formulaxls.h"
#include "shell/blad.h"

#include <QHash>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace Biff {

namespace {
struct Wbudowany {
    int indeks;
    const char *kod;
};
constexpr Wbudowany kWbudowane[] = {
    {1, "0"},
    {2, "0.00"},
    {3, "#,##0"},
    {4, "#,##0.00"},
    {9, "0%"},
    {10, "0.00%"},
    {11, "0.00E+00"},
    {12, "# ?/?"},
    {13, "# ?\?/?\?"},
    {14, "m/d/yy"},
    {15, "d-mmm-yy"},
    {16, "d-mmm"},
    {17, "mmm-yy"},
    {18, "h:mm AM/PM"},
    {19, "h:mm:ss AM/PM"},
    {20, "h:mm"},
    {21, "h:mm:ss"},
    {22, "m/d/yy h:mm"},
    {37, "#,##0 ;(#,##0)"},
    {38, "#,##0 ;[Red](#,##0)"},
    {39, "#,##0.00;(#,##0.00)"},
    {40, "#,##0.00;[Red](#,##0.00)"},
    {45, "mm:ss"},
    {46, "[h]:mm:ss"},
    {47, "mm:ss.0"},
    {48, "##0.0E+0"},
    {49, "@"},
};
} // namespace

QString FormatWbudowany(int indeks) {
    for (const Wbudowany &w : kWbudowane)
        if (w.indeks == indeks)
            return QString::fromLatin1(w.kod);
    return {};
}

int IndeksWbudowanego(const QString &kod) {
    if (kod.isEmpty() || kod.compare(u"General", Qt::CaseInsensitive) == 0)
        return 0;
    for (const Wbudowany &w : kWbudowane)
        if (kod == QLatin1String(w.kod))
            return w.indeks;
    return -1;
}

} // namespace Biff

namespace {

using namespace Biff;

constexpr qsizetype kMaksTekstu = 32767;  // characters of one cell
constexpr qsizetype kPorcja = 256 * 1024; // bytes of the sheet handed on at a time

// Records are built in `b`; `oddaj` hands what is complete to the sink and empties it. Offsets in
// the stream count what was handed on.
class Strumien {
public:
    QByteArray b;
    const std::function<void(QByteArrayView)> *ujscie = nullptr;
    qint64 oddane = 0;

    void oddaj() {
        if (!ujscie || b.isEmpty())
            return;
        (*ujscie)(b);
        oddane += b.size();
        b.resize(0);
    }

    void u8(quint8 v) { b.append(char(v)); }
    void u16(quint16 v) {
        char t[2];
        qToLittleEndian(v, t);
        b.append(t, 2);
    }
    void u32(quint32 v) {
        char t[4];
        qToLittleEndian(v, t);
        b.append(t, 4);
    }
    void f64(double v) {
        char t[8];
        qToLittleEndian(v, t);
        b.append(t, 8);
    }
    // Text that fits in one byte per character is stored so; anything else as UTF-16.
    static bool jednobajtowy(QStringView s) {
        for (QChar c : s)
            if (c.unicode() > 0xFF)
                return false;
        return true;
    }
    void znaki(QStringView s, bool jeden) {
        if (jeden) {
            for (QChar c : s)
                u8(quint8(c.unicode()));
        } else {
            for (QChar c : s)
                u16(c.unicode());
        }
    }
    // XLUnicodeString: 16-bit length.
    void napis16(QStringView s) {
        const bool jeden = jednobajtowy(s);
        u16(quint16(s.size()));
        u8(jeden ? 0 : 1);
        znaki(s, jeden);
    }
    // ShortXLUnicodeString: 8-bit length.
    void napis8(QStringView s) {
        s = s.left(255);
        const bool jeden = jednobajtowy(s);
        u8(quint8(s.size()));
        u8(jeden ? 0 : 1);
        znaki(s, jeden);
    }

    // Starts a record; `koniec` fills in its length.
    qsizetype poczatek(quint16 id) {
        u16(id);
        u16(0);
        return b.size();
    }
    // A body longer than a record holds would get a wrapped length and a file no reader
    // understands. The records that may grow past it (the string table, merged cells) are split
    // by their writers; for every other one such a body means data the format cannot hold.
    void koniec(qsizetype start) {
        const qsizetype n = b.size() - start;
        if (n > MaksDlugosc) {
            const quint16 id = qFromLittleEndian<quint16>(b.constData() + start - 4);
            throw OrvelloBlad(
                QStringLiteral("rekord 0x%1 pliku .xls miałby %2 bajtów, a mieści najwyżej %3")
                    .arg(id, 4, 16, QLatin1Char('0'))
                    .arg(n)
                    .arg(MaksDlugosc));
        }
        qToLittleEndian(quint16(n), b.data() + start - 2);
    }
    void pusty(quint16 id) { koniec(poczatek(id)); }
    void rekord16(quint16 id, quint16 v) {
        const auto s = poczatek(id);
        u16(v);
        koniec(s);
    }
    void rekordF64(quint16 id, double v) {
        const auto s = poczatek(id);
        f64(v);
        koniec(s);
    }
};

void bof(Strumien &z, quint16 typ) {
    const auto s = z.poczatek(BOF);
    z.u16(0x0600);
    z.u16(typ);
    z.u16(0x0DBB);
    z.u16(0x07CC);
    z.u32(0);
    z.u32(0x06);
    z.koniec(s);
}

void czcionka(Strumien &z, const Czcionka &c) {
    const auto s = z.poczatek(FONT);
    const bool gruba = c.waga >= 700;
    z.u16(quint16(qBound(20, c.wysokosc, 8191)));
    z.u16(quint16((gruba ? 1 : 0) | (c.kursywa ? 2 : 0) | (c.przekreslenie ? 8 : 0)));
    z.u16(quint16(c.kolor));
    z.u16(quint16(qBound(100, c.waga, 1000)));
    z.u16(quint16(c.indeks));
    z.u8(quint8(c.podkreslenie));
    z.u8(quint8(c.rodzina));
    z.u8(quint8(c.zestawZnakow));
    z.u8(0);
    z.napis8(c.nazwa.isEmpty() ? QStringLiteral("Arial") : c.nazwa);
    z.koniec(s);
}

// The index a font has in the file: there is no font 4.
quint16 indeksCzcionki(int i) {
    return quint16(i < 4 ? i : i + 1);
}

void xf(Strumien &z, const FormatKomorki &f, quint16 format, bool styl) {
    const auto s = z.poczatek(XF);
    z.u16(indeksCzcionki(f.czcionka));
    z.u16(format);
    z.u16(styl ? 0xFFF5 : quint16(f.zablokowana ? 1 : 0));
    z.u8(quint8((f.poziomo & 7) | (f.zawijaj ? 8 : 0) | ((f.pionowo & 7) << 4)));
    z.u8(quint8(f.obrot));
    z.u8(quint8(f.wciecie & 0x0F));
    z.u8(styl ? 0xF4 : 0xFC);
    const auto &k = f.krawedzie;
    const auto kol = [](const Krawedz &x) { return quint32(x.kolor & 0x7F); };
    z.u32(quint32(k[0].styl & 15) | quint32(k[1].styl & 15) << 4 | quint32(k[2].styl & 15) << 8 |
          quint32(k[3].styl & 15) << 12 | kol(k[0]) << 16 | kol(k[1]) << 23);
    z.u32(kol(k[2]) | kol(k[3]) << 7 | quint32(f.wzor & 0x3F) << 26);
    z.u16(quint16((f.kolorWzoru & 0x7F) | (f.kolorTlaWzoru & 0x7F) << 7));
    z.koniec(s);
}

// The shared string table, split into CONTINUE records as readers expect: a string's header
// never ends a record, and characters that run on into the next record start it with their
// width byte. Returns the EXTSST buckets: stream offset and offset inside the record.
struct Kubelek {
    quint32 pozycja;
    quint16 wRekordzie;
};

QList<Kubelek> tablicaNapisow(Strumien &z, qsizetype ile,
                              const std::function<QStringView(qsizetype)> &napis, quint32 odwolania,
                              int naKubelek) {
    QList<Kubelek> kubelki;
    qsizetype start = z.poczatek(SST);
    z.u32(odwolania);
    z.u32(quint32(ile));
    const auto nastepny = [&] {
        z.koniec(start);
        start = z.poczatek(CONTINUE);
    };
    for (qsizetype i = 0; i < ile; ++i) {
        const QStringView n = napis(i);
        const bool jeden = Strumien::jednobajtowy(n);
        const int szer = jeden ? 1 : 2;
        if (z.b.size() - start + 3 + szer > MaksDlugosc)
            nastepny();
        if (i % naKubelek == 0)
            kubelki.append({quint32(z.b.size()), quint16(z.b.size() - start + 4)});
        z.u16(quint16(n.size()));
        z.u8(jeden ? 0 : 1);
        qsizetype zrobione = 0;
        while (zrobione < n.size()) {
            const qsizetype miejsce = (MaksDlugosc - (z.b.size() - start)) / szer;
            if (miejsce <= 0) {
                nastepny();
                z.u8(jeden ? 0 : 1);
                continue;
            }
            const qsizetype kawalek = qMin(miejsce, n.size() - zrobione);
            z.znaki(n.mid(zrobione, kawalek), jeden);
            zrobione += kawalek;
        }
    }
    z.koniec(start);
    return kubelki;
}

// The shared string table of a workbook's text cells: each different text once, in the order the
// cells first use it (row by row). The workbook numbers its stored texts; equal texts under
// different numbers are found by a table of hashes that holds only numbers.
class TablicaNapisow {
public:
    explicit TablicaNapisow(const Skoroszyt &s) : m_s(s), m_wTablicy(s.liczbaTekstow(), kBrak) {}

    quint32 odwolania = 0;

    qsizetype ile() const { return m_teksty.size(); }
    QStringView napis(qsizetype i) const { return m_s.tekstNumer(m_teksty[i]); }
    // The index in the table of the text of a text cell, added when it is new.
    quint32 dodaj(quint32 numer) {
        ++odwolania;
        quint32 &i = m_wTablicy[numer];
        if (i != kBrak)
            return i;
        const QStringView t = m_s.tekstNumer(numer);
        if (m_kosze.size() < 2 * (m_teksty.size() + 1))
            przebuduj();
        const size_t maska = size_t(m_kosze.size()) - 1;
        for (size_t k = qHash(t) & maska;; k = (k + 1) & maska) {
            const quint32 kandydat = m_kosze[qsizetype(k)];
            if (kandydat == kBrak) {
                i = quint32(m_teksty.size());
                m_kosze[qsizetype(k)] = i;
                m_teksty.append(numer);
                return i;
            }
            if (napis(kandydat) == t)
                return i = kandydat;
        }
    }
    // The index of a text cell already added.
    quint32 indeks(quint32 numer) const { return m_wTablicy.value(numer, 0); }

private:
    static constexpr quint32 kBrak = 0xFFFFFFFF;
    void przebuduj() {
        qsizetype n = 64;
        while (n < 4 * (m_teksty.size() + 1))
            n *= 2;
        m_kosze.fill(kBrak, n);
        const size_t maska = size_t(n) - 1;
        for (qsizetype i = 0; i < m_teksty.size(); ++i) {
            size_t k = qHash(napis(i)) & maska;
            while (m_kosze[qsizetype(k)] != kBrak)
                k = (k + 1) & maska;
            m_kosze[qsizetype(k)] = quint32(i);
        }
    }

    const Skoroszyt &m_s;
    QList<quint32> m_wTablicy; // by the workbook's number of a text
    QList<quint32> m_teksty;   // the workbook's number of each text of the table
    QList<quint32> m_kosze;    // open addressing: table indices, kBrak for none
};

// Every formula compiled in row order: the first that cannot be throws. A report fails on its
// first bad formula before anything else is said about it, as when each formula was compiled
// before writing began.
void sprawdzFormuly(const Skoroszyt &s, qint64 doKomorki) {
    for (int w = 0; w < s.wiersze(); ++w)
        for (int k = 0; k < s.kolumny(); ++k) {
            if (qint64(w) * s.kolumny() + k >= doKomorki)
                return;
            if (s.rodzaj(w, k) == Komorka::Rodzaj::Formula)
                KompilujFormule(s.formula(w, k));
        }
}

void zapisz(const Skoroszyt &s, Strumien &z);
void zapiszRekordy(const Skoroszyt &s, Strumien &z, const TablicaNapisow &tekst);

} // namespace

QByteArray ZapiszStrumienBIFF8(const Skoroszyt &s) {
    Strumien z;
    zapisz(s, z);
    return z.b;
}

void ZapiszStrumienBIFF8(const Skoroszyt &s, const std::function<void(QByteArrayView)> &pisz) {
    Strumien z;
    z.ujscie = &pisz;
    zapisz(s, z);
    z.oddaj();
}

namespace {

void zapisz(const Skoroszyt &s, Strumien &z) {
    const int wiersze = s.wiersze();
    const int kolumny = s.kolumny();
    if (wiersze > Xls::MaksWierszy)
        throw OrvelloBlad(
            QStringLiteral("raport ma %1 wierszy, a plik .xls mieści najwyżej %2; zapisz raport "
                           "jako .xlsx, który mieści wszystkie")
                .arg(wiersze)
                .arg(Xls::MaksWierszy));

    // The strings first. The formulas are compiled as their cells are written; whatever fails on
    // the way is reported after the first bad formula, if there is one.
    TablicaNapisow tekst(s);
    for (int w = 0; w < wiersze; ++w)
        for (int k = 0; k < kolumny; ++k) {
            if (s.rodzaj(w, k) != Komorka::Rodzaj::Tekst)
                continue;
            // The string table stores a length of 16 bits; spreadsheets take half of it.
            const QStringView t = s.tekst(w, k);
            if (t.size() > kMaksTekstu) {
                sprawdzFormuly(s, qint64(w) * kolumny + k);
                throw OrvelloBlad(
                    QStringLiteral("tekst komórki %1%2 ma %3 znaków, a plik .xls mieści w "
                                   "komórce najwyżej %4")
                        .arg(NazwaKolumny(k))
                        .arg(w + 1)
                        .arg(t.size())
                        .arg(kMaksTekstu));
            }
            tekst.dodaj(s.numerTekstu(w, k));
        }
    try {
        zapiszRekordy(s, z, tekst);
    } catch (const OrvelloBlad &) {
        sprawdzFormuly(s, std::numeric_limits<qint64>::max());
        throw;
    }
}

void zapiszRekordy(const Skoroszyt &s, Strumien &z, const TablicaNapisow &tekst) {
    const int wiersze = s.wiersze();
    const int kolumny = s.kolumny();
    const auto xfKomorki = [](int format) { return quint16(15 + format); };
    // Globals.
    bof(z, 0x0005);
    z.rekord16(CODEPAGE, 1200);
    {
        const auto r = z.poczatek(WINDOW1);
        for (quint16 v : {0, 0, 0x4000, 0x2000, 0x0038, 0, 0, 1, 600})
            z.u16(v);
        z.koniec(r);
    }
    for (const Czcionka &c : s.czcionki)
        czcionka(z, c);
    for (qsizetype i = s.czcionki.size(); i < 4; ++i) // at least five records in all
        czcionka(z, s.czcionki.value(0));
    if (s.czcionki.size() <= 4)
        czcionka(z, s.czcionki.value(0));

    QHash<QString, quint16> kodyFormatow;
    quint16 nastepnyFormat = 164;
    for (const FormatKomorki &f : s.formaty) {
        if (IndeksWbudowanego(f.formatLiczby) >= 0 || kodyFormatow.contains(f.formatLiczby))
            continue;
        const auto r = z.poczatek(FORMAT);
        z.u16(nastepnyFormat);
        z.napis16(f.formatLiczby);
        z.koniec(r);
        kodyFormatow.insert(f.formatLiczby, nastepnyFormat++);
    }
    const auto indeksFormatu = [&](const QString &kod) {
        const int w = IndeksWbudowanego(kod);
        return w >= 0 ? quint16(w) : kodyFormatow.value(kod);
    };
    // Fifteen style formats, then one cell format per format of the workbook.
    const FormatKomorki normalny = s.formaty.value(0);
    for (int i = 0; i < 15; ++i) {
        FormatKomorki styl;
        styl.czcionka = normalny.czcionka;
        xf(z, styl, 0, true);
    }
    for (const FormatKomorki &f : s.formaty)
        xf(z, f, indeksFormatu(f.formatLiczby), false);
    {
        const auto r = z.poczatek(STYLE);
        z.u16(0x8000);
        z.u8(0);
        z.u8(0xFF);
        z.koniec(r);
    }
    if (s.paleta != Skoroszyt::domyslnaPaleta()) {
        const auto r = z.poczatek(PALETTE);
        z.u16(56);
        for (QRgb c : s.paleta) {
            z.u8(quint8(qRed(c)));
            z.u8(quint8(qGreen(c)));
            z.u8(quint8(qBlue(c)));
            z.u8(0);
        }
        z.koniec(r);
    }
    qsizetype polozenieArkusza;
    {
        const auto r = z.poczatek(BOUNDSHEET);
        polozenieArkusza = z.b.size();
        z.u32(0);
        z.u8(0);
        z.u8(0);
        QString nazwa = s.nazwaArkusza.left(31);
        for (QChar zly : {u'[', u']', u':', u'\\', u'?', u'/', u'*'})
            nazwa.replace(zly, u'_');
        z.napis8(nazwa.isEmpty() ? QStringLiteral("Arkusz1") : nazwa);
        z.koniec(r);
    }
    const int tytulowe = qBound(0, s.strona.wierszeTytulowe, Xls::MaksWierszy);
    if (tytulowe > 0) {
        // Rows 1..n repeated on every page: a built-in name over those rows of the sheet.
        auto r = z.poczatek(SUPBOOK);
        z.u16(1);
        z.u16(0x0401);
        z.koniec(r);
        r = z.poczatek(EXTERNSHEET);
        for (quint16 v : {1, 0, 0, 0})
            z.u16(v);
        z.koniec(r);
        r = z.poczatek(NAME);
        z.u16(0x0020);
        z.u8(0);
        z.u8(1);
        z.u16(11);
        z.u16(0);
        z.u16(1);
        z.u32(0);
        z.u8(0);
        z.u8(0x07);
        z.u8(0x3B);
        for (int v : {0, 0, tytulowe - 1, 0, 0xFF})
            z.u16(v);
        z.koniec(r);
    }
    const int naKubelek = qMax(8, int((tekst.ile() + 127) / 128));
    const QList<Kubelek> kubelki = tablicaNapisow(
        z, tekst.ile(), [&](qsizetype i) { return tekst.napis(i); }, tekst.odwolania, naKubelek);
    {
        const auto r = z.poczatek(EXTSST);
        z.u16(quint16(naKubelek));
        for (const Kubelek &k : kubelki) {
            z.u32(k.pozycja);
            z.u16(k.wRekordzie);
            z.u16(0);
        }
        z.koniec(r);
    }
    z.pusty(EOF_);

    // The sheet.
    qToLittleEndian(quint32(z.b.size()), z.b.data() + polozenieArkusza);
    bof(z, 0x0010);
    z.rekord16(WSBOOL, s.strona.naSzerokoscStrony ? 0x05C1 : 0x04C1);
    for (const auto &[id, t] : {std::pair{HEADER, s.strona.naglowek}, {FOOTER, s.strona.stopka}}) {
        const auto r = z.poczatek(id);
        if (!t.isEmpty())
            z.napis16(QStringView(t).left(255));
        z.koniec(r);
    }
    z.rekord16(HCENTER, 0);
    z.rekord16(VCENTER, 0);
    z.rekordF64(LEFTMARGIN, s.strona.lewy);
    z.rekordF64(RIGHTMARGIN, s.strona.prawy);
    z.rekordF64(TOPMARGIN, s.strona.gorny);
    z.rekordF64(BOTTOMMARGIN, s.strona.dolny);
    {
        const auto r = z.poczatek(SETUP);
        z.u16(quint16(s.strona.papier));
        z.u16(100);
        z.u16(1);
        z.u16(1);
        z.u16(s.strona.naSzerokoscStrony ? 0 : 1);
        z.u16(s.strona.poziomo ? 0 : 2);
        z.u16(600);
        z.u16(600);
        z.f64(s.strona.marginesNaglowka);
        z.f64(s.strona.marginesStopki);
        z.u16(1);
        z.koniec(r);
    }
    z.rekord16(DEFCOLWIDTH, quint16(qBound(0, s.domyslnaSzerokosc, 255)));
    for (int k = 0; k < kolumny; ++k) {
        const int szer = s.szerokoscKolumny(k);
        if (szer < 0)
            continue;
        const auto r = z.poczatek(COLINFO);
        z.u16(quint16(k));
        z.u16(quint16(k));
        z.u16(quint16(qBound(0, szer, 0xFFFF)));
        z.u16(15);
        z.u16(0);
        z.u16(0);
        z.koniec(r);
    }
    {
        const auto r = z.poczatek(DIMENSIONS);
        z.u32(0);
        z.u32(quint32(wiersze));
        z.u16(0);
        z.u16(quint16(kolumny));
        z.u16(0);
        z.koniec(r);
    }

    // Cells of a merged block other than its first keep the block's format, so its borders and
    // fill are drawn across; their content is not written.
    // Sorted by cell; of a cell in more than one block the last block counts.
    struct Wnetrze {
        qint64 klucz;
        int format;
    };
    QList<Wnetrze> wnetrzaScalen;
    for (const Scalenie &m : s.scalenia)
        for (int w = m.wiersz1; w <= m.wiersz2 && w < wiersze; ++w)
            for (int k = m.kolumna1; k <= m.kolumna2 && k < kolumny; ++k)
                if (w != m.wiersz1 || k != m.kolumna1)
                    wnetrzaScalen.append(
                        {qint64(w) << 16 | k,
                         s.format(w, k) != 0 ? s.format(w, k) : s.format(m.wiersz1, m.kolumna1)});
    std::stable_sort(wnetrzaScalen.begin(), wnetrzaScalen.end(),
                     [](const Wnetrze &a, const Wnetrze &b) { return a.klucz < b.klucz; });
    qsizetype nastepneWnetrze = 0;

    const auto maKomorki = [&](int w) {
        for (int k = 0; k < kolumny; ++k)
            if (s.rodzaj(w, k) != Komorka::Rodzaj::Pusta || s.format(w, k) != 0)
                return true;
        return false;
    };
    // Blocks of 32 rows: the rows' records, then their cells.
    for (int blok = 0; blok < wiersze; blok += 32) {
        const int koniecBloku = qMin(wiersze, blok + 32);
        for (int w = blok; w < koniecBloku; ++w) {
            const int wys = s.wysokoscWiersza(w);
            if (wys < 0 && !maKomorki(w))
                continue;
            const auto r = z.poczatek(ROW);
            z.u16(quint16(w));
            z.u16(0);
            z.u16(quint16(kolumny));
            z.u16(quint16(wys < 0 ? 255 : qBound(1, wys, 8191)));
            z.u16(0);
            z.u16(0);
            z.u32(wys < 0 ? 0x100 : 0x140);
            z.koniec(r);
        }
        for (int w = blok; w < koniecBloku; ++w) {
            for (int k = 0; k < kolumny; ++k) {
                const qint64 klucz = qint64(w) << 16 | k;
                bool wnetrze = false;
                int format = s.format(w, k);
                while (nastepneWnetrze < wnetrzaScalen.size() &&
                       wnetrzaScalen[nastepneWnetrze].klucz <= klucz) {
                    if (wnetrzaScalen[nastepneWnetrze].klucz == klucz) {
                        wnetrze = true;
                        format = wnetrzaScalen[nastepneWnetrze].format;
                    }
                    ++nastepneWnetrze;
                }
                const Komorka::Rodzaj rodzaj = wnetrze ? Komorka::Rodzaj::Pusta : s.rodzaj(w, k);
                // A formula hidden under a merged block is not written, but must still compile.
                if (wnetrze && s.rodzaj(w, k) == Komorka::Rodzaj::Formula)
                    KompilujFormule(s.formula(w, k));
                const quint16 xfIndeks = xfKomorki(qBound(0, format, int(s.formaty.size()) - 1));
                switch (rodzaj) {
                case Komorka::Rodzaj::Pusta: {
                    if (format == 0)
                        break;
                    const auto r = z.poczatek(BLANK);
                    z.u16(quint16(w));
                    z.u16(quint16(k));
                    z.u16(xfIndeks);
                    z.koniec(r);
                    break;
                }
                case Komorka::Rodzaj::Tekst: {
                    const auto r = z.poczatek(LABELSST);
                    z.u16(quint16(w));
                    z.u16(quint16(k));
                    z.u16(xfIndeks);
                    z.u32(tekst.indeks(s.numerTekstu(w, k)));
                    z.koniec(r);
                    break;
                }
                case Komorka::Rodzaj::Liczba: {
                    const double v = s.liczba(w, k);
                    const auto r = z.poczatek(NUMBER);
                    z.u16(quint16(w));
                    z.u16(quint16(k));
                    z.u16(xfIndeks);
                    z.f64(std::isfinite(v) ? v : 0.0);
                    z.koniec(r);
                    break;
                }
                case Komorka::Rodzaj::Formula: {
                    const QByteArray tokeny = KompilujFormule(s.formula(w, k));
                    const double v = s.liczba(w, k);
                    const std::optional<QStringView> tekstWyniku = s.tekstWyniku(w, k);
                    const auto r = z.poczatek(FORMULA);
                    z.u16(quint16(w));
                    z.u16(quint16(k));
                    z.u16(xfIndeks);
                    if (tekstWyniku) {
                        // A text result: 0 and a STRING record after this one; 3 for an empty
                        // text, which has none.
                        z.u8(tekstWyniku->isEmpty() ? 3 : 0);
                        for (int i = 0; i < 5; ++i)
                            z.u8(0);
                        z.u16(0xFFFF);
                    } else {
                        z.f64(std::isfinite(v) ? v : 0.0);
                    }
                    z.u16(0);
                    z.u32(0);
                    z.u16(quint16(tokeny.size()));
                    z.b.append(tokeny);
                    z.koniec(r);
                    if (tekstWyniku && !tekstWyniku->isEmpty()) {
                        // One record holds it: a result is never near 4000 characters.
                        const auto t = z.poczatek(STRING);
                        z.napis16(tekstWyniku->left(4000));
                        z.koniec(t);
                    }
                    break;
                }
                }
            }
            // Whole records only go on, so the lengths filled in later are always at hand.
            if (z.b.size() >= kPorcja)
                z.oddaj();
        }
    }
    {
        const auto r = z.poczatek(WINDOW2);
        z.u16(0x06B6);
        for (quint16 v : {0, 0, 0x40, 0, 0, 0})
            z.u16(v);
        z.u32(0);
        z.koniec(r);
    }
    // At most 1027 ranges fit in one record; more go into further records.
    for (qsizetype i = 0; i < s.scalenia.size(); i += 1027) {
        const qsizetype n = qMin<qsizetype>(1027, s.scalenia.size() - i);
        const auto r = z.poczatek(MERGEDCELLS);
        z.u16(quint16(n));
        for (qsizetype j = i; j < i + n; ++j) {
            const Scalenie &m = s.scalenia[j];
            z.u16(quint16(m.wiersz1));
            z.u16(quint16(m.wiersz2));
            z.u16(quint16(m.kolumna1));
            z.u16(quint16(m.kolumna2));
        }
        z.koniec(r);
    }
    z.pusty(EOF_);
}

} // namespace
