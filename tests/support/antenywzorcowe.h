#pragma once

#include "antennas/antena.h"

#include <QList>

// The antenna of the estimate's worked case: 2000 W at 30 m, tilted 6°, θ3dB 7° (the default),
// on `azymut`; its maximum lies at 195.3 m, 1.0886 V/m.
inline Antena AntenaWzorcowa(double azymut) {
    Antena a;
    a.Azymut = azymut;
    a.Wysokosc = 30;
    a.Pochylenie = 6;
    a.EIRP = 2000;
    return a;
}

// A site of such antennas, one per azimuth given, measured at 2 m.
inline Instalacja InstalacjaWzorcowa(const QList<double> &azymuty) {
    Instalacja i;
    for (const double a : azymuty)
        i.Anteny << AntenaWzorcowa(a);
    return i;
}
