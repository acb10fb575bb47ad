#pragma once

#include <QPointF>

// Spherical Web Mercator as web maps draw it (EPSG:3857), in double precision. A world of width W
// pixels: X = W·(λ + 180)/360, Y = W·(1/2 − ln tan(π/4 + φ/2)/(2π)); the inverses are exact.
// Latitudes are kept within the projection's square (±85.0511287798°), so nothing is infinite.
namespace WebMercator {

inline constexpr double MaksSzerokosc = 85.05112877980659;
// The sphere of EPSG:3857, in metres.
inline constexpr double Promien = 6378137.0;

// W = T·2^z·r: tile size T in pixels, zoom z (fractional allowed), device pixel ratio r. 0 when
// any of them is not usable (not finite, not positive, a zoom beyond 30).
double SzerokoscSwiata(int kafel, double zoom, double dpr);

// World pixel of a position in decimal degrees, and back.
QPointF NaPiksel(double fi, double lambda, double W);
void ZPiksela(QPointF piksel, double W, double &fi, double &lambda);

// The normalised position u = (X, Y) / W, for comparing sheets of any world width.
QPointF Znormalizowane(double fi, double lambda);

// Pixels per degree of longitude (everywhere) and of latitude (local, at φ).
double PikseliNaStopienE(double W);
double PikseliNaStopienN(double W, double fi);
// Ground metres per pixel at φ east–west and north–south, on the WGS84 ellipsoid that the map's
// coordinates refer to.
double MetryNaPikselE(double W, double fi);
double MetryNaPikselN(double W, double fi);

// EPSG:3857 metres of a world pixel (x east, y north), and the size of one pixel in metres.
QPointF NaMetry(QPointF piksel, double W);
double MetryNaPiksel(double W);

} // namespace WebMercator
