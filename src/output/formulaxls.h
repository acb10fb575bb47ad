#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

// Turns a formula as a spreadsheet shows it in English ("=IF(K12<>0,J12/K12,0)") into the token
// bytes an .xls FORMULA record stores: references, numbers, strings, the arithmetic, text and
// comparison operators, parentheses and a few functions (IF, PI, SUM, AVERAGE, MIN, MAX, ABS,
// SQRT, ROUND, AND, OR, ISBLANK). Throws OrvelloBlad for anything else, naming the formula.
QByteArray KompilujFormule(const QString &formula);

// "E12" → row 11, column 4; with "$" the part is absolute. False for anything else or beyond
// IV65536.
struct AdresKomorki {
    int wiersz = 0;
    int kolumna = 0;
    bool wierszWzgledny = true;
    bool kolumnaWzgledna = true;
};
bool CzytajAdres(const QString &tekst, AdresKomorki &adres);

// A value as a spreadsheet computes it: a number, a text, TRUE or FALSE, an error ("#DIV/0!",
// "#VALUE!", "#NUM!", "#REF!" in `tekst`) or an empty cell.
struct WartoscXls {
    enum class Rodzaj { Pusta, Liczba, Tekst, Logiczna, Blad };
    Rodzaj rodzaj = Rodzaj::Pusta;
    double liczba = 0; // the number; 1 or 0 for TRUE and FALSE
    QString tekst;     // the text or the error's code
    bool operator==(const WartoscXls &) const = default;

    static WartoscXls zLiczba(double v) { return {Rodzaj::Liczba, v, {}}; }
    static WartoscXls zTekstem(const QString &t) { return {Rodzaj::Tekst, 0, t}; }
    static WartoscXls logiczna(bool b) { return {Rodzaj::Logiczna, b ? 1.0 : 0.0, {}}; }
    static WartoscXls blad(const char *kod) { return {Rodzaj::Blad, 0, QString::fromLatin1(kod)}; }
};

// The value of a cell (0-based row and column) that a formula refers to.
using WartoscKomorkiXls = std::function<WartoscXls(int wiersz, int kolumna)>;

// Computes a formula the way a spreadsheet shows its result: the same formulas KompilujFormule
// takes, empty cells as 0, division by zero "#DIV/0!", text where a number must be "#VALUE!".
// `wiersze` and `kolumny` bound the cells a range reads (the rest are empty). A formula that
// cannot be compiled gives "#NAME?".
WartoscXls ObliczFormule(const QString &formula, const WartoscKomorkiXls &komorka, int wiersze,
                         int kolumny);
