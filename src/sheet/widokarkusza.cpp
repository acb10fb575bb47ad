#include "widokarkusza.h"

#include <algorithm>
#include <cmath>

namespace {

// The picture pixel under the centre of view pixel `widok`, unbounded.
int piksel(int widok, double z) {
    return int(std::floor((widok + 0.5) / z));
}

int pikselObrazu(int widok, double z, int rozmiar) {
    return std::clamp(piksel(widok, z), 0, std::max(0, rozmiar - 1));
}

} // namespace

QPoint SkalaWidoku::NaObraz(QPoint widok, QSize obraz) const {
    return {pikselObrazu(widok.x(), Z, obraz.width()), pikselObrazu(widok.y(), Z, obraz.height())};
}

QPoint SkalaWidoku::NaWidok(QPoint piksel) const {
    return {int(std::floor((piksel.x() + 0.5) * Z)), int(std::floor((piksel.y() + 0.5) * Z))};
}

int SkalaWidoku::Krawedz(int x) const {
    // The view pixel v shows picture pixel floor((v + 0.5) / Z): the first one at or past x is
    // about x·Z − 0.5 up; at a tie the division that NaObraz makes decides, so the two agree.
    int v = int(std::ceil(x * Z - 0.5));
    while (piksel(v - 1, Z) >= x)
        --v;
    while (piksel(v, Z) < x)
        ++v;
    return v;
}

QSize SkalaWidoku::Rozmiar(QSize obraz) const {
    const auto bok = [this](int n) { return n > 0 ? std::max(1, Krawedz(n)) : 0; };
    return {bok(obraz.width()), bok(obraz.height())};
}

QMargins SkalaWidoku::Marginesy(const QMargins &m, QSize obraz) const {
    const QSize w = Rozmiar(obraz);
    return {Krawedz(m.left()), Krawedz(m.top()), w.width() - Krawedz(obraz.width() - m.right()),
            w.height() - Krawedz(obraz.height() - m.bottom())};
}

QRect SkalaWidoku::ObszarObrazu(const QRect &widok, QSize obraz) const {
    if (widok.isEmpty() || obraz.isEmpty())
        return {};
    return QRect(NaObraz(widok.topLeft(), obraz), NaObraz(widok.bottomRight(), obraz))
        .adjusted(-1, -1, 1, 1)
        .intersected(QRect(QPoint(0, 0), obraz));
}

double KolejnePowiekszenie(double z, int kroki) {
    // A step counts as reached within a hair of it: 1/3 is 33 %.
    constexpr double kBlisko = 0.005;
    for (; kroki > 0; --kroki) {
        const auto k = std::find_if(std::begin(KrokiPowiekszenia), std::end(KrokiPowiekszenia),
                                    [z](int p) { return p / 100.0 > z + kBlisko; });
        z = k == std::end(KrokiPowiekszenia) ? SkalaWidoku::Max : *k / 100.0;
    }
    for (; kroki < 0; ++kroki) {
        const auto k = std::find_if(std::rbegin(KrokiPowiekszenia), std::rend(KrokiPowiekszenia),
                                    [z](int p) { return p / 100.0 < z - kBlisko; });
        z = k == std::rend(KrokiPowiekszenia) ? SkalaWidoku::Min : *k / 100.0;
    }
    return std::clamp(z, SkalaWidoku::Min, SkalaWidoku::Max);
}

double PowiekszenieDopasowane(QSize obraz, QSize widok) {
    if (obraz.isEmpty() || widok.isEmpty())
        return 1.0;
    const double z =
        std::min(double(widok.width()) / obraz.width(), double(widok.height()) / obraz.height());
    return std::clamp(z, SkalaWidoku::Min, 1.0);
}
