#pragma once

#include "antennas/antena.h"

#include <QString>

// The predicted field of the site's antennas: the simple far-field estimate of a first
// evaluation at ground level, E = √(30·EIRP·G)/r with the usual model pattern, for a point
// seen from the antennas' foot at a horizontal distance d and an azimuth. Not a measurement:
// every place that shows it says so (OpisPrognozy).
//
// For an antenna at height h_a, a point at distance d and measurement height h_m, at the
// horizontal angle φ from the antenna's azimuth (wrapped to −180…180°):
//   θ   = atan2(h_a − h_m, d), in degrees below the horizon
//   A_H = −min(12·(φ/φ3dB)², 25),  A_V = −min(12·((θ − tilt)/θ3dB)², 20)
//   A   = −min(−(A_H + A_V), 25) dB
//   r   = √(d² + (h_a − h_m)²),    E = √(30·EIRP·10^(A/10)) / r V/m
// Several antennas: E = √(Σ E_i²); with the ground reflection, E × 1.6.

// "Prognoza uproszczona (pole dalekie, charakterystyka modelowa)"
QString OpisPrognozy();

// The attenuation A [dB] (≤ 0) of an antenna towards a point.
double TlumienieAnteny(const Antena &a, double phi, double theta);
// E [V/m] of one antenna at a point `d` metres from its foot, `phi` degrees off its azimuth, at
// measurement height `hm`. At d = 0 the distance is the height difference; a point level with
// the antenna's centre at d = 0 has no finite field and gets 0.
double NatezenieAnteny(const Antena &a, double d, double phi, double hm);
// E [V/m] of all the site's antennas at the point of this azimuth [°] and distance [m] from the
// site's centre.
double PrognozaE(const Instalacja &i, double azymut, double dystans);

struct MaksimumPrognozy {
    double Dystans = 0; // [m]
    double E = 0;       // [V/m]
};
// The highest E of the site along one azimuth, searched in 0.1 m steps from 0 to `zasieg`
// metres (the first of equal ones).
MaksimumPrognozy MaksimumNaAzymucie(const Instalacja &i, double azymut, double zasieg = 1000.0);
