#pragma once

#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QString>
#include <QtGlobal>
#include <algorithm>
#include <cmath>
#include <cstdlib>

// Synthetic map tiles whose every pixel says where it came from: red and green are the pixel's
// column and row in the tile (mod 256), blue the tile's column and row mod 8 and the zoom mod 4.
// A sheet composed from them can be checked pixel by pixel against the world pixel it must show.
inline QRgb KolorKafla(int z, qint64 x, qint64 y, int u, int v) {
    const int niebieski = int(((x & 7) << 5) | ((y & 7) << 2) | (z & 3));
    return qRgb(u & 255, v & 255, niebieski);
}

inline QImage KafelSyntetyczny(int z, int x, int y, int rozmiar) {
    QImage obraz(rozmiar, rozmiar, QImage::Format_RGB32);
    for (int v = 0; v < rozmiar; ++v) {
        auto *linia = reinterpret_cast<QRgb *>(obraz.scanLine(v));
        for (int u = 0; u < rozmiar; ++u)
            linia[u] = KolorKafla(z, x, y, u, v);
    }
    return obraz;
}

// The colour world pixel (wx, wy) has at zoom z: columns wrap across the date line.
inline QRgb KolorSwiata(int z, qint64 wx, qint64 wy, int rozmiar) {
    const qint64 n = qint64(1) << z;
    const qint64 tx = wx >= 0 ? wx / rozmiar : -((-wx + rozmiar - 1) / rozmiar);
    const qint64 ty = wy / rozmiar;
    const int u = int(wx - tx * rozmiar);
    const int v = int(wy - ty * rozmiar);
    return KolorKafla(z, ((tx % n) + n) % n, ty, u, v);
}

// The colour of world point (x, y) as a sheet shows it whose pixel centre lies there: world pixel
// k spans [k, k + 1), so the point is between the centres of four world pixels, each weighted by
// its nearness (bilinear); white beyond the world's top and bottom.
inline QRgb KolorPunktuSwiata(int z, QPointF punkt, int rozmiar) {
    const double sx = punkt.x() - 0.5;
    const double sy = punkt.y() - 0.5;
    const qint64 kx = qint64(std::floor(sx));
    const qint64 ky = qint64(std::floor(sy));
    const double tx = sx - double(kx);
    const double ty = sy - double(ky);
    const qint64 wysokosc = (qint64(1) << z) * rozmiar;
    double kanaly[3] = {0, 0, 0};
    for (int dy = 0; dy <= 1; ++dy)
        for (int dx = 0; dx <= 1; ++dx) {
            const double w = (dx ? tx : 1 - tx) * (dy ? ty : 1 - ty);
            const qint64 wy = ky + dy;
            const QRgb c = wy < 0 || wy >= wysokosc ? qRgb(255, 255, 255)
                                                    : KolorSwiata(z, kx + dx, wy, rozmiar);
            kanaly[0] += w * qRed(c);
            kanaly[1] += w * qGreen(c);
            kanaly[2] += w * qBlue(c);
        }
    return qRgb(int(std::lround(kanaly[0])), int(std::lround(kanaly[1])),
                int(std::lround(kanaly[2])));
}

// Whether two colours differ by at most `tolerancja` in each channel: the sheet's blending
// rounds its weights and its channels.
inline bool PodobneKolory(QRgb a, QRgb b, int tolerancja = 1) {
    return std::abs(qRed(a) - qRed(b)) <= tolerancja &&
           std::abs(qGreen(a) - qGreen(b)) <= tolerancja &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerancja;
}

// The first pixel of `arkusz` that is not the world as it must show there, empty when all are:
// the centre of sheet pixel (i, j) is world point swiat + (i, j) − odniesienie, where `swiat` is
// the world pixel of the reference coordinates and `odniesienie` the reference pixel.
inline QString PikselNieZeSwiata(const QImage &arkusz, int z, int rozmiar, QPointF swiat,
                                 QPoint odniesienie) {
    for (int j = 0; j < arkusz.height(); ++j)
        for (int i = 0; i < arkusz.width(); ++i) {
            const QPointF punkt = swiat + QPointF(i - odniesienie.x(), j - odniesienie.y());
            if (!PodobneKolory(arkusz.pixel(i, j), KolorPunktuSwiata(z, punkt, rozmiar)))
                return QStringLiteral("pixel %1,%2").arg(i).arg(j);
        }
    return {};
}

// Tiles whose pixels say where in the world they are, to a fraction of a pixel: red rises 40 a
// world pixel eastwards and green 40 a world pixel southwards, both 128 on world pixel `srodek`
// (clamped from 3 pixels away on). A sheet pixel blended from its neighbours thus tells the world
// point of its centre (PolozenieZRampy) within 0.02 px.
inline QRgb KolorRampy(qint64 wx, qint64 wy, QPoint srodek) {
    const auto rampa = [](qint64 d) { return int(std::clamp<qint64>(128 + 40 * d, 0, 255)); };
    return qRgb(rampa(wx - srodek.x()), rampa(wy - srodek.y()), 0);
}

inline QImage KafelRampy(int x, int y, int rozmiar, QPoint srodek) {
    QImage obraz(rozmiar, rozmiar, QImage::Format_RGB32);
    for (int v = 0; v < rozmiar; ++v) {
        auto *linia = reinterpret_cast<QRgb *>(obraz.scanLine(v));
        for (int u = 0; u < rozmiar; ++u)
            linia[u] = KolorRampy(qint64(x) * rozmiar + u, qint64(y) * rozmiar + v, srodek);
    }
    return obraz;
}

// The world point a pixel of a sheet made of KafelRampy shows at its centre (world pixel k's
// colour is that of its centre, k + 0.5).
inline QPointF PolozenieZRampy(QRgb kolor, QPoint srodek) {
    return {srodek.x() + 0.5 + (qRed(kolor) - 128) / 40.0,
            srodek.y() + 0.5 + (qGreen(kolor) - 128) / 40.0};
}
