#pragma once

#include "output/rysowanie.h"

#include <QDate>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

class Dokument;
class ProjekcjaArkusza;
class QPaintDevice;
class QPainter;

// The print-ready page of a project: page 1 the map at a standard scale with its scale bar, north
// arrow, legend and title block; the following pages the points table. Everything is laid out in
// millimetres of the paper, so the same painting goes into a PDF and into a preview picture.
//
// When a numbered point has results (ModelPunktow::MaWyniki) the table also has the measured
// values, the result, limit, ratio and verdict of each row, judged by the limits of the project's
// Konfiguracja (Limity), in columns as wide as their contents and a smaller font where the page is
// too narrow for them; the conclusion (WniosekPomiarow) and the limits' source follow the table,
// and the legend on page 1 names the points over the limit in red. Without results the table is
// as it always was.

enum class Papier { A4, A3 };
enum class Orientacja { Pionowa, Pozioma };

struct UstawieniaWydruku {
    Papier papier = Papier::A4;
    Orientacja orientacja = Orientacja::Pozioma;
    int skala = 0;          // the denominator N of 1:N; 0 chooses it (SkalaWydruku)
    int uklad = 2000;       // grid columns of the table: 0 none, 1992 or 2000
    QList<int> pierscienie; // distance rings around the site, metres
    bool pdfA = false;      // PDF/A-1b: nothing translucent is painted
    QDate data;             // the date printed; invalid: today
};

// The standard scales offered, largest (smallest denominator) first.
const QList<int> &SkaleStandardowe();

// The paper in millimetres, turned for the orientation.
QSizeF RozmiarPapieru(const UstawieniaWydruku &u);
// Where the map goes on page 1, millimetres from the paper's upper left corner.
QRectF RamkaMapy(const UstawieniaWydruku &u);

// Ground metres per sheet pixel east–west at the reference latitude, from the WGS84 ellipsoid:
// N(φ)·cos φ per radian of longitude over the sheet's pixels per radian of longitude. For a
// table sheet this is only approximate (the table is not the map's projection). 0 for a
// projection that places nothing.
double MetryNaPikselWydruku(const ProjekcjaArkusza &projekcja);

struct SkalaMapy {
    int mianownik = 0;     // N of 1:N; 0 when the map cannot be printed
    double mmNaPiksel = 0; // paper millimetres per sheet pixel at that scale
    QString blad;          // why not, in Polish; empty when it can be printed
    QString ostrzezenie;   // the scale is approximate (a table sheet); empty otherwise
};
// The scale the sheet of `dokument` is printed at: the chosen 1:N when the sheet fits the map
// frame at it, else the largest standard scale at which it fits. A chosen scale it does not fit
// at, a sheet no standard scale fits, and a sheet without picture or projection are errors.
SkalaMapy SkalaWydruku(const Dokument &dokument, const UstawieniaWydruku &u);

// The round length of the scale bar, metres: the longest of 1-2-2.5-5 steps at most 60 mm
// long at 1:N.
int DlugoscPodzialki(int mianownik);
// "1:2500 (na szer. 52°00′)".
QString TekstSkali(int mianownik, double szerokosc);

// How many pages the print has: the map and the pages of the points table.
int LiczbaStron(const Dokument &dokument, const UstawieniaWydruku &u);

// Paints page `strona` (1-based) onto `p`, whose device is the paper (any resolution): a PDF
// writer's page or a picture of the paper's proportions. `obrazMapy` is the sheet as drawn
// (RysujArkusz): it is placed at the scale `skala`; the legend shows `znaczniki`. A page beyond
// the last is left blank.
void RysujStrone(QPainter &p, const Dokument &dokument, const UstawieniaWydruku &u,
                 const SkalaMapy &skala, const QImage &obrazMapy, int strona,
                 const ZnacznikiArkusza &znaczniki = {});

// The same with the plain sheet (Dokument::ObrazArkusza) placed and what RysujArkusz draws over
// it (rays, arrowheads, markers, numbers, labels) painted on top at the same places through
// RysujNaArkuszu: in a PDF its lines stay lines and its texts text.
void RysujStrone(QPainter &p, const Dokument &dokument, const UstawieniaWydruku &u,
                 const SkalaMapy &skala, int strona, const ZnacznikiArkusza &znaczniki = {});

// Where the sheet of `dokument` lies on page 1 at `skala`, millimetres; empty when it is not
// printed.
QRectF PolozenieArkusza(const Dokument &dokument, const UstawieniaWydruku &u,
                        const SkalaMapy &skala);

enum class BokRamki { Gora, Dol, Lewy, Prawy };
// One tick of the grid on the map frame: on the left and right sides where the grid's x (north)
// or the latitude has a round value, on the top and bottom where y (east) or the longitude has.
struct ZnakSiatki {
    BokRamki Bok = BokRamki::Gora;
    double Polozenie = 0; // mm from the paper's left edge (top, bottom) or top edge (left, right)
    double Wartosc = 0;   // metres of the grid chosen by `uklad`, degrees when it is 0
    QString Tekst;        // "5785400", "52°01′30″"
};
// The ticks of page 1, every side at one round step (1-2-5 metres, or seconds, minutes and
// degrees) giving it some 4 to 8; computed from the sheet's projection (pixel centres as the
// picture shows them), PL-1992 or the PL-2000 zone of the table. None when the map is not printed.
QList<ZnakSiatki> SiatkaWydruku(const Dokument &dokument, const UstawieniaWydruku &u,
                                const SkalaMapy &skala);

// Grid north against true north at the reference point, degrees clockwise (the meridian
// convergence γ of the table's system); NaN with no grid chosen (`uklad` 0).
double ZbieznoscWydruku(const Dokument &dokument, const UstawieniaWydruku &u);

// The whole print as PDF bytes: the sheet with its annotations as vectors (RysujStrone without
// a picture), pictures stored losslessly, fonts embedded. For PDF/A-1b with markers that have
// transparency the sheet goes as drawn (RysujArkusz), one opaque picture: PDF/A-1 cannot cut
// them out over the map. Throws OrvelloBlad with the reason when the scale does not allow it.
QByteArray WydrukPDF(const Dokument &dokument, const UstawieniaWydruku &u,
                     const ZnacznikiArkusza &znaczniki = {});
// The same into a file, replaced in one step. Throws OrvelloBlad with the reason.
void ZapiszPDF(const Dokument &dokument, const UstawieniaWydruku &u, const QString &plik,
               const ZnacznikiArkusza &znaczniki = {});
