#pragma once

#include "punkt.h"

#include <QString>
#include <optional>

// The Polish national planar systems on the WGS84 (= GRS80 for this purpose) ellipsoid, both
// transverse Mercator, both northing first: x is north, y is east, in metres.
// - PL-1992 (EPSG:2180): one zone on 19° E, scale 0.9993, false easting 500 000, false northing
//   −5 300 000.
// - PL-2000 (EPSG:2176–2179): zones 5–8 on 15°, 18°, 21°, 24° E, scale 0.999923, false easting
//   zone·10⁶ + 500 000.
// The arithmetic is GeographicLib's (its transverse Mercator, accurate to nanometres over the
// country).

enum class UkladPL { PL1992, PL2000 };

// A point in one system, with what is needed to read azimuths on its grid.
struct WspolrzednePL {
    double X = 0;         // north, metres
    double Y = 0;         // east, metres
    int Strefa = 0;       // 5..8 in PL-2000, 0 in PL-1992
    double Zbieznosc = 0; // meridian convergence γ: grid north clockwise from true north, degrees
    double SkalaPunktu = 1; // the projection's scale at the point
};

constexpr int kStrefaPL2000Min = 5;
constexpr int kStrefaPL2000Max = 8;

// The PL-2000 zone of a longitude: the nearest of the meridians 15°, 18°, 21°, 24°, a boundary
// meridian (16.5°, 19.5°, 22.5°) belonging to the east zone; west and east of the country the
// outermost zones.
int StrefaPL2000(double dlugosc);
// The central meridian of a PL-2000 zone, in degrees.
double PoludnikStrefy(int strefa);
bool StrefaPL2000Poprawna(int strefa);

// From latitude and longitude (decimal degrees). `strefa` is used by PL-2000 only and must be
// 5..8 (StrefaPL2000 of the longitude when the caller has no fixed zone).
WspolrzednePL DoPL1992(double szerokosc, double dlugosc);
WspolrzednePL DoPL2000(double szerokosc, double dlugosc, int strefa);
WspolrzednePL DoUkladu(UkladPL uklad, double szerokosc, double dlugosc, int strefa);
// The same from a point's stored degrees, minutes and seconds.
WspolrzednePL DoUkladu(UkladPL uklad, const TWspolrzedna &n, const TWspolrzedna &e, int strefa);

struct StopnieGeo {
    double Szerokosc = 0;
    double Dlugosc = 0;
};
// Back to latitude and longitude; x and y as the system gives them (y with its zone digit in
// PL-2000).
StopnieGeo ZPL1992(double x, double y);
StopnieGeo ZPL2000(double x, double y, int strefa);
StopnieGeo ZUkladu(UkladPL uklad, double x, double y, int strefa);

// Why a point is not one of the system's (or the zone's) area over Poland, in Polish; empty when
// it is. The area is the country's extent as EPSG gives it for PL-1992 (49.00–55.93° N,
// 14.14–24.15° E), and for a PL-2000 zone the part of it within 1.5° of the zone's meridian.
QString PozaObszaremUkladu(UkladPL uklad, double szerokosc, double dlugosc, int strefa);

// "PL-1992" or "PL-2000 strefa 7".
QString NazwaUkladu(UkladPL uklad, int strefa);
// Metres with 2 decimals and "." whatever the locale: "459781.17".
QString MetryTekst(double metry);
// "PL-1992: x = 459781.17 m, y = 568629.10 m": x (north) first, the system named.
QString TekstUkladu(UkladPL uklad, const WspolrzednePL &w);
// Reads a typed x or y: digits with "." or "," as the decimal separator, blanks around; nothing
// else (no thousands separators, no exponent, nothing infinite).
std::optional<double> TekstMetry(const QString &tekst);
// γ with two decimals, a decimal comma and its sign ("+0,79", "-1,02", "0,00").
QString TekstZbieznosci(double zbieznosc);
// What a grid user must know once: "azymuty od północy geograficznej; zbieżność południków
// γ = +0,79° (PL-1992)", γ at the reference point with two decimals and a decimal comma.
QString NotaAzymutow(UkladPL uklad, const WspolrzednePL &odniesienie);
