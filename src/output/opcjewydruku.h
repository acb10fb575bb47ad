#pragma once

#include "output/wydruk.h"

#include <QString>

struct OpcjeWydruku;

// The print as the settings' [Wydruk] section asks for it, dated today.
UstawieniaWydruku UstawieniaZOpcji(const OpcjeWydruku &opcje);

// Below this the sheet's pixels show on paper: the print looks blurred.
inline constexpr double MinPpiWydruku = 150.0;

// How fine the sheet comes out on paper at the scale it is printed at.
struct RozdzielczoscWydruku {
    double ppi = 0;       // sheet pixels per inch of paper: 25.4 / mmNaPiksel; 0 when none
    bool zaNiska = false; // under MinPpiWydruku
    QString tekst;        // for the user, in Polish: the ppi and, when too low, what to do
};
// `zoom` is the sheet's zoom level: a sheet from a map service taken one level deeper has twice
// the pixels per metre.
RozdzielczoscWydruku Rozdzielczosc(const SkalaMapy &skala, int zoom);
