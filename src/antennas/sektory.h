#pragma once

#include "antennas/antena.h"

#include <QList>

// A sector of the site: the antennas that point one way. Two bands on one azimuth make one
// sector; each band stays an antenna of its own, as the field adds them up.
struct SektorAnten {
    int Azymut = 0;    // [°], whole degrees 0..359
    QList<int> Anteny; // indices into Instalacja::Anteny, in the table's order
    bool operator==(const SektorAnten &) const = default;
};

// The sectors of the installation by ascending azimuth: antennas whose azimuths, brought into
// 0..360 and rounded to whole degrees, are equal (359.6° is 0°). An antenna whose azimuth is not
// finite belongs to none.
QList<SektorAnten> SektoryAnten(const Instalacja &inst);
