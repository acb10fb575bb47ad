#pragma once

#include "output/skoroszyt.h"

#include <QString>
#include <optional>

class Dokument;
class ModelPunktow;
class TabelaLimitow;
struct DaneObiektu;

// The report with results, built without a template: the site block ([Obiekt]) and the limits'
// source on top, a row of headings, one row per numbered point with its position and what was
// measured there, and the conclusion. The result, the limit, the ratio and the verdict are
// formulas over the row's cells, so that a corrected value in the workbook is judged again; each
// holds the result the program computed as its stored value, and an empty text while its inputs
// are empty. In an .xlsx a second sheet lists the results as the national register of
// measurements takes them.

// The point rows' columns.
namespace KolumnaWynikow {
enum : int {
    Nr = 0,
    Azymut,
    Dystans,
    Szerokosc,
    Dlugosc,
    X2000,
    Y2000,
    Strefa,
    Opis,
    Wysokosc,
    E,
    U,
    K,
    Wynik,
    Czestotliwosc,
    Limit,
    Stosunek,
    Ocena,
    PonizejCzulosci,
    Data,
    Liczba
};
} // namespace KolumnaWynikow

struct RaportWynikow {
    Skoroszyt arkusz;        // the report
    Skoroszyt rejestr;       // "Pomiary szerokopasmowe", for the .xlsx only
    int WierszNaglowkow = 0; // 0-based row of the column headings; the points follow it
    int LiczbaPunktow = 0;
};

// The report of the numbered points in their order, judged by `limity` (empty: every verdict
// "brak danych"), with the points' PL-2000 coordinates in zone `strefaPL2000` (5..8). Throws
// OrvelloBlad when the points do not fit on a sheet.
RaportWynikow ZbudujRaportWynikow(const ModelPunktow &punkty, const DaneObiektu &obiekt,
                                  const TabelaLimitow &limity, int strefaPL2000);
// The same for a document: its points, site data and zone.
RaportWynikow RaportWynikowDokumentu(const Dokument &d, const TabelaLimitow &limity);

// Writes the report as .xls (the report sheet) or .xlsx (both sheets) by the extension. Throws
// OrvelloBlad naming the file.
void ZapiszRaportWynikow(const RaportWynikow &r, const QString &sciezka);

// The E limit at the frequency in cell `f` ("O12") as a spreadsheet formula without its "=":
// the table's ranges as a chain of IF, each range's limit with f put in and rounded to 2
// decimals, as a report states it (38.89 V/m at 800 MHz), an empty text outside every range and
// for a range without a limit. Nothing when a limit is not a formula the table reader takes.
// The report's ratio and verdict are computed against the rounded limit, in the workbook and in
// the stored results alike.
std::optional<QString> FormulaLimitu(const TabelaLimitow &limity, const QString &f);
