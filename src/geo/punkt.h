#pragma once

#include <QString>
#include <QtGlobal>

// One angle in degrees, minutes and seconds. Not normalised: values typed by the user are kept
// as typed; NaWspolrzedna produces 0 <= Minuty <= 59 and 0 <= Sekundy < 60.
struct TWspolrzedna {
    qint32 Stopnie = 0;
    qint32 Minuty = 0;
    float Sekundy = 0.0f; // hundredths
    bool operator==(const TWspolrzedna &) const = default;
};

// One measurement point. Typ is "W" (computed from azimuth and distance) or "R" (manual, from
// coordinates).
struct TPunkt {
    qint32 Azymut = 0;  // whole degrees clockwise from north
    qint32 Dystans = 0; // whole metres from the reference point
    TWspolrzedna N;     // latitude, north
    TWspolrzedna E;     // longitude, east
    QString Opis;
    QString Typ;
    bool operator==(const TPunkt &) const = default;
};
