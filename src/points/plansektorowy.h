#pragma once

#include "antennas/antena.h"
#include "geo/geodezja.h"

#include <QList>
#include <QString>
#include <utility>

// Measurement points around a base station in one step: every sector antenna's azimuth, and
// optionally the auxiliary directions at ± an offset from each, at every distance of a list.
struct PlanSektorowy {
    QList<int> Azymuty;   // the sectors' azimuths, whole degrees, any whole number
    int Przesuniecie = 0; // auxiliary directions at ± this many degrees; 0: none
    QList<int> Dystanse;  // whole metres; those not above 0 (or above MaksDystans) are left out
    QString Opis;         // optional description prefix
    // Points at the predicted field's maximum, (azimuth, distance) each, added with the others
    // whatever the distances of the list (PunktyMaksimumPrognozy).
    QList<std::pair<int, int>> Maksima = {};
};

// The sectors of the site's antennas: their distinct azimuths to the whole degree, normalised to
// 0..359 (359.6° is 0), ascending. Two antennas on one azimuth (two bands of a sector) make one.
QList<int> AzymutyPlanuZAnten(const Instalacja &i);

// For each of the directions (normalised, each once, ascending) the point at the whole metre
// nearest to the distance of the estimate's maximum there (MaksimumNaAzymucie); none for a
// maximum at the reference point itself or beyond MaksDystans, or without antennas.
QList<std::pair<int, int>> PunktyMaksimumPrognozy(const Instalacja &i, const QList<int> &azymuty);

// The directions of a plan, normalised to 0..359, each once, ascending: the sectors' azimuths and,
// with an offset, each of them ± the offset. {30, 150, 270} ± 30 gives 0, 30, 60 … 300.
QList<int> AzymutyPlanu(const PlanSektorowy &plan);

// The computed points ("W") of a plan that are not in `istniejace` (azimuth, distance pairs of the
// rows already in the list), by azimuth and then distance, with their coordinates from `o`. Each
// azimuth and distance once, whatever repeats in the plan. Descriptions: empty without a prefix;
// with one, the prefix and "sektor N" (N counts the distinct sector azimuths in the order given)
// or "kierunek pomocniczy". A point of Maksima is always described, "maksimum prognozy" after the
// prefix and its sector when there is a prefix, so that the list says why it is there.
QList<TPunkt> PunktyPlanu(const PlanSektorowy &plan, const Odniesienie &o,
                          const QList<std::pair<int, int>> &istniejace = {});

// Reads "25, 50; 100 150" (commas, semicolons or blanks between whole numbers) into `liczby`;
// false and nothing read when a part is not a whole number. An empty text is an empty list.
bool CzytajListeLiczb(const QString &tekst, QList<int> &liczby);

// Why a typed list of the sectors' azimuths (`azymuty`) or of distances cannot go into a plan, in
// the user's words, empty when it can: a part that is not a whole number, one the points grid
// refuses in its column (an azimuth above 360, a distance above MaksDystans, a negative number),
// a distance of 0 (the reference point itself). The first refused part is quoted as typed.
QString BladListyPlanu(const QString &tekst, bool azymuty);
