#pragma once

#include <QList>
#include <QString>
#include <optional>

// One antenna of the site, as a permit or an operator's table gives it. The antennas stand at the
// project's reference point (the site's centre); a point's horizontal angle to an antenna is the
// point's azimuth from there less the antenna's azimuth.
struct Antena {
    double Azymut = 0;                // [°], 0 ≤ a < 360
    double Wysokosc = 0;              // height of the antenna's centre above the ground [m]
    double Pochylenie = 0;            // tilt down [°] (electrical and mechanical together)
    double EIRP = 0;                  // [W]
    double Czestotliwosc = 0;         // [MHz]; 0 when not given
    std::optional<double> SzerokoscH; // horizontal 3 dB beam width [°]; none: 65
    std::optional<double> SzerokoscV; // vertical 3 dB beam width [°]; none: 7
    QString Opis;

    static constexpr double DomyslnaSzerokoscH = 65.0;
    static constexpr double DomyslnaSzerokoscV = 7.0;
    double szerokoscH() const { return SzerokoscH.value_or(DomyslnaSzerokoscH); }
    double szerokoscV() const { return SzerokoscV.value_or(DomyslnaSzerokoscV); }
    bool operator==(const Antena &) const = default;
};

// The site's antennas with what the estimate needs beside them: section [Anteny] of the project.
struct Instalacja {
    QList<Antena> Anteny;
    double WysokoscPomiaru = 2.0; // the measurement height above the ground [m]
    bool OdbicieOdGruntu = false; // the ground reflection factor 1.6 of the estimate
    bool pusta() const { return Anteny.isEmpty(); }
    bool operator==(const Instalacja &) const = default;
};

// Why an antenna cannot be one, in the user's words; empty when it can: an azimuth in 0..360
// (360 is kept as 0 by NormalizujAntene), a height 0..1000 m, a tilt −90..90°, an EIRP above 0 and
// at most 10 MW, a frequency 0..300000 MHz, beam widths above 0 and at most 360° (horizontal) or
// 180° (vertical); every number finite.
QString BladAnteny(const Antena &a);
// Why a description cannot go into the project file with the antenna, empty when it can: one
// line, of code page 1250 (the file's), short enough for the antenna's line to be read back whole.
QString BladOpisuAnteny(const Antena &a);
// The azimuth brought into 0 ≤ a < 360.
Antena NormalizujAntene(Antena a);

// The value of an [Anteny] line, "%s;%s;%s;%s;%s;%s;%s;%s": azimuth, height, tilt, EIRP,
// frequency, horizontal and vertical beam width (empty for the defaults), description (the rest
// of the line); numbers with "." and as few digits as give them back exactly.
QString AntenaNaTekst(const Antena &a);
// The line read back; none, with `blad` saying why, for a line that is no antenna.
std::optional<Antena> TekstNaAntene(const QString &linia, QString *blad = nullptr);
// "S1 40° 2000 W": the label of antenna `numer` (1-based) on the sheet and in its legend.
QString EtykietaAnteny(int numer, const Antena &a);
