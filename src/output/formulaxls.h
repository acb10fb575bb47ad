#pragma once

#include <QByteArray>
#include <QString>

// Turns a formula as a spreadsheet shows it in English ("=IF(K12<>0,J12/K12,0)") into the token
// bytes an .xls FORMULA record stores: references, numbers, strings, the arithmetic, text and
// comparison operators, parentheses and a few functions (IF, PI, SUM, AVERAGE, MIN, MAX, ABS,
// SQRT, ROUND). Throws OrvelloBlad for anything else, naming the formula.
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
