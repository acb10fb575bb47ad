#pragma once

#include "geo/punkt.h"

#include <QList>
#include <QString>

// `n` computed points for a report of any size: azimuths round the circle, every other one with
// a description in Polish letters.
inline QList<TPunkt> PunktyRaportu(int n) {
    QList<TPunkt> lista;
    lista.reserve(n);
    for (int i = 0; i < n; ++i)
        lista.append({i % 360,
                      100 + i,
                      {52, i % 60, 1.5f},
                      {20, i % 60, 2.5f},
                      i % 2 ? QStringLiteral("Punkt %1 przy łące").arg(i) : QString(),
                      QStringLiteral("W")});
    return lista;
}
