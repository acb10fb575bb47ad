#pragma once

#include <QByteArray>
#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// A table from outside, a CSV file of a meter or of a spreadsheet or the first sheet of a
// workbook, as the imports take it: rows of fields with their lines, the header found among the
// first lines, and the first lines for a look at the file. The imports differ in what a header
// name means and how large a file may be; both come from the caller.

// How large a table of one kind may be, and what it is called in a refusal ("to nie jest
// <rodzaj>").
struct GraniceTabeli {
    qint64 maksBajtow = qint64(32) << 20;
    int maksKolumn = 64;
    int maksLinii = 1'000'000;
    int maksWierszy = 200'000;
    QString rodzaj;
};

// How many of the fields of a line are names the import knows: two or more make a header.
using ZnaneNazwy = std::function<int(const QStringList &pola)>;

struct TabelaTekstowa {
    struct Wiersz {
        int linia = 0; // 1-based line of the file (row of the sheet)
        QStringList pola;
        QString blad; // why the line cannot be cut into fields (a quote left open)
    };
    QChar separator = u';';
    // The header: the first of the first lines in which two or more names are known (lines above
    // it, a preamble, are no data), or a first line with one known name.
    int liniaNaglowka = 0; // 0: the file has no header line
    QStringList naglowek;  // the header's fields; empty without a header
    QList<Wiersz> wiersze; // the data rows: no comments, no blank lines
    QStringList poczatek;  // the file's first lines as they stand, for a look at them
    int liczbaKolumn = 0;  // the header's fields, or the most fields of a row without one

    // The bytes of the file at the path, or the reason (in the user's words) it cannot be read
    // or is larger than `granice.maksBajtow`.
    static std::optional<QByteArray> wczytajBajty(const QString &sciezka,
                                                  const GraniceTabeli &granice, QString *blad);
    // Text (UTF-8 or code page 1250 as Kodowanie reads a lab's file, UTF-16 with its mark) cut
    // into fields by the separator that fits it best (";", tab or ","), quotes as a spreadsheet
    // writes them. Refused with the reason when it holds no row, control characters, or more
    // lines, rows or columns than `granice` allow.
    static std::optional<TabelaTekstowa> zBajtow(const QByteArray &bajty, const ZnaneNazwy &znane,
                                                 const GraniceTabeli &granice, QString *blad);
    // Rows of cells already cut (a sheet of a workbook), row i being line i + 1.
    static std::optional<TabelaTekstowa> zWierszy(const QList<QStringList> &wiersze,
                                                  const ZnaneNazwy &znane,
                                                  const GraniceTabeli &granice, QString *blad);
};

// A row that is not imported, and why (in the user's words).
struct ProblemImportu {
    int linia = 0;
    QString powod;
    bool operator==(const ProblemImportu &) const = default;
};

// A header name as the imports compare it: lower case without diacritics, a unit in brackets
// dropped (unless the brackets are all there is), punctuation as blanks, blanks collapsed.
QString NormalizujNazweKolumny(const QString &nazwa);
// The unit in brackets of a header name ("EIRP [dBm]" → "dbm"), lower case without diacritics;
// empty when there is none.
QString JednostkaKolumny(const QString &nazwa);
// Fields up to the last non-empty one: a spreadsheet's trailing separators are no columns.
qsizetype BezPustychKoncowych(const QStringList &pola);
