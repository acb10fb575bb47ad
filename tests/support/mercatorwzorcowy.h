#pragma once

#include <QFile>
#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <cmath>
#include <optional>

// Reference EPSG:3857 positions of the sheets' reference points, as cs2cs gave them once
// (data/uklady/cs2cs_3857.txt), and world pixels from them by the definition of Web Mercator
// tiles: a world W pixels wide spans 2πR metres, its top left corner at (−πR, πR).
struct MetryWzorcowe {
    double Fi = 0;
    double Lambda = 0;
    QPointF Metry; // x east, y north
};

inline QList<MetryWzorcowe> WczytajMetryWzorcowe() {
    QFile plik(QStringLiteral(ORVELLO_TEST_DATA "/uklady/cs2cs_3857.txt"));
    if (!plik.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QList<MetryWzorcowe> lista;
    while (!plik.atEnd()) {
        const QString linia = QString::fromUtf8(plik.readLine()).trimmed();
        if (linia.isEmpty() || linia.startsWith(u'#'))
            continue;
        const QStringList p = linia.split(u' ', Qt::SkipEmptyParts);
        if (p.size() == 4)
            lista.append({p[0].toDouble(), p[1].toDouble(), {p[2].toDouble(), p[3].toDouble()}});
    }
    return lista;
}

// A reference point on a sheet of `kafel`-pixel tiles at `zoom`: its metres, its world pixel,
// the world's width and the metres of a pixel. None when the file does not hold that point.
struct PunktWzorcowy {
    QPointF Metry;
    QPointF Swiat;
    double W = 0;
    double MetryNaPiksel = 0;
};

inline std::optional<PunktWzorcowy> PunktWzorcowyArkusza(double fi, double lambda, int kafel,
                                                         int zoom) {
    constexpr double obwod = 2 * M_PI * 6378137.0;
    for (const MetryWzorcowe &m : WczytajMetryWzorcowe()) {
        if (m.Fi != fi || m.Lambda != lambda)
            continue;
        const double W = double(kafel) * std::exp2(zoom);
        return PunktWzorcowy{m.Metry,
                             {(m.Metry.x() / obwod + 0.5) * W, (0.5 - m.Metry.y() / obwod) * W},
                             W,
                             obwod / W};
    }
    return std::nullopt;
}
