#include "prognoza.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kStopien = M_PI / 180.0;

double zawin(double kat) {
    double k = std::fmod(kat, 360.0);
    if (k > 180.0)
        k -= 360.0;
    else if (k <= -180.0)
        k += 360.0;
    return k;
}

} // namespace

QString OpisPrognozy() {
    return QStringLiteral("Prognoza uproszczona (pole dalekie, charakterystyka modelowa)");
}

double TlumienieAnteny(const Antena &a, double phi, double theta) {
    const double h = phi / a.szerokoscH();
    const double v = (theta - a.Pochylenie) / a.szerokoscV();
    const double aH = -std::min(12.0 * h * h, 25.0);
    const double aV = -std::min(12.0 * v * v, 20.0);
    return -std::min(-(aH + aV), 25.0);
}

double NatezenieAnteny(const Antena &a, double d, double phi, double hm) {
    const double dh = a.Wysokosc - hm;
    const double r = std::hypot(d, dh);
    if (!(r > 0) || !std::isfinite(r))
        return 0;
    const double theta = std::atan2(dh, d) / kStopien;
    const double tlumienie = TlumienieAnteny(a, zawin(phi), theta);
    return std::sqrt(30.0 * a.EIRP * std::pow(10.0, tlumienie / 10.0)) / r;
}

double PrognozaE(const Instalacja &i, double azymut, double dystans) {
    if (!std::isfinite(azymut) || !std::isfinite(dystans))
        return 0;
    double suma = 0;
    for (const Antena &a : i.Anteny) {
        const double e = NatezenieAnteny(a, dystans, azymut - a.Azymut, i.WysokoscPomiaru);
        suma += e * e;
    }
    return std::sqrt(suma) * (i.OdbicieOdGruntu ? 1.6 : 1.0);
}

MaksimumPrognozy MaksimumNaAzymucie(const Instalacja &i, double azymut, double zasieg) {
    MaksimumPrognozy m;
    const int kroki = int(std::clamp(zasieg, 0.0, 100000.0) * 10.0 + 0.5);
    for (int k = 0; k <= kroki; ++k) {
        const double d = k / 10.0;
        const double e = PrognozaE(i, azymut, d);
        if (e > m.E) {
            m.E = e;
            m.Dystans = d;
        }
    }
    return m;
}
