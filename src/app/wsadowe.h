#pragma once

#include "geo/ukladypl.h"
#include "output/wydruk.h"

#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>

class Konfiguracja;
struct Instalacja;
struct OpcjeWydruku;
class ModelPunktow;
class QTextStream;

// The command line. Plain paths are for the window (projects to open); an option the program
// knows asks for a batch command, which runs without a window, without the browser and without
// writing anything: for scripts and tests. After "--" every argument is a path, even one that
// starts with "-"; an option the program does not know is bad usage.
struct Polecenie {
    enum class Rodzaj {
        Okno,           // start the program with `pliki`
        Pomoc,          // --help
        Wersja,         // --version
        Punkty,         // --points PROJECT: the points as the points window shows them
        Rysuj,          // --render PROJECT OUT: the annotated sheet as a PNG or JPEG picture
        Raport,         // --export-xls PROJECT OUT: the measurement report as .xls or .xlsx
        EksportPunktow, // --export-points PROJECT OUT: the points as .gpx, .kml, .kmz, .geojson
                        // or .csv
        PDF,            // --export-pdf PROJECT OUT: the print-ready pages as PDF
        Kafle, // --tiles TEMPLATE LAT LON ZOOM WxH OUT: a stage-1 project from a map service
        ImportPomiarow, // --import-pomiary PROJECT VALUES.csv OUT: the project with the file's
                        // results of its points
        Prognoza,       // --prognoza PROJECT: the predicted field at the points and its maxima
        Blad,           // bad usage: `blad` says why
    };
    Rodzaj rodzaj = Rodzaj::Okno;
    QStringList pliki;
    QString blad;
    QString pomoc;  // the help text
    QString wersja; // the line of --version: the caller reads it as the About box does
    // --tiles: the sheet's centre in decimal degrees, zoom and size; `pliki` holds the template
    // and the project to write.
    double fi = 0;
    double lambda = 0;
    int zoom = 0;
    QSize rozmiar;
    // --points with --uklad 1992, 2000 or 2000:N: the national grid's columns after the others;
    // `strefa` is the PL-2000 zone asked for (5..8), 0 for the project's.
    std::optional<UkladPL> uklad;
    int strefa = 0;
    // --export-pdf with --papier, --orientacja and --skala: A4, landscape, the scale chosen.
    UstawieniaWydruku wydruk;
    // Which of the three the command line gave: the others come from the settings' [Wydruk].
    bool papierPodany = false;
    bool orientacjaPodana = false;
    bool skalaPodana = false;
    // --export-xls with --wyniki: the report with results instead of the template's.
    bool wyniki = false;
};

// Exit codes of batch commands.
inline constexpr int KodZlychDanych = 1;
inline constexpr int KodZlegoUzycia = 2;

// Whether the arguments (program name first) ask for something other than the window: a batch
// command, or bad usage to be reported.
bool CzyWsadowe(const QStringList &argumenty);
Polecenie RozbierzWiersz(const QStringList &argumenty);

// The print of --export-pdf: the settings' [Wydruk], with what the command line gave over them.
UstawieniaWydruku WydrukPolecenia(const Polecenie &polecenie, const OpcjeWydruku &opcje);

// Runs a batch command; the exit code. Output on `wyjscie`, errors on `bledy`; the marker
// pictures and the report template come from `folderPlikow`.
int UruchomWsadowo(const Polecenie &polecenie, const Konfiguracja &konfiguracja,
                   const QString &folderPlikow, QTextStream &wyjscie, QTextStream &bledy);

// The header and the rows with points of the grid, columns separated by tabs, as the grid shows
// them (the kind as "Wyliczony" or "Ręczny"); a tab inside a description prints as a blank. With
// `uklad` the national grid's columns follow, from each point's stored degrees, minutes and
// seconds in metres with 2 decimals and ".": X1992 and Y1992, or X2000, Y2000 and Strefa (the
// zone `strefa`, 5..8, the same for every point); a point the grid has no finite coordinates for
// has them empty.
QString TabelaPunktow(const ModelPunktow &punkty, std::optional<UkladPL> uklad = std::nullopt,
                      int strefa = 0);

// The table of --prognoza: "Nr\tAzymut\tDystans\tEprog", a row per numbered point in order with
// PrognozaE at its azimuth and distance (4 decimals), then a row per antenna, "max", its azimuth,
// the distance (1 decimal) and E (4 decimals) of MaksimumNaAzymucie on it; "." throughout.
QString TabelaPrognozy(const ModelPunktow &punkty, const Instalacja &anteny);
