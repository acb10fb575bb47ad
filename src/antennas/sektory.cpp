#include "sektory.h"

#include <QMap>
#include <cmath>

QList<SektorAnten> SektoryAnten(const Instalacja &inst) {
    QMap<int, QList<int>> wg; // azimuth → antennas, kept sorted by the map
    for (int i = 0; i < inst.Anteny.size(); ++i) {
        const Antena a = NormalizujAntene(inst.Anteny[i]);
        if (!std::isfinite(a.Azymut))
            continue;
        wg[int(std::lround(a.Azymut)) % 360] << i;
    }
    QList<SektorAnten> wynik;
    for (auto it = wg.cbegin(); it != wg.cend(); ++it)
        wynik.append({it.key(), it.value()});
    return wynik;
}
