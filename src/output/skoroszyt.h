#pragma once

#include <QColor>
#include <QHash>
#include <QList>
#include <QString>
#include <array>
#include <optional>
#include <utility>

// A one-sheet workbook as the report needs it: what the template brings and what the writers
// write. Indices follow the .xls conventions where they are stored: colours are palette indices
// (0–7 fixed, 8–63 the palette, 0x40/0x41 system, 0x7FFF automatic), sizes are twips and 1/256
// of a character.

namespace Xls {
inline constexpr int MaksWierszy = 65536;       // a .xls sheet
inline constexpr int MaksWierszyXLSX = 1048576; // a .xlsx sheet, and so any report
inline constexpr int MaksKolumn = 256;
inline constexpr int KolorAuto = 0x7FFF;    // automatic font colour
inline constexpr int KolorSystemowy = 0x40; // automatic border and pattern colour
inline constexpr int KolorTla = 0x41;       // system window background
} // namespace Xls

struct Czcionka {
    QString nazwa = QStringLiteral("Arial");
    int wysokosc = 200; // twips (10 pt)
    int waga = 400;     // 700 bold
    bool kursywa = false;
    bool przekreslenie = false;
    int podkreslenie = 0; // 0 none, 1 single, 2 double, 0x21/0x22 accounting
    int indeks = 0;       // 0 normal, 1 superscript, 2 subscript
    int kolor = Xls::KolorAuto;
    int rodzina = 0;
    int zestawZnakow = 0xEE; // Central European
    bool operator==(const Czcionka &) const = default;
};

struct Krawedz {
    int styl = 0; // 0 none, 1 thin, … 7 hair
    int kolor = Xls::KolorSystemowy;
    bool operator==(const Krawedz &) const = default;
};

// The format of a cell.
struct FormatKomorki {
    enum Poziomo { Ogolne = 0, DoLewej = 1, Srodek = 2, DoPrawej = 3 };
    enum Pionowo { Gora = 0, PionSrodek = 1, Dol = 2 };
    int czcionka = 0;     // index into Skoroszyt::czcionki
    QString formatLiczby; // empty = General
    int poziomo = Ogolne; // 0–6 as stored
    int pionowo = Dol;    // 0–4 as stored
    bool zawijaj = false;
    int obrot = 0;
    int wciecie = 0;
    bool zablokowana = true;
    std::array<Krawedz, 4> krawedzie; // left, right, top, bottom
    int wzor = 0;                     // fill pattern: 0 none, 1 solid, …
    int kolorWzoru = Xls::KolorSystemowy;
    int kolorTlaWzoru = Xls::KolorTla;
    bool operator==(const FormatKomorki &) const = default;

    enum Bok { Lewa = 0, Prawa = 1, Gorna = 2, Dolna = 3 };
};

struct Komorka {
    enum class Rodzaj { Pusta, Tekst, Liczba, Formula };
    Rodzaj rodzaj = Rodzaj::Pusta;
    QString tekst;     // the text, or the formula with its leading "="
    double liczba = 0; // the number, or the formula's result as last computed
    int format = 0;    // index into Skoroszyt::formaty
    bool operator==(const Komorka &) const = default;

    static Komorka zTekstem(const QString &t, int format = 0) {
        return {Rodzaj::Tekst, t, 0, format};
    }
    static Komorka zLiczba(double v, int format = 0) { return {Rodzaj::Liczba, {}, v, format}; }
    static Komorka zFormula(const QString &f, double wynik, int format = 0) {
        return {Rodzaj::Formula, f, wynik, format};
    }
};

// A merged block, 0-based and inclusive.
struct Scalenie {
    int wiersz1 = 0, wiersz2 = 0, kolumna1 = 0, kolumna2 = 0;
    bool operator==(const Scalenie &) const = default;
    bool zawiera(int w, int k) const {
        return w >= wiersz1 && w <= wiersz2 && k >= kolumna1 && k <= kolumna2;
    }
};

struct UstawieniaStrony {
    bool poziomo = false;           // landscape
    int papier = 9;                 // A4
    int wierszeTytulowe = 0;        // rows 1..n repeated at the top of every printed page
    bool naSzerokoscStrony = false; // scaled to one page wide (as many pages down as needed)
    QString naglowek; // header and footer in the spreadsheet codes (&C, &P, &"Arial", &8)
    QString stopka;
    double lewy = 0.75, prawy = 0.75, gorny = 1.0, dolny = 1.0; // margins in inches
    double marginesNaglowka = 0.5, marginesStopki = 0.5;
    bool operator==(const UstawieniaStrony &) const = default;
};

// The first sheet of a workbook with what its cells need. Cells live row by row; every row has
// `kolumny()` cells.
//
// A report has tens of thousands of rows of sixteen cells, so a cell is kept in 16 bytes: its
// kind, format and number, and an index. Texts go into one block of characters; formulas are kept
// once per shape, with their row numbers as offsets from the cell's own row, so the formulas of a
// column of point rows ("=E12*F12/100", "=E13*F13/100", …) are one entry.
class Skoroszyt {
public:
    Skoroszyt();

    QList<Czcionka> czcionki;     // at least one
    QList<FormatKomorki> formaty; // at least one; formaty[0] is the default
    std::array<QRgb, 56> paleta;  // colours 8–63
    QString nazwaArkusza = QStringLiteral("Arkusz1");
    int domyslnaSzerokosc = 8; // characters
    QList<Scalenie> scalenia;
    UstawieniaStrony strona;

