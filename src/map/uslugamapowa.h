#pragma once

#include "shell/ustawienia.h"

#include <QImage>
#include <QList>
#include <QPoint>
#include <QPointF>
#include <QSize>
#include <QString>
#include <QUrl>
#include <optional>

// A map service a sheet can be made from: tiles or a WMS in Web Mercator. The sheet is composed
// from the service's own pixels, moved by the fraction of a pixel that puts the reference
// coordinates on the reference pixel's centre, so its georeference is exact.
enum class RodzajUslugi {
    XYZ,  // {z}/{x}/{y}, rows from the top
    TMS,  // rows from the bottom: y_tms = 2^z − 1 − y
    WMTS, // key-value GetTile in the GoogleMapsCompatible matrix set
    WMS,  // 1.3.0 GetMap, BBOX in EPSG:3857, one request per tile
};

struct UslugaMapowa {
    QString Nazwa;
    RodzajUslugi Rodzaj = RodzajUslugi::XYZ;
    QString Wzor; // the address template
    int Kafel = 256;
    QString Atrybucja; // drawn in the sheet's corner
    bool operator==(const UslugaMapowa &) const = default;
};

// The service of a settings entry; none for an entry of an unknown kind.
std::optional<UslugaMapowa> UslugaZWpisu(const WpisUslugi &w);
WpisUslugi WpisZUslugi(const UslugaMapowa &u);

// "XYZ", "TMS", "WMTS", "WMS" (case-insensitive on reading).
QString NazwaRodzaju(RodzajUslugi rodzaj);
std::optional<RodzajUslugi> RodzajZNazwy(const QString &nazwa);

// The kind a template asks for: WMTS or WMS by their query keys (TILEMATRIX / SERVICE=WMTS /
// REQUEST=GetTile; BBOX / SERVICE=WMS / REQUEST=GetMap), TMS by {-y}, XYZ by {z}, {x} and {y}.
// None for a template that is none of these.
std::optional<RodzajUslugi> RodzajZWzoru(const QString &wzor);

// Why the service cannot be asked for tiles (in Polish), empty when it can: a template that is no
// http(s) address, one without the placeholders its kind needs, a tile size other than 256 or 512.
QString BladUslugi(const UslugaMapowa &u);

// The address of tile (x, y) at zoom z, x and y counted from the top left as XYZ does. Templates
// may hold {z}, {x}, {y} and {-y} (the TMS row); WMTS gets TILEMATRIX, TILEROW and TILECOL, WMS
// gets CRS=EPSG:3857, the tile's BBOX (minx,miny,maxx,maxy in metres), WIDTH and HEIGHT, each set
// when the template does not hold a placeholder of its own.
QUrl AdresKafla(const UslugaMapowa &u, int z, int x, int y);

// The EPSG:3857 box of a tile: minx, miny, maxx, maxy in metres.
struct ObszarKafla {
    double MinX = 0, MinY = 0, MaxX = 0, MaxY = 0;
};
ObszarKafla ObszarKaflaMetry(int kafel, int z, int x, int y);

inline constexpr int MaksBokArkusza = 8000;
inline constexpr int MaksZoomUslugi = 24;

// Which tiles cover a sheet of `arkusz` pixels whose reference pixel (width div 2, height div 2)
// lies on (fi, lambda) at zoom z. The centre of the reference pixel is the world point of
// (fi, lambda) itself, as the sheet's projection (and so its world file, markers and KMZ box)
// has it. World pixel k spans [k, k + 1), so that point is seldom a world pixel's centre: the
// tiles are drawn unshifted on a mosaic whose pixel (0, 0) is world pixel (X0, Y0), and sheet pixel
// (i, j) is mosaic pixel (i, j) blended with its neighbours on the right and below by the fraction
// `Przesuniecie` (bilinear). Where the fraction is nil on an axis the mosaic is the sheet there,
// pixel for pixel.
struct Kafel {
    int X = 0; // as the service counts it, 0 .. 2^z − 1
    int Y = 0;
    QPoint Polozenie; // the tile's top left on the mosaic
    bool operator==(const Kafel &) const = default;
};
struct PlanArkusza {
    bool Wazny = false; // false: no sheet (size, zoom, tile size or position not usable, as a
                        // latitude beyond the map's reach)
    int Zoom = 0;
    int RozmiarKafla = 256;
    QSize Arkusz;
    QPoint Odniesienie;
    QPointF Swiat; // the world pixel of (fi, lambda)
    qint64 X0 = 0; // world pixel of the mosaic's top-left pixel
    qint64 Y0 = 0;
    // Each 0 ≤ t < 1, in steps of 1/4096: the sheet pixel's centre lies that far past the centre of
    // the mosaic pixel of the same index (Swiat = X0 + Odniesienie + 0.5 + t).
    QPointF Przesuniecie;
    QSize Mozaika;   // the sheet's size, one pixel more on an axis with a fraction
    int KafelX0 = 0; // tile columns and rows, unwrapped (x may pass the date line)
    int KafelX1 = -1;
    int KafelY0 = 0;
    int KafelY1 = -1;
    // Every tile to place, row by row; rows beyond the world's top and bottom have no tiles, and
    // columns wrap across the date line.
    QList<Kafel> Kafle;
};
PlanArkusza ZaplanujArkusz(double fi, double lambda, int zoom, int kafel, QSize arkusz);
// Why no sheet can be centred on latitude `fi`, in Polish; empty when one can. Web Mercator maps
// end at ±85.0511°: a sheet planned beyond would show another place than its reference point, so
// ZaplanujArkusz plans none there.
QString BladSzerokosciArkusza(double fi);

// The sheet from the plan's tiles (`kafle[i]` is the picture of `plan.Kafle[i]`), white where the
// world ends, with the attribution in the lower right corner. Null for an invalid plan or a list
// that does not match it.
QImage ZlozArkusz(const PlanArkusza &plan, const QList<QImage> &kafle, const QString &atrybucja);

// The sheet from the plan's mosaic (the tiles drawn at their places on a picture of
// `plan.Mozaika`): shifted by the plan's fraction. Null for a mosaic of another size, an invalid
// plan, or no memory for the sheet.
QImage ArkuszZMozaiki(const PlanArkusza &plan, const QImage &mozaika);

// The attribution on a light box in the picture's lower right corner; nothing for an empty text.
// Within `obszar` of the picture where it is given (the part a crop will keep, so that the
// finished sheet still names its source), in the picture's own corner otherwise.
void RysujAtrybucje(QImage &obraz, const QString &atrybucja, const QRect &obszar = QRect());
