#pragma once

#include "geo/punkt.h"

#include <QImage>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QString>

// The crop frame over a fresh capture: where its parts go, which edge the pointer is on, how a
// drag moves an edge, and the crop itself. Positions are in the coordinates of the sheet area's
// contents, in which the displayed picture (`Image1`) has the rectangle `obraz`.

// Rectangles of the frame's parts and the places of the crop button and the centre marker.
struct UkladRamki {
    QRect Shape4;     // the frame
    QRect Shape4Left; // the four hatched bands inside it, around the clear square
    QRect Shape4Top;
    QRect Shape4Right;
    QRect Shape4Bottom;
    QPoint btnPrzytnij; // top-left corner
    QPoint Image2;      // top-left corner of the centre marker
};

// Margins as a layout uses them: a negative one is 0, and margins that leave no frame along an
// axis (left + right not below the width) are 0 along that axis, so the frame falls back to the
// picture's edges there and can be dragged again.
QMargins MarginesyUkladu(const QMargins &marginesy, QSize obraz);

// Lays out the frame for the (already corrected) margins; `znacznik` is the centre marker's size.
// Bands that the clear square leaves no room for are empty.
UkladRamki UlozRamke(const QRect &obraz, const QMargins &marginesy, QSize znacznik);

// The edge under a point of the frame (frame coordinates): 0 inside, 1 top, 2 right, 3 bottom,
// 4 left; the top and left zones are 8 pixels deep, the right and bottom ones 7.
int StrefaRamki(QPoint p, QSize ramka);

// The margins after the pointer moved to `p` (frame coordinates) with the left button held on
// zone `strefa`; `ostatni` is the press point, `odPrawej` and `odDolu` its distance from the
// frame's right and bottom edges at the press. The frame keeps at least MinRamki pixels each way
// (less only when the picture is smaller), so its edges can always be grabbed again.
inline constexpr int MinRamki = 16;
QMargins PrzeciagnijKrawedz(const QMargins &marginesy, int strefa, QPoint p, QPoint ostatni,
                            int odPrawej, int odDolu, QSize obraz);

// The picture cut to the frame with a black one-pixel outline; null when the margins leave no
// picture (the caller then stays where it was).
QImage PrzytnijArkusz(const QImage &obraz, const QMargins &marginesy);
// The part of a picture of `obraz` that a crop at these margins keeps; empty when none.
QRect ObszarPrzyciecia(QSize obraz, const QMargins &marginesy);

// The lines of the point info balloon: azimuth, distance, degrees, decimal degrees, then PL-1992
// and PL-2000 in zone `strefaPL2000` (the project's).
QString TekstInfoPunktu(const TPunkt &p, int strefaPL2000);

// Where the balloon of size `dymek` goes for a click at the screen point `klik`: below and right
// of the pointer, clear of its arrow, as tool tips are; on the other side of the pointer where it
// would leave the screen's area `ekran`, and inside that area whatever happens. The pointer stays
// outside the balloon unless the balloon does not fit beside it at all, so the balloon does not
// take the pointer away from the sheet.
inline constexpr QPoint OdsuniecieDymka{2, 24};
QPoint MiejsceDymka(QPoint klik, QSize dymek, const QRect &ekran);
