#pragma once

#include <QImage>
#include <QtGlobal>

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
