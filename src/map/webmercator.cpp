/*
 * Converts between degrees, world pixels and metres on a square world W pixels wide, with pixel y
 * growing southwards from the top edge. Callers take W from SzerokoscSwiata and pass it on, so
 * nothing is kept between calls. Latitudes go through szerokoscWZakresie before the projection,
 * which keeps the logarithm and the division by the cosine finite. Positions are drawn on the
 * sphere, while ground distances use the radii of the WGS84 ellipsoid.
 */
#include "webmercator.h"

#include <algorithm>
#include <cmath>

namespace WebMercator {

namespace {
constexpr double kPi = 3.141592653589793;
// WGS84
constexpr double kA = 6378137.0;
constexpr double kE2 = 0.0066943799901413165;

double radiany(double stopnie) {
    return stopnie * kPi / 180.0;
}
double szerokoscWZakresie(double fi) {
    return std::isfinite(fi) ? std::clamp(fi, -MaksSzerokosc, MaksSzerokosc) : 0.0;
}
} // namespace

double SzerokoscSwiata(int kafel, double zoom, double dpr) {
    if (kafel <= 0 || !std::isfinite(zoom) || zoom < 0 || zoom > 30 || !std::isfinite(dpr) ||
        dpr <= 0)
        return 0.0;
    // Tiles of 256 at zoom 1 and ratio 2 give 256 · 2 · 2 = 1024 pixels.
    return double(kafel) * std::exp2(zoom) * dpr;
}

QPointF NaPiksel(double fi, double lambda, double W) {
    const double f = radiany(szerokoscWZakresie(fi));
    // Longitude is not wrapped: 190° with W = 360 gives x = 370, past the right edge.
    const double l = std::isfinite(lambda) ? lambda : 0.0;
    const double x = W * (l + 180.0) / 360.0;
    const double y = W * (0.5 - std::log(std::tan(kPi / 4 + f / 2)) / (2 * kPi));
    return {x, y};
}

void ZPiksela(QPointF piksel, double W, double &fi, double &lambda) {
    // The test is written as !(W > 0) so that a NaN width is caught too.
    if (!(W > 0) || !std::isfinite(piksel.x()) || !std::isfinite(piksel.y())) {
        fi = 0.0;
        lambda = 0.0;
        return;
    }
    lambda = piksel.x() / W * 360.0 - 180.0;
    const double t = kPi * (1.0 - 2.0 * piksel.y() / W);
    fi = szerokoscWZakresie((2.0 * std::atan(std::exp(t)) - kPi / 2) * 180.0 / kPi);
}

QPointF Znormalizowane(double fi, double lambda) {
    return NaPiksel(fi, lambda, 1.0);
}

double PikseliNaStopienE(double W) {
    return W / 360.0;
}

double PikseliNaStopienN(double W, double fi) {
    return W / 360.0 / std::cos(radiany(szerokoscWZakresie(fi)));
}

double MetryNaPikselE(double W, double fi) {
    if (!(W > 0))
        return 0.0;
    const double s = std::sin(radiany(szerokoscWZakresie(fi)));
    const double n = kA / std::sqrt(1 - kE2 * s * s);
    return radiany(1.0) * n * std::cos(radiany(szerokoscWZakresie(fi))) / PikseliNaStopienE(W);
}

double MetryNaPikselN(double W, double fi) {
    if (!(W > 0))
        return 0.0;
    const double s = std::sin(radiany(szerokoscWZakresie(fi)));
    const double m = kA * (1 - kE2) / std::pow(1 - kE2 * s * s, 1.5);
    return radiany(1.0) * m / PikseliNaStopienN(W, fi);
}

double MetryNaPiksel(double W) {
    return W > 0 ? 2 * kPi * Promien / W : 0.0;
}

QPointF NaMetry(QPointF piksel, double W) {
    const double m = MetryNaPiksel(W);
    return {(piksel.x() - W / 2) * m, (W / 2 - piksel.y()) * m};
}

} // namespace WebMercator