    int wiersze() const { return m_wiersze; }
    int kolumny() const { return m_kolumny; }
    // Grows or shrinks; new cells are empty with the default format.
    void ustawRozmiar(int wiersze, int kolumny);

    // A cell as a value; on a workbook that may change, a copy of it that stores itself back when
    // it goes out of scope (`s.komorka(w, k) = Komorka::zLiczba(1);`). A single part is set with
    // ustawFormat.
    class ZmianaKomorki;
    Komorka komorka(int w, int k) const;
    ZmianaKomorki komorka(int w, int k);
    void ustawKomorke(int w, int k, const Komorka &c);
    // Cell (w, k) gets the formula of cell (zW, zK) copied as a spreadsheet copies it, its
    // relative row numbers moved by w - zW, with the result and format given. Cheaper than
    // giving the text; false, and nothing changed, when (zW, zK) holds no formula with a relative
    // row.
    bool kopiujFormule(int zW, int zK, int w, int k, double wynik, int format);

    // Parts of a cell without building the whole of it, for the writers.
    Komorka::Rodzaj rodzaj(int w, int k) const { return Komorka::Rodzaj(zwarta(w, k).rodzaj); }
    int format(int w, int k) const { return zwarta(w, k).format; }
    void ustawFormat(int w, int k, int format) { m_komorki[indeks(w, k)].format = format; }
    double liczba(int w, int k) const { return zwarta(w, k).liczba; }
    // A formula cell's result when it is a text (an empty one included), valid until the
    // workbook changes; nothing for a number result and other cells. A cell set anew (ustawKomorke,
    // kopiujFormule) has a number result again.
    std::optional<QStringView> tekstWyniku(int w, int k) const;
    // The result of formula cell (w, k) becomes the text `t`; other cells are left alone.
    void ustawTekstWyniku(int w, int k, QStringView t);
    // The text of a text cell, valid until the workbook changes; empty for other kinds.
    QStringView tekst(int w, int k) const;
    // The formula of a formula cell with its leading "="; empty for other kinds.
    QString formula(int w, int k) const;
    // Texts are numbered in the order they were stored; a text cell names its number. Equal texts
    // may have different numbers.
    quint32 numerTekstu(int w, int k) const { return zwarta(w, k).numer; }
    qsizetype liczbaTekstow() const { return m_poczatki.size(); }
    QStringView tekstNumer(quint32 numer) const;

    // Row height in twips and column width in 1/256 characters; -1 is the default.
    int wysokoscWiersza(int w) const { return m_wysokosci.value(w, -1); }
    void ustawWysokoscWiersza(int w, int twips) { m_wysokosci[w] = twips; }
    int szerokoscKolumny(int k) const { return m_szerokosci.value(k, -1); }
    void ustawSzerokoscKolumny(int k, int jednostki) { m_szerokosci[k] = jednostki; }

    // The index of `f`, added when no format equals it yet.
    int dodajFormat(const FormatKomorki &f);
    // The colour of a palette or fixed index; automatic and system colours give `domyslny`.
    QColor kolor(int indeks, const QColor &domyslny = Qt::black) const;

    static const std::array<QRgb, 56> &domyslnaPaleta();

private:
    struct Zwarta {
        double liczba = 0;
        quint32 numer : 30 = 0; // the text (Pusta, Tekst) or the formula's shape (Formula)
        quint32 rodzaj : 2 = 0;
        qint32 format = 0;
    };
    static_assert(sizeof(Zwarta) == 16);
    static constexpr quint32 kMaksNumer = (1u << 30) - 1;

    qsizetype indeks(int w, int k) const { return qsizetype(w) * m_kolumny + k; }
    const Zwarta &zwarta(int w, int k) const { return m_komorki[indeks(w, k)]; }
    quint32 dodajTekst(QStringView t);
    quint32 dodajFormule(const QString &f, int w);
    void zagesc();

    QList<Zwarta> m_komorki;     // row by row
    QString m_znaki;             // every text one after another
    QList<qsizetype> m_poczatki; // where text i begins in m_znaki; text 0 is the empty one
    QStringList m_ksztalty;      // formula shapes (see dodajFormule)
    QHash<QString, quint32> m_numeryKsztaltow;
    // Formula cells with a text result, by cell index: the text's number. Few cells have one.
    QHash<qsizetype, quint32> m_wynikiTekstowe;
    QList<int> m_wysokosci;
    QList<int> m_szerokosci;
    int m_wiersze = 0;
    int m_kolumny = 0;
};

// A copy of a cell that writes itself back into the workbook when it goes out of scope, if it
// was changed; so `s.komorka(w, k) = s.komorka(w, k - 1);` and a copy read in the same statement
// that stays unchanged do not undo the assignment.
class Skoroszyt::ZmianaKomorki : public Komorka {
public:
    ZmianaKomorki(Skoroszyt &s, int w, int k)
        : Komorka(std::as_const(s).komorka(w, k)), m_s(s), m_w(w), m_k(k), m_byla(*this) {}
    ZmianaKomorki(const ZmianaKomorki &) = delete;
    ~ZmianaKomorki() {
        if (static_cast<const Komorka &>(*this) != m_byla)
            m_s.ustawKomorke(m_w, m_k, *this);
    }
    ZmianaKomorki &operator=(const Komorka &c) {
        Komorka::operator=(c);
        return *this;
    }

private:
    Skoroszyt &m_s;
    int m_w, m_k;
    Komorka m_byla;
};

// "A" for column 0, "Z" for 25, "AA" for 26.
QString NazwaKolumny(int kolumna);
