#pragma once

#include "geo/punkt.h"
#include "output/skoroszyt.h"

#include <QList>
#include <QStringList>

// The measurement report: the template's rows on top, one row per point below them with the
// formulas the measured values feed, and the footer.

// Footer kinds: "Brak", "Stopka" (the page footer), "Tekst" (a text row under the points).
namespace RodzajStopki {
inline constexpr int Brak = 0;
inline constexpr int Stopka = 1;
inline constexpr int Tekst = 2;
} // namespace RodzajStopki

struct Raport {
    Skoroszyt arkusz;
    // Rows of the template plus one (the preview's header row counts): the first point goes to
    // row WierszeSzablonu (1-based).
    int WierszeSzablonu = 1;
    int LiczbaEksportowanych = 0;
};

// The template's first sheet, at least 16 columns wide (A to P). Throws OrvelloBlad naming the
// file when it cannot be read, or the folder looked for when `plik` is empty.
Raport WczytajSzablon(const QString &plik, int liczbaPunktow);
// The same from a workbook already read (tests and the benchmark).
Raport RaportZSzablonu(const Skoroszyt &szablon, int liczbaPunktow);

// One row per point below the template rows: number, description or coordinates, the
// formulas, the azimuth.
void WypelnijPunkty(Raport &r, const QList<TPunkt> &punkty);
// Type 1: the text in the centre of the page footer; type 2: an empty row and a merged row with
// the text under the points; 0: nothing.
void UstawStopke(Raport &r, int typStopki, const QStringList &linie);
// The cell formats of the written report: hair-line borders in colour 16 and wrapping from row 3
// to the last point row, number formats by column on the point rows; landscape, the template
// rows repeated on every printed page.
void FormatujKomorki(Raport &r);

// The points, the footer and the formats on a report fresh from its template, in the order the
// export window does it.
Raport ZbudujRaport(Raport zSzablonu, const QList<TPunkt> &punkty, int typStopki,
                    const QStringList &linie);
// The same from a template already read.
Raport ZbudujRaport(const Skoroszyt &szablon, const QList<TPunkt> &punkty, int typStopki,
                    const QStringList &linie);

// The formula of a point row's column with its row number (1-based) put in: "=E12*F12/100" for
// column 6 (G) and row 12; empty for a column without one.
QString FormulaKolumny(int kolumna, int wiersz);
// The page-footer code for type 1: centred, Arial 8, at most 255 characters. "&P" (page number),
// "&N" (page count) and "&&" (a literal "&") stay codes; any other "&" is doubled.
QString KodStopki(const QStringList &linie);

class ModelPunktow;
struct Ustawienia;

// The points the report lists: the complete rows in the list's order, the same points the project
// file stores (the caller has cleaned, sorted and numbered them).
QList<TPunkt> PunktyRaportu(const ModelPunktow &punkty);
// The report of these points from the template file with the footer of the settings.
Raport RaportPunktow(const ModelPunktow &punkty, const Ustawienia &ustawienia,
                     const QString &plikSzablonu);
// Where the template lives among the program's data files; empty when there are none.
QString PlikSzablonu(const QString &folderPlikow);
