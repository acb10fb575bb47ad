#pragma once

#include "antennas/antena.h"
#include "antennas/sektory.h"
#include "shell/tabelatekstowa.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class Skoroszyt;

// The site's antennas from a permit's or an operator's table: a CSV file (UTF-8 or code page
// 1250, ";", tab or ","), or the first sheet of an .xls or .xlsx workbook. Its columns are mapped
// onto the antenna's fields from the header (Polish or English names) or as the user chose; the
// rows become antennas, checked one by one, and what the table will hold, its sectors and the
// rows that cannot go in are shown before anything changes.

// A table larger than this is no table of one site's antennas.
inline constexpr qint64 MaksBajtowTabeliAnten = qint64(64) << 20;
inline constexpr int MaksKolumnTabeliAnten = 256;
inline constexpr int MaksWierszyTabeliAnten = 10'000;

// What one column of the table holds. The power comes in any of six forms, each converted to the
// EIRP in watts: ERP is EIRP / 1.64, dBm is 10^((x − 30) / 10) W, dBW 10^(x / 10) W.
namespace PoleAnteny {
enum : int {
    Pomin = -1,
    Azymut,
    Wysokosc,
    Pochylenie,
    EIRP_W,
    EIRP_dBm,
    EIRP_dBW,
    ERP_W,
    ERP_dBm,
    ERP_dBW,
    Czestotliwosc,
    SzerokoscH,
    SzerokoscV,
    Opis,
    SzerokoscGeo, // the site's latitude
    DlugoscGeo,   // the site's longitude
    Liczba,
};
// "(pomiń)", "Azymut [°]", "EIRP [dBm]", …
QString Nazwa(int pole);
} // namespace PoleAnteny

// The field of each column of the table, in the table's order.
struct MapowanieAnten {
    QList<int> kolumny;
    int kolumna(int pole) const { return int(kolumny.indexOf(pole)); } // -1 when none holds it
    bool operator==(const MapowanieAnten &) const = default;
};

// A header name into its field (PoleAnteny::Pomin for a name the import does not know), case
// and diacritics aside: "Azymut [°]", "azimuth", "Wysokość [m]", "H anteny", "wys.", "Tilt",
// "EIRP [dBm]", "ERP [W]", "Pasmo", "f [MHz]", "Szerokość wiązki poziomej", "beamwidth V",
// "Sektor", "Cell", "Szerokość geograficzna", "Longitude".
int PoleZNaglowka(const QString &nazwa);
// Whether two fields are one for the rule "one column per field": the six forms of the power
// are one field. Tilt is not held to it: its columns (electrical, mechanical) add up.
bool TeSamePole(int a, int b);
// Each column's field; of two columns with one field the first keeps it.
MapowanieAnten MapowanieAntenZNaglowka(const QStringList &naglowek, int liczbaKolumn);

// The table at the path, told by its content: a zip is an .xlsx, a compound file an .xls, other
// bytes are text. None, with the reason in the user's words, when it cannot be read.
std::optional<TabelaTekstowa> WczytajTabeleAnten(const QString &sciezka, QString *blad);
std::optional<TabelaTekstowa> TabelaAntenZBajtow(const QByteArray &bajty, QString *blad);
// A sheet's cells as texts (numbers with up to 15 significant digits), its header found as in a
// text file.
std::optional<TabelaTekstowa> TabelaAntenZArkusza(const Skoroszyt &s, QString *blad);

// An angle in degrees: a decimal number ("." or ","), or degrees, minutes and seconds as a
// permit writes them: 21E00'44'', 52N13'47'', 21°00'44", 40°30', with the hemisphere letter in
// place of the degree sign or after the seconds (S and W are negative). Minutes and seconds below
// 60. None for anything else.
std::optional<double> KatZTekstu(const QString &tekst);
// A band or a frequency in MHz: "800", "1842,5", "LTE800", "GSM 900", "UMTS2100", "NR3600",
// "2,1 GHz"; the largest number in the text is the band's ("B20 (800)" is 800). None when the
// text holds no number.
std::optional<double> PasmoNaMHz(const QString &tekst);

// The site's position as the table gives it [°]: north latitude, east longitude.
struct PolozenieObiektu {
    double Szerokosc = 0;
    double Dlugosc = 0;
    bool operator==(const PolozenieObiektu &) const = default;
};

enum class TrybImportuAnten { Dopisz, Zastap };

struct PodgladAnten {
    QString blad;         // why nothing can be imported with this mapping; empty when something can
    QList<Antena> anteny; // the antenna table after the import
    int pierwszaNowa = 0; // the first imported antenna in `anteny` (the table's own come first)
    QList<int> linie;     // the line of the table of each imported antenna
    QList<SektorAnten> sektory; // of `anteny`
    QList<ProblemImportu> problemy;
    std::optional<PolozenieObiektu> polozenie; // the first row's that gives one
    int liczbaNowych() const { return int(linie.size()); }
};

// The rows of the table as antennas, put after `obecne` or in their place. Of several power
// columns the first with a value in the row counts. A row is refused as a
// whole, with its line and reason, when its azimuth, height or power is missing or no number,
// it has more non-empty fields than the table has columns, or BladAnteny finds the antenna
// wrong; a row with no antenna field filled in (a row of the site's position, say) is no
// antenna. An empty tilt is 0, an empty frequency or beam width is not given. Negative
// azimuths down to −360° are brought into 0..360.
PodgladAnten PrzygotujImportAnten(const TabelaTekstowa &tabela, const MapowanieAnten &mapowanie,
                                  const QList<Antena> &obecne, TrybImportuAnten tryb);
