#pragma once

#include "geo/punkt.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

class Dokument;
struct ZnacznikiArkusza;

// The numbered points for the field: waypoints for a GPS unit or a phone, placemarks for a map
// program, features for a GIS, rows for a spreadsheet. Coordinates are decimal degrees with 7
// decimals, the same numbers the points window shows at that precision, and beside them the
// national grids PL-1992 and PL-2000 (the project's zone for all points), x (north) before y
// (east), metres with 2 decimals, computed from each point's stored degrees, minutes and
// seconds. A point a grid has no finite coordinates for goes without them. Longitudes are written
// as the same meridian in −180 ≤ λ < 180 (a point past the date line), latitudes as stored.

// By the extension of the file name, in any case: .gpx, .kml, .kmz, .geojson, .csv.
enum class FormatPunktow { Brak, GPX, KML, KMZ, GeoJSON, CSV };
FormatPunktow FormatPunktowZNazwy(const QString &sciezka);

// What every format holds: a title, the reference point and the points in their order; point
// number k (the "P<k>" of the files) is the k-th of the list, as in the points window.
struct PunktyEksportu {
    QString nazwa;
    TWspolrzedna OdniesienieN;
    TWspolrzedna OdniesienieE;
    int StrefaPL2000 = 0; // the project's zone, 5..8; anything else: the reference point's
    QList<TPunkt> punkty;
};

// The sheet laid on the map in a .kmz: the drawn picture and the coordinates (decimal degrees) of
// its outer edges: the top edge's latitude, the bottom's, the right edge's longitude, the left's.
struct NakladkaArkusza {
    QImage obraz;
    double polnoc = 0;
    double poludnie = 0;
    double wschod = 0;
    double zachod = 0;
};

// "Azymut 45°, dystans 101 m", then ": " and the trimmed description when there is one.
QString OpisPunktuEksportu(const TPunkt &p);

// GPX 1.1: one waypoint per point, name "P<k>", the description, the kind in words. The desc is
// OpisPunktuEksportu, then a line per grid: "PL-1992: x = 459781.17 m, y = 568629.10 m",
// "PL-2000 strefa 7: x = … m, y = … m".
QByteArray TrescGPX(const PunktyEksportu &p);
// KML 2.2: the reference point (described by its grid lines), one placemark per point (described
// as the GPX desc) and each azimuth's ray as a line from the reference point to its farthest
// point; with `nakladka`, the sheet as a ground overlay whose picture is `obrazNakladki` (a path
// inside the .kmz).
QByteArray TrescKML(const PunktyEksportu &p, const NakladkaArkusza *nakladka = nullptr,
                    const QString &obrazNakladki = {});
// The KML with the sheet as its overlay, zipped with the picture (PNG). Throws OrvelloBlad when
// the picture is empty or the box is not a box.
QByteArray TrescKMZ(const PunktyEksportu &p, const NakladkaArkusza &nakladka);
// An RFC 7946 feature collection of points with the properties nr, azymut, dystans, opis, typ,
// then x1992, y1992, x2000, y2000 (numbers with 2 decimals, null without a grid value) and
// strefa2000 (the zone, a whole number).
QByteArray TrescGeoJSON(const PunktyEksportu &p);
// UTF-8 rows "name,lat,lon,desc" under that header, the GPSBabel "unicsv" layout, then the
// columns x1992, y1992, x2000, y2000 (empty without a grid value) and strefa2000.
QByteArray TrescCSV(const PunktyEksportu &p);

// Writes the points in the format of the name's extension, in one step: on any failure (an
// extension of no format, a point, or in KML the reference point, beyond a pole, a .kmz without
// `nakladka`, a folder that cannot be written) it throws OrvelloBlad saying why (without the
// file's name, naming the point), with no file left behind and an old one as it was.
void ZapiszPunkty(const PunktyEksportu &p, const QString &sciezka,
                  const NakladkaArkusza *nakladka = nullptr);

// The document's points as the report lists them (the caller has cleaned, sorted and numbered
// them), its reference point and PL-2000 zone, and the project's name as the title.
PunktyEksportu PunktyDokumentu(const Dokument &d);
// The cropped sheet drawn with its points, and the box of its edges. Throws OrvelloBlad when
// there is no cropped sheet or its zoom has no scale.
NakladkaArkusza NakladkaDokumentu(const Dokument &d, const ZnacznikiArkusza &znaczniki);
// PunktyDokumentu into `sciezka`, with NakladkaDokumentu for a .kmz. Throws OrvelloBlad.
void EksportujPunkty(const Dokument &d, const ZnacznikiArkusza &znaczniki, const QString &sciezka);
