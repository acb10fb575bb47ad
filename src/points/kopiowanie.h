#pragma once

#include "geo/punkt.h"

#include <QList>
#include <QString>
#include <QStringList>

class ModelPunktow;

// Texts of points for the clipboard.

// "52.1752510, 21.0047169": latitude first, 7 decimals, "." whatever the locale; what map sites
// and phones take.
QString WspolrzedneDziesietnie(const TWspolrzedna &n, const TWspolrzedna &e);
QString WspolrzedneDziesietnie(const TPunkt &p);
// "N 52°10'30.90\",  E 21°0'16.98\"": as the program writes coordinates in degrees, minutes and
// seconds.
QString WspolrzedneStopnie(const TWspolrzedna &n, const TWspolrzedna &e);
QString WspolrzedneStopnie(const TPunkt &p);
// The point in PL-1992 and in PL-2000 in zone `strefaPL2000` (the project's), a line each as
// TekstUkladu writes it: "PL-1992: x = 459781.17 m, y = 568629.10 m". Copied on their own, apart
// from the decimal degrees that phones read.
QStringList WspolrzedneUkladow(const TWspolrzedna &n, const TWspolrzedna &e, int strefaPL2000);

// The given rows of the list as tab-separated lines, in row order, each once, after a line of the
// column headers; cells as the grid shows them (the kind as "Wyliczony" or "Ręczny"). Tabs and
// line breaks inside a cell become blanks, so every line has the same columns.
QString TekstWierszy(const ModelPunktow &punkty, QList<int> wiersze);
